#!/usr/bin/env bash
# The game binary started as a user starts a mission that plays itself, headless:
#   velmor --headless --mission Missions/Outpost/Mission.xml --ai-versus-ai --seed 7
# from the data folder, with the per-user folder in a temporary folder. The game plays in real
# time (30 steps a second), so by default the check waits for one whole round: the squad's orders,
# then the garrison's, then the squad's again (--rounds N: N such rounds); with --to-end it waits
# for the mission's result (a few minutes). Then SIGINT must end the game with 0 (with --to-end,
# the game, which has no window, ends by itself with 0 once its result is in), and the
# serious-error log must name no script error, no soldier whose turn was ended for it and no sight
# inconsistency.
# With --twice two games from the same seed play side by side, the second held still for a moment
# every second, and their orders and hits over the rounds played (with --to-end, the whole mission
# and its result) must be the same, byte for byte: real time may decide only how fast the game
# plays, never what happens in it.
#   tests/scripts/selfplay_check.sh BINARY [--to-end] [--rounds N] [--twice] [--seed N]
#                                   [--seconds LIMIT]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/quit.bash"
binary=$(realpath "$1")
shift
to_end=0
twice=0
seed=7
limit=240
rounds=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --to-end) to_end=1; limit=900; shift ;;
    --twice) twice=1; shift ;;
    --rounds) rounds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --seconds) limit="$2"; shift 2 ;;
    *) echo "selfplay_check: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "selfplay_check: --rounds takes a positive number" >&2; exit 2; }
runs=1
[[ $twice -eq 1 ]] && runs=2

work=$(mktemp -d)
declare -a game_pid
cleanup() {
  for pid in "${game_pid[@]}"; do
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# Run n's per-user folder, debug log and serious-error log.
folder() { echo "$work/run$1/data"; }
log() { echo "$(folder "$1")/Ombrith/Velmor/VDebug.txt"; }
errors() { echo "$(folder "$1")/Ombrith/Velmor/SeriousErrors.txt"; }

fail() {
  echo "selfplay_check: $*" >&2
  for n in $(seq 1 "$runs"); do
    tail -5 "$work/run$n/stderr" >&2 2>/dev/null || true
    [[ -f $(log "$n") ]] && grep -a -E "^(AI order|Attack): " "$(log "$n")" | tr -d '\r' | tail -10 >&2
  done
  exit 1
}

# The squad's soldiers; any other soldier giving orders is the garrison.
squad='^AI order: (Hale|Moss|Reyes|Vance) '
# Whose orders the rounds asked for are: the squad's, the garrison's, and so on, then the squad's
# again.
played="^$(printf 'SG%.0s' $(seq 1 "$rounds"))S"
# 1 once the log shows the rounds asked for played.
round_played() {
  grep -a -E "^AI order: " "$1" | tr -d '\r' |
    awk -v squad="$squad" -v played="$played" \
      '{ s = ($0 ~ squad) ? "S" : "G"; if (s != last) seq = seq s; last = s }
       END { print (seq ~ played) ? 1 : 0 }'
}
# The orders and hits of the rounds asked for: every line up to the squad's first order of the
# turn after them, that order included.
rounds_played() {
  grep -a -E "^(AI order|Attack): " "$1" | tr -d '\r' |
    awk -v squad="$squad" -v played="$played" \
      '/^AI order: / { s = ($0 ~ squad) ? "S" : "G"; if (s != last) seq = seq s; last = s }
       { print } seq ~ played { exit }'
}
# The game logs its result once it has paused on the result screen.
mission_ended() {
  grep -a -q -E "^Self-play: the mission ended on turn [0-9]+: Mission (Complete|Failed)" "$1"
}
reached() {
  [[ -f $(log "$1") ]] || return 1
  if [[ $to_end -eq 1 ]]; then
    mission_ended "$(log "$1")"
  else
    [[ $(round_played "$(log "$1")") == 1 ]]
  fi
}

# From a copy of data/: the game rotates its libraries' backups beside them as it loads them, and
# a test leaves nothing in the source tree.
cp -R "$root/data" "$work/base"
cd "$work/base"
for n in $(seq 1 "$runs"); do
  mkdir -p "$(folder "$n")"
  # The leak checker of the sanitizer build would report the display libraries' lifetime
  # allocations; headless, none are loaded, but the game's own exit is what is checked here.
  XDG_DATA_HOME="$(folder "$n")" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$binary" --headless --mission Missions/Outpost/Mission.xml --ai-versus-ai --seed "$seed" \
    >"$work/run$n/stdout" 2>"$work/run$n/stderr" &
  game_pid[n]=$!
done

# Run n stopped with SIGINT, unless it has ended already: it must end with 0.
stop() {
  local pid=${game_pid[$1]} rc
  if [[ $to_end -eq 1 ]]; then
    for _ in $(seq 1 30); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 1
    done
    kill -0 "$pid" 2>/dev/null && fail "game $1 did not end by itself after its result"
  fi
  quit_in_order "$pid" || fail "game $1 did not end within 60 s of SIGINT"
  set +e
  wait "$pid"
  rc=$?
  set -e
  game_pid[$1]=""
  [[ $rc -eq 0 ]] || fail "game $1 ended with $rc after SIGINT, not 0"
}

# The second game is held still for a moment every second, as a loaded machine holds a process:
# its loop then catches up several steps in one pass, where the first game draws between them.
jolt() {
  [[ $twice -eq 1 && -z ${done_at[2]:-} && -n ${game_pid[2]} ]] || return 0
  kill -STOP "${game_pid[2]}" 2>/dev/null || return 0
  sleep 0.2
  kill -CONT "${game_pid[2]}" 2>/dev/null || true
}

declare -a done_at
for _ in $(seq 1 "$limit"); do
  sleep 0.8
  jolt
  all=1
  for n in $(seq 1 "$runs"); do
    [[ -n ${done_at[n]:-} ]] && continue
    pid=${game_pid[n]}
    # Looked for before the log is read: a game that has logged its result ends by itself.
    alive=1
    kill -0 "$pid" 2>/dev/null || alive=0
    if reached "$n"; then
      stop "$n"
      done_at[n]=1
      continue
    fi
    if ((alive == 0)); then
      wait "$pid" || true
      game_pid[n]=""
      fail "game $n ended by itself before its result"
    fi
    all=0
  done
  [[ $all -eq 1 ]] && break
done
for n in $(seq 1 "$runs"); do
  [[ -n ${done_at[n]:-} ]] || fail "game $n not played as far as asked within $limit s"
done

for n in $(seq 1 "$runs"); do
  if [[ -f $(errors "$n") ]] && grep -a -E "Script Error|did not end its turn|Houston" "$(errors "$n")" >&2; then
    fail "game $n's serious-error log names a fault"
  fi
done
if [[ $twice -eq 1 ]]; then
  played_what="$rounds round(s)"
  [[ $to_end -eq 1 ]] && played_what="the whole mission"
  for n in 1 2; do
    if [[ $to_end -eq 1 ]]; then
      grep -a -E "^(AI order|Attack|Self-play): " "$(log "$n")" | tr -d '\r' >"$work/rounds$n"
    else
      rounds_played "$(log "$n")" >"$work/rounds$n"
    fi
  done
  if ! diff "$work/rounds1" "$work/rounds2" >"$work/rounds.diff"; then
    head -20 "$work/rounds.diff" >&2
    fail "two games from seed $seed played $played_what differently"
  fi
  echo "selfplay_check: two games from seed $seed gave the same $(wc -l <"$work/rounds1") orders and hits in $played_what"
fi
orders=$(grep -a -c -E "^AI order: " "$(log 1)")
result=$(grep -a -E "^Self-play: " "$(log 1)" | tr -d '\r' || true)
echo "selfplay_check: $orders orders given${result:+; $result}; ended with 0"
