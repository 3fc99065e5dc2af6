#!/usr/bin/env bash
# Installs what the build and the tests lack (Debian packages), checks the layout of the C++ files,
# builds everything with warnings as errors and runs every test: the unit and scenario tests and
# the end-to-end runs in tmux, the manual page's check, the Debian package's check (with an install
# and removal when run as root), the unit and scenario tests again in a Release build (-O3, above
# the package's -O2), all of them again under AddressSanitizer and UBSan (the end-to-end runs
# with the sanitized program in the terminal), each fuzz target for a few seconds, and, when CI is
# set or DUGOUT_FRESH_MACHINE=1 asks for it, README's commands on a new minimal Debian root
# (scripts/fresh-machine.sh).
#
# A failing stage does not stop the run: every stage whose build it does not need still runs, so
# one run shows every fault. The run ends with a table of the stages, each passed, failed or
# skipped with its time, and fails when any failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

table=()
failures=0
# stage NAME COMMAND...: runs the command and puts its outcome and time in the table; a command
# that ends with status 77 could not run here and has said why.
stage() {
  local name=$1 began=$SECONDS status=0
  shift
  echo "=== $name"
  "$@" || status=$?
  if ((status == 0)); then
    table+=("$(printf '%-18s passed  %5d s' "$name" $((SECONDS - began)))")
    return 0
  fi
  if ((status == 77)); then
    skipped "$name" "it says why above"
    return 1
  fi
  echo "=== $name: FAILED" >&2
  table+=("$(printf '%-18s FAILED  %5d s' "$name" $((SECONDS - began)))")
  failures=$((failures + 1))
  return 1
}
# skipped NAME WHY: a stage that cannot run, in the table with the reason.
skipped() {
  table+=("$(printf '%-18s skipped        (%s)' "$1" "$2")")
}
finish() {
  echo
  echo "Stage              outcome  time"
  printf '%s\n' "${table[@]}"
  if ((failures)); then
    echo "test.sh: $failures stage(s) failed" >&2
    exit 1
  fi
  echo "test.sh: no stage failed"
  exit 0
}

# Without the packages nothing below can run.
if ! stage "set-up" bash scripts/setup.sh test; then
  skipped "everything else" "the set-up failed"
  finish
fi

stage "format" bash scripts/format-check.sh

# Each build has a folder of its own, which nothing else configures: the program's run and its
# install (README) use build-run and build-install, so no option set here can leak into them.
# The tests' program looks for its shipped files in the folder of the configured prefix too; /usr,
# the package's own, holds them only while the package is installed, where /usr/local would hold
# those of an earlier install and hide the cases without them.
prefix=-DCMAKE_INSTALL_PREFIX=/usr

# build NAME DIR OPTIONS...: configures and builds DIR.
build() {
  local name=$1 dir=$2
  shift 2
  stage "$name" bash -c 'cmake -S . -B "$1" "${@:3}" && cmake --build "$1" -j"$2"' build \
    "$dir" "$jobs" "$@"
}

if build "build" build "$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUGOUT_WERROR=ON \
  -DDUGOUT_TESTS=ON -DDUGOUT_E2E=ON; then
  stage "tests" ctest --test-dir build --output-on-failure -j"$jobs"
else
  skipped "tests" "the build failed"
fi
# The Debian package, built in a folder of its own with the distribution's flags: its file list,
# Depends, lintian, and as root an install and removal with apt.
stage "package" bash scripts/package.sh

# -O3 inlines more and so warns where -O2 does not.
if build "release build" build-release "$prefix" -DCMAKE_BUILD_TYPE=Release -DDUGOUT_WERROR=ON \
  -DDUGOUT_TESTS=ON -DDUGOUT_E2E=OFF; then
  stage "release tests" ctest --test-dir build-release -L unit --output-on-failure -j"$jobs"
else
  skipped "release tests" "the release build failed"
fi

if build "sanitizer build" build-asan "$prefix" -DCMAKE_BUILD_TYPE=Debug -DDUGOUT_SANITIZE=ON \
  -DDUGOUT_WERROR=ON -DDUGOUT_TESTS=ON -DDUGOUT_BENCH=OFF -DDUGOUT_E2E=ON; then
  stage "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j"$jobs"
else
  skipped "sanitizer tests" "the sanitizer build failed"
fi

stage "fuzz" bash scripts/fuzz.sh all 5

# The stage runs README's commands twice more from nothing: about 50 minutes on two cores, which
# with the stages above would leave a CI run of 90 minutes too little to spare. CI alone runs it
# where there are four cores or more; asked for, it runs anywhere.
cores=$(nproc 2>/dev/null || echo 1)
if [[ ${DUGOUT_FRESH_MACHINE:-} == 1 ]] || [[ -n ${CI:-} && $cores -ge 4 ]]; then
  stage "fresh machine" bash scripts/fresh-machine.sh
elif [[ -n ${CI:-} ]]; then
  skipped "fresh machine" "$cores cores: it takes about 50 minutes on two; DUGOUT_FRESH_MACHINE=1 runs it"
else
  skipped "fresh machine" "runs when CI is set or DUGOUT_FRESH_MACHINE=1"
fi

finish
