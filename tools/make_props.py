#!/usr/bin/env python3
"""Writes the demo props into data/Meshes/Props/ as DirectX text meshes (".x"), in the game's
left-handed space (y up), one unit to a tile:

- FloorTile.x: one floor tile, a 1 x 1 square at height 0 centred on its pivot.
- Wall.x: a wall four tiles long (x from -2 to 2), 2.5 high and 0.2 thick, standing on its pivot:
  a solid tile, a doorway the full height of the wall (tile 1), a solid tile, and a window
  (tile 3) whose opening from 1.0 to 1.8 above the floor is a real hole through the mesh.
  The wall is its own physics mesh: rays and bodies pass through the doorway and the window.
- Door.x: a door leaf that fills the doorway (0.96 wide, 2.0 high, 0.08 thick).
- Crate.x: a crate 0.8 on a side; also its physics mesh.
- Barrel.x and BarrelPhysics.x: a barrel 0.9 high of radius 0.3 (sixteen sides), and the coarser
  eight-sided prism its physics body is measured on.

Every prop stands on its pivot (its lowest point at height 0) except the floor tile, which is the
floor. Texture coordinates are projected onto each face along its main axis, one repeat per
`uv_size` units (a tile on floors, the crate's side on the crate), v running down the walls.
`floor_mesh` gives the text of a floor made of chosen tiles (tools/make_demo_level.py
writes the demo level's floor with it). Faces wind clockwise seen from outside, as the engine's
left-handed space wants. Run from the repository root:
    python3 tools/make_props.py data
"""
import math
import os
import sys

FOLDER = os.path.join("Meshes", "Props")
WALL_HEIGHT = 2.5
WALL_THICKNESS = 0.2
WINDOW_SILL, WINDOW_TOP = 1.0, 1.8


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Mesh:
    """Vertices and polygon faces; each face is turned so that it faces `outward`."""

    def __init__(self, uv_size=1.0):
        self.vertices = []
        self.uvs = []
        self.faces = []
        self.groups = []
        self.uv_size = uv_size

    def face(self, corners, outward, group=0):
        """A polygon of `group` (the material, and so the mesh group, it is painted with)."""
        normal = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
        if dot(normal, outward) < 0:
            corners = list(reversed(corners))
        start = len(self.vertices)
        self.vertices += corners
        axis = max(range(3), key=lambda i: abs(normal[i]))
        for x, y, z in corners:
            u, v = ((z, -y), (x, z), (x, -y))[axis]
            self.uvs.append((u / self.uv_size, v / self.uv_size))
        self.faces.append(list(range(start, start + len(corners))))
        self.groups.append(group)

    def box(self, lo, hi):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        self.face([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], (-1, 0, 0))
        self.face([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0))
        self.face([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0))
        self.face([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0))
        self.face([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1))
        self.face([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1))

    def cylinder(self, radius, height, sides):
        ring = [(radius * math.cos(2 * math.pi * k / sides), radius * math.sin(2 * math.pi * k / sides))
                for k in range(sides)]
        for k in range(sides):
            (ax, az), (bx, bz) = ring[k], ring[(k + 1) % sides]
            mid = ((ax + bx) / 2, 0, (az + bz) / 2)
            self.face([(ax, 0, az), (bx, 0, bz), (bx, height, bz), (ax, height, az)], mid)
        self.face([(x, height, z) for x, z in ring], (0, 1, 0))
        self.face([(x, 0.0, z) for x, z in ring], (0, -1, 0))

    def text(self, name, colour, *more_colours):
        """The mesh as a DirectX text file; faces of group k take material k (`colour` for group 0,
        then `more_colours`), and each material becomes a group of the loaded mesh."""
        def n(v):
            return "%.6g" % (v + 0.0)

        lines = ["xof 0303txt 0032", "Mesh %s {" % name, " %d;" % len(self.vertices)]
        lines += [" %s;%s;%s;%s" % (n(x), n(y), n(z), "," if i + 1 < len(self.vertices) else ";")
                  for i, (x, y, z) in enumerate(self.vertices)]
        lines.append(" %d;" % len(self.faces))
        lines += [" %d;%s;%s" % (len(f), ",".join(str(i) for i in f),
                                 "," if k + 1 < len(self.faces) else ";")
                  for k, f in enumerate(self.faces)]
        lines.append(" MeshTextureCoords { %d;" % len(self.uvs))
        lines += ["  %s;%s;%s" % (n(u), n(v), "," if i + 1 < len(self.uvs) else ";")
                  for i, (u, v) in enumerate(self.uvs)]
        lines.append(" }")
        colours = (colour,) + more_colours
        lines.append(" MeshMaterialList { %d; %d; %s;;" % (
            len(colours), len(self.faces), ",".join(str(g) for g in self.groups)))
        for k, (r, g, b) in enumerate(colours):
            label = "%sMaterial" % name if k == 0 else "%sMaterial%d" % (name, k)
            lines.append("  Material %s { %s;%s;%s;1.0;; 8.0; 0.1;0.1;0.1;; 0.0;0.0;0.0;; }"
                         % (label, n(r), n(g), n(b)))
        lines.append(" }")
        lines.append("}")
        return "\n".join(lines) + "\n"


def floor_mesh(tiles, name="Floor"):
    """The text of a floor of the given (x, z) tiles, tile (x, z) covering x..x+1 and z..z+1 of the
    mesh's own space at height 0."""
    mesh = Mesh()
    for x, z in sorted(tiles):
        mesh.face([(x, 0.0, z), (x + 1, 0.0, z), (x + 1, 0.0, z + 1), (x, 0.0, z + 1)], (0, 1, 0))
    return mesh.text(name, (0.45, 0.42, 0.38))


def floor_tile():
    mesh = Mesh()
    mesh.face([(-0.5, 0.0, -0.5), (0.5, 0.0, -0.5), (0.5, 0.0, 0.5), (-0.5, 0.0, 0.5)], (0, 1, 0))
    return mesh.text("FloorTile", (0.45, 0.42, 0.38))


def wall():
    mesh = Mesh()
    t = WALL_THICKNESS / 2
    mesh.box((-2.0, 0.0, -t), (-1.0, WALL_HEIGHT, t))  # solid
    # tile 1 (x from -1 to 0): the doorway, open to the top
    mesh.box((0.0, 0.0, -t), (1.0, WALL_HEIGHT, t))  # solid
    # tile 3: the window, framed on every side of its opening
    mesh.box((1.0, 0.0, -t), (2.0, WINDOW_SILL, t))
    mesh.box((1.0, WINDOW_TOP, -t), (2.0, WALL_HEIGHT, t))
    mesh.box((1.0, WINDOW_SILL, -t), (1.2, WINDOW_TOP, t))
    mesh.box((1.8, WINDOW_SILL, -t), (2.0, WINDOW_TOP, t))
    return mesh.text("Wall", (0.62, 0.6, 0.56))


def door():
    mesh = Mesh(uv_size=2.0)
    mesh.box((-0.48, 0.0, -0.04), (0.48, 2.0, 0.04))
    return mesh.text("Door", (0.45, 0.3, 0.18))


def crate():
    mesh = Mesh(uv_size=0.8)
    mesh.box((-0.4, 0.0, -0.4), (0.4, 0.8, 0.4))
    return mesh.text("Crate", (0.6, 0.45, 0.25))


def barrel(sides, name):
    mesh = Mesh()
    mesh.cylinder(0.3, 0.9, sides)
    return mesh.text(name, (0.7, 0.15, 0.1))


PROPS = {
    "FloorTile.x": floor_tile,
    "Wall.x": wall,
    "Door.x": door,
    "Crate.x": crate,
    "Barrel.x": lambda: barrel(16, "Barrel"),
    "BarrelPhysics.x": lambda: barrel(8, "BarrelPhysics"),
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    for name, make in PROPS.items():
        write(os.path.join(data, FOLDER, name), make())


if __name__ == "__main__":
    main()
