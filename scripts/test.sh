#!/usr/bin/env bash
# Installs what the build and the tests lack (Debian packages), checks the layout of the C++ files,
# builds everything with warnings as errors and runs every test: the unit and scenario tests and
# the end-to-end runs in tmux, the manual page's check, the Debian package's check (with an install
# and removal when run as root), the unit and scenario tests again in a Release build (-O3, what a
# package build uses), all of them again under AddressSanitizer and UBSan (the end-to-end runs
# with the sanitized program in the terminal), and then each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

bash scripts/setup.sh test

bash scripts/format-check.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUGOUT_WERROR=ON -DDUGOUT_TESTS=ON \
  -DDUGOUT_E2E=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The Debian package of that build: its file list, and as root an install and removal with apt.
bash scripts/package.sh build

# -O3 inlines more and so warns where -O2 does not.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDUGOUT_WERROR=ON -DDUGOUT_TESTS=ON \
  -DDUGOUT_E2E=OFF
cmake --build build-release -j"$jobs"
ctest --test-dir build-release -L unit --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDUGOUT_SANITIZE=ON -DDUGOUT_WERROR=ON \
  -DDUGOUT_TESTS=ON -DDUGOUT_BENCH=OFF -DDUGOUT_E2E=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

bash scripts/fuzz.sh all 5
