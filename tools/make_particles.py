#!/usr/bin/env python3
"""Writes the demo particle effects into data/ (run from the repository root):
    python3 tools/make_particles.py data

data/Particles/PSLibrary.xml is the particle-system library the game loads at start: the smoke of
a fire ("\\Smoke\\" "Smoke"), the explosion barrels and grenades play ("\\Explosions\\"
"Explosion5"), the demo level's rain ("\\Weather\\" "Rain") and the puff of dust a shot raises
from a wall ("\\Impacts\\" "WallDust"). data/Particles/Explosion.xml is
the same explosion as a file of its own (root element "particle-system"), as the editor exports
one. Their textures are small solid images under
Textures/Particles/.
"""
import argparse
import decimal
import os
import struct

from make_standard_textures import png

TEXTURES = {
    "Smoke": (90, 90, 90, 160),
    "Fire": (255, 150, 40, 220),
    "Rain": (175, 195, 225, 150),
}


def single(value):
    """The value rounded to a Float."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def num(value):
    """A number as the engine writes it: the shortest plain decimal (no exponent) that reads back
    as the same Float ("24", "0.8", "0.0000001")."""
    f = single(value)
    for digits in range(1, 10):
        text = "%.*e" % (digits - 1, f)
        if single(float(text)) == f:
            return format(decimal.Decimal(text), "f")
    raise ValueError(value)


def vec(x, y, z):
    return "/".join(num(v) for v in (x, y, z))


def col(r, g, b, a):
    return ",".join(num(v) for v in (r, g, b, a))


def tf(flag):
    return "True" if flag else "False"


def emitter(id_, kind, max_particles, texture, power, lifetime, colour, looping, size=None,
            width=None, height=None, direction=(0, 1, 0), spread=(0.3, 0, 0.3), shape=0,
            box=(0, 0, 0), sphere=0.0, gravity=None, speed=0, emitter_keys=(),
            particle_keys=()):
    attrs = [("type", kind), ("max-particles", str(max_particles)), ("id", str(id_))]
    if kind == "pointsprite":
        attrs.append(("size", num(size)))
    if kind == "billboard":
        attrs += [("defaultwidth", num(width)), ("defaultheight", num(height))]
    attrs += [("location", vec(0, 0, 0)), ("directional", "True"),
              ("direction", vec(*direction)), ("randomdirectionfactor", vec(*spread)),
              ("power", num(power)), ("lifetime", num(lifetime)), ("shape", str(shape)),
              ("texture", texture), ("color", col(*colour)), ("speed", num(speed)),
              ("usegravity", tf(gravity is not None)), ("gravity", vec(*(gravity or (0, 0, 0)))),
              ("alphachange", "1"), ("alphablending", "1"), ("alphatest", "False"),
              ("alpharef", "0"), ("alphadepthwrite", "False"), ("boxsize", vec(*box)),
              ("sphereradius", num(sphere)), ("looping", tf(looping))]
    head = "<emitter " + " ".join('%s="%s"' % a for a in attrs)
    children = []
    if emitter_keys:
        children.append("  <emitter-keyframes>")
        for i, (key, power_at) in enumerate(emitter_keys):
            children.append(
                '    <keyframe id="%d" key="%s" location="%s" direction="%s" power="%s" '
                'lifetime="%s" color="%s" speed="%s" boxsize="%s" sphereradius="%s"/>'
                % (i, num(key), vec(0, 0, 0), vec(*direction), num(power_at), num(lifetime),
                   col(*colour), num(speed), vec(*box), num(sphere)))
        children.append("  </emitter-keyframes>")
    if particle_keys:
        children.append("  <particle-keyframes>")
        for i, (key, s, colour_at) in enumerate(particle_keys):
            children.append('    <keyframe id="%d" key="%s" size="%s" color="%s"/>'
                            % (i, num(key), vec(s, s, s), col(*colour_at)))
        children.append("  </particle-keyframes>")
    if not children:
        return [head + "/>"]
    return [head + ">"] + children + ["</emitter>"]


def smoke():
    return emitter(0, "billboard", 64, "Textures/Particles/Smoke.png", 12, 3.0,
                   (0.4, 0.4, 0.4, 0.6), True, width=1.5, height=1.5, shape=1, sphere=0.5,
                   particle_keys=[(0, 0.5, (0.4, 0.4, 0.4, 0.6)), (1, 3, (0.6, 0.6, 0.6, 0))])


def rain():
    """Light rain falling through a box above the view: the level's weather, which follows the
    camera. Few, thin and faint drops, so the scene stays readable; they start at once, since a
    running effect without a particle ends itself."""
    return emitter(0, "billboard", 48, "Textures/Particles/Rain.png", 240, 1.2,
                   (0.7, 0.75, 0.85, 0.3), True, width=0.02, height=0.35, direction=(0, -1, 0),
                   spread=(0.05, 0, 0.05), shape=2, box=(16, 0.5, 16), gravity=(0, -9.8, 0),
                   speed=6)


def wall_dust():
    """A short puff of grey dust where a shot strikes a wall: a burst at once, then nothing, so
    that the effect ends by itself and plays again on the next hit."""
    return emitter(0, "billboard", 24, "Textures/Particles/Smoke.png", 160, 0.6,
                   (0.55, 0.52, 0.48, 0.8), False, width=0.25, height=0.25, shape=1, sphere=0.05,
                   spread=(1, 1, 1), gravity=(0, -2, 0), speed=1.5,
                   emitter_keys=[(0, 160), (0.1, 0)],
                   particle_keys=[(0, 0.2, (0.55, 0.52, 0.48, 0.8)),
                                  (0.6, 0.5, (0.6, 0.58, 0.55, 0))])


def explosion():
    fire = emitter(0, "pointsprite", 200, "Textures/Particles/Fire.png", 400, 0.8,
                   (1, 0.6, 0.2, 1), False, size=24, spread=(1, 1, 1), shape=3, sphere=0.75,
                   emitter_keys=[(0, 400), (0.25, 0)],
                   particle_keys=[(0, 24, (1, 0.8, 0.3, 1)), (0.8, 48, (0.6, 0.2, 0.1, 0))])
    dust = emitter(1, "billboard", 60, "Textures/Particles/Smoke.png", 80, 1.5,
                   (0.3, 0.3, 0.3, 0.5), False, width=2, height=2, shape=2, box=(2, 0.5, 2),
                   gravity=(0, -1, 0))
    pull = ['<attractor id="0" directional="False" location="%s" attenuation="%s" '
            'fielddirection="%s" repulsionconst="%s" velocitydepend="0" radius="%s"/>'
            % (vec(0, 1.5, 0), vec(1, 0, 0), vec(0, 1, 0), num(-2.5), num(3))]
    return fire + dust + pull


def system_element(tag, extra, name, body, shake, indent):
    pad = " " * indent
    head = '%s<%s%s SystemName="%s" ShakeCameraWhenUnpaused="%s">' % (pad, tag, extra, name,
                                                                      tf(shake))
    return [head] + [pad + "  " + line for line in body] + ["%s</%s>" % (pad, tag)]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n' + "\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data")
    data = parser.parse_args().data
    for name, rgba in TEXTURES.items():
        png(os.path.join(data, "Textures", "Particles", name + ".png"), rgba)
    library = ["<ParticleSystemLibrary>"]
    library += system_element("VelmorParticleSystem",
                              ' LibraryCategory="\\Smoke\\" LibraryName="Smoke"', "Smoke",
                              smoke(), False, 2)
    library += system_element("VelmorParticleSystem",
                              ' LibraryCategory="\\Explosions\\" LibraryName="Explosion5"',
                              "Explosion5", explosion(), True, 2)
    library += system_element("VelmorParticleSystem",
                              ' LibraryCategory="\\Weather\\" LibraryName="Rain"', "Rain",
                              rain(), False, 2)
    library += system_element("VelmorParticleSystem",
                              ' LibraryCategory="\\Impacts\\" LibraryName="WallDust"',
                              "WallDust", wall_dust(), False, 2)
    library.append("</ParticleSystemLibrary>")
    write(os.path.join(data, "Particles", "PSLibrary.xml"), library)
    write(os.path.join(data, "Particles", "Explosion.xml"),
          system_element("particle-system", "", "Explosion5", explosion(), True, 0))


if __name__ == "__main__":
    main()
