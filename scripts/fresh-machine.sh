#!/usr/bin/env bash
# The guard for "a green run on a machine that had it already": makes a minimal Debian root with
# debootstrap (from the mirror this machine's apt uses), clones this checkout's committed state
# into it, and runs README's commands there in the order a newcomer would:
#
#   as root, in a clone under /root (a folder other users cannot enter):
#     Run it (the demo season), Test it, Install (to /usr/local), the package (apt install, remove)
#   as a user, in a clone under a home folder of its own, with the packages already there:
#     Test it, Run it, Install (to ~/.local)
#
# Needs root (debootstrap, chroot, mounts); where that or debootstrap is missing it says why and
# skips (status 77, which the test command shows as skipped). The root is kept in build-fresh/ for a look after a failure and made anew on
# the next run.
#
#   bash scripts/fresh-machine.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work="$top/build-fresh"
root="$work/root"

skip() {
  echo "fresh-machine: skipped: $*"
  exit 77
}

((EUID == 0)) || skip "needs root to make a Debian root and enter it (run it as root)"
command -v dpkg-query >/dev/null 2>&1 || skip "not a Debian system"
if ! command -v debootstrap >/dev/null 2>&1; then
  bash "$top/scripts/setup.sh" debootstrap || skip "debootstrap is missing and cannot be installed"
fi
command -v git >/dev/null 2>&1 || skip "git is missing"
git -C "$top" rev-parse HEAD >/dev/null 2>&1 || skip "$top is not a git checkout"

# The suite and mirror this machine's apt is set up with, so the root is made from what this
# machine may reach.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n $suite ]] || skip "/etc/os-release names no Debian suite"
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources \
  2>/dev/null | grep -v security | head -n1)
[[ -n $mirror ]] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' \
  /etc/apt/sources.list 2>/dev/null)
[[ -n $mirror ]] || mirror=http://deb.debian.org/debian

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R -l "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
trap unmount_all EXIT

started=$SECONDS
echo "fresh-machine: making a minimal $suite root from $mirror in $root"
unmount_all
# A root left by an earlier run may still have mounts of its own under it.
if [[ -d $root ]]; then
  while read -r point; do umount -l "$point" 2>/dev/null || true; done < \
    <(awk -v r="$root/" 'index($2, r) == 1 { print $2 }' /proc/mounts | sort -r)
  rm -rf --one-file-system "$root"
fi
mkdir -p "$work"
# A root that cannot be made here (no archive in reach, a sandbox that refuses device nodes or
# mounts) says nothing about the project: the stage is skipped, with the reason.
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 20 "$work/debootstrap.log" >&2
  skip "debootstrap could not make a $suite root from $mirror here (log: $work/debootstrap.log)"
fi

# The same package sources (and the name server) as this machine.
cp /etc/resolv.conf "$root/etc/resolv.conf"
if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
  rm -f "$root/etc/apt/sources.list"
  for source in /etc/apt/sources.list.d/*.sources; do cp "$source" "$root/etc/apt/sources.list.d/"; done
fi

for point in proc dev; do
  case $point in
    proc) mount -t proc proc "$root/proc" ;;
    dev) mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" ;;
  esac || skip "cannot mount /$point inside the new root here"
  mounted+=("$root/$point")
done

chroot "$root" /bin/true || skip "cannot enter the new root here (chroot refused)"

# The newcomer's clones: what is committed, nothing of this checkout's builds.
git clone -q --no-hardlinks "$top" "$root/root/dugout" || exit 1
chmod 700 "$root/root"
chroot "$root" useradd --create-home --shell /bin/bash newcomer || exit 1
chmod 700 "$root/home/newcomer"
git clone -q --no-hardlinks "$top" "$root/home/newcomer/dugout" || exit 1
chroot "$root" chown -R newcomer:newcomer /home/newcomer/dugout || exit 1

failed=()
# step WHO NAME COMMANDS: runs COMMANDS with bash in the new root, as root or as the newcomer, in
# a clean environment as a login would give it, without a terminal or standard input.
step() {
  local who=$1 name=$2 commands=$3 home=/root user=root
  [[ $who == user ]] && home=/home/newcomer user=newcomer
  echo "=== fresh-machine ($who): $name"
  local began=$SECONDS
  if chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" \
    LOGNAME="$user" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    /bin/bash -c "cd $home/dugout && $commands" </dev/null; then
    echo "=== fresh-machine ($who): $name: passed in $((SECONDS - began)) s"
  else
    echo "=== fresh-machine ($who): $name: FAILED after $((SECONDS - began)) s" >&2
    failed+=("$who: $name")
  fi
}

step root "Run it" 'bash scripts/run.sh ../demo-season demo . &&
  cd ../demo-season && ../dugout/stage/bin/dugout report scoreboard | head -n 3'
step root "Test it" 'bash scripts/test.sh'
step root "Install" 'cmake -S . -B build-install -DCMAKE_BUILD_TYPE=Release &&
  cmake --build build-install -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" && cmake --install build-install &&
  cd / && dugout --version'
step root "the package" 'bash scripts/package.sh &&
  apt-get install -y -q ./build-package/dugout_*.deb && /usr/bin/dugout --version &&
  man -w dugout && apt-get remove -y -q dugout && ! test -e /usr/bin/dugout'

step user "Test it" 'bash scripts/test.sh'
step user "Run it" 'bash scripts/run.sh ../demo-season demo . &&
  cd ../demo-season && ../dugout/stage/bin/dugout report scoreboard | head -n 3'
step user "Install" 'cmake -S . -B build-install -DCMAKE_BUILD_TYPE=Release &&
  cmake --build build-install -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" && cmake --install build-install --prefix ~/.local &&
  cd / && ~/.local/bin/dugout --version'

echo "fresh-machine: $((SECONDS - started)) s in all"
if ((${#failed[@]})); then
  printf 'fresh-machine: failed:' >&2
  printf ' [%s]' "${failed[@]}" >&2
  echo >&2
  exit 1
fi
echo "fresh-machine: every step passed"
