#!/usr/bin/env bash
# Builds everything and runs every test: the unit and scenario tests and the end-to-end runs in
# tmux, then the unit and scenario tests again under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDUGOUT_SANITIZE=ON -DDUGOUT_BENCH=OFF \
  -DDUGOUT_E2E=OFF
cmake --build build-asan -j"$jobs" --target dugout_tests
ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"
