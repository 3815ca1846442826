#!/usr/bin/env python3
"""Writes the Outpost mission: data/Missions/Outpost/ and its level data/Levels/Outpost/.

The level "Outpost" is a yard of 32 x 32 walkable tiles. A squad of four (team 1, the player's) starts in its
south-west corner; a garrison of four raiders (team 2, the computer's) holds a walled barracks in
the north-east corner, and a hut stands half-way between. Both buildings are walls with doorways,
a wooden door each and windows that rays and bodies pass through but soldiers do not; crates and
explosive barrels give cover across the yard. Each soldier carries weapons of the item library
(tools/make_items.py): rifles, pistols, a knife and grenades.

- Level.xml: the level file: the floor, the two buildings (areas), the doors, crates and barrels
  (entities), a lamp in the barracks, the radio-room trigger zone and the eight soldiers with what
  they carry. Each soldier's element is its team's definition file (data/Actors/BlueSoldier.xml or
  RedSoldier.xml, tools/make_soldier.py) with its own name, display name, AI state and place.
- Floor.x: the floor's mesh, every tile of the yard; FloorGrid.x: the floor the tile grid is
  compiled from: every tile but those the walls and window sills stand on (doorways are floor).
- Barracks.x, Hut.x: the buildings' walls (also their physics and shadow meshes).
- Outpost.lua: the level script: doors, the radio room and the turn limit.

The mission (Missions/Outpost/): Mission.xml, the briefing (OnLoad.lua), the start (OnStart.lua),
the intro cutscene (Intro.lua), the radio-room cutscene (Radio.lua) and the victory test
(Victory.lua). The mission is won when no raider is left standing or when a soldier of the squad
reaches the barracks' radio room; it is lost when every soldier of the squad is down (the game's
own rule), or when the garrison has ended its twelfth turn and its relief arrives: the level script
then withdraws the squad (disables its soldiers), which leaves the game no soldier fit to fight.
The raiders act through the demo's behaviour scripts (data/Scripts/AI): two start on guard in the
barracks (the Defend state, which leaves its post only for a better ambush tile) and two scout
the yard.

The tile grid (PathSystem/) is the game's own compilation of FloorGrid.x:
    cd data && ../build/debug/tools/velmor_compile_level Levels/Outpost/Level.xml
Tile (x, z) is centred on world (x + 0.5, z + 0.5); the cutscene's path nodes are grid tiles.
Run from the repository root (after make_soldier.py, make_items.py and make_props.py), then compile the grid:
    python3 tools/make_outpost_mission.py data
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_demo_level as demo  # noqa: E402  (the level file's element writers)
import make_props  # noqa: E402  (the meshes' builder)

# The floor's tiles. The compiled grid starts a tile in from the floor's lower edges (its first
# tile is centred 1.5 from the floor's corner), so the walkable yard is tiles 1 to 32 on both axes:
# 32 x 32 tiles, the grid's tile (x - 1, z - 1) being the level's tile (x, z).
WIDTH, HEIGHT = 33, 33
LEVEL = "Outpost"
FOLDER = "Levels/Outpost/"
WALL_HEIGHT, WALL_THICKNESS = make_props.WALL_HEIGHT, make_props.WALL_THICKNESS
WINDOW_SILL, WINDOW_TOP = make_props.WINDOW_SILL, make_props.WINDOW_TOP

# A building is a rectangle of wall tiles (its outer ring, corners included) from (x0, z0) to
# (x1, z1); `doorways` and `windows` are wall tiles that are open to the top or hold a window.
# A door entity stands in the doorways named in `doors` (south walls only, so that the door's use
# tile is the tile south of it, outside).
BUILDINGS = {
    "Barracks": {"corner": (19, 19), "far": (29, 28),
                 "doorways": [(24, 19), (19, 23)],
                 "windows": [(21, 19), (27, 19), (19, 26), (29, 22), (29, 25), (22, 28), (26, 28)],
                 "doors": {"BarracksDoor": (24, 19)}},
    "Hut": {"corner": (5, 13), "far": (11, 18),
            "doorways": [(8, 13), (11, 15)],
            "windows": [(7, 18), (9, 18), (5, 15)],
            "doors": {"HutDoor": (8, 13)}},
}


def ring(building):
    """The building's wall tiles."""
    (x0, z0), (x1, z1) = building["corner"], building["far"]
    tiles = set()
    for x in range(x0, x1 + 1):
        tiles |= {(x, z0), (x, z1)}
    for z in range(z0, z1 + 1):
        tiles |= {(x0, z), (x1, z)}
    return tiles


def wall_mesh(name, building):
    """The walls as boxes in world space (the area's pivot is the origin): each wall runs along
    the centre line of its row or column of tiles, from corner centre to corner centre; a window
    tile is framed round an opening from the sill to the lintel, a doorway is left open."""
    (x0, z0), (x1, z1) = building["corner"], building["far"]
    t = WALL_THICKNESS / 2
    mesh = make_props.Mesh()

    def piece(tile, along_x):
        x, z = tile
        if along_x:
            lo = max(x, x0 + 0.5 - t)
            hi = min(x + 1, x1 + 0.5 + t)
            c = z + 0.5

            def box(a, b, y0, y1):
                mesh.box((a, y0, c - t), (b, y1, c + t))
        else:
            lo = max(z, z0 + 0.5 + t)  # the x-running walls already fill the corners
            hi = min(z + 1, z1 + 0.5 - t)
            c = x + 0.5

            def box(a, b, y0, y1):
                mesh.box((c - t, y0, a), (c + t, y1, b))
        if tile in building["doorways"]:
            return
        if tile in building["windows"]:
            box(lo, hi, 0.0, WINDOW_SILL)
            box(lo, hi, WINDOW_TOP, WALL_HEIGHT)
            box(lo, lo + 0.2, WINDOW_SILL, WINDOW_TOP)
            box(hi - 0.2, hi, WINDOW_SILL, WINDOW_TOP)
            return
        box(lo, hi, 0.0, WALL_HEIGHT)

    for x in range(x0, x1 + 1):
        piece((x, z0), True)
        piece((x, z1), True)
    for z in range(z0 + 1, z1):
        piece((x0, z), False)
        piece((x1, z), False)
    return mesh.text(name, (0.62, 0.6, 0.56))


# Cover: crates and barrels by tile. A crate is used from the tile west of it.
# The crates are cover and nothing else: using one would do nothing, so none is offered for use.
CRATE = [kv for kv in demo.CRATE if kv[0] not in ("Useable", "UseAPCost")] + [("Useable", "False")]
CRATES = [(4, 7), (5, 7), (14, 10), (15, 10), (16, 14), (12, 22), (13, 22), (20, 15), (26, 15),
          (27, 16), (17, 25), (16, 26), (22, 24), (26, 25), (9, 26), (2, 20), (28, 6), (24, 9)]
BARRELS = [(9, 8), (15, 18), (23, 16), (17, 28), (25, 23), (3, 12)]

# The squad (team 1) and the garrison (team 2): name, display name, tile, facing, AI state (2 is
# on guard), then the items: (item name, library item, location code, cell x, cell y). Location 3 is
# the weapon slot, 4 the armour slot and 2 the inventory grid.
SQUAD = [
    ("Hale", "Sergeant Hale", (2, 2), "Up", 0,
     [("HaleRifle", "Rifle", 3, 0, 0), ("HaleArmour", "BodyArmour", 4, 0, 0),
      ("HaleClip", "RifleClip", 2, 0, 0), ("HaleMedkit", "Medkit", 2, 1, 0)]),
    ("Moss", "Corporal Moss", (4, 2), "Up", 0,
     [("MossRifle", "Rifle", 3, 0, 0), ("MossClip", "RifleClip", 2, 0, 0),
      ("MossGrenade", "Grenade", 2, 1, 0)]),
    ("Reyes", "Private Reyes", (2, 4), "Up", 0,
     [("ReyesPistol", "Pistol", 3, 0, 0), ("ReyesClip", "PistolClip", 2, 0, 0),
      ("ReyesKnife", "Knife", 2, 1, 0)]),
    ("Vance", "Private Vance", (4, 4), "Up", 0,
     [("VanceRifle", "Rifle", 3, 0, 0), ("VanceGrenade", "Grenade", 2, 0, 0),
      ("VanceGrenade1", "Grenade", 2, 1, 0)]),
]
GARRISON = [
    ("Kell", "Raider Kell", (24, 25), "Down", 2,
     [("KellRifle", "Rifle", 3, 0, 0), ("KellClip", "RifleClip", 2, 0, 0)]),
    ("Brask", "Raider Brask", (21, 21), "Down", 2,
     [("BraskPistol", "Pistol", 3, 0, 0), ("BraskClip", "PistolClip", 2, 0, 0)]),
    ("Orsk", "Raider Orsk", (23, 14), "Down", 0,
     [("OrskPistol", "Pistol", 3, 0, 0), ("OrskArmour", "BodyArmour", 4, 0, 0)]),
    ("Vrell", "Raider Vrell", (16, 23), "Down", 0,
     [("VrellKnife", "Knife", 3, 0, 0), ("VrellGrenade", "Grenade", 2, 0, 0)]),
]
DEFINITIONS = {1: "BlueSoldier.xml", 2: "RedSoldier.xml"}

# Items lying in the yard, in the first ground cell of their tile: a spare clip beside the squad.
GROUND_ITEMS = [("YardClip", "RifleClip", (3, 3))]

# The barracks' radio room: the tile in its north-east corner; the first soldier of the squad to
# step on it calls in support, which wins the mission.
RADIO_ZONE_AT = (27.5, 26.5)
RADIO_ZONE_SIZE = (0.8, 2.0, 0.8)
# The squad's soldiers carry the radio room's tile as their reach point (their AI record), so that a
# squad the computer plays (self-play) knows the objective its briefing gives the player; the
# grid's tile (x - 1, z - 1) is the level's tile (x, z).
RADIO_TILE = (27, 26)
# The garrison's turns before its relief arrives and the mission is lost.
TURN_LIMIT = 12

FACING_QUATERNION = {"Up": (0.0, 1.0, 0.0, 0.0), "Down": (0.0, 0.0, 0.0, 1.0)}


def centre(tile):
    return (tile[0] + 0.5, 0.0, tile[1] + 0.5)


def objects():
    """(type element, name, (own attributes, children), base attributes, soldier) for every
    object of the level; soldier is (team, display name, AI state) for soldiers, else None."""
    floor = FOLDER + "Floor.x"
    out = [("VelmorArea", "Floor",
            (demo.area("Floor", "Floor", floor, floor, FOLDER + "FloorGrid.x"), demo.brushes("Floor")),
            demo.base(0.0, 0.0, 0.0), None)]
    for name in BUILDINGS:
        mesh = FOLDER + name + ".x"
        out.append(("VelmorArea", name,
                     (demo.area(name, "Wall", mesh, mesh, shadow_mesh=mesh, on_hit=demo.WALL_HIT),
                      demo.brushes("Wall")),
                     demo.base(0.0, 0.0, 0.0), None))
        for door, tile in BUILDINGS[name]["doors"].items():
            out.append(("VelmorEntity", door,
                        demo.entity(door, "Door.x", "Door.x", "NONE", demo.DOOR, "Wood"),
                        demo.base(*centre(tile)), None))
    for i, tile in enumerate(CRATES):
        name = "Crate%d" % (i + 1)
        out.append(("VelmorEntity", name,
                    demo.entity(name, "Crate.x", "Crate.x", "BOX", CRATE, "Wood"),
                    demo.base(*centre(tile)), None))
    for i, tile in enumerate(BARRELS):
        name = "Barrel%d" % (i + 1)
        out.append(("VelmorEntity", name,
                    demo.entity(name, "Barrel.x", "BarrelPhysics.x", "CYLINDER", demo.BARREL,
                                "MetalCrate"),
                    demo.base(*centre(tile)), None))
    out.append(("VelmorPointLight", "Lamp", ([], []), demo.base(24.0, 3.5, 23.5), None))
    out.append(("VelmorTriggerZone", "RadioZone",
                (demo.zone("RadioZone", RADIO_ZONE_SIZE, "Missions/Outpost/Radio.lua"), []),
                demo.base(RADIO_ZONE_AT[0], 0.0, RADIO_ZONE_AT[1], scale=None), None))
    for name, kind, tile in GROUND_ITEMS:
        # The grid's columns and rows start one tile in from the floor's edge (its first tile
        # centre is (1.5, 1.5)).
        place = [("Location", "1"), ("LocationXIndex", "0"), ("LocationYIndex", "0"),
                 ("LocationGroundPathNodeMapX", str(tile[0] - 1)),
                 ("LocationGroundPathNodeMapZ", str(tile[1] - 1))]
        out.append(demo.carried(name, kind, place, centre(tile)) + (None,))
    for team, members in ((1, SQUAD), (2, GARRISON)):
        for name, display, tile, facing, state, items in members:
            at = centre(tile)
            out.append(("VelmorActor", name, ([], []),
                        demo.base(*at, facing, quat=FACING_QUATERNION[facing]),
                        (team, display, state)))
            for item, kind, code, cx, cy in items:
                holder = {3: "LocationWeaponActorName", 4: "LocationArmorActorName",
                          2: "LocationInventoryActorName"}[code]
                out.append(demo.carried(item, kind, demo.slot(code, holder, name, cx, cy), at)
                           + (None,))
    return out


ROOT = [
    ("Name", LEVEL), ("Tutorial", "False"),
    ("AmbientRed", demo.f(0.38)), ("AmbientGreen", demo.f(0.36)), ("AmbientBlue", demo.f(0.34)),
    ("GroundRed", demo.f(0.32)), ("GroundGreen", demo.f(0.3)), ("GroundBlue", demo.f(0.24)),
    ("SkyRed", demo.f(0.7)), ("SkyGreen", demo.f(0.62)), ("SkyBlue", demo.f(0.5)),
    ("DirLight1Red", demo.f(0.95)), ("DirLight1Green", demo.f(0.82)), ("DirLight1Blue", demo.f(0.62)),
    ("DirLight1X", demo.f(-0.6)), ("DirLight1Y", demo.f(-1.0)), ("DirLight1Z", demo.f(-0.2)),
    ("DirLight2Red", demo.f(0.22)), ("DirLight2Green", demo.f(0.24)), ("DirLight2Blue", demo.f(0.32)),
    ("DirLight2X", demo.f(0.4)), ("DirLight2Y", demo.f(-0.6)), ("DirLight2Z", demo.f(0.7)),
    ("WindVectorX", demo.f(0.2)), ("WindVectorY", demo.f(0.0)), ("WindVectorZ", demo.f(0.1)),
    ("WeatherPSCategory", ""), ("WeatherPSName", ""),
    ("MaxMapHeight", demo.f(12.0)),
    ("Compiled", "True"), ("LightmapsCompiled", "False"), ("PathSystemCompiled", "True"),
]


def soldier(data, name, soldier_data, pairs, indent):
    """The soldier's Object element: its team's definition with its own name, display name and
    AI state, then the level's attributes. The catalogue entry is left out: a placed soldier takes
    its values (the display name among them) from its catalogue entry when it has one, and the
    eight soldiers share one definition each side."""
    team, display, state = soldier_data
    root = demo.ElementTree.parse(os.path.join(data, "Actors", DEFINITIONS[team])).getroot()
    own = {"ActorName": name, "DisplayName": display, "State": str(state),
           "CatalogueCategory": "", "CatalogueName": ""}
    attributes = [(k, own.get(k, v)) for k, v in root.attrib.items()]
    lines = [indent + "<Object %s>" % demo.attrs(attributes + pairs)]
    if team == 1:
        lines.append(indent + '  <AIInfo ReachPointNodeMapX="%d" ReachPointNodeMapZ="%d"/>'
                     % (RADIO_TILE[0] - 1, RADIO_TILE[1] - 1))
    for child in root:
        demo.ElementTree.indent(child, space="  ", level=0)
        text = demo.ElementTree.tostring(child, encoding="unicode").rstrip()
        lines += [indent + "  " + line for line in text.split("\n")]
    lines.append(indent + "</Object>")
    return lines


def level_xml(data):
    lines = ['<?xml version="1.0"?>', "<VelmorLevel %s>" % demo.attrs(ROOT)]
    for element, name, (own, children), pairs, soldier_data in objects():
        lines += ["  <LevelItem>", "    <%s>" % element]
        if soldier_data:
            lines += soldier(data, name, soldier_data, pairs, "      ")
        elif children:
            lines.append("      <Object %s>" % demo.attrs(own + pairs))
            lines += ["        " + child for child in children]
            lines.append("      </Object>")
        else:
            if element.endswith("Light"):
                own = demo.light(name)
            lines.append("      <Object %s/>" % demo.attrs(own + pairs))
        lines += ["    </%s>" % element, "  </LevelItem>"]
    lines.append("</VelmorLevel>")
    return "\n".join(lines) + "\n"


def door_events(door):
    return '''function Outpost_%(d)s_OnUse()
  local door = VelmorLevel_GetEntityByName("%(d)s")
  if VelmorEntity_IsOpen(door) then return end
  VelmorEntity_MoveRelative(door, 0.9, 0.0, 0.0, 0.5, 0)
  VelmorEntity_Open(door)
  VelmorEntity_MakeUnUseable(door)
end

function Outpost_%(d)s_OnOpen()
  VelmorEntity_AllowPaths(VelmorLevel_GetEntityByName("%(d)s"))
end

function Outpost_%(d)s_OnClose()
  VelmorEntity_ObstructPaths(VelmorLevel_GetEntityByName("%(d)s"))
end
''' % {"d": door}


def level_script():
    squad = ", ".join('"%s"' % s[0] for s in SQUAD)
    doors = [d for b in BUILDINGS.values() for d in b["doors"]]
    return '''-- The Outpost level's script: run in the level's own script machine when the level loads. The
-- level binds each function below to the object its name gives (level, object, event).
OutpostSquad = {%(squad)s}
OutpostTurnLimit = %(limit)d

-- Each player's turn end. Once the garrison has ended its last turn before its relief arrives,
-- the squad pulls out: its soldiers leave the field, and the game finds none of them fit to fight
-- and fails the mission. The garrison's turns are counted in the named value
-- "OutpostGarrisonTurns", which a saved game keeps (a script's own variables start afresh when
-- the level is loaded again).
function Outpost_OnTurnEnd(team)
  if team ~= 2 then return end
  local turns = VelmorNamedValue_GetValue("OutpostGarrisonTurns") + 1
  VelmorNamedValue_SetValue("OutpostGarrisonTurns", turns)
  if turns < OutpostTurnLimit then return end
  if VelmorGame_AllEnabledBaddiesDead() then return end
  DebugLog("Outpost: the garrison's relief has arrived")
  -- The failed screen says why (data/Interfaces/MissionFailed.lua).
  VelmorNamedSwitch_SetSwitchState("OutpostReliefArrived", true)
  for _, name in ipairs(OutpostSquad) do
    local soldier = VelmorLevel_GetActorByName(name)
    if soldier then VelmorActor_Disable(soldier) end
  end
end

-- Used by a soldier, a closed door slides aside into the wall and opens; an open door no longer
-- blocks its doorway.
%(doors)s
-- The first soldier of the squad in the radio room calls in support: the mission is won.
function Outpost_RadioZone_OnUse()
  VelmorNamedSwitch_SetSwitchState("OutpostRadioReached", true)
end
''' % {"squad": squad, "limit": TURN_LIMIT, "doors": "\n".join(door_events(d) for d in doors)}


MISSION = '''<?xml version="1.0"?>
<VelmorMission Name="Outpost"
               LevelFile="Levels/Outpost/Level.xml"
               AccompanyingScriptFile="Levels/Outpost/Outpost.lua"
               NextMission=""
               OnLoadScript="Missions/Outpost/OnLoad.lua"
               OnStartScript="Missions/Outpost/OnStart.lua"
               OnStartCutscene="Missions/Outpost/Intro.lua"
               MusicFilename=""
               DifficultyLevel="1"
               RetainInventory="False"
               WinConditions="SCRIPT"
               WinConditionScript="Missions/Outpost/Victory.lua">
</VelmorMission>
'''

ON_LOAD = '''-- Run in the main script machine once the Outpost mission's level has been loaded and instantiated.
DebugLog("Outpost mission: loaded")

-- The briefing the player reads first; a saved game keeps it.
VelmorMissionBriefing_SetMissionText("Outpost: four raiders hold the walled barracks in the " ..
  "north-east corner of the yard. Take the barracks: leave no raider standing, or get a soldier " ..
  "into its radio room in the far corner to call in support. Their relief arrives after " ..
  "%(limit)d turns. Use the crates, barrels and the hut for cover; the barrels explode.")
''' % {"limit": TURN_LIMIT}

ON_START = '''-- Run in the main script machine when the Outpost mission starts, after its level has first settled.
DebugLog("Outpost mission: started")

-- The briefing opens with the mission; the HUD's button hides it.
VelmorMissionBriefing_Toggle()

-- The camera looks down on the squad across the yard.
if VelmorLevel_GetActorByName("Hale") then
  VelmorGameCamera_SetDefaults(45, -60, 12)
  VelmorGameCamera_SetToActor("Hale", false, false)
end

-- The squad's first soldier with points left is selected, so that the HUD shows it from the start.
VelmorHUD_NextUnitButtonPressed()
'''

INTRO = '''-- The Outpost mission's opening: the camera looks over the raiders' barracks, glides back across
-- the yard to the squad, and Sergeant Hale gives the orders. Each step starts at the time the one
-- before it returns.
local t = 0.0
t = VelmorCutscene_MoveCameraToPathNode(t, 23, 22, 2.0, 2)
t = VelmorCutscene_MoveCameraToPathNode(t, 9, 14, 2.0, 2)
t = VelmorCutscene_MoveCameraToActor(t, "Hale", 1.5, 2)
t = VelmorCutscene_ActorSpeak(t, "Hale", 0.5, 2, "The outpost is across the yard. Four of them, maybe more.")
t = VelmorCutscene_ActorSpeak(t, "Hale", 0.5, 2, "Crate to crate, and keep clear of the barrels.")
t = VelmorCutscene_SetCameraToActor(t, "Hale", false, false)
VelmorCutscene_EndCutscene(t)
'''

# The crate across the barracks from the radio room, which the radio-room cutscene fires into.
RADIO_ROOM_CRATE = (22, 24)

RADIO = '''-- Played when a soldier of the squad steps into the barracks' radio room: he fires a shot into the
-- crate across the room, where a raider could lie low, then calls in support. Each step starts at
-- the time the one before it returns.
local t = 0.0
local who = VelmorCutscene_GetLastTriggeredActorName()
if who == "" then who = "Hale" end
t = VelmorCutscene_ActorAttackEntity(t, who, "%(crate)s", true)
t = VelmorCutscene_ActorSpeak(t, who, 0.5, 2, "Radio room secured. Calling it in.")
VelmorCutscene_EndCutscene(t)
''' % {"crate": "Crate%d" % (CRATES.index(RADIO_ROOM_CRATE) + 1)}

VICTORY = '''-- The Outpost mission's victory test, run in the level's script machine beside the level's events:
-- no raider left standing, or a soldier of the squad in the barracks' radio room.
function CheckVictoryConditions()
  if VelmorGame_AllEnabledBaddiesDead() then
    return true
  end
  return VelmorNamedSwitch_GetSwitchState("OutpostRadioReached") == true
end
'''


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    level = os.path.join(data, "Levels", LEVEL)
    write(os.path.join(level, "Level.xml"), level_xml(data))
    write(os.path.join(level, LEVEL + ".lua"), level_script())
    tiles = [(x, z) for x in range(WIDTH) for z in range(HEIGHT)]
    write(os.path.join(level, "Floor.x"), make_props.floor_mesh(tiles))
    blocked = set()
    for name, building in BUILDINGS.items():
        write(os.path.join(level, name + ".x"), wall_mesh(name, building))
        blocked |= ring(building) - set(building["doorways"])
    grid = [tile for tile in tiles if tile not in blocked]
    write(os.path.join(level, "FloorGrid.x"), make_props.floor_mesh(grid, "FloorGrid"))
    mission = os.path.join(data, "Missions", LEVEL)
    for name, text in (("Mission.xml", MISSION), ("OnLoad.lua", ON_LOAD), ("OnStart.lua", ON_START),
                       ("Intro.lua", INTRO), ("Radio.lua", RADIO), ("Victory.lua", VICTORY)):
        write(os.path.join(mission, name), text)


if __name__ == "__main__":
    main()
