#!/usr/bin/env bash
# The game binary started as a user starts a mission that plays itself, headless:
#   velmor --headless --mission Missions/Outpost/Mission.xml --ai-versus-ai --seed 7
# from the data folder, with the per-user folder in a temporary folder. The game plays in real
# time (30 steps a second), so by default the check waits for one whole round: the squad's orders,
# then the garrison's, then the squad's again; with --to-end it waits for the mission's result
# (a few minutes). Then SIGINT must end the game with 0, and the serious-error log must name no
# script error, no soldier whose turn was ended for it and no sight inconsistency.
#   tests/scripts/selfplay_check.sh BINARY [--to-end] [--seed N] [--seconds LIMIT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "$1")
shift
to_end=0
seed=7
limit=240
while [[ $# -gt 0 ]]; do
  case "$1" in
    --to-end) to_end=1; limit=900; shift ;;
    --seed) seed="$2"; shift 2 ;;
    --seconds) limit="$2"; shift 2 ;;
    *) echo "selfplay_check: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill -KILL "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME"
log="$XDG_DATA_HOME/Ombrith/Velmor/VDebug.txt"
errors="$XDG_DATA_HOME/Ombrith/Velmor/SeriousErrors.txt"

fail() {
  echo "selfplay_check: $*" >&2
  tail -5 "$work/stderr" >&2 2>/dev/null || true
  [[ -f $log ]] && grep -a -E "^(AI order|Attack): " "$log" | tr -d '\r' | tail -10 >&2
  exit 1
}

# The squad's soldiers; any other soldier giving orders is the garrison.
squad='^AI order: (Hale|Moss|Reyes|Vance) '
# 1 once the log shows the squad, then the garrison, then the squad again giving orders.
round_played() {
  grep -a -E "^AI order: " "$log" | tr -d '\r' |
    awk -v squad="$squad" '{ s = ($0 ~ squad) ? "S" : "G"; if (s != last) seq = seq s; last = s }
                           END { print (seq ~ /^SGS/) ? 1 : 0 }'
}
# The game logs its result once it has paused on the result screen.
mission_ended() {
  grep -a -q -E "^Self-play: the mission ended on turn [0-9]+: Mission (Complete|Failed)" "$log"
}

cd "$root/data"
# The leak checker of the sanitizer build would report the display libraries' lifetime
# allocations; headless, none are loaded, but the game's own exit is what is checked here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$binary" --headless --mission Missions/Outpost/Mission.xml --ai-versus-ai --seed "$seed" \
  >"$work/stdout" 2>"$work/stderr" &
game_pid=$!

reached=0
for _ in $(seq 1 "$limit"); do
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid" || true; game_pid=""; fail "the game ended by itself"; }
  [[ -f $log ]] || continue
  if [[ $to_end -eq 1 ]]; then
    mission_ended && { reached=1; break; }
  else
    [[ $(round_played) == 1 ]] && { reached=1; break; }
  fi
done
[[ $reached -eq 1 ]] || fail "not played as far as asked within $limit s"

for _ in $(seq 1 60); do
  kill -INT "$game_pid" 2>/dev/null || break
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || break
done
set +e
wait "$game_pid"
rc=$?
set -e
game_pid=""
[[ $rc -eq 0 ]] || fail "the game ended with $rc after SIGINT, not 0"
if [[ -f $errors ]] && grep -a -E "Script Error|did not end its turn|Houston" "$errors" >&2; then
  fail "the serious-error log names a fault"
fi
orders=$(grep -a -c -E "^AI order: " "$log")
result=$(grep -a -E "^Self-play: " "$log" | tr -d '\r' || true)
echo "selfplay_check: $orders orders given${result:+; $result}; ended with 0"
