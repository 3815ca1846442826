#!/usr/bin/env python3
"""Writes the standard textures the game loads at start-up into data/ (small solid-colour images).

PNG files are 8-bit RGBA; DDS files are uncompressed 32-bit A8R8G8B8. Run from the repository root:
    python3 tools/make_standard_textures.py data
"""
import os
import struct
import sys
import zlib

SIZE = 4  # pixels per side: the textures are solid colours, stretched where drawn


def png(path, rgba):
    png_image(path, SIZE, SIZE, lambda x, y: rgba)


def png_image(path, width, height, pixel):
    """An 8-bit RGBA PNG whose pixel (x, y), row 0 at the top, is pixel(x, y) = (r, g, b, a)."""
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                   for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    write(path, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
          chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inventory_slot(path):
    """The inventory slot's frame, where the slot's fixed section (U 0.630859375..0.693359375,
    V 0.580078125..0.705078125) falls on a 1024 x 512 texture: 64 x 64 pixels from (646, 297)."""
    x0, y0, size = 646, 297, 64

    def pixel(x, y):
        dx, dy = x - x0, y - y0
        if not (0 <= dx < size and 0 <= dy < size):
            return (0, 0, 0, 0)
        if min(dx, dy, size - 1 - dx, size - 1 - dy) < 2:
            return (170, 170, 160, 255)
        # Opaque: the GUI's picture is laid over the scene by its own alpha, so a face that let
        # the scene through turned grey over a bright floor, and a dark item's picture sank into
        # it.
        return (40, 42, 48, 255)

    png_image(path, 1024, 512, pixel)


def dds(path, rgba):
    r, g, b, a = rgba
    # DDSD_CAPS|HEIGHT|WIDTH|PITCH|PIXELFORMAT; DDPF_RGB|ALPHAPIXELS; 32 bits, A8R8G8B8 masks.
    pixel_format = struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32,
                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header = struct.pack("<4sIIIIIII44s", b"DDS ", 124, 0x100F, SIZE, SIZE, SIZE * 4, 0, 1,
                         b"\0" * 44) + pixel_format + struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    write(path, header + bytes((b, g, r, a)) * (SIZE * SIZE))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(root):
    png(os.path.join(root, "Textures/Essential/Invisible.png"), (0, 0, 0, 0))
    png(os.path.join(root, "Textures/Essential/White.png"), (255, 255, 255, 255))
    png(os.path.join(root, "Textures/Essential/Red.png"), (255, 0, 0, 255))
    png(os.path.join(root, "Textures/Essential/Black.png"), (0, 0, 0, 255))
    png(os.path.join(root, "Textures/Vital.png"), (255, 255, 255, 255))
    inventory_slot(os.path.join(root, "Interfaces/InventorySlot.png"))
    colours = {"Black": (0, 0, 0), "Red": (255, 0, 0), "Green": (0, 255, 0), "Blue": (0, 0, 255)}
    for name, (r, g, b) in colours.items():
        for suffix, alpha in (("", 255), ("75", 191), ("50", 128)):
            dds(os.path.join(root, "Interfaces", name + suffix + ".dds"), (r, g, b, alpha))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
