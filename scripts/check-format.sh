#!/usr/bin/env bash
# Checks that the tracked C++ sources are laid out as .clang-format says and names each one that is not
# (non-zero exit then). With --fix, formats them in place instead. CLANG_FORMAT names another clang-format.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=0
case "${1:-}" in
--fix) fix=1 ;;
"") ;;
*)
  echo "usage: $0 [--fix]" >&2
  exit 2
  ;;
esac

# The layout differs between releases of clang-format: the one the project installs is version 14.
clangFormat="${CLANG_FORMAT:-}"
if [ -z "$clangFormat" ]; then
  clangFormat=clang-format
  command -v clang-format-14 >/dev/null && clangFormat=clang-format-14
fi
if ! command -v "$clangFormat" >/dev/null; then
  echo "check-format: $clangFormat not found (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
# A broken .clang-format would otherwise show as every file drifting.
if ! "$clangFormat" --dump-config >/dev/null; then
  echo "check-format: $clangFormat cannot read .clang-format" >&2
  exit 2
fi

# The fuzz corpora are inputs, not sources, whatever their names.
files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h' ':(exclude)fuzz/corpus/**')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files found" >&2
  exit 2
fi

if [ $fix -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$clangFormat" -i
  echo "check-format: formatted ${#files[@]} files"
  exit 0
fi

# clang-format names each drifting file in its first complaint ("file:line:column: error: ..."); one runs at a
# time, so that complaints do not interleave. A failure that names no file (a file it cannot read, say) is
# shown as it came.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 "$clangFormat" --dry-run -Werror --ferror-limit=1 2>"$log" || status=$?
drifting="$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*$/\1/p' "$log" | LC_ALL=C sort -u)"
if [ -n "$drifting" ]; then
  printf '%s\n' "$drifting"
  echo "check-format: $(printf '%s\n' "$drifting" | wc -l) of ${#files[@]} files differ from .clang-format;" \
    "scripts/check-format.sh --fix formats them"
  exit 1
fi
if [ $status -ne 0 ]; then
  cat "$log" >&2
  echo "check-format: $clangFormat failed (exit $status)" >&2
  exit 2
fi
echo "check-format: ${#files[@]} files follow .clang-format"
