#!/usr/bin/env bash
# A longer fuzzing campaign: fuzz-campaign.sh [SECONDS] [TARGET...]
# Builds the fuzz targets with clang as libFuzzer programs with AddressSanitizer
# and UBSan (folder build-fuzz), then runs each target (default: all of them)
# for SECONDS (default 300) on a working copy of its seed corpus. New inputs
# stay in build-fuzz/corpus/<target>; crashes land in build-fuzz/crashes/<target>.
# Keep a crash's reproducer by copying it into tests/fuzz/corpus/<target>/ once
# it is fixed: ./test.sh replays it from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(tga psd bitmap sculpt_map xml obj lathe_text point_block settings deflate_join)
fi
if ! command -v clang++ >/dev/null; then
  echo "The campaign needs clang with libFuzzer: apt-get install clang" >&2
  exit 2
fi
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_FUZZ=ON \
  -DQUORIN_SANITIZE=ON -DQUORIN_BUILD_GUI=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${JOBS:-3}" --target "${targets[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  echo "== $t for ${seconds}s"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" || status=1
done
if [[ $status -ne 0 ]]; then echo "Crashes found: see $build/crashes"; fi
exit $status
