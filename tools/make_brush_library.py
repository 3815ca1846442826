#!/usr/bin/env python3
"""Writes the demo brush library and the demo mod into data/ (run from the repository root):
    python3 tools/make_brush_library.py data

data/Brushes/BrushLibrary.xml holds the brushes the engine fetches by name (the default brushes of
meshes and actors, the unseen-actor brush, the anti-glow brush, the shadow casters, the developer
tools' brushes) and the surface brushes of the demo level, each with its fallback ("FB"), so that
start-up finds nothing to add and never rewrites the file. The surface textures under
Textures/Surfaces/ are drawn here from seeded noise: floor tiles with their grout, concrete, wood
planks and ribbed metal, with normal maps for the surfaces whose effect reads one; the soldiers'
uniforms (Textures/Soldiers/*Uniform.png) tell the two teams apart by colour. The effect brushes
(\\Effects\\: the firearms' muzzle flash, its core and the bullet trail) draw unlit in their
textures' own colours (Textures/Effects/), so that a shot shows the same in the sun or in shadow.
data/Mods/Demo/Crates/ is a mod that adds one brush.
"""
import argparse
import math
import os
import random

from make_standard_textures import png, png_image

TEXTURE_SIZE = 64


def noise(seed, cells):
    """Smooth value noise over a TEXTURE_SIZE square that wraps at its edges: f(x, y) in 0..1."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    step = TEXTURE_SIZE / cells

    def at(x, y):
        gx, gy = x / step, y / step
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
        bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
        return top * (1 - fy) + bottom * fy
    return at


def clamp(v):
    return max(0, min(255, int(round(v))))


def shade(colour, factor):
    return tuple(clamp(c * factor) for c in colour) + (255,)


def tiles_height(x, y):
    """Floor tiles: two tiles a side, sunk grout lines between them (0 in the grout, 1 on a tile)."""
    half = TEXTURE_SIZE // 2
    edge = min(x % half, y % half, half - 1 - x % half, half - 1 - y % half)
    return 0.0 if edge < 2 else 1.0


def wood_grain(x, y, grain=noise(7, 8)):
    """Planks running along u, four to the texture, with grain lines and a dark seam."""
    plank = TEXTURE_SIZE // 4
    seam = 0.55 if y % plank == 0 else 1.0
    rings = 0.85 + 0.15 * math.sin((y + 6 * grain(x, y)) * 1.7)
    return seam * rings


def metal_ribs(x, y):
    """Ribbed metal: raised bands across v every eighth of the texture."""
    return 1.0 if (y % 8) in (2, 3, 4) else 0.6


SPECKLE = noise(3, 16)
GRIT = random.Random(11)
GRIT_FIELD = [[GRIT.random() for _ in range(TEXTURE_SIZE)] for _ in range(TEXTURE_SIZE)]
TILE_TONE = noise(5, 4)

# Surface textures of the demo level: name -> pixel function (x, y) -> RGBA.
SURFACE_TEXTURES = {
    "Floor": lambda x, y: shade((150, 140, 120), 0.45 + 0.45 * tiles_height(x, y) *
                                (0.8 + 0.3 * TILE_TONE(x, y)) + 0.08 * GRIT_FIELD[y][x]),
    "Wall": lambda x, y: shade((160, 155, 145), 0.6 + 0.3 * SPECKLE(x, y) +
                               0.15 * GRIT_FIELD[y][x]),
    "Wood": lambda x, y: shade((150, 100, 55), wood_grain(x, y)),
    "MetalCrate": lambda x, y: shade((110, 120, 130), metal_ribs(x, y) *
                                     (0.85 + 0.15 * GRIT_FIELD[y][x])),
}


def normal_map(height, strength):
    """The tangent-space normal map of a height function (x, y) -> 0..1, wrapping at the edges."""
    def pixel(x, y):
        n = TEXTURE_SIZE
        dx = (height((x + 1) % n, y) - height((x - 1) % n, y)) * strength
        dy = (height(x, (y + 1) % n) - height(x, (y - 1) % n)) * strength
        length = math.sqrt(dx * dx + dy * dy + 1.0)
        return (clamp((-dx / length * 0.5 + 0.5) * 255), clamp((-dy / length * 0.5 + 0.5) * 255),
                clamp((1.0 / length * 0.5 + 0.5) * 255), 255)
    return pixel


NORMAL_TEXTURES = {
    "FloorNormal": normal_map(tiles_height, 2.0),
    "WallNormal": normal_map(lambda x, y: SPECKLE(x, y) + 0.2 * GRIT_FIELD[y][x], 0.6),
}


def uniform(colour):
    """A soldier's uniform in the team's colour: a blotched camouflage of three shades."""
    blotches = noise(13, 8)

    def pixel(x, y):
        v = blotches(x, y)
        return shade(colour, 0.6 if v < 0.4 else (1.0 if v < 0.65 else 1.3))
    return pixel


# The teams' uniforms: the hue tells whose soldier it is (blue the player's, red the raiders').
UNIFORMS = {"Blue": (40, 70, 170), "Red": (170, 45, 35)}

# The effects' colours (Textures/Effects/<name>.png): a shot's flash, its white-hot core and the
# trail of its bullet.
EFFECT_COLOURS = {"MuzzleFlash": (255, 170, 40, 255), "MuzzleFlashCore": (255, 245, 200, 255),
                  "BulletTrail": (255, 235, 150, 255)}

# Effect type ids the brushes use.
SHADOW_DEPTH, SHADOW_RECEIVER, SHADOW_DEPTH_ACTOR, BASIC_MATERIAL = 32, 33, 34, 36
SHADOW_DEPTH_ALPHA = 40
LIGHTINGMODE_MANAGED = 2


def f(value):
    """A float as the engine writes it: nine significant digits, the point always kept."""
    return "%#.9g" % value


def brush(category, name, base="", lighting=0, effect=None, glow=False, alpha_test=False,
          specular=(0.2, 0.2, 0.2, 1.0), normal="", stage0="", stage0_type=0,
          diffuse=(0.8, 0.8, 0.8, 1.0)):
    return {"category": category, "name": name, "base": base, "lighting": lighting,
            "effect": effect, "glow": glow, "alpha_test": alpha_test, "specular": specular,
            "normal": normal, "stage0": stage0, "stage0_type": stage0_type, "diffuse": diffuse}


def fallback(b):
    """The stripped copy the engine would make: base and stage 0 only, no specular colour, no glow,
    managed lighting, no effect."""
    fb = dict(b)
    fb.update(name=b["name"] + "FB", normal="", specular=(0.0, 0.0, 0.0, 1.0), glow=False,
              lighting=LIGHTINGMODE_MANAGED, effect=None)
    return fb


def element(b):
    ambient, diffuse, emissive = (0.1, 0.1, 0.1, 1.0), b["diffuse"], (0.0, 0.0, 0.0, 1.0)
    attributes = [
        ("LibraryCategory", b["category"]), ("LibraryName", b["name"]),
        ("LightingMode", str(b["lighting"])), ("MeshFormat", "0"),
        ("SimpleBlendingMode", "0"), ("SourceBlendingMode", "0"), ("DestBlendingMode", "0"),
        ("IgnoreGlow", "False"), ("GlowEnabled", "True" if b["glow"] else "False"),
        ("MotionBlurEnabled", "False"),
    ]
    for label, colour in (("Ambient", ambient), ("Diffuse", diffuse), ("Emissive", emissive),
                          ("Specular", b["specular"])):
        attributes += [(label + c, f(v)) for c, v in zip("RGBA", colour)]
    attributes += [
        ("SpecularPower", f(20.0)), ("AlphaTest", "True" if b["alpha_test"] else "False"),
        ("AlphaRef", "128" if b["alpha_test"] else "0"), ("DepthWrite", "True"),
        ("BaseTextureFilename", b["base"]), ("NormalTextureFilename", b["normal"]),
    ]
    attributes += [(slot + "TextureFilename", "") for slot in
                   ("Specular", "Bump", "Emissive", "LightMap", "Detail", "Height")]
    attributes += [("Stage0TextureFilename", b["stage0"])]
    attributes += [("Stage%dTextureFilename" % i, "") for i in (1, 2, 3)]
    attributes += [("Stage0TextureType", str(b["stage0_type"]))]
    attributes += [("Stage%dTextureType" % i, "0") for i in (1, 2, 3)]
    attributes += [("TextureClamping", "False")]
    text = "  <VelmorBrush " + " ".join('%s="%s"' % kv for kv in attributes)
    if b["effect"] is None:
        return text + "/>\n"
    return text + '>\n    <BrushEffect EffectType="%d"/>\n  </VelmorBrush>\n' % b["effect"]


def library(brushes, root="BrushLibrary"):
    body = "".join(element(b) for b in brushes)
    return '<?xml version="1.0" encoding="UTF-8"?>\n<%s>\n%s</%s>\n' % (root, body, root)


def with_fallbacks(brushes):
    out = []
    for b in brushes:
        out += [b, fallback(b)]
    return out


def demo_brushes():
    white = "Textures/Essential/White.png"
    invisible = "Textures/Essential/Invisible.png"
    dev, eng, surf = "\\DevBrushes\\", "\\EngineBrushes\\", "\\Surfaces\\"
    tex = "Textures/Surfaces/%s.png"
    return [
        brush(dev, "StandardBrush", white),
        brush(dev, "StandardActorBrush", white),
        brush(dev, "GuideBrush", white, glow=True),
        brush(dev, "HighlightedBrush", white, glow=True),
        brush(dev, "RedAxis", white), brush(dev, "GreenAxis", white),
        brush(dev, "BlueAxis", white), brush(dev, "YellowAxis", white),
        brush(eng, "StandardBrush", white),
        brush(eng, "UnseenActor", white, effect=BASIC_MATERIAL),
        brush(eng, "AntiGlowBrush", invisible),
        brush(eng, "ShadowCasterBrush", effect=SHADOW_DEPTH),
        brush(eng, "ActorShadowCasterBrush", effect=SHADOW_DEPTH_ACTOR),
        brush(eng, "AlphaTestedShadowCasterBrush", white, alpha_test=True,
              effect=SHADOW_DEPTH_ALPHA),
        brush(surf, "Floor", tex % "Floor", effect=SHADOW_RECEIVER, normal=tex % "FloorNormal"),
        brush(surf, "Wall", tex % "Wall", effect=SHADOW_RECEIVER, normal=tex % "WallNormal"),
        # The props receive the dynamic shadows as the floor and the wall do.
        brush(surf, "Wood", tex % "Wood", effect=SHADOW_RECEIVER),
        brush(surf, "MetalCrate", tex % "MetalCrate", specular=(0.6, 0.6, 0.6, 1.0),
              effect=SHADOW_RECEIVER),
    ] + [brush("\\Soldiers\\", team + "Uniform", "Textures/Soldiers/%sUniform.png" % team,
               lighting=LIGHTINGMODE_MANAGED) for team in UNIFORMS
         ] + [brush("\\Effects\\", name, "Textures/Effects/%s.png" % name,
                    diffuse=(1.0, 1.0, 1.0, 1.0)) for name in EFFECT_COLOURS]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", nargs="?", default="data")
    args = parser.parse_args()

    for name, pixel in list(SURFACE_TEXTURES.items()) + list(NORMAL_TEXTURES.items()):
        png_image(os.path.join(args.root, "Textures/Surfaces/%s.png" % name), TEXTURE_SIZE,
                  TEXTURE_SIZE, pixel)
    for name, colour in EFFECT_COLOURS.items():
        png(os.path.join(args.root, "Textures/Effects/%s.png" % name), colour)
    for team, colour in UNIFORMS.items():
        png_image(os.path.join(args.root, "Textures/Soldiers/%sUniform.png" % team), TEXTURE_SIZE,
                  TEXTURE_SIZE, uniform(colour))
    write(os.path.join(args.root, "Brushes/BrushLibrary.xml"),
          library(with_fallbacks(demo_brushes())))

    mod = os.path.join(args.root, "Mods/Demo/Crates")
    png(os.path.join(mod, "Textures/RustedCrate.png"), (140, 70, 30, 255))
    write(os.path.join(mod, "Module.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          '<Module Title="Rusted Crates" Author="Velmor Demo" FirstMission="Missions/Start.xml"'
          ' PreviewScreen="Preview.png" BrushLibrary="Mods/Demo/Crates/Brushes.xml"/>\n')
    crate = brush("\\Surfaces\\", "RustedCrate", "Mods/Demo/Crates/Textures/RustedCrate.png",
                  effect=BASIC_MATERIAL)
    write(os.path.join(mod, "Brushes.xml"), library(with_fallbacks([crate])))
    # Every file the descriptor names is in the mod's folder: its first mission is the mod's own
    # copy of the demo yard, whose crates wear the mod's brush (tools/make_demo_mod_level.py writes
    # it once the demo level is compiled; scripts from the game's data), and its preview a
    # rust-coloured card.
    png_image(os.path.join(mod, "Preview.png"), 128, 128,
              lambda x, y: (140, 70, 30, 255) if 8 <= x < 120 and 8 <= y < 120
              else (60, 30, 15, 255))
    write(os.path.join(mod, "Missions/Start.xml"),
          '<?xml version="1.0"?>\n'
          '<VelmorMission Name="Rusted Crates" LevelFile="Mods/Demo/Crates/Levels/Yard/Level.xml"'
          ' AccompanyingScriptFile="Levels/Demo/Demo.lua" NextMission=""'
          ' OnLoadScript="Missions/Demo/OnLoad.lua" OnStartScript="Missions/Demo/OnStart.lua"'
          ' OnStartCutscene="Missions/Demo/Intro.lua" MusicFilename="" DifficultyLevel="1"'
          ' RetainInventory="True" WinConditions="SCRIPT"'
          ' WinConditionScript="Missions/Demo/Victory.lua"/>\n')


if __name__ == "__main__":
    main()
