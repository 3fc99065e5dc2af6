#!/usr/bin/env bash
# Builds the Debian package with CPack in a configured and built folder and checks it: its file
# list (names, modes, owners) against the one below, and that Depends names the package of every
# shared library the program links. Run as root with apt, and with no dugout package installed
# already, it also installs the package with apt-get, runs the installed program from an
# unrelated folder, finds its manual page, removes the package and checks that its files are gone.
# Usage: package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

expected_files='drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/dugout
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/dugout/
-rw-r--r-- root/root ./usr/share/doc/dugout/copyright
drwxr-xr-x root/root ./usr/share/dugout/
-rw-r--r-- root/root ./usr/share/dugout/ball1.dat
-rw-r--r-- root/root ./usr/share/dugout/ball2.dat
-rw-r--r-- root/root ./usr/share/dugout/ball3.dat
-rw-r--r-- root/root ./usr/share/dugout/baseS91.TSL
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/dugout.1.gz'

version=$("$build/dugout" --version)
version=${version#dugout }
arch=$(dpkg --print-architecture)
deb="$build/dugout_${version}_${arch}.deb"
rm -f "$deb"
if ! output=$(cd "$build" && cpack -G DEB 2>&1) || [[ ! -f $deb ]]; then
  echo "package: cpack made no $deb:"$'\n'"$output" >&2
  exit 1
fi

failed=0
files=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort)
if [[ $files != "$(sort <<<"$expected_files")" ]]; then
  echo "package: the file list of $deb differs from the expected one (< expected, > package):" >&2
  diff <(sort <<<"$expected_files") <(echo "$files") >&2 || true
  failed=1
fi

# Every library the program needs at run time must come with a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
while read -r library; do
  owner=$(dpkg -S "$(readlink -f "$library")" 2>/dev/null | head -n1 | cut -d: -f1) ||
    owner=
  [[ -n $owner ]] || owner=$(dpkg -S "$library" 2>/dev/null | head -n1 | cut -d: -f1) || true
  if [[ -z $owner ]]; then
    echo "package: no Debian package owns $library; cannot check Depends for it" >&2
    continue
  fi
  if [[ ! ", $depends," =~ ,\ $owner[\ ,] ]]; then
    echo "package: the program links $library (package $owner) but Depends is: $depends" >&2
    failed=1
  fi
done < <(ldd "$build/dugout" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
((failed == 0)) || exit 1
echo "package: $(basename "$deb"), $(wc -l <<<"$files") entries as expected; Depends: $depends"

if ((EUID != 0)) || ! command -v apt-get >/dev/null; then
  echo "package: install and removal not tried: that needs root and apt-get"
  exit 0
fi
if [[ $(dpkg-query -W -f='${Status}' dugout 2>/dev/null || true) == *' installed' ]]; then
  echo "package: install and removal not tried: a dugout package is installed already"
  exit 0
fi

apt=(apt-get -y -q -o DPkg::Lock::Timeout=120)
# Whatever goes wrong below, the machine is left without the package.
trap '"${apt[@]}" purge dugout >/dev/null 2>&1 || true' EXIT
export DEBIAN_FRONTEND=noninteractive
if ! output=$("${apt[@]}" install "$deb" 2>&1); then
  echo "package: apt-get could not install $deb:"$'\n'"$output" >&2
  exit 1
fi
unrelated=$(mktemp -d)
shown=$(cd "$unrelated" && env -u DUGOUT_DATA dugout --version)
rmdir "$unrelated"
if [[ $shown != "dugout $version" || $(command -v dugout) != /usr/bin/dugout ]]; then
  echo "package: the installed program says '$shown' from $(command -v dugout)" >&2
  failed=1
fi
if [[ $(man -w dugout 2>/dev/null) != /usr/share/man/man1/dugout.1.gz ]]; then
  echo "package: man does not find the installed manual page" >&2
  failed=1
fi
if ! output=$("${apt[@]}" purge dugout 2>&1); then
  echo "package: apt-get could not remove dugout:"$'\n'"$output" >&2
  exit 1
fi
trap - EXIT
while read -r _ _ path; do
  path=${path#.}
  [[ $path == */ ]] && continue
  if [[ -e $path ]]; then
    echo "package: $path is still there after the package was removed" >&2
    failed=1
  fi
done <<<"$expected_files"
if [[ -d /usr/share/dugout || -d /usr/share/doc/dugout ]]; then
  echo "package: a folder of the package is still there after it was removed" >&2
  failed=1
fi
((failed == 0)) || exit 1
echo "package: installed with apt-get, ran from an unrelated folder, removed with nothing left"
