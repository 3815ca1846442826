#!/usr/bin/env bash
# scripts/check data passes after the game has been played from data/: the game (the path given)
# starts three times from data/ of a copy of the tree (three starts rotate every backup there is),
# each time until its object libraries are loaded, and is ended by Ctrl-C; then the copy's data
# check finds nothing the game left in data/.
#   tests/scripts/played_data_check_test.sh GAME
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=$(realpath "$1")
tmp=$(mktemp -d)
pid=""
cleanup() {
  [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
source "$root/scripts/lib/quit.bash"

tree=$tmp/tree
mkdir -p "$tree/scripts"
cp "$root/scripts/check" "$tree/scripts/"
cp -R "$root/data" "$tree/data"
cp "$root/.gitignore" "$tree/"
git -C "$tree" init -q
git -C "$tree" add -A
"$tree/scripts/check" data >/dev/null || { echo "FAIL: the copy's data check fails before any run"; exit 1; }

export XDG_DATA_HOME=$tmp/user
unset DISPLAY WAYLAND_DISPLAY
for run in 1 2 3; do
  (cd "$tree/data" && exec "$game" --headless) >"$tmp/out$run" 2>&1 &
  pid=$!
  log=$XDG_DATA_HOME/Ombrith/Velmor/VDebug.txt
  for _ in $(seq 1 900); do
    grep -qs "VelmorGame->Init: Done" "$log" && break
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: run $run ended by itself: $(tail -5 "$tmp/out$run")"; exit 1; }
    sleep 0.2
  done
  grep -qs "VelmorGame->Init: Done" "$log" || { echo "FAIL: run $run did not finish its start-up"; exit 1; }
  quit_in_order "$pid" || { echo "FAIL: run $run did not end after Ctrl-C"; exit 1; }
  set +e
  wait "$pid"
  rc=$?
  set -e
  pid=""
  [[ $rc -eq 0 ]] || { echo "FAIL: run $run ended with $rc: $(tail -5 "$tmp/out$run")"; exit 1; }
done

if ! out=$("$tree/scripts/check" data 2>&1); then
  echo "FAIL: the data check fails after the game ran from data/:"
  echo "$out"
  exit 1
fi
# The backups the three starts rotated are in the player's folder.
backups=$(find "$XDG_DATA_HOME" -name '*.Bak3' | wc -l)
((backups >= 5)) || { echo "FAIL: only $backups third backups in the per-user folder"; exit 1; }
echo "data check passes after three starts from data/ ($backups libraries' backups rotated)"
