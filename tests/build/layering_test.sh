#!/usr/bin/env bash
# The build's own layering check (cmake/layering.cmake) on a small project of two layers: what a
# layer may include and link builds; an include of a header the target does not link, a link
# upwards and a link to a target without a layer each fail, naming the fault.
# usage: layering_test.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qz_layering.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# project <case> <what the core header includes> <what core links>
project() {
  local dir=$work/$1
  mkdir -p "$dir/src/low" "$dir/src/high"
  printf '#pragma once\n#include "%s"\n' "$2" >"$dir/src/low/low.h"
  printf '#pragma once\n#include "low/low.h"\n' >"$dir/src/high/high.h"
  cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layering NONE)
include($source/cmake/layering.cmake)
add_library(low INTERFACE)
add_library(high INTERFACE)
add_library(plain INTERFACE)
target_link_libraries(high INTERFACE low)
target_link_libraries(low INTERFACE $3)
qz_layer(low core ROOT \${PROJECT_SOURCE_DIR}/src OFFERS low)
qz_layer(high logic ROOT \${PROJECT_SOURCE_DIR}/src OFFERS high)
qz_check_layers()
CMAKE
  if cmake -S "$dir" -B "$dir/build" >"$dir/log" 2>&1 && cmake --build "$dir/build" >>"$dir/log" 2>&1; then
    echo built
  else
    echo refused
  fi
}

expect() {
  local case=$1 outcome=$2 text=$3
  shift 3
  [ "$(project "$case" "$@")" = "$outcome" ] || { cat "$work/$case/log"; fail "$case: not $outcome"; }
  [ -z "$text" ] || grep -qF "$text" "$work/$case/log" || { cat "$work/$case/log"; fail "$case: no \"$text\""; }
}

expect allowed built "" "low/other.h" ""
expect include_upwards refused 'low/low.h includes "high/high.h"' "high/high.h" ""
expect link_upwards refused "low (core) links high (logic): dependencies point one way" "low/low.h" high
expect link_without_layer refused "low (core) links plain, which has no layer" "low/low.h" plain
echo "PASSED"
