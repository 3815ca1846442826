#!/usr/bin/env bash
# scripts/test's phase bookkeeping, run on phases of its own with the watcher's waits shortened
# (30 s before a report, one second between looks at the script): a phase that fails while the run
# has more processes than the report lists still ends with the phase times and the phase's status,
# and a script ended by a signal leaves no watcher holding its output open.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The script up to its own phases, which are replaced by each case's.
helpers() {
  sed -n '1,/^trap report EXIT$/p' "$root/scripts/test" |
    sed -e '/^cd /d' -e 's/\b1800\b/30/g' -e 's/\b900\b/30/g' -e 's/< 60 ? left : 60/< 1 ? left : 1/'
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Each case runs in a session of its own: the report lists the processes of the script's session,
# and CTest runs other tests beside this one.
# 1. Four hundred processes with long command lines (far more than a pipe holds of the listing)
#    when a phase fails.
{
  helpers
  cat <<'EOF'
phase quick true
phase many bash -c 'pad=$(printf "x%.0s" {1..240})
  for i in $(seq 400); do (exec -a "$pad" sleep 8) & done
  sleep 1; exit 3'
EOF
} >"$tmp/many.sh"
status=0
setsid -w bash "$tmp/many.sh" >"$tmp/many.out" 2>&1 </dev/null || status=$?
((status == 1)) || fail "a failed phase ended the run with status $status, not 1"
grep -q '^  quick ' "$tmp/many.out" || fail "no phase times after the failure: $(tail -3 "$tmp/many.out")"
grep -q 'stopped by a failure' "$tmp/many.out" || fail "the total does not say the run failed"
listed=$(sed -n '/still running as it ends:/,/phase times on/p' "$tmp/many.out" | grep -c '^ *[0-9]' || true)
((listed == 40)) || fail "the report lists $listed processes, not 40"

# 2. A phase that fails while a process it started runs on in a process group of its own, its
#    parent gone (as a build step's helper left behind would): the report names that process.
{
  helpers
  cat <<'EOF'
phase leaves bash -c 'set -m
  bash -c "(exec -a velmor-left-behind sleep 8) >/dev/null 2>&1 &"
  sleep 1; exit 3'
EOF
} >"$tmp/leaves.sh"
setsid -w bash "$tmp/leaves.sh" >"$tmp/leaves.out" 2>&1 </dev/null || true
sed -n '/still running as it ends:/,/phase times on/p' "$tmp/leaves.out" | grep -q velmor-left-behind ||
  fail "the report does not name the process left behind: $(cat "$tmp/leaves.out")"

# 3. The script ended by a signal in the middle of a phase: its output is closed within seconds.
{
  helpers
  echo "phase long bash -c 'exec sleep 6 >/dev/null 2>&1'"
} >"$tmp/long.sh"
mkfifo "$tmp/pipe"
bash "$tmp/long.sh" >"$tmp/pipe" 2>&1 </dev/null &
script=$!
start=$SECONDS
timeout 10 cat "$tmp/pipe" >"$tmp/long.out" &
reader=$!
sleep 1
kill -TERM "$script"
wait "$reader" || fail "the script's output was still open 10 s after it was ended"
((SECONDS - start < 5)) || fail "the script's output stayed open $((SECONDS - start)) s"
wait "$script" 2>/dev/null || true

((failures == 0)) || exit 1
