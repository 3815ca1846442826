#!/usr/bin/env python3
"""Writes the pictures of the HUD's two engine-drawn read-outs into data/Textures/Latest/: the ID
card's background (512 x 256, a dark plate with a transparent window where the soldier's portrait
shows through) and the unit scanner's friendly and enemy blips (8 x 8 discs). Run from the
repository root:
    python3 tools/make_hud_readouts.py data
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_standard_textures import png_image  # noqa: E402

CARD_WIDTH, CARD_HEIGHT = 512, 256
# The portrait is drawn into (19, 21)-(146, 148) of the card, ends included.
PORTRAIT = (19, 21, 146, 148)
FRAME = 3
PLATE = (34, 31, 28, 235)
EDGE = (120, 96, 70, 255)
TRIM = (169, 127, 89, 255)  # the name's colour
BLIP = 8


def card_background(path):
    x0, y0, x1, y1 = PORTRAIT

    def pixel(x, y):
        if x0 <= x <= x1 and y0 <= y <= y1:
            return (0, 0, 0, 0)
        if x0 - FRAME <= x <= x1 + FRAME and y0 - FRAME <= y <= y1 + FRAME:
            return TRIM
        if min(x, y, CARD_WIDTH - 1 - x, CARD_HEIGHT - 1 - y) < 4:
            return EDGE
        # A rule under the points, from the portrait's frame to the plate's edge.
        if 120 <= y < 122 and x > x1 + FRAME + 12 and x < CARD_WIDTH - 16:
            return TRIM
        return PLATE

    png_image(path, CARD_WIDTH, CARD_HEIGHT, pixel)


def blip(path, rgb):
    centre = (BLIP - 1) / 2.0

    def pixel(x, y):
        d2 = (x - centre) ** 2 + (y - centre) ** 2
        if d2 > (BLIP / 2.0) ** 2:
            return (0, 0, 0, 0)
        return rgb + (255,)

    png_image(path, BLIP, BLIP, pixel)


def main(root):
    folder = os.path.join(root, "Textures/Latest")
    card_background(os.path.join(folder, "IDCard.png"))
    blip(os.path.join(folder, "FriendlyBlip.png"), (60, 220, 90))
    blip(os.path.join(folder, "EnemyBlip.png"), (235, 45, 35))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
