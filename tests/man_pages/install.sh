#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks that every
# program, data file and manual page lands where a sysop looks for it.
set -uo pipefail
binary_dir=${1:?usage: install.sh BINARY_DIR SOURCE_DIR PROGRAM...}
source_dir=${2:?}
shift 2
programs=("$@")

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! out=$(cmake --install "$binary_dir" --prefix "$prefix" 2>&1); then
  echo "cmake --install failed:"; echo "$out"; exit 1
fi

failed=0
expect() {  # expect TEST PATH
  if ! test "$1" "$prefix/$2"; then echo "missing after install: $2"; failed=1; fi
}
[ ${#programs[@]} -gt 0 ] || { echo "no program target is defined"; failed=1; }
for program in "${programs[@]}"; do expect -x "bin/$program"; done
for name in Zelvanor.G Zelvanor.E Zelvanor.SPK Zelvanor.STN Zelvanor.LNK Zelvanor.N_V; do
  [ -e "$source_dir/data/$name" ] && expect -f "share/zelvanor/$name"
done
for name in Zelvanor.G Zelvanor.E Zelvanor.SPK; do expect -f "share/zelvanor/$name"; done
for page in "$source_dir"/man/*.[1-9]; do
  name=$(basename "$page")
  expect -f "share/man/man${name##*.}/$name"
done
if [ -e "$binary_dir/data/Zelvanor.FST" ]; then
  expect -f share/zelvanor/Zelvanor.FST
  # The installed database must stay newer than its installed sources, or
  # zelvanor refuses it as out of date.
  for src in Zelvanor.STN Zelvanor.LNK; do
    if [ -e "$prefix/share/zelvanor/$src" ] &&
       [ ! "$prefix/share/zelvanor/Zelvanor.FST" -nt "$prefix/share/zelvanor/$src" ]; then
      echo "installed Zelvanor.FST is not newer than $src"; failed=1
    fi
  done
fi
[ "$failed" -eq 0 ] && echo "installed ${#programs[@]} programs, data and manual pages into a temporary prefix"
exit "$failed"
