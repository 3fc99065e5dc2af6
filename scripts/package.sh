#!/usr/bin/env bash
# Builds the Debian package as a distribution would and checks it. The build has a folder of its
# own, build-package, configured with the distribution's build flags (dpkg-buildflags: the
# optimisation, fortify, stack protector, relro and bind-now) and the shared C++ runtime, so the
# package gets its Depends on the runtime from dpkg-shlibdeps and security updates of it without
# a rebuild. The package is checked for its file list (names, modes, owners) against the one
# below, that Depends names the package of every shared library the program links, that its
# version is the one docs/changelog names, and that lintian finds no error and no warning (what
# it may not report, and why, is in docs/lintian-overrides). Run as root with apt, and with no
# dugout package installed already, it also installs the package with apt-get, runs the
# installed program from an unrelated folder, finds its manual page, removes the package and
# checks that its files are gone.
# Usage: package.sh   (the package: build-package/dugout_VERSION-REVISION_ARCH.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  echo "usage: $0 (it builds in build-package)" >&2
  exit 2
fi
bash scripts/setup.sh package
build=$PWD/build-package
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

expected_files='drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/dugout
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/dugout/
-rw-r--r-- root/root ./usr/share/doc/dugout/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/dugout/copyright
drwxr-xr-x root/root ./usr/share/dugout/
-rw-r--r-- root/root ./usr/share/dugout/ball1.dat
-rw-r--r-- root/root ./usr/share/dugout/ball2.dat
-rw-r--r-- root/root ./usr/share/dugout/ball3.dat
-rw-r--r-- root/root ./usr/share/dugout/baseS91.TSL
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
-rw-r--r-- root/root ./usr/share/lintian/overrides/dugout
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/dugout.1.gz'

# Build type None: the flags are dpkg-buildflags' alone, as Debian's own CMake builds have them.
# Every configure sets them anew, so a folder configured before takes what this machine gives now.
# Bind-now is not among dpkg-buildflags' defaults; all of its hardening is asked for.
flags() {
  DEB_BUILD_MAINT_OPTIONS="hardening=+all ${DEB_BUILD_MAINT_OPTIONS:-}" dpkg-buildflags --get "$1"
}
echo "package: building in $build with the distribution's build flags"
if ! output=$(cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DDUGOUT_STATIC_RUNTIME=OFF -DDUGOUT_WERROR=OFF \
  -DDUGOUT_TESTS=OFF -DDUGOUT_E2E=OFF -DDUGOUT_BENCH=OFF -DDUGOUT_SANITIZE=OFF -DDUGOUT_FUZZ=OFF \
  2>&1) ||
  ! output=$(cmake --build "$build" -j"$jobs" 2>&1); then
  echo "package: the build in $build failed:"$'\n'"$output" >&2
  exit 1
fi

rm -f "$build"/*.deb
if ! output=$(cd "$build" && cpack -G DEB 2>&1); then
  echo "package: cpack failed:"$'\n'"$output" >&2
  exit 1
fi
debs=("$build"/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
  echo "package: cpack made no single package in $build:"$'\n'"$output" >&2
  exit 1
fi
deb=${debs[0]}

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
  # As text, not a pattern: libstdc++6 holds regular expression characters.
  if [[ ", $depends," != *", $owner"[\ ,]* ]]; then
    echo "package: the program links $library (package $owner) but Depends is: $depends" >&2
    failed=1
  fi
done < <(ldd "$build/dugout" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')

version=$(dpkg-deb -f "$deb" Version)
program=$("$build/dugout" --version)
changelog=$(dpkg-parsechangelog -l docs/changelog -S Version)
if [[ $version != "$changelog" || $version != "${program#dugout }"-* ]]; then
  echo "package: its version $version is not the one docs/changelog names ($changelog) or" \
    "not of the program's ($program)" >&2
  failed=1
fi

# Every error and warning fails (so does lintian failing to run), and so does a missing hardening
# feature, which lintian tells only as information; its other informational tags pass (the
# spelling ones are of the program's own texts). As root it says on standard error that it should
# not run as root, which is left out.
if ! report=$(lintian -I --fail-on error,warning "$deb" 2> >(grep -v 'running with root' >&2)) ||
  grep -q -E '^([EW]: |I: [^ ]+ hardening-)' <<<"$report"; then
  echo "package: lintian reports errors, warnings or missing hardening on $deb:"$'\n'"$report" >&2
  failed=1
fi
((failed == 0)) || exit 1
echo "package: $(basename "$deb"), $(wc -l <<<"$files") entries as expected; Depends: $depends;" \
  "lintian: no error or warning"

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
# By its path: an install of its own (to /usr/local) may come first on PATH.
shown=$(cd "$unrelated" && env -u DUGOUT_DATA /usr/bin/dugout --version)
rmdir "$unrelated"
if [[ $shown != "$program" ]]; then
  echo "package: the installed /usr/bin/dugout says '$shown', not '$program'" >&2
  failed=1
fi
# Among every page man finds: an install to /usr/local has a page of its own, which comes first.
if ! man -aw dugout 2>/dev/null | grep -qx /usr/share/man/man1/dugout.1.gz; then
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
