#!/usr/bin/env bash
# Installs the Debian packages a build needs and the machine lacks, so README's commands work on a
# fresh machine. `setup.sh run` covers building and running the program, `setup.sh package` the
# Debian package too, `setup.sh fuzz` the fuzz targets, `setup.sh test` the tests, the package and
# the fuzz targets; any other arguments are package names. Without root, it names what is missing
# and the command that installs it, and fails.
set -euo pipefail

# ncurses-base holds the terminal descriptions (xterm, linux, screen, tmux) the program starts with.
run_packages=(cmake g++ make libncurses-dev ncurses-base)
# libFuzzer's runtime (-fsanitize=fuzzer) and the sanitizers' for clang come in libclang-rt-14-dev,
# which clang-14 only recommends; llvm-14's llvm-symbolizer puts file and line in a crash report.
fuzz_packages=("${run_packages[@]}" clang-14 libclang-rt-14-dev llvm-14)
# The Debian package (scripts/package.sh): dpkg-dev's dpkg-buildflags gives its build flags and
# dpkg-shlibdeps its Depends, and once dpkg-dev is there CPack's DEB generator also needs `file`,
# which no package above brings; lintian checks the package.
package_tools=(dpkg-dev file lintian)
package_packages=("${run_packages[@]}" "${package_tools[@]}")
# groff-base, man-db and mandoc check the manual page.
test_packages=("${fuzz_packages[@]}" "${package_tools[@]}" libgtest-dev tmux clang-format-14
  groff-base man-db mandoc)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${package_packages[@]}") ;;
  fuzz) packages=("${fuzz_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  '' | -h | --help)
    echo "usage: $0 run | package | fuzz | test | PACKAGE..." >&2
    exit 2
    ;;
  *) packages=("$@") ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "Not a Debian system, nothing installed; the build needs: ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  # "install ok installed", or "hold ok installed" for a held package.
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == *' ok installed' ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

install="apt-get install -y --no-install-recommends ${missing[*]}"
if ((EUID != 0)); then
  if command -v sudo >/dev/null 2>&1; then
    command="sudo apt-get update && sudo $install"
  else
    command="su -c 'apt-get update && $install'"
  fi
  echo "Missing Debian packages: ${missing[*]}. Install them with: $command" >&2
  exit 1
fi

echo "Installing the missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
