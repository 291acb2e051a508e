#!/usr/bin/env bash
# A build of code for wider instructions (or for their emulation) defines no code outside itself
# but its entry points: no global, weak or COMDAT function another build could end up calling.
# Usage: isa_symbols_test.sh NM READELF AR then, per object, ARCHIVE MEMBER ENTRY,ENTRY... FLAGS
set -euo pipefail
nm=$1 readelf=$2 ar=$3
shift 3
if [ $# -eq 0 ] || [ $(($# % 4)) -ne 0 ]; then
  echo "isa_symbols_test: no objects, or a bad list" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while [ $# -gt 0 ]; do
  archive=$1 member=$2 entries=$3 flags=$4
  shift 4
  object=$work/$member
  if ! "$ar" p "$archive" "$member" > "$object" 2>/dev/null || [ ! -s "$object" ]; then
    echo "FAIL $member: not in $archive"; failed=1; continue
  fi
  bad=0
  IFS=, read -r -a wanted <<< "$entries"
  defined=$("$nm" -C --defined-only "$object" | sed -E 's/^[0-9a-f]* *//')
  outside=()
  # nm's letter: T, W and i are code with external linkage (lower-case t is the object's own).
  while read -r type name; do
    case $type in
      T|W|i)
        found=0
        for e in "${wanted[@]}"; do [ "$name" = "$e" ] && [ "$type" = T ] && found=1; done
        if [ $found = 0 ]; then
          echo "FAIL $member ($flags): defines $name ($type) outside itself"
          bad=1
        fi ;;
      [A-Zuv]) outside+=("$name (data)") ;;
    esac
  done <<< "$defined"
  for e in "${wanted[@]}"; do
    if ! grep -qxF "T $e" <<< "$defined"; then
      echo "FAIL $member: its entry point $e is not defined there"; bad=1
    fi
  done
  # A COMDAT group with code in it is a function the linker may share between builds.
  groups=$("$readelf" -g -W "$object")
  if grep -qE '^ +\[ *[0-9]+\] +\.text' <<< "$groups"; then
    echo "FAIL $member ($flags): a COMDAT group holds code:"
    grep -E 'group section|\.text' <<< "$groups" | sed 's/^/  /'
    bad=1
  fi
  if [ $bad = 1 ]; then failed=1; continue; fi
  echo "$member ($flags): outside itself only ${entries//,/, }${outside:+, ${outside[*]}}"
done
exit $failed
