#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (libFuzzer with clang, under AddressSanitizer and UBSan)
# in build-fuzz and runs each: first on the inputs that once made it fail
# (tests/fuzz/regressions/TARGET), then for the given time from its kept corpus
# (tests/fuzz/corpus/TARGET). The corpus is copied first, so a run never writes into the checkout;
# the inputs a run adds, its log and any input that makes a target fail stay in
# build-fuzz/runs/TARGET.
#
#   bash scripts/fuzz.sh [TARGET|all] [SECONDS]     all targets, 5 seconds each, by default
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

targets=()
for source in tests/fuzz/*.cpp; do
  name=${source##*/}
  targets+=("${name%.cpp}")
done

usage() {
  echo "usage: $0 [TARGET|all] [SECONDS]; targets: ${targets[*]}" >&2
  exit 2
}
chosen=${1:-all}
seconds=${2:-5}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
if [[ $chosen != all ]]; then
  [[ " ${targets[*]} " == *" $chosen "* ]] || usage
  targets=("$chosen")
fi

bash scripts/setup.sh fuzz

# clang's warnings are not the gate (the GCC builds of the test command are); this build is for
# finding faults. Its prefix is the package's, as the test builds' are: the targets that take a
# statistics file away must not find an install to /usr/local in its place.
cmake -S . -B build-fuzz -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DDUGOUT_FUZZ=ON -DDUGOUT_WERROR=OFF -DDUGOUT_TESTS=OFF \
  -DDUGOUT_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers

# A report names files and lines only with the symbolizer of clang's own version.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
if [[ -x $symbolizer ]]; then
  export ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_SYMBOLIZER_PATH=$symbolizer
fi

failed=()
for target in "${targets[@]}"; do
  program=build-fuzz/fuzz_$target
  run=build-fuzz/runs/$target
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/tmp"
  cp -R "tests/fuzz/corpus/$target/." "$run/corpus/"
  # The targets' scratch files, and what a crash leaves of them, stay in the run's folder.
  export TMPDIR=$PWD/$run/tmp

  regressions=()
  if [[ -d tests/fuzz/regressions/$target ]]; then
    for input in "tests/fuzz/regressions/$target"/*; do
      [[ -f $input ]] && regressions+=("$input")
    done
  fi
  if ((${#regressions[@]})) &&
    ! "$program" -artifact_prefix="$PWD/$run/" "${regressions[@]}" >"$run/regressions.log" 2>&1; then
    tail -n 40 "$run/regressions.log" >&2
    echo "$target: a kept regression input fails again (log: $run/regressions.log)" >&2
    failed+=("$target")
    continue
  fi

  # -timeout: an input that takes this many seconds is a hang, and kept as a crash is.
  if "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$PWD/$run/" "$run/corpus" >"$run/fuzz.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/fuzz.log")
    seeds=$(find "tests/fuzz/corpus/$target" -type f | wc -l)
    grown=$(find "$run/corpus" -type f | wc -l)
    echo "$target: no fault in ${runs:-?} runs ($seconds s; corpus $seeds -> $grown inputs;" \
      "regressions: ${#regressions[@]})"
  else
    tail -n 40 "$run/fuzz.log" >&2
    for artifact in "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-*; do
      [[ -f $artifact ]] || continue
      echo "$target found a fault; the input is $artifact. Run it again with: $program $artifact" >&2
      echo "Once it is fixed, keep it: cp $artifact tests/fuzz/regressions/$target/" >&2
    done
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
