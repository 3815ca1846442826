#!/usr/bin/env python3
"""Writes the demo soldier into data/:

- Actors/Soldier.tva: a skinned soldier (glTF binary, the 3D stand-in's actor format) with a
  skeleton (Hips, Spine, Head, both arms and legs; "Head" is the eye-line bone), a body of boxes
  each bound to one bone, and one animation per range the soldier plays: idle, walk, run, turn,
  stance changes, aim, fire, automatic fire, reload, hit and fall in the standing, ducked and
  prone stances, unarmed and with a rifle.
- Actors/SoldierShadow.tva: the shadow model: the same skeleton and animations, a plainer body.
- Textures/Soldiers/Blue.png, Red.png: the two teams' portraits.
- Actors/BlueSoldier.xml, RedSoldier.xml: the two teams' soldier definition files (root element
  "VelmorActor") that use the model; tools/make_demo_level.py places them in the demo level.

glTF is right-handed: the soldier faces +z here, which the stand-in mirrors to -z, the facing of
an unturned soldier ("Down"; a soldier facing "Up" is turned half round). Key frames run at 30 a second. Run from the repository root:
    python3 tools/make_soldier.py data
"""
import json
import math
import os
import struct
import sys
import zlib

FPS = 30.0

# name, parent, bind position relative to the parent
BONES = [
    ("Hips", None, (0.0, 0.95, 0.0)),
    ("Spine", "Hips", (0.0, 0.25, 0.0)),
    ("Head", "Spine", (0.0, 0.45, 0.0)),
    ("ArmL", "Spine", (0.25, 0.35, 0.0)),
    ("ArmR", "Spine", (-0.25, 0.35, 0.0)),
    ("LegL", "Hips", (0.12, 0.0, 0.0)),
    ("LegR", "Hips", (-0.12, 0.0, 0.0)),
    # Where carried things hang: a weapon in either hand, at the end of the arm, and one slung
    # across the back. They carry no part of the body and follow their parents' poses.
    ("HandR", "ArmR", (0.0, -0.55, 0.0)),
    ("HandL", "ArmL", (0.0, -0.55, 0.0)),
    ("Back", "Spine", (0.0, 0.2, -0.15)),
]
INDEX = {b[0]: i for i, b in enumerate(BONES)}


def world_of(name):
    x, y, z = 0.0, 0.0, 0.0
    while name:
        _, parent, (px, py, pz) = BONES[INDEX[name]]
        x, y, z = x + px, y + py, z + pz
        name = parent
    return x, y, z


# Boxes of the body: bone, centre (model space, bind pose), half sizes.
BODY = [
    ("Hips", (0.0, 1.05, 0.0), (0.2, 0.12, 0.12)),
    ("Spine", (0.0, 1.38, 0.0), (0.21, 0.22, 0.13)),
    ("Head", (0.0, 1.76, 0.01), (0.11, 0.13, 0.12)),
    ("ArmL", (0.31, 1.27, 0.0), (0.05, 0.29, 0.05)),
    ("ArmR", (-0.31, 1.27, 0.0), (0.05, 0.29, 0.05)),
    ("LegL", (0.12, 0.47, 0.0), (0.07, 0.47, 0.08)),
    ("LegR", (-0.12, 0.47, 0.0), (0.07, 0.47, 0.08)),
]
SHADOW_BODY = [
    ("Spine", (0.0, 1.3, 0.0), (0.2, 0.35, 0.12)),
    ("Head", (0.0, 1.76, 0.0), (0.1, 0.12, 0.1)),
    ("LegL", (0.12, 0.47, 0.0), (0.07, 0.47, 0.07)),
    ("LegR", (-0.12, 0.47, 0.0), (0.07, 0.47, 0.07)),
]


def qx(deg):
    """A bend about x by `deg`: positive tips -y toward +z, the soldier's front."""
    a = -math.radians(deg) / 2.0
    return (math.sin(a), 0.0, 0.0, math.cos(a))


def qy(deg):
    a = math.radians(deg) / 2.0
    return (0.0, math.sin(a), 0.0, math.cos(a))


IDENTITY = (0.0, 0.0, 0.0, 1.0)
# An arm bent by +90 points ahead.
ARMS_AHEAD = qx(90)
# The whole body lying face down, head forward.
FACE_DOWN = qx(-90)


def pose(hips_y=0.95, hips=IDENTITY, spine=IDENTITY, head=IDENTITY, arm_l=IDENTITY,
         arm_r=IDENTITY, leg_l=IDENTITY, leg_r=IDENTITY, hips_z=0.0):
    return {"Hips": ((0.0, hips_y, hips_z), hips), "Spine": spine, "Head": head,
            "ArmL": arm_l, "ArmR": arm_r, "LegL": leg_l, "LegR": leg_r}


STAND = pose()
AIM = pose(arm_l=qx(80), arm_r=qx(90))
DUCK = pose(hips_y=0.55, spine=qx(-15), leg_l=qx(70), leg_r=qx(70))
DUCK_AIM = pose(hips_y=0.55, spine=qx(-15), leg_l=qx(70), leg_r=qx(70), arm_l=qx(95),
                arm_r=qx(105))
PRONE = pose(hips_y=0.15, hips=FACE_DOWN, arm_l=qx(150), arm_r=qx(150))
PRONE_AIM = pose(hips_y=0.15, hips=FACE_DOWN, head=qx(30), arm_l=qx(170), arm_r=qx(175))


def swing(base, legs, arms, stride=0.0):
    """A walking key pose: legs and arms swung the given degrees about x, opposite sides."""
    p = dict(base)
    lx = p["LegL"]
    p["LegL"] = mul(lx, qx(legs))
    p["LegR"] = mul(p["LegR"], qx(-legs))
    p["ArmL"] = mul(p["ArmL"], qx(-arms))
    p["ArmR"] = mul(p["ArmR"], qx(arms))
    (hx, hy, hz), hr = p["Hips"]
    p["Hips"] = ((hx, hy, hz + stride), hr)
    return p


def mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def with_(base, **changes):
    p = dict(base)
    for k, v in changes.items():
        p[k] = v
    return p


def cycle(a, b, length):
    return [(0, a), (length / 2.0, b), (length, a)]


def walk(base, legs, arms, length):
    return [(0, swing(base, legs, arms)), (length / 2.0, swing(base, -legs, -arms)),
            (length, swing(base, legs, arms))]


def fall(base, to_rotation, length):
    # The body ends stretched out on the floor whatever stance it fell from: a crouch's bent legs
    # and back, kept in the lying key, left a soldier killed while ducked with his legs up in the
    # air, a metre high.
    lying = with_(STAND, Hips=((0.0, 0.15, 0.0), to_rotation))
    return [(0, base), (length * 0.6, with_(base, Hips=((0.0, 0.5, 0.0), mul(to_rotation, qx(0))))),
            (length, lying)]


def hit(base, lean):
    (pos, rot) = base["Hips"]
    return [(0, base), (5, with_(base, Spine=mul(base["Spine"], qx(lean)))), (14, base)]


def fire(base, shots, length):
    keys = [(0, base)]
    step = length / (shots * 2)
    for s in range(shots):
        keys.append((step * (2 * s + 1), with_(base, Spine=mul(base["Spine"], qx(-8)))))
        keys.append((step * (2 * s + 2), base))
    return keys


def reload(base):
    return [(0, base), (15, with_(base, ArmL=mul(base["ArmL"], qx(-60)))), (30, base)]


def between(a, b, length):
    return [(0, a), (length, b)]


# The clips in the model's order: the animation numbers the definition files refer to by name.
CLIPS = [
    ("Stand_Idle", cycle(STAND, with_(STAND, Spine=qx(3)), 60)),
    ("Duck_Idle", cycle(DUCK, with_(DUCK, Spine=qx(-12)), 60)),
    ("Prone_Idle", cycle(PRONE, with_(PRONE, Head=qx(10)), 60)),
    ("Stand_Walk", walk(STAND, 30, 20, 30)),
    ("Stand_Run", walk(with_(STAND, Spine=qx(10)), 45, 40, 20)),
    ("Duck_Walk", walk(DUCK, 20, 10, 30)),
    ("Prone_Crawl", walk(PRONE, 15, 25, 40)),
    ("Stand_Turn", walk(STAND, 10, 5, 20)),
    ("Stand_To_Duck", between(STAND, DUCK, 15)),
    ("Stand_To_Prone", [(0, STAND), (12, DUCK), (25, PRONE)]),
    ("Duck_To_Stand", between(DUCK, STAND, 15)),
    ("Duck_To_Prone", between(DUCK, PRONE, 15)),
    ("Prone_To_Stand", [(0, PRONE), (13, DUCK), (25, STAND)]),
    ("Prone_To_Duck", between(PRONE, DUCK, 15)),
    ("Stand_Hit_Front", hit(STAND, -20)),
    ("Stand_Hit_Back", hit(STAND, 20)),
    ("Duck_Hit_Front", hit(DUCK, -20)),
    ("Duck_Hit_Back", hit(DUCK, 20)),
    ("Prone_Hit_Front", hit(PRONE, -10)),
    ("Prone_Hit_Back", hit(PRONE, 10)),
    ("Stand_Fall_Backward", fall(STAND, qx(90), 30)),
    ("Stand_Fall_Forward", fall(STAND, FACE_DOWN, 30)),
    ("Duck_Fall_Backward", fall(DUCK, qx(90), 25)),
    ("Duck_Fall_Forward", fall(DUCK, FACE_DOWN, 25)),
    ("Stand_Punch", [(0, STAND), (8, with_(STAND, ArmR=qx(95))), (16, STAND)]),
    ("Duck_Punch", [(0, DUCK), (8, with_(DUCK, ArmR=qx(95))), (16, DUCK)]),
    ("Prone_Punch", [(0, PRONE), (8, with_(PRONE, ArmR=qx(175))), (16, PRONE)]),
    ("Stand_Throw_Overarm", [(0, STAND), (10, with_(STAND, ArmR=qx(-160))), (20, AIM)]),
    ("Stand_Throw_Underarm", [(0, STAND), (10, with_(STAND, ArmR=qx(-40))), (20, AIM)]),
    ("Use", [(0, STAND), (15, DUCK_AIM), (45, DUCK_AIM), (60, STAND)]),
    ("Rifle_Stand_Idle", cycle(AIM, with_(AIM, Spine=qx(3)), 60)),
    ("Rifle_Duck_Idle", cycle(DUCK_AIM, with_(DUCK_AIM, Spine=qx(-12)), 60)),
    ("Rifle_Prone_Idle", cycle(PRONE_AIM, with_(PRONE_AIM, Head=qx(35)), 60)),
    ("Rifle_Stand_Walk", walk(AIM, 30, 0, 30)),
    ("Rifle_Stand_Run", walk(with_(AIM, Spine=qx(10)), 45, 0, 20)),
    ("Rifle_Duck_Walk", walk(DUCK_AIM, 20, 0, 30)),
    ("Rifle_Prone_Crawl", walk(PRONE_AIM, 15, 10, 40)),
    ("Rifle_Stand_Aim", between(STAND, AIM, 10)),
    ("Rifle_Stand_Fire", fire(AIM, 1, 12)),
    ("Rifle_Stand_FireAuto", fire(AIM, 5, 30)),
    ("Rifle_Duck_Fire", fire(DUCK_AIM, 1, 12)),
    ("Rifle_Duck_FireAuto", fire(DUCK_AIM, 5, 30)),
    ("Rifle_Prone_Fire", fire(PRONE_AIM, 1, 12)),
    ("Rifle_Prone_FireAuto", fire(PRONE_AIM, 5, 30)),
    ("Rifle_Stand_Reload", reload(AIM)),
    ("Rifle_Duck_Reload", reload(DUCK_AIM)),
    ("Rifle_Prone_Reload", reload(PRONE_AIM)),
]

# ---- The model file ----


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.views = []
        self.accessors = []

    def accessor(self, values, kind, component=5126, fmt="f", count=None, minmax=False):
        while len(self.bin) % 4:
            self.bin.append(0)
        offset = len(self.bin)
        self.bin += struct.pack("<%d%s" % (len(values), fmt), *values)
        self.views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(self.bin) - offset})
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        acc = {"bufferView": len(self.views) - 1, "componentType": component,
               "count": count if count is not None else len(values) // width, "type": kind}
        if minmax:
            cols = [values[i::width] for i in range(width)]
            acc["min"] = [min(c) for c in cols]
            acc["max"] = [max(c) for c in cols]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def box_geometry(body):
    positions, normals, uvs, joints, weights, indices = [], [], [], [], [], []
    faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 1, 0), (0, 0, -1)),
             ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    for bone, (cx, cy, cz), (hx, hy, hz) in body:
        for n, u, v in faces:
            base = len(positions) // 3
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [n[i] + su * u[i] + sv * v[i] for i in range(3)]
                positions += [cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz]
                normals += list(n)
                uvs += [(su + 1) / 2.0, (1 - sv) / 2.0]
                joints += [INDEX[bone], 0, 0, 0]
                weights += [1.0, 0.0, 0.0, 0.0]
            # u x v = n: counter-clockwise seen from outside.
            indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, joints, weights, indices


def model(body):
    g = Glb()
    positions, normals, uvs, joints, weights, indices = box_geometry(body)
    attributes = {"POSITION": g.accessor(positions, "VEC3", minmax=True),
                  "NORMAL": g.accessor(normals, "VEC3"),
                  "TEXCOORD_0": g.accessor(uvs, "VEC4", count=len(uvs) // 2),
                  "JOINTS_0": g.accessor(joints, "VEC4", component=5123, fmt="H"),
                  "WEIGHTS_0": g.accessor(weights, "VEC4")}
    g.accessors[attributes["TEXCOORD_0"]]["type"] = "VEC2"
    mesh_indices = g.accessor(indices, "SCALAR", component=5125, fmt="I")
    nodes = []
    for name, parent, (px, py, pz) in BONES:
        node = {"name": name, "translation": [px, py, pz]}
        children = [INDEX[b[0]] for b in BONES if b[1] == name]
        if children:
            node["children"] = children
        nodes.append(node)
    ibm = []
    for name, _, _ in BONES:
        x, y, z = world_of(name)
        ibm += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1]
    nodes.append({"name": "Body", "mesh": 0, "skin": 0})
    animations = []
    for clip_name, keys in CLIPS:
        times = [k[0] / FPS for k in keys]
        t_acc = g.accessor(times, "SCALAR", minmax=True)
        samplers, channels = [], []
        for name, _, (px, py, pz) in BONES:
            rotations = []
            for _, p in keys:
                value = p.get(name, IDENTITY)
                rotations += list(value[1] if name == "Hips" else value)
            samplers.append({"input": t_acc, "output": g.accessor(rotations, "VEC4")})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": INDEX[name], "path": "rotation"}})
        translations = []
        for _, p in keys:
            translations += list(p["Hips"][0])
        samplers.append({"input": t_acc, "output": g.accessor(translations, "VEC3")})
        channels.append({"sampler": len(samplers) - 1,
                         "target": {"node": INDEX["Hips"], "path": "translation"}})
        animations.append({"name": clip_name, "samplers": samplers, "channels": channels})
    doc = {
        "asset": {"version": "2.0", "generator": "make_soldier.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, len(nodes) - 1]}],
        "nodes": nodes,
        "meshes": [{"name": "Body", "primitives": [{"attributes": attributes,
                                                     "indices": mesh_indices, "material": 0}]}],
        "materials": [{"name": "Uniform"}],
        "skins": [{"joints": list(range(len(BONES))),
                   "inverseBindMatrices": g.accessor(ibm, "MAT4")}],
        "animations": animations,
        "accessors": g.accessors,
        "bufferViews": g.views,
        "buffers": [{"byteLength": len(g.bin)}],
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    data = bytes(g.bin) + b"\0" * (-len(g.bin) % 4)
    total = 12 + 8 + len(text) + 8 + len(data)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") +
            text + struct.pack("<I4s", len(data), b"BIN\0") + data)


# ---- Textures ----


def png(rgb_dark, rgb_light, size=16):
    rows = []
    for y in range(size):
        row = b"\x00"
        for x in range(size):
            c = rgb_light if ((x // 4) + (y // 4)) % 2 else rgb_dark
            row += bytes(c) + b"\xff"
        rows.append(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# ---- Definition files ----

# Category -> (clip, triggers). PISTOL plays the rifle's holds.
STANCES = ("STANDING", "DUCKED", "PRONE")
PREFIX = {"STANDING": "Stand", "DUCKED": "Duck", "PRONE": "Prone"}
FOOTSTEPS = [(8.0, "Footstep"), (23.0, "Footstep")]


def categories():
    c = {}
    for group in ("MELEE", "PISTOL", "RIFLE"):
        armed = group != "MELEE"
        r = "Rifle_" if armed else ""
        for s in STANCES:
            p = PREFIX[s]
            c["%s_%s_IDLE" % (group, s)] = (r + p + "_Idle", [])
            c["%s_%s_HITFROMFRONT" % (group, s)] = (p + "_Hit_Front", [(1.0, "Hit")])
            c["%s_%s_HITFROMBEHIND" % (group, s)] = (p + "_Hit_Back", [(1.0, "Hit")])
            c["%s_%s_TREATWOUNDED" % (group, s)] = ("Use", [])
        c[group + "_STANDING_WALKFORWARD"] = (r + "Stand_Walk", FOOTSTEPS)
        c[group + "_STANDING_RUNFORWARD"] = (r + "Stand_Run", [(5.0, "Footstep"), (15.0, "Footstep")])
        c[group + "_DUCKED_WALKFORWARD"] = (r + "Duck_Walk", FOOTSTEPS)
        c[group + "_PRONE_WALKFORWARD"] = (r + "Prone_Crawl", [])
        c[group + "_STANDING_WALKFORWARDINJURED"] = ("Stand_Walk", FOOTSTEPS)
        c[group + "_DUCKED_WALKFORWARDINJURED"] = ("Duck_Walk", FOOTSTEPS)
        c[group + "_PRONE_WALKFORWARDINJURED"] = ("Prone_Crawl", [])
        for a, b, clip in (("STANDING", "DUCKED", "Stand_To_Duck"),
                           ("STANDING", "PRONE", "Stand_To_Prone"),
                           ("DUCKED", "STANDING", "Duck_To_Stand"),
                           ("DUCKED", "PRONE", "Duck_To_Prone"),
                           ("PRONE", "STANDING", "Prone_To_Stand"),
                           ("PRONE", "DUCKED", "Prone_To_Duck")):
            c["%s_%sTO%s" % (group, a, b)] = (clip, [])
        for s in ("STANDING", "DUCKED"):
            p = PREFIX[s]
            c["%s_%s_HITFALLFORWARD" % (group, s)] = (p + "_Fall_Forward",
                                                      [(2.0, "Die"), (20.0, "HitFloor")])
            c["%s_%s_HITFALLBACKWARD" % (group, s)] = (p + "_Fall_Backward",
                                                       [(2.0, "Die"), (20.0, "HitFloor")])
            c["%s_%s_COVERFROMEXPLOSION" % (group, s)] = ("Duck_Idle", [])
        for s in STANCES:
            c["%s_%s_THROWOBJECTOVERARM" % (group, s)] = ("Stand_Throw_Overarm",
                                                          [(10.0, "Attack")])
            c["%s_%s_THROWOBJECTUNDERARM" % (group, s)] = ("Stand_Throw_Underarm",
                                                           [(10.0, "Attack")])
            p = PREFIX[s]
            if armed:
                c["%s_%s_ATTACK" % (group, s)] = ("Rifle_%s_Fire" % p, [(3.0, "Attack")])
                c["%s_%s_ATTACKAUTO" % (group, s)] = (
                    "Rifle_%s_FireAuto" % p, [(3.0 + 6.0 * i, "Attack") for i in range(5)])
                c["%s_%s_RELOAD" % (group, s)] = ("Rifle_%s_Reload" % p, [(15.0, "Reload")])
            else:
                c["%s_%s_ATTACK" % (group, s)] = (p + "_Punch", [(8.0, "MeleeAttack")])
    return c


def f(v):
    return "%#.9g" % v


def element(name, display, team, portrait, place=()):
    """The soldier's element; `place` puts library attributes in front of its own."""
    cats = categories()
    a = list(place) + [("ActorName", name), ("DisplayName", display), ("CatalogueCategory", "Soldiers"),
         ("CatalogueName", name), ("State", "0"), ("Useable", "False"),
         ("NonCombatant", "False"), ("Unmissable", "False"), ("Attackable", "True"),
         ("Enabled", "True"), ("UseAPCost", "0"), ("MaximumHitPoints", "60"),
         ("HitPoints", "60"), ("MaximumActionPoints", "60"), ("ActionPoints", "60"),
         ("Team", str(team)), ("PassiveAttackActionPoints", "0"),
         ("PassiveDefenseActionPoints", "0")]
    for side in ("Front", "Rear"):
        for t in ("Blunt", "Edged", "Energy", "Explosive", "Incendiary", "Projectile"):
            a.append(("%sArmor_%s" % (side, t), "10" if side == "Front" else "5"))
    a.append(("EyeBoneOffsetsCalculated", "True"))
    for s, h in enumerate((1.65, 1.05, 0.3, 1.65, 1.05)):
        a.append(("EyeBoneOffset%d" % s, f(h)))
    a += [("BaseActorFilenameAndPath", "Actors/Soldier.tva"),
          ("ShadowActorFilenameAndPath", "Actors/SoldierShadow.tva"),
          ("PortraitTextureFilename", "Textures/Soldiers/%s.png" % portrait),
          ("GeneralAIFolder", "Scripts/AI"), ("GeneralAIScriptPrefix", "Soldier"),
          ("AdditionalPathRadius", "0"), ("Organic", "True"), ("Electrical", "False"),
          ("Stunned", "False"), ("StunTurns", "0"), ("Crippled", "0"),
          ("BaseOffsetX", f(0)), ("BaseOffsetY", f(0)), ("BaseOffsetZ", f(0)),
          ("BaseScale", f(1)), ("ShadowOffsetX", f(0)), ("ShadowOffsetY", f(0)),
          ("ShadowOffsetZ", f(0)), ("ShadowScale", f(1)), ("Stance", "Standing"),
          ("RunningMoveTime", f(0.25)), ("StandingMoveTime", f(0.5)),
          ("DuckedMoveTime", f(0.75)), ("ProneMoveTime", f(1.25)),
          ("RunningTurnTime", f(0.1)), ("StandingTurnTime", f(0.15)),
          ("DuckedTurnTime", f(0.2)), ("ProneTurnTime", f(0.4)),
          ("RangedWeaponAttackAnimTime", f(0.1)),
          ("RangedWeaponParentBoneName", "ArmR"), ("RangedWeaponPositionBoneName", "ArmL"),
          # A rifle's barrel (its +z) laid along the arm that holds it out (the bone's -y), its
          # middle a little down the arm, so that it points where the soldier aims.
          ("RangedWeaponParentOffsetY", f(-0.3)), ("RangedWeaponParentRotationY", f(90)),
          ("MeleeWeaponParentBoneName", "ArmR"), ("MeleeWeaponPositionBoneName", "HandR"),
          ("HandgunWeaponParentBoneName", "ArmR"), ("HandgunWeaponPositionBoneName", "HandR"),
          ("ProjectileWeaponParentBoneName", "ArmR"),
          ("ProjectileWeaponPositionBoneName", "HandR"),
          ("MeleeRange", f(1.5)), ("MeleeAPCost", "10"), ("NumMeleeAttacks", "1"),
          ("EyelineBoneName", "Head")]
    lines = ["<VelmorActor %s>" % " ".join('%s="%s"' % kv for kv in a),
             '  <Skills Handgun="55" Rifle="65" Throwing="50" Melee="60" MeleeDamage="12" '
             'Speed="55" Hearing="0.500000000" Reactions="60" Endurance="55" Agility="50" '
             'Strength="55"/>',
             # Painted all over in the team's uniform (tools/make_brush_library.py).
             '  <BrushProperties AllOneBaseBrush="1">',
             '    <Brush0 BrushName="%sUniform" BrushCategory="\\Soldiers\\" '
             'FallbackBrushName="%sUniformFB" FallbackBrushCategory="\\Soldiers\\"/>'
             % (portrait, portrait),
             "  </BrushProperties>",
             "  <Animations>"]
    for cat, (clip, triggers) in sorted(cats.items()):
        if not triggers:
            lines.append('    <%s Name="%s" Speed="%s" BlendTime="%s"/>' % (cat, clip, f(1), f(0.2)))
            continue
        lines.append('    <%s Name="%s" Speed="%s" BlendTime="%s">' % (cat, clip, f(1), f(0.2)))
        lines.append("      <Triggers>")
        for t, kind in triggers:
            lines.append('        <Trigger Time="%s" Class="%s"/>' % (f(t), kind))
        lines.append("      </Triggers>")
        lines.append("    </%s>" % cat)
    lines += ["  </Animations>", "</VelmorActor>"]
    return lines


def definition(name, display, team, portrait):
    return "\n".join(['<?xml version="1.0"?>'] + element(name, display, team, portrait) + [""])


def library(soldiers):
    """The actor library that holds the soldiers under the catalogue names their files give, so a
    soldier placed in a level takes the same values from it."""
    lines = ['<?xml version="1.0"?>', "<ActorLibrary>"]
    for name, display, team, portrait in soldiers:
        place = (("LibraryCategory", "\\Soldiers\\"), ("LibraryName", name))
        lines += ["  " + line for line in element(name, display, team, portrait, place)]
    lines += ["</ActorLibrary>", ""]
    return "\n".join(lines)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(os.path.join(root, "Actors", "Soldier.tva"), model(BODY))
    write(os.path.join(root, "Actors", "SoldierShadow.tva"), model(SHADOW_BODY))
    write(os.path.join(root, "Textures", "Soldiers", "Blue.png"), png((30, 50, 120), (60, 90, 170)))
    write(os.path.join(root, "Textures", "Soldiers", "Red.png"), png((120, 30, 30), (170, 70, 60)))
    blue = ("Soldier", "Sergeant Hale", 1, "Blue")
    red = ("Raider", "Raider", 2, "Red")
    write(os.path.join(root, "Actors", "BlueSoldier.xml"), definition(*blue))
    write(os.path.join(root, "Actors", "RedSoldier.xml"), definition(*red))
    write(os.path.join(root, "Actors", "ActorLibrary.xml"), library([blue, red]))


if __name__ == "__main__":
    main()
