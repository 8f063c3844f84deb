#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then runs the logic tests
# (shared, core, formats, pages) and the plug-in tests (host and delivered
# plug-ins, label plugins) again in a build with AddressSanitizer and UBSan.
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

"$root/scripts/build.sh" "$root/build-asan" -DQUORIN_SANITIZE=ON -DQUORIN_BUILD_GUI=OFF -DQUORIN_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" && ctest --output-on-failure --timeout 900 -j "$jobs" -L '^(shared|core|formats|pages|plugins)$') || status=1

if [[ $status -ne 0 ]]; then echo "Some tests FAILED"; fi
exit $status
