#!/usr/bin/env bash
# Renders every manual page of man/ and fails on any groff warning, on a
# missing page, on a page whose title line does not name its own file, and on a reference to a
# page of the suite that does not exist.
set -uo pipefail
man_dir=${1:?usage: render.sh MAN_DIR}
command -v groff >/dev/null || { echo "groff is not installed (Debian package groff-base)"; exit 1; }

pages=("$man_dir"/*.[1-9])
[ -e "${pages[0]}" ] || { echo "no manual pages in $man_dir"; exit 1; }
failed=0
# Every program, tool and edited file format has its page.
for expected in zelvanor.1 tallymox.1 harkback.1 harkpost.1 harkmail.1 zelvcomp.1 zelvhost.1 zelvlive.1 zelvmap.1 \
                zelvanor.5 zelvcomp.5 tallymox.cfg.5 harkback.5; do
  [ -e "$man_dir/$expected" ] || { echo "missing manual page: $expected"; failed=1; }
done
for page in "${pages[@]}"; do
  name=$(basename "$page")
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$name: groff warnings:"; echo "$warnings"; failed=1
  fi
  # .TH NAME SECTION must match NAME.SECTION.
  read -r _ th_name th_section _ < <(grep -m1 '^\.TH ' "$page")
  expected="${name%.*}"
  if [ "${th_name,,}" != "${expected,,}" ] || [ "$th_section" != "${name##*.}" ]; then
    echo "$name: title line names $th_name($th_section)"; failed=1
  fi
  # Every .BR reference to a page of this suite must exist as a file.
  while read -r ref section; do
    if [ ! -e "$man_dir/$ref.$section" ]; then
      echo "$name: refers to $ref($section), which is not in $man_dir"; failed=1
    fi
  done < <(sed -n 's/^\.BR \(zelv[a-z]*\|tallymox[a-z.]*\|hark[a-z]*\) (\([1-9]\)).*/\1 \2/p' "$page")
done
[ "$failed" -eq 0 ] && echo "${#pages[@]} manual pages render without warnings"
exit "$failed"
