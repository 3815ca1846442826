#!/usr/bin/env bash
# scripts/check layers on small trees of its own: an include that points up a layer (the GUI
# toolkit including the game, the engine including the GUI) or, inside the game, from the world,
# the soldiers or the turns up to the game's screens fails the check and is named with its file and
# line, an include down the layers passes, and a file not yet committed is checked too. Combat sits
# above the world and the soldiers: an include of game/combat/ from them fails, but for the combat
# notices they tell. The real tree passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A tree with the check and one file per layer that includes only what lies below it.
make_tree() {
  local dir=$1
  mkdir -p "$dir/scripts" "$dir/platform/os" "$dir/foundation/core" "$dir/engine/host" \
    "$dir/gui" "$dir/game/interface" "$dir/game/world" "$dir/game/actors" "$dir/game/tactics" \
    "$dir/game/combat" "$dir/app"
  cp "$root/scripts/check" "$dir/scripts/check"
  printf '#pragma once\n' >"$dir/platform/os/Clock.h"
  printf '#include "platform/os/Clock.h"\n' >"$dir/foundation/core/Error.h"
  printf '#include "foundation/core/Error.h"\n' >"$dir/engine/host/EngineHost.h"
  printf '#include "engine/host/EngineHost.h"\n' >"$dir/gui/GUIHost.h"
  printf '#include "gui/system/GUIHost.h"\n#include "engine/host/EngineHost.h"\n' \
    >"$dir/game/interface/GameGUIHost.cpp"
  # The world, the soldiers and the turns include each other and their notices to the screens;
  # the screens include them.
  printf '#pragma once\n' >"$dir/game/world/ScreenNotices.h"
  printf '#include "game/world/ScreenNotices.h"\n#include "game/tactics/Turns.h"\n' \
    >"$dir/game/actors/Actor.cpp"
  printf '#include "game/actors/Actor.h"\n#include "game/interfaces/Old.h"\n' \
    >"$dir/game/tactics/Turns.cpp"
  printf '#include "game/actors/Actor.h"\n#include "game/world/ScreenNotices.h"\n' \
    >"$dir/game/interface/GameScreenNotices.cpp"
  # Combat includes the world, the soldiers and the turns; they include its notices alone, and the
  # screens include combat.
  printf '#pragma once\n' >"$dir/game/combat/CombatNotices.h"
  printf '#include "game/actors/Actor.h"\n#include "game/tactics/Turns.h"\n' \
    >"$dir/game/combat/Strikes.cpp"
  printf '#include "game/combat/CombatNotices.h"\n' >"$dir/game/world/EntityHit.cpp"
  printf '#  include <game/combat/CombatNotices.h>\n' >"$dir/game/actors/ActorHits.cpp"
  printf '#include "game/combat/CombatNotices.h"\n#include "game/combat/Strikes.h"\n' \
    >"$dir/game/interface/GameCombatNotices.cpp"
  printf '#include "game/interface/GameGUIHost.h"\n' >"$dir/app/main.cpp"
  git -C "$dir" init -q
  git -C "$dir" add -A
}

run_check() {
  local dir=$1 out=$2
  "$dir/scripts/check" layers >"$out" 2>&1
}

# 1. Every include points down: the check passes.
make_tree "$tmp/clean"
run_check "$tmp/clean" "$tmp/clean.out" || fail "a tree whose includes point down fails: $(cat "$tmp/clean.out")"

# 2. Includes that point up, each in a tree of its own, in a file added after the tree's (so not
#    yet known to git, as a file written before its first commit).
cases=(
  'gui/gadgets/VelmorGUIButton.cpp|#include "game/shell/app/VelmorGame.h"'
  'gui/gadgets/VelmorGUITabber.h|  #  include "game/interface/VelmorHUD.h"'
  'engine/render/Frame.cpp|#include "gui/system/qnGUISystem.h"'
  'engine/render/Frame.cpp|#include "game/shell/app/VelmorGame.h"'
  'gui/VelmorGUIFont.cpp|#if __has_include("game/shell/content/Fonts.h")'
  'gui/system/VelmorInterface.cpp|#include "app/Main.h"'
  'game/world/level/VelmorLevelFile.cpp|#include "game/interface/screens/VelmorMissionBriefing.h"'
  'game/actors/VelmorActorStance.cpp|#include "game/interface/VelmorHUD.h"'
  'game/combat/TargetPreview.h|# include <game/interface/VelmorActionPreview.h>'
  'game/world/items/VelmorWeapon.cpp|#include "game/combat/VelmorAttackResult.h"'
  'game/actors/VelmorActorOrders.cpp|#include <game/combat/VelmorPassiveAttackers.h>'
  'game/world/entities/EntityBlast.h|#if __has_include("game/combat/WeaponAttack.h")'
  'game/actors/VelmorActorHits.cpp|#include "game/combat/CombatNotices.cpp"'
  'game/tactics/sight/VelmorNewlyDiscoveredActor.cpp|#include "game/interface/VelmorHUD.h"'
  'game/tactics/VelmorPlayer.cpp|#if __has_include("game/interface/VelmorHUD.h")'
)
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  file=${c%%|*}
  line=${c#*|}
  dir=$tmp/up$n
  make_tree "$dir"
  mkdir -p "$dir/$(dirname "$file")"
  printf '// first line\n%s\n' "$line" >"$dir/$file"
  if run_check "$dir" "$dir.out"; then
    fail "'$line' in $file passes the check"
  elif ! grep -q "^  $file:2: " "$dir.out"; then
    fail "the check does not name $file:2 for '$line': $(cat "$dir.out")"
  elif [[ $line == *game/combat/* ]] && ! grep -q "^includes of combat from the world" "$dir.out"; then
    fail "the check does not say what the include of combat in $file breaks: $(cat "$dir.out")"
  elif [[ $file == game/* && $line == *game/interface/* ]] && ! grep -q "^includes of the game's screens from" "$dir.out"; then
    fail "the check does not say what the include of the screens in $file breaks: $(cat "$dir.out")"
  fi
done

# 3. The tree itself passes.
if ! "$root/scripts/check" layers >"$tmp/tree.out" 2>&1; then
  fail "the tree fails the check: $(cat "$tmp/tree.out")"
fi

if ((failures > 0)); then exit 1; fi
