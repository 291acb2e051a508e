#!/usr/bin/env bash
# What `make build` and `make run` ask of the set-up script (install-deps.sh --check): with every
# package present it succeeds and calls neither sudo nor apt-get; with one missing it names it,
# says that `make deps` installs it, fails, and still installs nothing.
# usage: deps_check_test.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qz_deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# dpkg-query that reports every package installed except $QZ_ABSENT; sudo and apt-get that only
# leave a trace.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${*: -1}
[ "$package" = "${QZ_ABSENT:-}" ] && exit 1
printf 'install ok installed'
STUB
for tool in sudo apt-get; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/called"\n' "$tool" "$work" >"$work/bin/$tool"
done
chmod +x "$work/bin/"*

run() { PATH="$work/bin:$PATH" QZ_ABSENT=$1 bash "$source/scripts/install-deps.sh" --check >"$work/out" 2>&1; }

run "" || { cat "$work/out"; fail "everything present, yet the check failed"; }
[ ! -s "$work/out" ] || { cat "$work/out"; fail "everything present, yet the check said something"; }
if run libgmp-dev; then fail "a missing package passed the check"; fi
grep -q "libgmp-dev" "$work/out" || { cat "$work/out"; fail "the missing package is not named"; }
grep -q "make deps" "$work/out" || { cat "$work/out"; fail "no word of make deps"; }
[ ! -e "$work/called" ] || { cat "$work/called"; fail "the check called sudo or apt-get"; }
# What make build and make run would run: the check, never the installing script.
for target in build run; do
  make -n -C "$source" "$target" >"$work/plan" 2>&1 || { cat "$work/plan"; fail "make -n $target"; }
  grep -q "install-deps.sh --check" "$work/plan" || { cat "$work/plan"; fail "make $target does not check"; }
  if grep -E "install-deps.sh( test| bench)?$" "$work/plan"; then fail "make $target installs"; fi
done
echo "PASSED"
