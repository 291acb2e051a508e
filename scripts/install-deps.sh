#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing; sudo only when not root.
# With everything present it says nothing and calls neither sudo nor apt-get; where there is no
# dpkg to ask it leaves the finding to CMake.
# No argument: what the program needs (the prover's FLINT, Arb, GMP-ECM and MPFR among it).
# "test": also GoogleTest, python3-xlrd, lintian, desktop-file-utils, SIMDe and PARI/GP (the
# independent checker of the prover's certificates). "bench": also Google Benchmark and PARI/GP,
# the prover's speed reference.
set -euo pipefail

packages=(cmake make g++ pkg-config qt6-base-dev libgl-dev libgmp-dev fonts-dejavu-core
          libflint-dev libflint-arb-dev libecm-dev libmpfr-dev)
for extra in "$@"; do
  case "$extra" in
    # xlrd reads the exported sheets back; lintian and desktop-file-validate check the package;
    # SIMDe emulates the instruction sets a processor lacks for the kernels' tests.
    test) packages+=(libgtest-dev python3-xlrd lintian desktop-file-utils libsimde-dev pari-gp) ;;
    bench) packages+=(libbenchmark-dev pari-gp) ;;
    *) echo "install-deps.sh: unknown set '$extra' (test, bench)" >&2; exit 2 ;;
  esac
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Missing Debian packages: ${missing[*]}; installing them (make deps does this alone)."
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
