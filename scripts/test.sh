#!/usr/bin/env bash
# Installs what the build and the tests lack (Debian packages), checks the layout of the C++ files,
# builds everything with warnings as errors and runs every test: the unit and scenario tests and
# the end-to-end runs in tmux, the manual page's check, the Debian package's check (with an install
# and removal when run as root), the unit and scenario tests again in a Release build (-O3, what a
# package build uses), all of them again under AddressSanitizer and UBSan (the end-to-end runs
# with the sanitized program in the terminal), and then each fuzz target for a few seconds.
#
# A failing stage does not stop the run: every stage whose build it does not need still runs, so
# one run shows every fault, and the run ends with the list of the stages that failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

failed=()
# stage NAME COMMAND...: runs the command, and records NAME when it fails.
stage() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    return 0
  fi
  echo "=== $name: FAILED" >&2
  failed+=("$name")
  return 1
}

# Without the packages nothing below can run.
stage "set-up" bash scripts/setup.sh test || exit 1

stage "format" bash scripts/format-check.sh

# Each build has a folder of its own, which nothing else configures: the program's run and its
# install (README) use build-run and build-install, so no option set here can leak into them.
# The tests' program looks for its shipped files in the folder of the configured prefix too; /usr,
# the package's own, holds them only while the package is installed, where /usr/local would hold
# those of an earlier install and hide the cases without them.
prefix=-DCMAKE_INSTALL_PREFIX=/usr
if stage "build" cmake -S . -B build "$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUGOUT_WERROR=ON \
  -DDUGOUT_TESTS=ON -DDUGOUT_E2E=ON &&
  stage "build" cmake --build build -j"$jobs"; then
  stage "tests" ctest --test-dir build --output-on-failure -j"$jobs"
  # The Debian package of that build: its file list, and as root an install and removal with apt.
  stage "package" bash scripts/package.sh build
fi

# -O3 inlines more and so warns where -O2 does not.
if stage "release build" cmake -S . -B build-release "$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DDUGOUT_WERROR=ON -DDUGOUT_TESTS=ON -DDUGOUT_E2E=OFF &&
  stage "release build" cmake --build build-release -j"$jobs"; then
  stage "release tests" ctest --test-dir build-release -L unit --output-on-failure -j"$jobs"
fi

if stage "sanitizer build" cmake -S . -B build-asan "$prefix" -DCMAKE_BUILD_TYPE=Debug \
  -DDUGOUT_SANITIZE=ON -DDUGOUT_WERROR=ON -DDUGOUT_TESTS=ON -DDUGOUT_BENCH=OFF -DDUGOUT_E2E=ON &&
  stage "sanitizer build" cmake --build build-asan -j"$jobs"; then
  stage "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j"$jobs"
fi

stage "fuzz" bash scripts/fuzz.sh all 5

if ((${#failed[@]})); then
  printf 'test.sh: %d stage(s) failed:' "${#failed[@]}" >&2
  printf ' [%s]' "${failed[@]}" >&2
  echo >&2
  exit 1
fi
echo "test.sh: every stage passed"
