#!/usr/bin/env python3
"""Writes the demo level into data/Levels/Demo/:

- Level.xml: the level "Demo": a 12 x 12 floor area, a wall area with a doorway and a window, a
  door in the doorway, two crates and a barrel, a lamp, a trigger zone before the doorway, a
  barricade prefab (a crate), a smoking fire (a particle system), a radio operator heard but never
  seen (an invisible actor) and two soldiers, with the lighting, wind and rain (the weather) of
  the level's root attributes. The floor, wall and props are painted with the surface
  brushes of data/Brushes/BrushLibrary.xml (tools/make_brush_library.py), and the wall and props
  cast their shadows with their own meshes. Each soldier's element is its team's definition file
  (data/Actors/BlueSoldier.xml, RedSoldier.xml, written by tools/make_soldier.py, which runs
  first) with the level object's attributes added. The props' meshes are tools/make_props.py's.
- Floor.x: the floor's mesh (seen and hit by bodies): every tile of the 12 x 12 square, under the
  wall too, so that no gap shows at the wall's foot.
- FloorGrid.x: the floor the tile grid is compiled from: every tile but those the wall stands on
  (the doorway's tile is floor), so that the wall's tiles are no tiles of the grid.
- Demo.lua: the level script: the level's turn-end function and the events of its objects.

The tile grid (PathSystem/) is not written here: the game compiles it from the floor, with
`velmor_compile_level Levels/Demo/Level.xml` run in the data folder (see README.md).

Tile (x, z) is centred on world (x + 0.5, z + 0.5). Run from the repository root:
    python3 tools/make_demo_level.py data
"""
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_items  # noqa: E402  (what the squads carry)
import make_particles  # noqa: E402  (the fire's smoke is made as the library's effects are)
import make_props  # noqa: E402  (the floor is made as the props are)

WIDTH, HEIGHT = 12, 12
FLOOR = "Floor"


def f(value):
    """A float as the level files write it ("%#.9g")."""
    return "%#.9g" % value


def attrs(pairs):
    return " ".join('%s="%s"' % (k, v) for k, v in pairs)


def base(x, y, z, direction=None, quat=(0.0, 0.0, 0.0, 1.0), scale=(1.0, 1.0, 1.0)):
    """The shared base attributes; an object that keeps its size itself (scale None) leaves the
    base scale out."""
    pairs = [("XPosition", f(x)), ("YPosition", f(y)), ("ZPosition", f(z)),
             ("XOrientation", f(quat[0])), ("YOrientation", f(quat[1])),
             ("ZOrientation", f(quat[2])), ("WOrientation", f(quat[3]))]
    if scale is not None:
        pairs += [("XScale", f(scale[0])), ("YScale", f(scale[1])), ("ZScale", f(scale[2]))]
    if direction:
        pairs.append(("StandardDirection", direction))
    pairs += [("ShadowReceivingEnabled", "True"), ("ShadowCastingEnabled", "True")]
    return pairs


PROPS = "Meshes/Props/"
# The wall: its pivot and the tiles it stands on (the doorway's tile, (7, 4), is not among them).
WALL_AT = (8.0, 4.5)
WALL_TILES = [(6, 4), (8, 4), (9, 4)]
FLOOR_FILE = "Levels/Demo/Floor.x"
FLOOR_GRID_FILE = "Levels/Demo/FloorGrid.x"


def brushes(name):
    """The brush children of an object painted all over with one surface brush of the library
    (tools/make_brush_library.py), its fallback the library's "FB" twin; the shadow mesh follows
    base group 0."""
    return ['<BrushProperties AllOneBaseBrush="True" AllOneBaseFallbackBrush="True">',
            '  <Brush0 BrushName="%s" BrushCategory="\\Surfaces\\" FallbackBrushName="%sFB" '
            'FallbackBrushCategory="\\Surfaces\\"/>' % (name, name),
            "</BrushProperties>",
            '<ShadowBrushProperties AllOneShadowBrush="True">',
            '  <Brush0 MatchingShadowBaseBrush="0"/>',
            "</ShadowBrushProperties>"]


# The effect a shot raises where it strikes a wall (tools/make_particles.py).
WALL_HIT = ("\\Impacts\\", "WallDust")


def area(name, material, base_mesh, physics_mesh="", floor_mesh="", shadow_mesh="", on_hit=None):
    """An area's own attributes: its meshes at the pivot, unscaled, its physics material and,
    when given, the library key of the effect a shot raises where it strikes the area."""
    pairs = [("AreaName", name), ("BaseMeshFilenameAndPath", base_mesh),
             ("PhysicsMeshFilenameAndPath", physics_mesh),
             ("FloorMeshFilenameAndPath", floor_mesh), ("ShadowMeshFilenameAndPath", shadow_mesh)]
    for kind in ("Base", "Physics", "Floor", "Shadow"):
        pairs += [(kind + "OffsetX", f(0.0)), (kind + "OffsetY", f(0.0)),
                  (kind + "OffsetZ", f(0.0)), (kind + "Scale", f(1.0))]
    if on_hit:
        pairs += [("OnHitParticleSystemCategory", on_hit[0]),
                  ("OnHitParticleSystemName", on_hit[1])]
    return pairs + [("PhysicsMaterial", material)]


def entity(name, mesh, physics_mesh, body, extra, surface):
    """An entity's own attributes (its meshes at the pivot, unscaled; the base mesh also casts its
    shadow), its control mechanism and its brushes."""
    pairs = [("EntityName", name), ("Enabled", "True"),
             ("BaseMeshFilenameAndPath", PROPS + mesh),
             ("ShadowMeshFilenameAndPath", PROPS + mesh),
             ("PhysicsMeshFilenameAndPath", PROPS + physics_mesh),
             ("BaseScale", f(1.0)), ("ShadowScale", f(1.0)), ("PhysicsScale", f(1.0)),
             ("ObstructPaths", "True")]
    return pairs + extra, ['<ControlMechanism BodyType="%s" ContinuousCollision="False"/>' % body
                           ] + brushes(surface)


# A crate is cover, not something to use: using one would take a soldier's points for nothing.
# The crate that holds something (Crate1) is usable: using it opens what it holds.
CRATE = [("Mass", f(5.0)), ("HitPoints", "-1"), ("Attackable", "True"), ("Useable", "False"),
         ("UseAPCost", "2"), ("SpecifyUseNode", "True"), ("UseNodeOffsetX", "-1"),
         ("UseNodeOffsetZ", "0"), ("PhysicsMaterial", "Wood")]
# Turned an eighth of the way round, its box blocks the tiles around it too: it is used from two
# tiles in front of it.
CONTAINER = [(k, {"Useable": "True", "UseNodeOffsetX": "0", "UseNodeOffsetZ": "-2"}.get(k, v))
             for k, v in CRATE] + [("HasInventory", "True")]
BARREL = [("Mass", f(10.0)), ("HitPoints", "10"), ("MaximumHitPoints", "10"),
          ("Attackable", "True"), ("ExplosionType", "NORMAL"), ("ExplosionRadius", f(3.0)),
          ("ExplosionDuration", f(0.5)), ("ExplosionStrength", f(30.0)),
          ("ExplosionMassLimit", f(50.0)), ("PhysicsMaterial", "Metal")]
DOOR = [("Useable", "True"), ("UseAPCost", "2"), ("HitPoints", "-1"), ("SpecifyUseNode", "True"),
        ("UseNodeOffsetX", "0"), ("UseNodeOffsetZ", "-1")]

# The trigger zone in front of the doorway, on the squad's side: tile (7, 3) alone (a soldier on a
# neighbouring tile does not reach it), fired once by the first soldier of the player's side who
# steps on it; the door cutscene (data/Missions/Demo/Door.lua) plays when the walk ends.
DOOR_ZONE_AT = (7.5, 3.5)
DOOR_ZONE_SIZE = (0.8, 2.0, 0.8)


def zone(name, size, cutscene):
    """A trigger zone's own attributes: enabled, fired once, its ground size and the cutscene it
    hands to the walk's queue."""
    return [("TriggerName", name), ("Triggered", "False"), ("DoNotDestroy", "False"),
            ("RepeatTrigger", "False"), ("OnUseCutsceneName", cutscene), ("Cutscene", "True"),
            ("XScale", f(size[0])), ("YScale", f(size[1])), ("ZScale", f(size[2])),
            ("Enabled", "True")]


def campfire():
    """A fire's smoke, thick enough to be smoking from the first step on (a running effect
    without a particle ends itself)."""
    return make_particles.emitter(
        0, "billboard", 64, "Textures/Particles/Smoke.png", 60, 2.0, (0.4, 0.4, 0.4, 0.6), True,
        width=1.0, height=1.0, shape=1, sphere=0.3,
        particle_keys=[(0, 0.4, (0.4, 0.4, 0.4, 0.6)), (1, 2.5, (0.6, 0.6, 0.6, 0))])


# (type element, name, (own attributes, children), base attributes).
OBJECTS = [
    ("VelmorArea", FLOOR, (area(FLOOR, "Floor", FLOOR_FILE, FLOOR_FILE, FLOOR_GRID_FILE),
                           brushes("Floor")), base(0.0, 0.0, 0.0)),
    ("VelmorArea", "Wall", (area("Wall", "Wall", PROPS + "Wall.x", PROPS + "Wall.x",
                                 shadow_mesh=PROPS + "Wall.x", on_hit=WALL_HIT), brushes("Wall")),
     base(WALL_AT[0], 0.0, WALL_AT[1])),
    ("VelmorEntity", "Door", entity("Door", "Door.x", "Door.x", "NONE", DOOR, "Wood"),
     base(7.5, 0.0, 4.5)),
    ("VelmorEntity", "Crate", entity("Crate", "Crate.x", "Crate.x", "BOX", CRATE, "Wood"),
     base(4.5, 0.0, 5.5)),
    ("VelmorEntity", "Crate1",
     entity("Crate1", "Crate.x", "Crate.x", "BOX", CONTAINER, "Wood"),
     base(2.5, 0.0, 7.5, quat=(0.0, 0.38268343, 0.0, 0.92387950))),
    ("VelmorEntity", "Barrel",
     entity("Barrel", "Barrel.x", "BarrelPhysics.x", "CYLINDER", BARREL, "MetalCrate"),
     base(3.5, 0.0, 6.5)),
    ("VelmorPointLight", "Lamp", ([("Name", "Lamp")], []), base(6.0, 3.5, 6.0)),
    ("VelmorTriggerZone", "DoorZone", (zone("DoorZone", DOOR_ZONE_SIZE, "Missions/Demo/Door.lua"), []),
     base(DOOR_ZONE_AT[0], 0.0, DOOR_ZONE_AT[1], scale=None)),
    # A group placed as one: its member stands at the prefab's own place.
    ("VelmorPrefab", "Barricade",
     ([("PrefabName", "Barricade")],
      ['<Entity %s>' % attrs(entity("BarricadeCrate", "Crate.x", "Crate.x", "BOX", CRATE,
                                    "Wood")[0] + base(0.0, 0.0, 0.0))]
      + ["  " + line for line in entity("", "Crate.x", "Crate.x", "BOX", CRATE, "Wood")[1]]
      + ["</Entity>"]),
     base(10.5, 0.0, 1.5)),
    ("VelmorParticleSystem", "Campfire",
     ([("SystemName", "Campfire"), ("ShakeCameraWhenUnpaused", "False")], campfire()),
     base(9.5, 0.0, 8.5)),
    ("VelmorInvisibleActor", "Radio",
     ([("ActorName", "Radio"), ("DisplayName", "Radio Operator"),
       ("PortraitTextureFilename", ""), ("PortraitU0", f(0.0)), ("PortraitV0", f(0.0)),
       ("PortraitU1", f(0.0)), ("PortraitV1", f(0.0)),
       ("CatalogueCategory", ""), ("CatalogueName", "")], []),
     base(0.5, 0.0, 11.5)),
    ("VelmorActor", "Soldier", ([], []), base(1.5, 0.0, 1.5, "Up", quat=(0.0, 1.0, 0.0, 0.0))),
    ("VelmorActor", "Raider", ([], []), base(10.5, 0.0, 10.5, "Down")),
]


def carried(name, item, place, at):
    """An item of the library placed in the level where its holder keeps it: `place` is the
    location child's attributes (code, cell, holder)."""
    pairs, children = make_items.item_attributes(item)
    pairs = [(k, name if k == "EntityName" else v) for k, v in pairs]
    location = "<Location %s/>" % " ".join('%s="%s"' % kv for kv in place)
    return ("VelmorEntity", name, (pairs, children + [location]), base(*at))


def slot(code, holder_attribute, holder, x=0, y=0):
    return [("Location", str(code)), ("LocationXIndex", str(x)), ("LocationYIndex", str(y)),
            (holder_attribute, holder)]


SOLDIER_AT, RAIDER_AT, CRATE1_AT = (1.5, 0.0, 1.5), (10.5, 0.0, 10.5), (2.5, 0.0, 7.5)
# The player's soldier goes armed with a rifle and armour and carries the rest; the raider has a
# pistol and a spare clip; a crate holds rifle ammunition.
OBJECTS += [
    carried("Rifle", "Rifle", slot(3, "LocationWeaponActorName", "Soldier"), SOLDIER_AT),
    carried("BodyArmour", "BodyArmour", slot(4, "LocationArmorActorName", "Soldier"), SOLDIER_AT),
    carried("Medkit", "Medkit", slot(2, "LocationInventoryActorName", "Soldier", 0, 0), SOLDIER_AT),
    carried("RifleClip", "RifleClip", slot(2, "LocationInventoryActorName", "Soldier", 1, 0),
            SOLDIER_AT),
    carried("Grenade", "Grenade", slot(2, "LocationInventoryActorName", "Soldier", 2, 0),
            SOLDIER_AT),
    carried("Knife", "Knife", slot(2, "LocationInventoryActorName", "Soldier", 0, 1), SOLDIER_AT),
    carried("Pistol", "Pistol", slot(3, "LocationWeaponActorName", "Raider"), RAIDER_AT),
    carried("PistolClip", "PistolClip", slot(2, "LocationInventoryActorName", "Raider", 0, 0),
            RAIDER_AT),
    carried("CrateClip", "RifleClip", slot(5, "LocationEntityEntityName", "Crate1", 0, 0),
            CRATE1_AT),
]

ROOT = [
    ("Name", "Demo"), ("Tutorial", "False"),
    ("AmbientRed", f(0.35)), ("AmbientGreen", f(0.35)), ("AmbientBlue", f(0.4)),
    ("GroundRed", f(0.3)), ("GroundGreen", f(0.28)), ("GroundBlue", f(0.25)),
    ("SkyRed", f(0.55)), ("SkyGreen", f(0.65)), ("SkyBlue", f(0.8)),
    ("DirLight1Red", f(0.9)), ("DirLight1Green", f(0.85)), ("DirLight1Blue", f(0.75)),
    ("DirLight1X", f(-0.5)), ("DirLight1Y", f(-1.0)), ("DirLight1Z", f(-0.3)),
    ("DirLight2Red", f(0.2)), ("DirLight2Green", f(0.25)), ("DirLight2Blue", f(0.35)),
    ("DirLight2X", f(0.4)), ("DirLight2Y", f(-0.6)), ("DirLight2Z", f(0.7)),
    ("WindVectorX", f(0.3)), ("WindVectorY", f(0.0)), ("WindVectorZ", f(0.1)),
    ("WeatherPSCategory", "\\Weather\\"), ("WeatherPSName", "Rain"),
    ("MaxMapHeight", f(12.0)),
    ("Compiled", "True"), ("LightmapsCompiled", "False"), ("PathSystemCompiled", "True"),
]

SCRIPT = """-- The demo level's script: run in the level's own script machine when the level loads. The
-- level binds each function below to the object its name gives (level, object, event).
DemoTurnsEnded = 0

function Demo_OnTurnEnd()
  DemoTurnsEnded = DemoTurnsEnded + 1
end

DemoDoorOpenings = 0

-- However the door is opened (used by a soldier, or by the cutscene of the zone in front of it),
-- it slides aside into the wall, no longer blocks its doorway and is nothing more to use. The
-- named switch remembers that it was opened, in saved games too (a door that slid once never
-- slides again); the mission's victory script reads it.
function Demo_Door_OnOpen()
  DemoDoorOpenings = DemoDoorOpenings + 1
  local door = VelmorLevel_GetEntityByName("Door")
  if not VelmorNamedSwitch_GetSwitchState("DemoDoorOpened") then
    VelmorEntity_MoveRelative(door, 0.9, 0.0, 0.0, 0.5, 0)
  end
  VelmorEntity_AllowPaths(door)
  VelmorEntity_MakeUnUseable(door)
  VelmorNamedSwitch_SetSwitchState("DemoDoorOpened", true)
end

-- Used by a soldier, the closed door opens.
function Demo_Door_OnUse()
  local door = VelmorLevel_GetEntityByName("Door")
  if VelmorEntity_IsOpen(door) then return end
  VelmorEntity_Open(door)
end

function Demo_Door_OnClose()
  VelmorEntity_ObstructPaths(VelmorLevel_GetEntityByName("Door"))
end

function Demo_Raider_OnDie()
end

-- The first soldier of the squad to step in front of the doorway.
DemoDoorZoneEntries = 0

function Demo_DoorZone_OnUse()
  DemoDoorZoneEntries = DemoDoorZoneEntries + 1
end
"""


# The soldier definition file each placed soldier is made from.
DEFINITIONS = {"Soldier": "BlueSoldier.xml", "Raider": "RedSoldier.xml"}


def soldier(data, name, pairs, indent):
    """The soldier's Object element: its definition's attributes and children, then the level's."""
    root = ElementTree.parse(os.path.join(data, "Actors", DEFINITIONS[name])).getroot()
    own = [(k, v) for k, v in root.attrib.items()]
    lines = [indent + "<Object %s>" % attrs(own + pairs)]
    for child in root:
        ElementTree.indent(child, space="  ", level=0)
        text = ElementTree.tostring(child, encoding="unicode").rstrip()
        lines += [indent + "  " + line for line in text.split("\n")]
    lines.append(indent + "</Object>")
    return lines


def light(name):
    """A point light's own attributes: a warm lamp over the middle of the floor."""
    pairs = [("LightName", name),
             ("XDirection", f(0.0)), ("YDirection", f(-1.0)), ("ZDirection", f(0.0)),
             ("ColorR", f(1.0)), ("ColorG", f(0.85)), ("ColorB", f(0.6)),
             ("AmbientColorR", f(0.2)), ("AmbientColorG", f(0.2)), ("AmbientColorB", f(0.2)),
             ("DiffuseColorR", f(1.0)), ("DiffuseColorG", f(0.85)), ("DiffuseColorB", f(0.6)),
             ("SpecularColorR", f(1.0)), ("SpecularColorG", f(1.0)), ("SpecularColorB", f(1.0)),
             ("SpecularLevel", f(1.0)),
             ("BumpSpecularEnabled", "False"), ("PointLightApproximationEnabled", "False"),
             ("Radius", f(8.0)), ("Phi", f(0.0)), ("Theta", f(0.0)),
             ("Enabled", "True"), ("LightMappingEnabled", "True")]
    return pairs


def level_xml(data):
    lines = ['<?xml version="1.0"?>', "<VelmorLevel %s>" % attrs(ROOT)]
    for element, name, (own, children), pairs in OBJECTS:
        lines.append("  <LevelItem>")
        lines.append("    <%s>" % element)
        if name in DEFINITIONS:
            lines += soldier(data, name, pairs, "      ")
        elif children:
            lines.append("      <Object %s>" % attrs(own + pairs))
            lines += ["        " + child for child in children]
            lines.append("      </Object>")
        else:
            if element.endswith("Light"):
                own = light(name)
            lines.append("      <Object %s/>" % attrs(own + pairs))
        lines.append("    </%s>" % element)
        lines.append("  </LevelItem>")
    lines.append("</VelmorLevel>")
    return "\n".join(lines) + "\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    folder = os.path.join(data, "Levels", "Demo")
    write(os.path.join(folder, "Level.xml"), level_xml(data))
    write(os.path.join(folder, "Demo.lua"), SCRIPT)
    tiles = [(x, z) for x in range(WIDTH) for z in range(HEIGHT)]
    write(os.path.join(folder, "Floor.x"), make_props.floor_mesh(tiles))
    grid = [tile for tile in tiles if tile not in WALL_TILES]
    write(os.path.join(folder, "FloorGrid.x"), make_props.floor_mesh(grid, "FloorGrid"))


if __name__ == "__main__":
    main()
