#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (the fuzz targets replay
# their corpora, label fuzz); then runs every test but the OpenGL one again in a
# build with AddressSanitizer and UBSan: the libraries, the plug-ins, the fuzz
# replays, the shell and the GUI tests (offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Files must be written with "." decimals whatever the locale: tests check that
# under a comma locale, built here so no system locale setup is needed.
locales="$root/build/locales"
if [[ ! -d "$locales/de_DE.UTF-8" ]]; then
  mkdir -p "$locales"
  localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1 || echo "note: could not build the de_DE.UTF-8 test locale"
fi
export LOCPATH="$locales"

"$root/scripts/build.sh" "$root/build"
status=0
(cd "$root/build" && ctest --output-on-failure --timeout 600 -j "$jobs") || status=1

"$root/scripts/build.sh" "$root/build-asan" -DQUORIN_SANITIZE=ON -DQUORIN_BUILD_GUI=ON -DQUORIN_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks Qt keeps on purpose until the process ends; every entry says why.
export LSAN_OPTIONS=suppressions="$root/tests/lsan-qt.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" && ctest --output-on-failure --timeout 900 -j "$jobs" -L '^(shared|core|formats|pages|plugins|fuzz|shell|gui)$') || status=1

if [[ $status -ne 0 ]]; then echo "Some tests FAILED"; fi
exit $status
