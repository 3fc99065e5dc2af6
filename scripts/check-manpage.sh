#!/usr/bin/env bash
# Checks the manual page: groff and man read it without a warning, and every subcommand, option
# and setting that `PROGRAM --help` names appears in it. What to look for is read from --help
# itself, so the check grows with the usage text:
#   settings     lines "  NAME  ..." whose NAME is upper case (DUGOUT_DATA, NO_COLOR)
#   options      every --word, -h and /B anywhere in the text
#   subcommands  the lower-case words after "dugout" at the start of a line ("dugout report
#                plays DATE" gives "report plays"), and the leading lower-case words of the lines
#                of a "...commands:" section
# Usage: check-manpage.sh PROGRAM PAGE
set -euo pipefail
program=${1:?usage: check-manpage.sh PROGRAM PAGE}
page=${2:?usage: check-manpage.sh PROGRAM PAGE}
export LC_ALL=C.UTF-8

for tool in groff man; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found (Debian packages groff-base, man-db): bash scripts/setup.sh test" >&2
    exit 1
  fi
done

failed=0
warnings=$(groff -man -ww -z "$page" 2>&1 || true)
if [[ -n $warnings ]]; then
  echo "groff warns about $page:"$'\n'"$warnings" >&2
  failed=1
fi
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
if [[ -n $warnings ]]; then
  echo "man warns about $page:"$'\n'"$warnings" >&2
  failed=1
fi

# The page as a reader sees it, each paragraph on one line (no breaks, so no hyphenation), blanks
# collapsed.
text=$(groff -man -Tutf8 -rLL=20000n -P-cbou "$page" 2>/dev/null | tr -s ' \t' '  ')

help=$("$program" --help)
mapfile -t settings < <(sed -n 's/^  \([A-Z][A-Z0-9_]*\)\( .*\)\{0,1\}$/\1/p' <<<"$help")
mapfile -t options < <(grep -o -E '(^|[^A-Za-z0-9_-])(--[a-z][a-z-]*|-h|/B)' <<<"$help" |
  sed -E 's/^[^-/]//' | sort -u)
# A word list "report plays|review" stands for "report plays" and "report review".
mapfile -t commands < <(awk '
  function emit(words,   n, w, last, alternatives, i) {
    n = split(words, w, " ")
    last = w[n]
    sub(/ *[^ ]*$/, "", words)
    split(last, alternatives, "|")
    for (i in alternatives) print (words == "" ? "" : words " ") alternatives[i]
  }
  /^[^ ]/ { inside = ($0 ~ /^([A-Z][A-Za-z ]* )?[Cc]ommands:$/) }
  inside && match($0, /^  [a-z][a-z|-]*( [a-z][a-z|-]*)*/) { emit(substr($0, 3, RLENGTH - 2)) }
  {
    line = $0
    sub(/^[ \t]*([A-Za-z]+:[ \t]*)?/, "", line)
    if (line ~ /^dugout [a-z]/ && match(line, /^dugout( [a-z][a-z|-]*)+/)) {
      emit(substr(line, 8, RLENGTH - 7))
    }
  }' <<<"$help" | sort -u)

if ((${#settings[@]} == 0)); then
  echo "no settings found in $program --help: has its layout changed?" >&2
  failed=1
fi
for item in "${settings[@]}" "${options[@]}" "${commands[@]}"; do
  [[ -n $item ]] || continue
  if ! grep -q -F -e "$item" <<<"$text"; then
    echo "$page does not mention '$item' (from $program --help)" >&2
    failed=1
  fi
done
((failed == 0)) || exit 1
echo "manual page: no warnings; ${#settings[@]} settings, ${#options[@]} options and" \
  "${#commands[@]} subcommands of --help all in it"
