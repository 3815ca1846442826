#!/usr/bin/env python3
"""Writes the demo mod's yard: data/Mods/Demo/Crates/Levels/Yard/.

The demo mod "Rusted Crates" (tools/make_brush_library.py writes its descriptor, brushes and first
mission) shows what it is for on a level of its own: the demo yard (data/Levels/Demo/Level.xml,
tools/make_demo_level.py, and its compiled tile grid PathSystem/, which is copied) with every crate
painted with the mod's brush "RustedCrate" in place of the game's "Wood". Its scripts, floor and
props stay the game's own. Run from the repository root after make_demo_level.py and the grid's
compilation:
    python3 tools/make_demo_mod_level.py data
"""
import os
import re
import shutil
import sys

# The crates of the demo yard, as make_demo_level.py names them (the barricade's crate too).
CRATES = ("Crate", "Crate1", "BarricadeCrate")
WOOD = ('<Brush0 BrushName="Wood" BrushCategory="\\Surfaces\\" FallbackBrushName="WoodFB"'
        ' FallbackBrushCategory="\\Surfaces\\"/>')
RUSTED = ('<Brush0 BrushName="RustedCrate" BrushCategory="\\Surfaces\\"'
          ' FallbackBrushName="RustedCrateFB" FallbackBrushCategory="\\Surfaces\\"/>')


def rust_crates(text):
    """The level's text with the first brush after each crate's element start rusted."""
    for name in CRATES:
        start = text.find('EntityName="%s"' % name)
        if start < 0:
            sys.exit("make_demo_mod_level: the demo level has no crate %s" % name)
        at = text.find(WOOD, start)
        if at < 0:
            sys.exit("make_demo_mod_level: the crate %s is not painted with Wood" % name)
        text = text[:at] + RUSTED + text[at + len(WOOD):]
    return text


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    demo = os.path.join(data, "Levels", "Demo")
    yard = os.path.join(data, "Mods", "Demo", "Crates", "Levels", "Yard")
    with open(os.path.join(demo, "Level.xml"), encoding="utf-8") as source:
        text = rust_crates(source.read())
    os.makedirs(yard, exist_ok=True)
    with open(os.path.join(yard, "Level.xml"), "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    grid = os.path.join(yard, "PathSystem")
    if os.path.isdir(grid):
        shutil.rmtree(grid)
    shutil.copytree(os.path.join(demo, "PathSystem"), grid)


if __name__ == "__main__":
    main()
