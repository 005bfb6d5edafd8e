#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks that every
# program, sample file, document, example and manual page lands where a
# sysop looks for it, that the data directory is filled from the sample
# with a database the programs take, and that installing again leaves a
# data directory of the sysop's alone.
set -uo pipefail
binary_dir=${1:?usage: install.sh BINARY_DIR SOURCE_DIR SEEDS(0|1) PROGRAM...}
source_dir=${2:?}
seeds=${3:?}  # 1 when the installation fills the data directory
shift 3
programs=("$@")

# Staged under DESTDIR: a build configured for the system's places (the
# package's) names /etc and /lib absolutely, which must not be touched.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=$stage/prefix
install_into_prefix() {
  if ! out=$(DESTDIR="$stage" cmake --install "$binary_dir" --prefix /prefix 2>&1); then
    echo "cmake --install failed:"; echo "$out"; exit 1
  fi
}
install_into_prefix

failed=0
expect() {  # expect TEST PATH
  if ! test "$1" "$prefix/$2"; then echo "missing after install: $2"; failed=1; fi
}
[ ${#programs[@]} -gt 0 ] || { echo "no program target is defined"; failed=1; }
for program in "${programs[@]}"; do expect -x "bin/$program"; done
for name in Zelvanor.G Zelvanor.E; do
  expect -f "share/zelvanor/$name"
  [ -e "$prefix/var/lib/zelvanor/$name" ] && { echo "the installation put $name into the data directory"; failed=1; }
done
for name in Zelvanor.SPK Zelvanor.STN Zelvanor.LNK; do
  expect -f "share/zelvanor/sample/$name"
  [ "$seeds" = 1 ] && expect -f "var/lib/zelvanor/$name"
done
for page in "$source_dir"/man/*.[1-9]; do
  name=$(basename "$page")
  expect -f "share/man/man${name##*.}/$name"
done
expect -f share/doc/zelvanor/README.md
for doc in "$source_dir"/docs/*.md "$source_dir"/docs/*.schema.json; do expect -f "share/doc/zelvanor/docs/$(basename "$doc")"; done
for example in zelvhost.conf zelvhost.service zelvhost.socket zelvhost@.service zelvlive@.service zelvlive@.timer \
               ax25d.conf inetd.conf \
               zelvanor.logrotate; do
  expect -f "share/doc/zelvanor/examples/$example"
done

[ "$seeds" = 1 ] || { [ "$failed" -eq 0 ] && echo "installed ${#programs[@]} programs, documents and manual pages"; exit "$failed"; }

# The database of the data directory is compiled there, newer than its
# sources, so zelvanor takes it.
data="$prefix/var/lib/zelvanor"
report=$(ZELVDATA="$data" "$prefix/bin/zelvanor" DB0QAM)
status=$?
if [ "$status" -ne 0 ] || ! grep -q DB0QAM <<<"$report" || grep -q 'FST' <<<"$report"; then
  echo "zelvanor DB0QAM on the installed data directory (exit $status):"; echo "$report"; failed=1
fi

# A second installation keeps what the sysop changed.
printf 'DB0NEW,0,2412,0,7,1,438.100,9600,NEW,JN58SF,Test site,\r\n' >> "$data/Zelvanor.STN"
kept=$(cksum < "$data/Zelvanor.STN")
install_into_prefix
[ "$(cksum < "$data/Zelvanor.STN")" = "$kept" ] || { echo "installing again replaced Zelvanor.STN"; failed=1; }

[ "$failed" -eq 0 ] && echo "installed ${#programs[@]} programs, data, documents and manual pages into a temporary prefix"
exit "$failed"
