#!/usr/bin/env bash
# Checks the manual page: groff, man and mandoc's lint read it without a warning, every
# subcommand, option and setting that `PROGRAM --help` names appears in it, and each form of the
# usage lines of --help is in the SYNOPSIS: every word and [...] group of "report rules
# [all|day|night]" on the synopsis line that starts "dugout report rules". What to look for is
# read from --help itself, so the check grows with the usage text:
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

for tool in groff man mandoc; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found (Debian packages groff-base, man-db, mandoc):" \
      "bash scripts/setup.sh test" >&2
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
# Warnings and worse; its style notes (lines longer than 80 bytes) are not faults of the page.
if ! warnings=$(mandoc -T lint -W warning "$page" 2>&1) || [[ -n $warnings ]]; then
  echo "mandoc's lint warns about $page:"$'\n'"$warnings" >&2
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

# The usage lines (from "Usage:" to the first blank line), each split at " | " into its forms,
# printed as the form's command words, a tab, and its other words and [...] groups one a tab. A
# form with fewer command words than the line's first one continues the first's leading words:
# "report plays DATE | review DATE" gives "report review" and DATE. The line without a command
# word ("dugout [/B] [--help] [--version]") is the options' own, checked above.
mapfile -t forms < <(awk '
  NR == 1 { sub(/^Usage: */, "") }
  /^$/ { exit }
  {
    sub(/^ */, "")
    sub(/^dugout */, "")
    n = split($0, alternatives, / \| /)
    for (i = 1; i <= n; i++) {
      rest = alternatives[i]
      words = ""
      count = 0
      others = ""
      while (match(rest, /^ *(\[[^]]*\]|[^ ]+)/)) {
        token = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        sub(/^ */, "", token)
        if (others == "" && token ~ /^[a-z][a-z-]*$/) {
          command[++count] = token
        } else {
          others = others "\t" token
        }
      }
      if (i == 1) {
        leading = count
        for (j = 1; j <= count; j++) first[j] = command[j]
      }
      words = ""
      for (j = 1; i > 1 && j <= leading - count; j++) words = words (words == "" ? "" : " ") first[j]
      for (j = 1; j <= count; j++) words = words (words == "" ? "" : " ") command[j]
      if (words != "") print words others
    }
  }' <<<"$help")
# The SYNOPSIS as the reader sees it: one line for each form, "dugout report rules [all|day|night]".
synopsis=$(awk '/^[^ ]/ { inside = ($0 == "SYNOPSIS") } inside && /^ / { sub(/^ */, ""); print }' \
  <<<"$text")
for form in "${forms[@]}"; do
  IFS=$'\t' read -r -a parts <<<"$form"
  line=$(grep -E -m1 "^dugout ${parts[0]}( |\$)" <<<"$synopsis" || true)
  if [[ -z $line ]]; then
    echo "$page: the SYNOPSIS has no line for 'dugout ${parts[0]}' (from $program --help)" >&2
    failed=1
    continue
  fi
  for part in "${parts[@]:1}"; do
    if [[ $line != *"$part"* ]]; then
      echo "$page: the SYNOPSIS line '$line' lacks '$part' of 'dugout ${parts[0]}'" \
        "(from $program --help)" >&2
      failed=1
    fi
  done
done

((failed == 0)) || exit 1
echo "manual page: no warnings; ${#settings[@]} settings, ${#options[@]} options and" \
  "${#commands[@]} subcommands of --help all in it, its ${#forms[@]} usage forms in the SYNOPSIS"
