#!/usr/bin/env bash
# Runs every ```sh block of docs/setup.md, in order, as one script, HOME a
# temporary directory; the first failing command fails the test. So the
# guide cannot drift from the programs.
#
#   run.sh BINARY_DIR GUIDE          the build tree installed into a
#                                    temporary prefix (the install step of
#                                    the guide, which stands in a text block)
#   run.sh --installed PREFIX GUIDE  the programs installed in PREFIX (the
#                                    package: /usr)
set -uo pipefail
if [ "${1:-}" = --installed ]; then
  installed=${2:?usage: run.sh --installed PREFIX GUIDE}
  guide=${3:?}
else
  installed=""
  binary_dir=${1:?usage: run.sh BINARY_DIR GUIDE}
  guide=${2:?}
fi

root=$(mktemp -d)
group=""
cleanup() {
  # No process the guide started may outlive the test: it runs in a
  # process group of its own, which is ended as a whole.
  [ -n "$group" ] && kill -- "-$group" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root/stage" "$root/home"
settings=()
if [ -n "$installed" ]; then
  prefix=$installed
else
  # Staged under DESTDIR: a build configured for the system's places (the
  # package's) names /etc and /lib absolutely, which must not be touched.
  prefix=$root/stage/prefix
  if ! out=$(DESTDIR="$root/stage" cmake --install "$binary_dir" --prefix /prefix 2>&1); then
    echo "cmake --install failed:"; echo "$out"; exit 1
  fi
  # The build was configured for another prefix: its installed data
  # directory is named, as it would be found in a build for this prefix.
  # A build that leaves the filling to a package's installation script
  # gets it filled here the same way.
  data=$prefix/var/lib/zelvanor
  if [ ! -e "$data/Zelvanor.STN" ]; then
    mkdir -p "$data" && cp -p "$prefix"/share/zelvanor/sample/* "$data/" &&
      "$prefix/bin/zelvcomp" "$data" >/dev/null || { echo "could not fill $data"; exit 1; }
  fi
  settings=(ZELVDATA="$data")
fi

script="$root/walkthrough.sh"
{
  echo 'set -euo pipefail'
  echo 'trap '\''echo "walkthrough: command failed at line $LINENO of the extracted script: $BASH_COMMAND" >&2'\'' ERR'
  awk '/^```sh[[:space:]]*$/ {inside=1; next} /^```/ {inside=0; next} inside {print}' "$guide"
} > "$script"
blocks=$(grep -c '^```sh[[:space:]]*$' "$guide")
[ "$blocks" -gt 0 ] || { echo "no sh blocks in $guide"; exit 1; }

cd "$root/home"
setsid env -i PATH=/usr/bin:/bin HOME="$root/home" PREFIX="$prefix" LANG=C.UTF-8 TMPDIR="$root" "${settings[@]}" \
  bash "$script" > "$root/output" 2>&1 &
group=$!
if wait "$group"; then
  [ -n "${WALKTHROUGH_SHOW:-}" ] && cat "$root/output"
  echo "ran the $blocks sh blocks of $(basename "$guide") without an error"
  exit 0
fi
cat "$root/output"
echo "--- extracted script:"
cat -n "$script"
exit 1
