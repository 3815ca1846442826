#!/usr/bin/env python3
"""Writes the demo level into data/Levels/Demo/:

- Level.xml: the level "Demo": a 12 x 12 floor area, two crates and a barrel, a lamp (a point light), and two
  soldiers, with the lighting and wind of the level's root attributes. Each soldier's element is
  its team's definition file (data/Actors/BlueSoldier.xml, RedSoldier.xml, written by
  tools/make_soldier.py, which runs first) with the level object's attributes added.
- Demo.lua: the level script: the level's turn-end function and the events of its objects.
- PathSystem/: the tile grid of the floor (PathSystem.xml, the seven .dat maps and NodeMap.xml):
  every tile is walkable at height 0 except those under the crates and the barrel. The grid is
  written here until levels are compiled by the level editor.

Tile (x, z) is centred on world (x + 0.5, z + 0.5). Run from the repository root:
    python3 tools/make_demo_level.py data
"""
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

WIDTH, HEIGHT = 12, 12
FLOOR = "Floor"


def f(value):
    """A float as the level files write it ("%#.9g")."""
    return "%#.9g" % value


def attrs(pairs):
    return " ".join('%s="%s"' % (k, v) for k, v in pairs)


def base(x, y, z, direction=None, quat=(0.0, 0.0, 0.0, 1.0), scale=(1.0, 1.0, 1.0)):
    pairs = [("XPosition", f(x)), ("YPosition", f(y)), ("ZPosition", f(z)),
             ("XOrientation", f(quat[0])), ("YOrientation", f(quat[1])),
             ("ZOrientation", f(quat[2])), ("WOrientation", f(quat[3])),
             ("XScale", f(scale[0])), ("YScale", f(scale[1])), ("ZScale", f(scale[2]))]
    if direction:
        pairs.append(("StandardDirection", direction))
    pairs += [("ShadowReceivingEnabled", "True"), ("ShadowCastingEnabled", "True")]
    return pairs


# (type element, name, base attributes); blocked: the tiles under the object.
OBJECTS = [
    ("VelmorArea", FLOOR, base(6.0, 0.0, 6.0, scale=(12.0, 1.0, 12.0)), []),
    ("VelmorEntity", "Crate", base(4.5, 0.0, 5.5), [(4, 5)]),
    ("VelmorEntity", "Crate1", base(7.5, 0.0, 3.5, quat=(0.0, 0.38268343, 0.0, 0.92387950)),
     [(7, 3)]),
    ("VelmorEntity", "Barrel", base(2.5, 0.0, 8.5), [(2, 8)]),
    ("VelmorPointLight", "Lamp", base(6.0, 3.5, 6.0), []),
    ("VelmorActor", "Soldier", base(1.5, 0.0, 1.5, "Up", quat=(0.0, 1.0, 0.0, 0.0)), []),
    ("VelmorActor", "Raider", base(10.5, 0.0, 10.5, "Down"), []),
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
    ("WeatherPSCategory", ""), ("WeatherPSName", ""),
    ("MaxMapHeight", f(12.0)),
    ("Compiled", "True"), ("LightmapsCompiled", "False"), ("PathSystemCompiled", "True"),
]

SCRIPT = """-- The demo level's script: run in the level's own script machine when the level loads. The
-- level binds each function below to the object its name gives (level, object, event).
DemoTurnsEnded = 0
DemoCrateUses = 0

function Demo_OnTurnEnd()
  DemoTurnsEnded = DemoTurnsEnded + 1
end

function Demo_Crate_OnUse()
  DemoCrateUses = DemoCrateUses + 1
end

function Demo_Crate_OnOpen()
end

function Demo_Raider_OnDie()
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
    for element, name, pairs, _ in OBJECTS:
        lines.append("  <LevelItem>")
        lines.append("    <%s>" % element)
        if name in DEFINITIONS:
            lines += soldier(data, name, pairs, "      ")
        else:
            own = [("Name", name)]
            if element == "VelmorArea":
                own = [("AreaName", name), ("BaseScale", f(1.0))]
            elif element == "VelmorEntity":
                own = [("EntityName", name), ("BaseScale", f(1.0))]
            elif element.endswith("Light"):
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


def grid(kind, value):
    """A map of WIDTH x HEIGHT cells, x outer, z inner, little-endian."""
    return b"".join(struct.pack("<" + kind, value(x, z))
                    for x in range(WIDTH) for z in range(HEIGHT))


def path_system(folder):
    blocked = {tile for _, _, _, tiles in OBJECTS for tile in tiles}
    write(os.path.join(folder, "WeightMap.dat"),
          grid("i", lambda x, z: -1 if (x, z) in blocked else 2))
    for name in ("DisplayMap.dat", "ClosedMap.dat"):
        write(os.path.join(folder, name), grid("i", lambda x, z: 0))
    for n in range(1, 5):
        write(os.path.join(folder, "FloorMapY%d.dat" % n), grid("f", lambda x, z: 0.0))
    root = [("DiagonalMultiplier", f(1.5)), ("MapWidth", WIDTH), ("MapHeight", HEIGHT),
            ("GlobalOffsetX", f(0.5)), ("GlobalOffsetZ", f(0.5)),
            ("WeightMapFilename", "WeightMap.dat"), ("CostMapFilename", "CostMap.dat"),
            ("DisplayMapFilename", "DisplayMap.dat")]
    root += [("FloorMapY%dFilename" % n, "FloorMapY%d.dat" % n) for n in range(1, 5)]
    root.append(("ClosedMapFilename", "ClosedMap.dat"))
    write(os.path.join(folder, "PathSystem.xml"),
          '<?xml version="1.0"?>\n<VelmorPathSystem %s/>\n' % attrs(root))
    nodes = ['<?xml version="1.0"?>', "<VelmorPathNodeMap>"]
    for x in range(WIDTH):
        for z in range(HEIGHT):
            if (x, z) in blocked:
                continue
            pairs = [("MapX", x), ("MapZ", z)]
            pairs += [("CrawlYOffset%d" % i, f(0.0)) for i in range(9)]
            pairs += [("X", f(x + 0.5)), ("Z", f(z + 0.5)), ("PlaneDist", f(0.0)),
                      ("PlaneNormalX", f(0.0)), ("PlaneNormalY", f(1.0)),
                      ("PlaneNormalZ", f(0.0))]
            pairs += [("Y%d" % i, f(0.0)) for i in range(9)]
            pairs += [("AreaName", FLOOR), ("NoQuats", "True"),
                      ("OccupiedByInvisibleActor", 0), ("OccupiedByVisibleActor", 0),
                      ("OccupiedByUnseenActor", 0), ("Cost", f(0.0))]
            nodes.append("  <Node %s><GroundInventory/></Node>" % attrs(pairs))
    nodes.append("</VelmorPathNodeMap>")
    write(os.path.join(folder, "NodeMap.xml"), "\n".join(nodes) + "\n")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    folder = os.path.join(data, "Levels", "Demo")
    write(os.path.join(folder, "Level.xml"), level_xml(data))
    write(os.path.join(folder, "Demo.lua"), SCRIPT)
    path_system(os.path.join(folder, "PathSystem"))


if __name__ == "__main__":
    main()
