#!/usr/bin/env bash
# The Debian package, as a user gets it: built by cpack, unpacked with dpkg -x into a temporary
# root, the installed program started offscreen from there; it must load its library from the
# package's lib/quorinell, and the package must hold the files the program and the menu look for.
# Where lintian and desktop-file-validate are installed, the package must pass them without an
# error or a warning.
# usage: package_test.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is missing, so the Debian package cannot be unpacked and is not tested"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/qz_package.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/quorinell_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no quorinell_*.deb made"
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Depends

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for f in bin/quorinell lib/quorinell/libmpug.so share/applications/quorinell.desktop \
         share/icons/hicolor/scalable/apps/quorinell.svg share/icons/hicolor/128x128/apps/quorinell.png \
         share/man/man1/quorinell.1.gz share/man/man1/quorinell-cli.1.gz \
         share/doc/quorinell/copyright share/doc/quorinell/changelog.gz; do
  [ -f "$usr/$f" ] || fail "the package lacks usr/$f"
done
[ -x "$usr/bin/quorinell" ] || fail "usr/bin/quorinell is not executable"
[ -x "$usr/bin/quorinell-cli" ] || fail "the package lacks usr/bin/quorinell-cli"
# The command line loads the same library from the package: the previous prime below 100.
answer=$(cd "$work" && echo 100 | timeout 20 "$usr/bin/quorinell-cli" prev-prime - 2>"$work/cli.log") ||
  { cat "$work/cli.log"; fail "the installed quorinell-cli did not run"; }
[ "$answer" = "97" ] || fail "the installed quorinell-cli answered '$answer' for the prime below 100"
echo "the installed quorinell-cli finds its library"
# The manual and the help, byte for byte where the program looks for them (../share/quorinell).
for f in user_manual.txt help_calculator.txt; do
  cmp -s "$source/data/$f" "$usr/share/quorinell/$f" || fail "usr/share/quorinell/$f is missing or differs"
done
grep -qx "Exec=quorinell" "$usr/share/applications/quorinell.desktop" || fail "the menu entry does not start quorinell"
grep -qx "Icon=quorinell" "$usr/share/applications/quorinell.desktop" || fail "the menu entry names another icon"

# Debian's checks of the package as a whole (manual pages, copyright, changelog, stripped binaries,
# maintainer scripts, the control file) and of the menu entry.
if command -v lintian >/dev/null; then
  if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
    grep -v "running with root privileges" "$work/lintian.log"
    fail "lintian reports an error or a warning"
  fi
  echo "lintian: no error, no warning"
else
  echo "lintian is missing: the package's Debian checks are skipped"
fi
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$usr/share/applications/quorinell.desktop" 2>&1) && [ -z "$report" ] ||
    { echo "$report"; fail "desktop-file-validate does not pass the menu entry"; }
  echo "desktop-file-validate: the menu entry passes"
else
  echo "desktop-file-validate is missing: the menu entry's check is skipped"
fi

# Started from a folder of its own, as from the menu; it must bind the package's library.
mkdir -p "$work/home"
cd "$work/home"
QT_QPA_PLATFORM=offscreen "$usr/bin/quorinell" >"$work/program.log" 2>&1 &
pid=$!
library="$usr/lib/quorinell/libmpug.so"
found=""
for _ in $(seq 1 200); do  # at most 20 s
  kill -0 "$pid" 2>/dev/null || break
  if grep -qF "$(readlink -f "$library")" "/proc/$pid/maps" 2>/dev/null; then found=yes; break; fi
  sleep 0.1
done
if [ -z "$found" ]; then
  cat "$work/program.log"
  fail "the installed program did not load $library"
fi
kill -0 "$pid" 2>/dev/null || fail "the installed program ended by itself"
echo "the installed program runs with $(readlink -f "$library")"
kill -TERM "$pid"
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "the installed program did not end on SIGTERM"; fi
pid=""
echo "PASSED"
