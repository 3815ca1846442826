#!/usr/bin/env bash
# scripts/check data on a small tree of its own: a file a run left in data/ (a settings file, an
# ignored library backup) fails the check and is named, a tree whose data/ git knows entirely
# passes, and a file already there before the run (named in CHECK_DATA_KNOWN) is let pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

dir=$tmp/tree
mkdir -p "$dir/scripts" "$dir/data/Levels"
cp "$root/scripts/check" "$dir/scripts/check"
printf '<Game/>\n' >"$dir/data/Game.XML"
printf '<Level/>\n' >"$dir/data/Levels/Level.xml"
printf '/data/**/*.Bak[0-9]\n' >"$dir/.gitignore"
git -C "$dir" init -q
git -C "$dir" add -A

# 1. Everything in data/ is known: the check passes.
if ! out=$("$dir/scripts/check" data 2>&1); then fail "a known data/ fails: $out"; fi

# 2. A settings file and an ignored backup left by a run: the check fails and names both.
printf '[Caps]\r\nScanned=1\r\n' >"$dir/data/Game.ini"
printf '<Level/>\n' >"$dir/data/Levels/Level.xml.Bak1"
if out=$("$dir/scripts/check" data 2>&1); then
  fail "files left in data/ pass the check"
else
  for f in data/Game.ini data/Levels/Level.xml.Bak1; do
    grep -qF "  $f" <<<"$out" || fail "the check does not name $f: $out"
  done
fi

# 3. The backup was there before the run (scripts/test lists such files first): only the
#    settings file fails.
printf 'data/Levels/Level.xml.Bak1\n' >"$tmp/known"
if out=$(CHECK_DATA_KNOWN=$tmp/known "$dir/scripts/check" data 2>&1); then
  fail "a file left by the run passes when another was known"
else
  grep -qF "  data/Game.ini" <<<"$out" || fail "the check does not name data/Game.ini: $out"
  ! grep -qF "Level.xml.Bak1" <<<"$out" || fail "a file known before the run is named: $out"
fi
rm "$dir/data/Game.ini"
if ! out=$(CHECK_DATA_KNOWN=$tmp/known "$dir/scripts/check" data 2>&1); then
  fail "only files known before the run are left, yet the check fails: $out"
fi

((failures == 0)) || exit 1
echo "data check: ok"
