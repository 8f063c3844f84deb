#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (the fuzz targets replay
# their corpora, label fuzz), then the tests that need a real X server on a
# virtual one (xvfb-run, Mesa's software renderer); then runs every test but
# those again in a build with AddressSanitizer and UBSan: the libraries, the
# plug-ins, the fuzz replays, the shell and the GUI tests (offscreen).
# Prints the time of each stage as it ends and all of them at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Labels of the tests that run on a virtual X server (quorin_test's XVFB
# option). A label no test carries selects nothing and fails nothing.
xvfb_labels='^(glx|acceptance|screenshots)$'

# Stage times, printed again together at the end.
stage_names=()
stage_secs=()
stage_states=()
status=0
run_started=$SECONDS

# stage NAME COMMAND...: runs the command, records its time and outcome; a
# failing stage fails the run but the later stages still run. Answers the
# command's outcome, so a build that failed can skip its tests.
stage() {
  local name=$1 started=$SECONDS result=passed
  shift
  echo "=== ${name} ==="
  "$@" || { result=FAILED; status=1; }
  local took=$((SECONDS - started))
  stage_names+=("$name")
  stage_secs+=("$took")
  stage_states+=("$result")
  printf '=== %s: %s in %d s\n' "$name" "$result" "$took"
  [[ $result == passed ]]
}

skipped() {
  stage_names+=("$1")
  stage_secs+=(0)
  stage_states+=("not run: its build failed")
}

summary() {
  local i
  echo "Stage times (${jobs} cores):"
  for i in "${!stage_names[@]}"; do
    printf '  %-18s %5d s  %s\n' "${stage_names[$i]}" "${stage_secs[$i]}" "${stage_states[$i]}"
  done
  printf '  %-18s %5d s\n' "total" "$((SECONDS - run_started))"
}

# Files must be written with "." decimals whatever the locale: tests check that
# under a comma locale, built here so no system locale setup is needed.
locales="$root/build/locales"
export LOCPATH="$locales"
setup() {
  "$root/scripts/install-deps.sh" || return 1
  if [[ ! -d "$locales/de_DE.UTF-8" ]]; then
    mkdir -p "$locales"
    localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1 || echo "note: could not build the de_DE.UTF-8 test locale"
  fi
}
stage "setup" setup || { summary; exit 1; }

# The benchmarks are no test: their programs are built only when named
# (cmake --build build --target bench_core) or with QUORIN_BENCH_IN_ALL=ON.
# Everything carries line tables only (file and line in every report and
# backtrace, a quarter less compile time than full debug information), and the
# test programs are compiled at -O1 (a third less again; the code under test
# keeps -O2).
if stage "build" "$root/scripts/build.sh" "$root/build" -DQUORIN_BENCH_IN_ALL=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DQUORIN_TEST_COMPILE_OPTIONS="-O1;-g1"; then
  stage "tests" ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j "$jobs" -LE "$xvfb_labels" || true
  stage "xvfb tests" ctest --test-dir "$root/build" --output-on-failure --timeout 600 -j "$jobs" -L "$xvfb_labels" || true
else
  skipped "tests"
  skipped "xvfb tests"
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks Qt keeps on purpose until the process ends; every entry says why.
export LSAN_OPTIONS=suppressions="$root/tests/lsan-qt.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Line tables are all the sanitizers' reports need. The test programs are
# compiled at -O0: with the sanitizers' checks in them that takes half the
# time of -O1 (the code under test keeps -O2 and all its checks).
if stage "sanitizer build" "$root/scripts/build.sh" "$root/build-asan" -DQUORIN_SANITIZE=ON -DQUORIN_BUILD_GUI=ON \
  -DQUORIN_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DQUORIN_TEST_COMPILE_OPTIONS="-O0;-g1"; then
  stage "sanitizer tests" ctest --test-dir "$root/build-asan" --output-on-failure --timeout 900 -j "$jobs" \
    -L '^(shared|core|formats|pages|ui|plugins|fuzz|shell|gui)$' || true
else
  skipped "sanitizer tests"
fi

# Kept beside the build for whoever runs this script (.ci/run prints it again).
echo
summary | tee "$root/build/stage-times.txt"
if [[ $status -ne 0 ]]; then echo "Some tests FAILED"; fi
exit $status
