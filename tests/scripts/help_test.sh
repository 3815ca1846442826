#!/usr/bin/env bash
# Every script of scripts/ answers --help with its usage and exit 0, and does nothing else: each runs
# from a copy of scripts/ alone, where any build, install or check it began would fail. The usage
# is the script's own text (a "Usage: scripts/NAME" line, never a line of its code). Then a table
# of what scripts cannot do: each is refused with exit 2 and a reason, before any work.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

tree=$tmp/tree
mkdir -p "$tree/bench"
cp -R "$root/scripts" "$tree/scripts"
: >"$tree/bench/ini.cpp"
# What a line of shell or Python code looks like, as a help that printed past its comment shows.
code='^[[:space:]]*(set -|source |cd |if |for |while |case |esac|done|fi$|exec |import |root=|[a-z_]+=\$?\()'

scripts=()
for f in "$root"/scripts/*; do
  [[ -f $f && -x $f ]] && scripts+=("${f##*/}")
done
((${#scripts[@]} >= 15)) || fail "only ${#scripts[@]} scripts found in scripts/"

for name in "${scripts[@]}"; do
  for switch in --help -h; do
    set +e
    out=$(cd "$tmp" && timeout 20 "$tree/scripts/$name" "$switch" 2>"$tmp/err")
    rc=$?
    set -e
    err=$(cat "$tmp/err")
    [[ $rc -eq 0 ]] || { fail "$name $switch ended with $rc: $err"; continue; }
    [[ -z $err ]] || fail "$name $switch wrote to standard error: $err"
    grep -qi "usage: scripts/$name\b" <<<"$out" || fail "$name $switch prints no 'Usage: scripts/$name': $out"
    if line=$(grep -E "$code" <<<"$out"); then fail "$name $switch prints code: $line"; fi
  done
done

# What a script cannot do: arguments, exit code 2, and what standard error must say.
refusals=(
  "bench ini no-such-program|no benchmark program 'no-such-program'"
  "check no-such-check|unknown check 'no-such-check'"
  "docs-screenshot --mission Missions/Demo/Mission.xml|unknown argument '--mission'"
  "play-check --no-such-switch|unknown argument '--no-such-switch'"
  "startup-compare --no-such-switch|unknown argument '--no-such-switch'"
  "soak --seeds many|'many' is not a whole number"
  "fuzz|Usage: scripts/fuzz"
  "fuzz xml ten|'ten' is not a number of seconds"
  "test --fast|takes no arguments"
  "test-tsan now|takes no arguments"
  "list-script-functions Velmor|takes no arguments"
  "setup --yes|'--yes' is not a Debian package name"
  "shrink-png only-one.png|Usage: scripts/shrink-png"
  "screen-shots --no-such-switch|unknown argument"
)
for row in "${refusals[@]}"; do
  read -ra args <<<"${row%%|*}"
  want=${row#*|}
  set +e
  (cd "$tmp" && timeout 20 "$tree/scripts/${args[0]}" "${args[@]:1}") >/dev/null 2>"$tmp/err"
  rc=$?
  set -e
  [[ $rc -eq 2 ]] || fail "${row%%|*} ended with $rc, not 2: $(cat "$tmp/err")"
  grep -qF -- "$want" "$tmp/err" || fail "${row%%|*} does not say \"$want\": $(cat "$tmp/err")"
done

((failures == 0)) || exit 1
echo "scripts' help: ${#scripts[@]} scripts, ${#refusals[@]} refusals"
