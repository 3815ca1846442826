#!/usr/bin/env python3
"""Writes the demo brush library and the demo mod into data/ (run from the repository root):
    python3 tools/make_brush_library.py data

data/Brushes/BrushLibrary.xml holds the brushes the engine fetches by name (the default brushes of
meshes and actors, the unseen-actor brush, the anti-glow brush, the shadow casters, the developer
tools' brushes) and the surface brushes of the demo level, each with its fallback ("FB"), so that
start-up finds nothing to add and never rewrites the file. The surface textures are small solid
images under Textures/Surfaces/. data/Mods/Demo/Crates/ is a mod that adds one brush.
"""
import argparse
import os

from make_standard_textures import png

# Surface textures of the demo level (RGBA).
SURFACE_TEXTURES = {
    "Floor": (110, 110, 100, 255),
    "Wall": (160, 150, 130, 255),
    "Wood": (120, 80, 40, 255),
    "MetalCrate": (90, 100, 110, 255),
}

# Effect type ids the brushes use.
SHADOW_DEPTH, SHADOW_RECEIVER, SHADOW_DEPTH_ACTOR, BASIC_MATERIAL = 32, 33, 34, 36
METAL, SHADOW_DEPTH_ALPHA = 3, 40
LIGHTINGMODE_MANAGED = 2


def f(value):
    """A float as the engine writes it: nine significant digits, the point always kept."""
    return "%#.9g" % value


def brush(category, name, base="", lighting=0, effect=None, glow=False, alpha_test=False,
          specular=(0.2, 0.2, 0.2, 1.0), normal="", stage0="", stage0_type=0):
    return {"category": category, "name": name, "base": base, "lighting": lighting,
            "effect": effect, "glow": glow, "alpha_test": alpha_test, "specular": specular,
            "normal": normal, "stage0": stage0, "stage0_type": stage0_type}


def fallback(b):
    """The stripped copy the engine would make: base and stage 0 only, no specular colour, no glow,
    managed lighting, no effect."""
    fb = dict(b)
    fb.update(name=b["name"] + "FB", normal="", specular=(0.0, 0.0, 0.0, 1.0), glow=False,
              lighting=LIGHTINGMODE_MANAGED, effect=None)
    return fb


def element(b):
    ambient, diffuse, emissive = (0.1, 0.1, 0.1, 1.0), (0.8, 0.8, 0.8, 1.0), (0.0, 0.0, 0.0, 1.0)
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
        brush(surf, "Floor", tex % "Floor", effect=SHADOW_RECEIVER),
        brush(surf, "Wall", tex % "Wall", effect=BASIC_MATERIAL),
        brush(surf, "Wood", tex % "Wood", effect=BASIC_MATERIAL),
        brush(surf, "MetalCrate", tex % "MetalCrate", specular=(0.6, 0.6, 0.6, 1.0),
              effect=METAL),
    ]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", nargs="?", default="data")
    args = parser.parse_args()

    for name, rgba in SURFACE_TEXTURES.items():
        png(os.path.join(args.root, "Textures/Surfaces/%s.png" % name), rgba)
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


if __name__ == "__main__":
    main()
