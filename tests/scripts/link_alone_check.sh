#!/usr/bin/env bash
# Usage: tests/scripts/link_alone_check.sh --above LIBRARY [--above LIBRARY...] PROGRAM...
# A test program of a lower layer links nothing of the layers above it: no function or variable
# that a library above (each --above, a static library) defines for itself is defined in any of
# the programs. Inline functions and template instances, which headers of the layers below give
# every library alike, are not the library's own and are not counted. A program holding some is
# named with a few of them and the check fails (exit 1); a missing file or no program: exit 2.
set -euo pipefail

above=()
programs=()
while (($# > 0)); do
  case $1 in
    -h | --help)
      awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$0"
      exit 0
      ;;
    --above)
      (($# >= 2)) || { echo "${0##*/}: --above needs a library" >&2; exit 2; }
      above+=("$2")
      shift 2
      ;;
    *)
      programs+=("$1")
      shift
      ;;
  esac
done
((${#above[@]} > 0 && ${#programs[@]} > 0)) || {
  echo "${0##*/}: give at least one --above library and one program (--help says more)" >&2
  exit 2
}
for f in "${above[@]}" "${programs[@]}"; do
  [[ -f $f ]] || { echo "${0##*/}: no file $f" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The libraries' own definitions: global and strong (code, data, read-only data, zeroed data).
for lib in "${above[@]}"; do
  nm --defined-only -g --format=posix "$lib" 2>/dev/null | awk 'NF >= 2 && $2 ~ /^[TDRB]$/ { print $1 }'
done | sort -u >"$tmp/above"
[[ -s $tmp/above ]] || { echo "${0##*/}: no definitions read from ${above[*]}" >&2; exit 2; }

failed=0
for program in "${programs[@]}"; do
  nm --defined-only --format=posix "$program" | awk 'NF >= 2 { print $1 }' | sort -u >"$tmp/program"
  comm -12 "$tmp/above" "$tmp/program" >"$tmp/both"
  if [[ -s $tmp/both ]]; then
    echo "FAIL: ${program##*/} holds $(wc -l <"$tmp/both") symbols of the layers above it, such as:"
    head -5 "$tmp/both" | c++filt | sed 's/^/  /'
    failed=1
  fi
done
exit "$failed"
