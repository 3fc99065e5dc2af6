#!/usr/bin/env bash
# Checks every C++ file of the checkout against .clang-format. The formatter's version is pinned:
# another version lays out the same file differently, and the check must say the same everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14

if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "$formatter not found (Debian package $formatter; scripts/setup.sh test installs it)" >&2
  exit 1
fi

# Tracked and new files alike, but nothing git ignores (build folders); a copy without git is
# searched instead, build folders left out.
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do
    [[ -f $file ]] && files+=("$file")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  while IFS= read -r -d '' file; do
    files+=("${file#./}")
  done < <(find . \( -path './build*' -o -path ./stage -o -path './.*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi

differ=()
for file in "${files[@]}"; do
  "$formatter" --style=file "$file" | cmp -s - "$file" || differ+=("$file")
done

if ((${#differ[@]})); then
  echo "${#differ[@]} of ${#files[@]} files differ from .clang-format ($formatter):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "Fix them with: $formatter -i ${differ[*]}" >&2
  exit 1
fi
echo "All ${#files[@]} C++ files match .clang-format ($formatter)."
