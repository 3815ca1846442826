#!/usr/bin/env python3
"""Writes the GUI's bitmap fonts into data/Interfaces/: for each font a glyph file (.fnt) and its
glyph image (.dds), rendered with FreeType from the installed DejaVu faces (Debian fonts-dejavu-core,
python3-freetype).

The glyph file is an array of 20-byte records without a header, one per character, little-endian:
    int32 code, float32 x1, float32 y1, float32 x2, float32 y2
the character's cell in pixels of the image (x2, y2 exclusive). Each cell is the character's
advance wide and the line high, the ink drawn at its bearing on a common baseline, so text laid
out cell after cell is measured exactly as it is drawn. The first record is the space, whose cell
height (y2 - y1) is the font's line height. The image is an uncompressed 32-bit DDS (A8R8G8B8):
the glyphs' coverage in alpha over white (black for the Black fonts), so drawing tints them.
Run from the repository root:
    /usr/bin/python3 tools/make_gui_fonts.py data   (the Debian python that has python3-freetype)
"""
import os
import struct
import sys

import freetype

FACES = "/usr/share/fonts/truetype/dejavu/"
# (file name, face file, pixel size, colour)
FONTS = [
    ("VeraBold", "DejaVuSans-Bold.ttf", 13, (255, 255, 255)),
    ("Vera8", "DejaVuSans.ttf", 11, (255, 255, 255)),
    ("BlackVera8", "DejaVuSans.ttf", 11, (0, 0, 0)),
]
CODES = list(range(32, 127)) + list(range(160, 256))  # printable Latin-1
IMAGE = 256  # pixels per side


def render(face_file, size):
    """The glyph cells and the coverage image of one face at one pixel size."""
    face = freetype.Face(os.path.join(FACES, face_file))
    face.set_pixel_sizes(0, size)
    ascender = (face.size.ascender + 63) >> 6
    line = ((face.size.ascender - face.size.descender) + 63) >> 6
    coverage = bytearray(IMAGE * IMAGE)
    records = []
    x = y = 0
    for code in CODES:
        face.load_char(chr(code), freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_LIGHT)
        glyph = face.glyph
        advance = (glyph.advance.x + 32) >> 6
        if x + advance > IMAGE:
            x, y = 0, y + line + 1
        if y + line > IMAGE:
            raise SystemExit("glyph image full at code %d" % code)
        bitmap = glyph.bitmap
        top = ascender - glyph.bitmap_top
        for row in range(bitmap.rows):
            for col in range(bitmap.width):
                px, py = x + glyph.bitmap_left + col, y + top + row
                # Ink outside the cell would show in the neighbour's cell: it is left out.
                if x <= px < x + advance and y <= py < y + line:
                    value = bitmap.buffer[row * bitmap.pitch + col]
                    coverage[py * IMAGE + px] = max(coverage[py * IMAGE + px], value)
        records.append(struct.pack("<iffff", code, x, y, x + advance, y + line))
        x += advance + 1
    return b"".join(records), coverage


def dds(coverage, colour):
    r, g, b = colour
    # DDSD_CAPS|HEIGHT|WIDTH|PITCH|PIXELFORMAT; DDPF_RGB|ALPHAPIXELS; 32 bits, A8R8G8B8 masks.
    pixel_format = struct.pack("<II4sIIIII", 32, 0x41, b"\0\0\0\0", 32,
                               0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    header = struct.pack("<4sIIIIIII44s", b"DDS ", 124, 0x100F, IMAGE, IMAGE, IMAGE * 4, 0, 1,
                         b"\0" * 44) + pixel_format + struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    return header + b"".join(bytes((b, g, r, a)) for a in coverage)


def main(root):
    folder = os.path.join(root, "Interfaces")
    os.makedirs(folder, exist_ok=True)
    for name, face_file, size, colour in FONTS:
        records, coverage = render(face_file, size)
        with open(os.path.join(folder, name + ".fnt"), "wb") as f:
            f.write(records)
        with open(os.path.join(folder, name + ".dds"), "wb") as f:
            f.write(dds(coverage, colour))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
