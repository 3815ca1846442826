# Sourced by the checks that end a running game as Ctrl-C does (scripts/play-check,
# tests/scripts/selfplay_check.sh).

# quit_in_order PID [SECONDS]: sends the game PID (a child of the calling shell) one SIGINT as soon
# as it catches the signal, then waits up to SECONDS (default 60) for it to end; fails when it has
# not. A background job of a script ignores SIGINT until the game installs its handler, so the
# signal waits for that rather than being sent again and again: a second one ends the game at once,
# skipping the orderly end the checks are about, and on a busy machine that end can take more than
# a second. The game's own deadline for the orderly end (exit code 128 + the signal and a line on
# the standard error) comes well before SECONDS. The caller's `wait PID` gives the exit code.
quit_in_order() {
  local pid=$1 limit=${2:-60} mask step
  for ((step = 0; step < limit * 10; ++step)); do
    # The signals the process catches, in hexadecimal; SIGINT (2) is bit 1. No status, or a
    # process that has ended but is not yet reaped (state Z): it ended.
    mask=$(awk '/^State:/ && $2 == "Z" { exit 1 } /^SigCgt:/ { print $2 }' \
      "/proc/$pid/status" 2>/dev/null) || return 0
    [[ -n $mask ]] || return 0
    (((16#$mask >> 1) & 1)) && break
    sleep 0.1
  done
  kill -INT "$pid" 2>/dev/null || return 0
  for ((step = 0; step < limit * 10; ++step)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
