#!/usr/bin/env python3
"""Writes the GUI's theme: the atlas picture data/Interfaces/GI.png and its description GI.xml.

Every skin image of every gadget, the colour swatches and the mouse cursor are named pieces of the
one atlas; the description gives each piece's pixel rectangle. Pieces are drawn here from simple
shapes (bevelled panels, arrows, a pointer), so the theme is reproducible from this file alone.
Run from the repository root:
    python3 tools/make_gui_theme.py data
"""
import os
import struct
import sys
import zlib

ATLAS = 512  # pixels per side

# Palette: a dark red-brown plastic with a light edge.
FACE = (120, 36, 30, 235)
FACE_HI = (160, 56, 44, 240)
FACE_SE = (84, 22, 18, 245)
EDGE_LIGHT = (220, 170, 150, 255)
EDGE_DARK = (40, 10, 8, 255)
# Opaque: the GUI's picture is laid over the scene by its own alpha, so a body that let the scene
# through put a window's text (the briefing, a line of dialogue) on the sunlit floor.
BODY = (30, 26, 24, 255)
TITLE_UN = (70, 60, 56, 240)
# Opaque, as BODY: a tooltip lies over slots and items, which showed through its face.
TIP = (250, 240, 200, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)

SWATCHES = [
    ("ColorRed", (200, 30, 30)), ("ColorBlue", (40, 70, 200)), ("ColorMustard", (200, 160, 40)),
    ("ColorBeige", (220, 200, 160)), ("ColorKhaki", (160, 150, 100)),
    ("ColorGreen", (40, 150, 50)), ("ColorLime", (150, 220, 40)), ("ColorBlack", (0, 0, 0)),
    ("ColorWhite", (255, 255, 255)),
]


class Atlas:
    def __init__(self, size):
        self.size = size
        self.pixels = bytearray(size * size * 4)
        self.pieces = []  # (name, x, y, w, h)
        self.x = self.y = self.row = 0

    def place(self, name, w, h):
        """Reserves a w x h rectangle (shelf packing, 1 pixel apart) and records the piece."""
        if self.x + w > self.size:
            self.x, self.y, self.row = 0, self.y + self.row + 1, 0
        if self.y + h > self.size:
            raise SystemExit("atlas full at " + name)
        x, y = self.x, self.y
        self.x += w + 1
        self.row = max(self.row, h)
        self.pieces.append((name, x, y, w, h))
        return x, y

    def place_padded(self, name, w, h):
        """As place, with a one-pixel margin round the piece for bleed() to fill: the piece is
        recorded without it."""
        x, y = self.place(name, w + 2, h + 2)
        self.pieces[-1] = (name, x + 1, y + 1, w, h)
        return x + 1, y + 1

    def bleed(self, x, y, w, h):
        """Copies the piece's border pixels into its margin. A piece stretched with filtering
        samples half a texel past its edge: into the transparent gap between pieces, that drew a
        dark band along the inside of every edge (where a tooltip's first letters fell)."""
        for yy in range(y - 1, y + h + 1):
            for xx in range(x - 1, x + w + 1):
                sx = min(max(xx, x), x + w - 1)
                sy = min(max(yy, y), y + h - 1)
                if (sx, sy) != (xx, yy):
                    i = (sy * self.size + sx) * 4
                    self.put(xx, yy, self.pixels[i:i + 4])

    def put(self, x, y, rgba):
        i = (y * self.size + x) * 4
        self.pixels[i:i + 4] = bytes(rgba)

    def fill(self, x, y, w, h, rgba):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, rgba)


def panel(atlas, name, w, h, face, edges="tblr", sunken=False, padded=False):
    """A bevelled panel piece; `edges` says which sides carry the bevel (pieces of a strip share
    their inner sides). A padded piece has its border repeated round it (Atlas.bleed)."""
    x, y = atlas.place_padded(name, w, h) if padded else atlas.place(name, w, h)
    atlas.fill(x, y, w, h, face)
    light, dark = (EDGE_DARK, EDGE_LIGHT) if sunken else (EDGE_LIGHT, EDGE_DARK)
    if "t" in edges:
        atlas.fill(x, y, w, 1, light)
    if "l" in edges:
        atlas.fill(x, y, 1, h, light)
    if "b" in edges:
        atlas.fill(x, y + h - 1, w, 1, dark)
    if "r" in edges:
        atlas.fill(x + w - 1, y, 1, h, dark)
    if padded:
        atlas.bleed(x, y, w, h)


def checkbox(atlas, name, size, ticked):
    """A dark box with a light frame all round; a ticked one holds a white tick, two strokes three
    pixels thick from the lower left up to the upper right."""
    x, y = atlas.place(name, size, size)
    atlas.fill(x, y, size, size, BODY)
    for edge in ((0, 0, size, 1), (0, size - 1, size, 1), (0, 0, 1, size), (size - 1, 0, 1, size)):
        atlas.fill(x + edge[0], y + edge[1], edge[2], edge[3], EDGE_LIGHT)
    if not ticked:
        return
    short = [(4 + i, 9 + i) for i in range(5)]         # down to the tick's foot
    long = [(8 + i, 13 - (i * 9) // 8) for i in range(9)]  # up to its tip
    for px, py in short + long:
        for dy in range(3):
            atlas.put(x + px, y + py - 1 + dy, WHITE)


def arrow(atlas, name, size, direction, face):
    x, y = atlas.place(name, size, size)
    atlas.fill(x, y, size, size, face)
    atlas.fill(x, y, size, 1, EDGE_LIGHT)
    atlas.fill(x, y, 1, size, EDGE_LIGHT)
    atlas.fill(x, y + size - 1, size, 1, EDGE_DARK)
    atlas.fill(x + size - 1, y, 1, size, EDGE_DARK)
    half = size // 2
    for i in range(size // 3):
        lo, hi = half - i, half + i
        for j in range(lo, hi + 1):
            k = size // 3 + i
            px, py = {"Up": (j, k), "Down": (j, size - 1 - k),
                      "Left": (k, j), "Right": (size - 1 - k, j)}[direction]
            atlas.put(x + px, y + py, WHITE)


def glyph_button(atlas, name, size, face, mark):
    """A small square title-bar button with a mark: "x" close, "_" minimise, "o" lock."""
    x, y = atlas.place(name, size, size)
    atlas.fill(x, y, size, size, face)
    atlas.fill(x, y, size, 1, EDGE_LIGHT)
    atlas.fill(x, y, 1, size, EDGE_LIGHT)
    atlas.fill(x, y + size - 1, size, 1, EDGE_DARK)
    atlas.fill(x + size - 1, y, 1, size, EDGE_DARK)
    for i in range(4, size - 4):
        if mark == "x":
            atlas.put(x + i, y + i, WHITE)
            atlas.put(x + size - 1 - i, y + i, WHITE)
        elif mark == "_":
            atlas.put(x + i, y + size - 5, WHITE)
        else:
            atlas.put(x + i, y + 4, WHITE)
            atlas.put(x + i, y + size - 5, WHITE)
            atlas.put(x + 4, y + i, WHITE)
            atlas.put(x + size - 5, y + i, WHITE)


def cursor(atlas, name):
    """A pointer: the tip at the piece's top-left pixel, white with a black outline."""
    size = 32
    x, y = atlas.place(name, size, size)
    for row in range(20):
        width = row * 2 // 3 + 1
        for col in range(width):
            edge = col == 0 or col == width - 1 or row == 19
            atlas.put(x + col, y + row, BLACK if edge else WHITE)
    for row in range(14, 26):  # the tail
        col = 4 + (row - 14) // 2
        for c in range(col, col + 3):
            atlas.put(x + c, y + row, BLACK if c in (col, col + 2) else WHITE)


def build():
    a = Atlas(ATLAS)
    cursor(a, "Mouse01_NormalStatic.png")
    for name, (r, g, b) in SWATCHES:
        panel(a, name + ".png", 8, 8, (r, g, b, 255), edges="")
        panel(a, name + "Shaded.png", 8, 8, (r // 2, g // 2, b // 2, 192), edges="")
    for state, face in (("un", FACE), ("se", FACE_SE), ("hi", FACE_HI)):
        panel(a, "Button_left_%s.png" % state, 8, 32, face, edges="tbl", sunken=state == "se")
        panel(a, "Button_middle_%s.png" % state, 16, 32, face, edges="tb", sunken=state == "se")
        panel(a, "Button_right_%s.png" % state, 8, 32, face, edges="tbr", sunken=state == "se")
        for d in ("Up", "Down", "Left", "Right"):
            arrow(a, "Arrow_%s_%s.png" % (d, state), 24, d, face)
        glyph_button(a, "Window_Close_%s.png" % state, 16, face, "x")
        glyph_button(a, "Window_Minimize_%s.png" % state, 16, face, "_")
        glyph_button(a, "Window_Lock_%s.png" % state, 16, face, "o")
    for state, face in (("un", TITLE_UN), ("se", FACE)):
        panel(a, "Window_title_left_%s.png" % state, 16, 28, face, edges="tl")
        panel(a, "Window_title_middle_%s.png" % state, 16, 28, face, edges="t")
        panel(a, "Window_title_right_%s.png" % state, 16, 28, face, edges="tr")
        panel(a, "Tab_left_%s.png" % state, 8, 24, face, edges="tl")
        panel(a, "Tab_middle_%s.png" % state, 16, 24, face, edges="t")
        panel(a, "Tab_right_%s.png" % state, 8, 24, face, edges="tr")
    nine = {"Topleft": "tl", "Top": "t", "Topright": "tr", "Middleleft": "l", "Middle": "",
            "Middleright": "r", "Bottomleft": "bl", "Bottommiddle": "b", "Bottomright": "br"}
    for part, edges in nine.items():
        panel(a, "Window_Body_%s.png" % part, 16, 16, BODY, edges=edges)
    tips = {"TopLeft": "tl", "Top": "t", "TopRight": "tr", "Left": "l", "Center": "",
            "Right": "r", "BottomLeft": "bl", "Bottom": "b", "BottomRight": "br"}
    for part, edges in tips.items():
        panel(a, "Tooltip_%s.png" % part, 8, 8, TIP, edges=edges, padded=True)
    # Both states are the same framed, empty box; "on" adds a tick. A box drawn only half-framed
    # (a bevel's light side) or a lone filled square is read the wrong way round.
    for name, ticked in (("Checkbox_un.png", False), ("Checkbox_se.png", True)):
        checkbox(a, name, 20, ticked)
    for state, face in (("Unselect", BODY), ("Select", FACE_SE)):
        panel(a, "InputLeft_%s.png" % state, 6, 24, face, edges="tbl", sunken=True)
        panel(a, "InputMiddle_%s.png" % state, 16, 24, face, edges="tb", sunken=True)
        panel(a, "InputRight_%s.png" % state, 6, 24, face, edges="tbr", sunken=True)
    panel(a, "Listbox_Body.png", 16, 16, BODY, sunken=True)
    panel(a, "Scrollbar_Vertical_Body.png", 16, 16, FACE)
    panel(a, "Scrollbar_Vertical_Body_se.png", 16, 16, FACE_SE, sunken=True)
    panel(a, "Progress_On.png", 16, 16, (60, 170, 60, 255), edges="")
    panel(a, "Progress_Off.png", 16, 16, (40, 40, 40, 200), edges="")
    return a


def png_bytes(size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def xml_text(atlas):
    lines = ['<?xml version="1.0"?>',
             '<ImagePack Name="RedPlastic" Width="%d" Height="%d">' % (atlas.size, atlas.size)]
    for name, x, y, w, h in atlas.pieces:
        lines.append('  <ImagePackImage Name="%s" X="%d" Y="%d" Width="%d" Height="%d"/>' %
                     (name, x, y, w, h))
    lines.append("</ImagePack>")
    return "\n".join(lines) + "\n"


def main(root):
    atlas = build()
    folder = os.path.join(root, "Interfaces")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "GI.png"), "wb") as f:
        f.write(png_bytes(atlas.size, atlas.pixels))
    with open(os.path.join(folder, "GI.xml"), "w", newline="\n") as f:
        f.write(xml_text(atlas))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
