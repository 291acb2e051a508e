#!/usr/bin/env bash
# What `make build` and `make run` ask of the set-up script: with every package present it says
# nothing and calls neither sudo nor apt-get; with one missing it names it, says that it installs
# it (and that `make deps` does this alone), and installs that package only.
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

run() { PATH="$work/bin:$PATH" QZ_ABSENT=$1 bash "$source/scripts/install-deps.sh" >"$work/out" 2>&1; }

run "" || { cat "$work/out"; fail "everything present, yet the set-up failed"; }
[ ! -s "$work/out" ] || { cat "$work/out"; fail "everything present, yet the set-up said something"; }
[ ! -e "$work/called" ] || { cat "$work/called"; fail "everything present, yet sudo or apt-get ran"; }
run libgmp-dev || { cat "$work/out"; fail "the set-up failed with one package missing"; }
grep -q "libgmp-dev" "$work/out" || { cat "$work/out"; fail "the missing package is not named"; }
grep -q "make deps" "$work/out" || { cat "$work/out"; fail "no word of make deps"; }
grep -qE "apt-get install .* libgmp-dev$" "$work/called" || { cat "$work/called"; fail "libgmp-dev not installed"; }
if grep -E "install .*qt6-base-dev" "$work/called"; then fail "a package that is present was installed"; fi
# What make build and make run would run: the set-up first.
for target in build run; do
  make -n -C "$source" "$target" >"$work/plan" 2>&1 || { cat "$work/plan"; fail "make -n $target"; }
  grep -qE "install-deps.sh$" "$work/plan" || { cat "$work/plan"; fail "make $target does no set-up"; }
done
echo "PASSED"
