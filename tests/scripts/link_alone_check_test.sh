#!/usr/bin/env bash
# tests/scripts/link_alone_check.sh on programs of its own: a program that links a function of a
# library above it fails the check and is named with the function; one that does not passes, even
# when it carries the same weak (inline) definition the library carries; a missing file or no
# program is refused with exit 2.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$root/tests/scripts/link_alone_check.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The library above: one function of its own and a weak one, as an inline function from a shared
# header is in every library that uses it.
printf 'int AboveOwn(void) { return 7; }\n__attribute__((weak)) int Shared(void) { return 1; }\n' \
  >above.c
cc -c above.c -o above.o
ar rcs libabove.a above.o
printf '__attribute__((weak)) int Shared(void) { return 1; }\nint main(void) { return Shared() - 1; }\n' \
  >alone.c
cc alone.c -o alone
printf 'int AboveOwn(void);\nint main(void) { return AboveOwn() - 7; }\n' >linked.c
cc linked.c libabove.a -o linked

run() {
  set +e
  out=$("$check" "$@" 2>&1)
  rc=$?
  set -e
}

run --above libabove.a alone
[[ $rc -eq 0 ]] || fail "a program holding nothing of the library above ended with $rc: $out"
run --above libabove.a alone linked
[[ $rc -eq 1 ]] || fail "a program linking the library above ended with $rc: $out"
grep -q "linked holds 1 symbols" <<<"$out" || fail "the linking program is not named: $out"
grep -q "AboveOwn" <<<"$out" || fail "the linked function is not named: $out"
grep -q "alone holds" <<<"$out" && fail "the program alone is named too: $out"
run --above libabove.a missing
[[ $rc -eq 2 ]] || fail "a missing program ended with $rc: $out"
run --above libabove.a
[[ $rc -eq 2 ]] || fail "no program ended with $rc: $out"

((failures == 0)) || exit 1
echo "link_alone_check: all cases pass"
