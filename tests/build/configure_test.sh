#!/usr/bin/env bash
# The build that `make run` does: with the tests and the benchmarks off, the project configures even
# where GoogleTest and Google Benchmark cannot be found, and it has no test or benchmark targets.
# usage: configure_test.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qz_configure.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQZ_BUILD_BENCH=OFF \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the program does not configure without GoogleTest and Google Benchmark"; }
cmake --build "$work/build" --target help >"$work/targets.txt"
grep -q "quorinell" "$work/targets.txt" || fail "no quorinell target"
grep -q "mpug" "$work/targets.txt" || fail "no mpug target"
if grep -E "_test|_tests|_bench|qz_test_harness|gtest|benchmark" "$work/targets.txt"; then
  fail "test or benchmark targets in a build with both off"
fi
[ ! -f "$work/build/CTestTestfile.cmake" ] || fail "ctest entries in a build without tests"
echo "PASSED"
