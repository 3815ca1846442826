#!/usr/bin/env python3
"""Writes the two textures the tile grid's display draws with into data/:

- Textures/Essential/AITiles.png: the tile overlay's 2 x 2 atlas. Top left (u 0-0.5, v 0-0.5):
  reachable, no shot left (red); top right: a snap shot left (amber); bottom left: an aimed shot
  left (green); bottom right is not used. Each quadrant is a translucent fill in a brighter frame.
- Dev/DotLine.PNG: the path line's dots along v, translucent white on clear.

Run from the repository root:
    python3 tools/make_grid_textures.py data
"""
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    rows = []
    for y in range(height):
        rows.append(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


QUADRANT = 32
COLOURS = {(0, 0): (220, 60, 50), (1, 0): (235, 180, 40), (0, 1): (60, 200, 80), (1, 1): (0, 0, 0)}


def tiles(x, y):
    qx, qy = x // QUADRANT, y // QUADRANT
    r, g, b = COLOURS[(qx, qy)]
    if (qx, qy) == (1, 1):
        return (0, 0, 0, 0)
    lx, ly = x % QUADRANT, y % QUADRANT
    frame = min(lx, ly, QUADRANT - 1 - lx, QUADRANT - 1 - ly) < 2
    return (r, g, b, 200 if frame else 90)


def dots(x, y):
    # Round dots every 8 pixels along v, across the middle of the ribbon.
    cx, cy = 4, (y // 8) * 8 + 4
    inside = (x - cx) ** 2 + (y - cy) ** 2 <= 9
    return (255, 255, 255, 230) if inside else (255, 255, 255, 0)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    png(os.path.join(root, "Textures", "Essential", "AITiles.png"), 2 * QUADRANT, 2 * QUADRANT, tiles)
    png(os.path.join(root, "Dev", "DotLine.PNG"), 8, 32, dots)


if __name__ == "__main__":
    main()
