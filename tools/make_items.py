#!/usr/bin/env python3
"""Writes the demo's carried items into data/:

- Meshes/Items/*.x: DirectX text meshes (made with tools/make_props.py's mesh builder) of a rifle,
  a pistol, a knife, a grenade, a medkit, a rifle clip, a pistol clip and a body armour, each lying
  on its pivot, and the firearms' muzzle flash (MuzzleFlash.x).
- Entities/EntityLibrary.xml: the entity library with one entry per item (category \\Items\\...),
  painted with a brush of the brush library; weapons carry their costs, damage, range bands and
  ammunition, clips their class and rounds, the armour its armour values. The firearms show a
  muzzle flash and a bullet trail, painted with the effect brushes of the brush library
  (tools/make_brush_library.py).
- Textures/Items/*.png: each item's picture on the inventory screen (64 x 64, on a clear ground).

`ITEMS` and `item_attributes` are shared with tools/make_demo_level.py, which gives the demo
squads these items and puts a clip into a crate. Run from the repository root:
    python3 tools/make_items.py data
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_props import Mesh  # noqa: E402
from make_standard_textures import png_image  # noqa: E402

FOLDER = "Meshes/Items/"
# Each item's picture on the inventory screen: 64 x 64 RGBA, the item on a clear ground.
PICTURES = "Textures/Items/"
PICTURE_SIZE = 64


def f(v):
    return "%#.9g" % v


def long_box(name, length, width, height, colour):
    mesh = Mesh()
    mesh.box((-width / 2, 0.0, -length / 2), (width / 2, height, length / 2))
    return mesh.text(name, colour)


def pistol():
    mesh = Mesh()
    mesh.box((-0.02, 0.08, -0.1), (0.02, 0.13, 0.1))  # slide
    mesh.box((-0.02, 0.0, -0.09), (0.02, 0.08, -0.04))  # grip
    return mesh.text("Pistol", (0.2, 0.2, 0.22))


def rifle():
    mesh = Mesh()
    mesh.box((-0.03, 0.05, -0.45), (0.03, 0.12, 0.45))  # body and barrel
    mesh.box((-0.025, 0.0, -0.1), (0.025, 0.05, -0.02))  # magazine
    return mesh.text("Rifle", (0.25, 0.22, 0.18))


def grenade():
    mesh = Mesh()
    mesh.cylinder(0.04, 0.1, 8)
    return mesh.text("Grenade", (0.25, 0.35, 0.2))


def muzzle_flash():
    """A flash one unit long from the muzzle (its pivot) along +z, the way the barrel points: two
    crossed diamond blades (group 0), seen from either side, around a small bright core (group 1)
    at the muzzle. The weapon scales it to its own size."""
    mesh = Mesh()
    blade, bulge, length = 0.5, 0.35, 1.0
    for outward in (1, -1):
        mesh.face([(0.0, 0.0, 0.0), (0.0, blade, bulge), (0.0, 0.0, length), (0.0, -blade, bulge)],
                  (outward, 0, 0))
        mesh.face([(0.0, 0.0, 0.0), (blade, 0.0, bulge), (0.0, 0.0, length), (-blade, 0.0, bulge)],
                  (0, outward, 0))
    core, tip = 0.2, 0.45
    ring = [(core, 0.0), (0.0, core), (-core, 0.0), (0.0, -core)]
    for k in range(4):
        (ax, ay), (bx, by) = ring[k], ring[(k + 1) % 4]
        side = ((ax + bx) / 2, (ay + by) / 2)
        mesh.face([(0.0, 0.0, 0.0), (ax, ay, tip / 3), (bx, by, tip / 3)],
                  (side[0], side[1], -1.0), group=1)
        mesh.face([(ax, ay, tip / 3), (bx, by, tip / 3), (0.0, 0.0, tip)],
                  (side[0], side[1], 1.0), group=1)
    return mesh.text("MuzzleFlash", (1.0, 0.7, 0.2), (1.0, 0.95, 0.7))


# Meshes of the items' effects, by file name.
EFFECT_MESHES = {"MuzzleFlash": muzzle_flash}

EFFECTS = "\\Effects\\"


# Width of a bullet trail across (the weapon fires its trails 0.2 wide).
TRAIL_WIDTH = 0.2


def firearm_effects(flash_scale, trail_length):
    """A firearm's muzzle flash (its full size, x and y across, z along the barrel) and bullet
    trail (its longest visible length), painted with the effect brushes.

    The trail leaves the muzzle along the barrel, down the middle of the flash, so the flash's
    blades must reach well past the trail's edges while the flash is still growing, or the trail
    hides it from every side: two thirds grown, a blade (half the flash's scale across) reaches
    out at least twice as far as the trail's edge."""
    blade = 0.5 * min(flash_scale[0], flash_scale[1])
    assert blade * 2.0 / 3.0 >= 2.0 * TRAIL_WIDTH / 2.0
    x, y, z = flash_scale
    return [("HasMuzzleFlash", "True"), ("MuzzleFlashFilenameAndPath", FOLDER + "MuzzleFlash.x"),
            ("MuzzleFlashScaleX", f(x)), ("MuzzleFlashScaleY", f(y)), ("MuzzleFlashScaleZ", f(z)),
            ("MuzzleGroup0BrushCategory", EFFECTS), ("MuzzleGroup0BrushName", "MuzzleFlash"),
            ("MuzzleGroup1BrushCategory", EFFECTS), ("MuzzleGroup1BrushName", "MuzzleFlashCore"),
            ("HasBulletTrail", "True"), ("BulletTrailLength", f(trail_length)),
            ("BulletTrailBrushCategory", EFFECTS), ("BulletTrailBrushName", "BulletTrail")]


# name -> (mesh maker, brush name, library category, entity type, own attributes)
ITEMS = {
    "Rifle": (rifle, "MetalCrate", "\\Items\\Weapons\\", "Weapon", [
        ("Description", "Standard issue assault rifle."), ("CatalogueCategory", "\\Items\\Weapons\\"),
        ("CatalogueName", "Rifle"), ("WeaponType", "Firearm"), ("FirearmType", "Rifle"),
        ("AimedAPCost", "24"), ("SnapAPCost", "14"), ("AutoAPCost", "20"), ("MeleeAPCost", "0"),
        ("MinimumDamage", "18"), ("MaximumDamage", "30"), ("DamageType", "Projectile"),
        ("NearAccuracy", f(0.9)), ("MiddleAccuracy", f(0.7)), ("FarAccuracy", f(0.45)),
        ("Range", f(30.0)), ("UsesAmmo", "True"), ("CurrentAmmo", "30"), ("MaximumAmmo", "30"),
        ("ReloadAPCost", "10"), ("AmmoClass", "Rifle"), ("AutoFire", "True"),
        ("NoiseRadius", f(12.0)), ("NoiseVolume", f(1.0)), ("MountOffsetZ", f(0.1)),
        ("MuzzleOffsetZ", f(0.45))] + firearm_effects((0.8, 0.8, 0.6), 2.0)),
    "Pistol": (pistol, "MetalCrate", "\\Items\\Weapons\\", "Weapon", [
        ("Description", "A sidearm."), ("CatalogueCategory", "\\Items\\Weapons\\"),
        ("CatalogueName", "Pistol"), ("WeaponType", "Firearm"), ("FirearmType", "Handgun"),
        ("AimedAPCost", "16"), ("SnapAPCost", "8"), ("AutoAPCost", "0"), ("MinimumDamage", "10"),
        ("MaximumDamage", "18"), ("DamageType", "Projectile"), ("NearAccuracy", f(0.85)),
        ("MiddleAccuracy", f(0.6)), ("FarAccuracy", f(0.3)), ("Range", f(18.0)),
        ("UsesAmmo", "True"), ("CurrentAmmo", "12"), ("MaximumAmmo", "12"),
        ("ReloadAPCost", "6"), ("AmmoClass", "Pistol"), ("AutoFire", "False"),
        ("NoiseRadius", f(8.0)), ("NoiseVolume", f(0.8)), ("MuzzleOffsetZ", f(0.1))]
        + firearm_effects((0.7, 0.7, 0.4), 1.5)),
    "Knife": (lambda: long_box("Knife", 0.3, 0.03, 0.02, (0.6, 0.6, 0.62)), "MetalCrate",
              "\\Items\\Weapons\\", "Weapon", [
        ("Description", "A combat knife."), ("CatalogueCategory", "\\Items\\Weapons\\"),
        ("CatalogueName", "Knife"), ("WeaponType", "Melee"), ("FirearmType", "None"),
        ("MeleeAPCost", "8"), ("MinimumDamage", "8"), ("MaximumDamage", "16"),
        ("DamageType", "Edged"), ("UsesAmmo", "False"),
        # A blade reaches the tiles beside its bearer, the diagonal ones (1.41 apart) too, and no
        # farther; beside him a blow is likelier than a shot from afar, a diagonal one a little less.
        ("NearAccuracy", f(0.85)), ("MiddleAccuracy", f(0.8)), ("FarAccuracy", f(0.7)),
        ("Range", f(1.5))]),
    "Grenade": (grenade, "MetalCrate", "\\Items\\Weapons\\", "Weapon", [
        ("Description", "A fragmentation grenade."), ("CatalogueCategory", "\\Items\\Weapons\\"),
        ("CatalogueName", "Grenade"), ("WeaponType", "Projectile"), ("FirearmType", "None"),
        ("AimedAPCost", "18"), ("SnapAPCost", "12"), ("MinimumDamage", "20"),
        ("MaximumDamage", "40"), ("DamageType", "Explosive"), ("Range", f(15.0)),
        ("UsesAmmo", "False"), ("ExplodeWhenFrozen", "1"), ("ExplosionType", "NORMAL"),
        ("ExplosionRadius", f(3.0)), ("ExplosionDuration", f(0.5)),
        ("ExplosionStrength", f(30.0))]),
    "Medkit": (lambda: long_box("Medkit", 0.2, 0.25, 0.1, (0.85, 0.85, 0.85)), "Wall",
               "\\Items\\Equipment\\", "Inventory", [
        ("Description", "Field dressing and painkillers.")]),
    "RifleClip": (lambda: long_box("RifleClip", 0.12, 0.04, 0.18, (0.2, 0.2, 0.2)), "MetalCrate",
                  "\\Items\\Ammunition\\", "Ammo", [
        ("Description", "Thirty rifle rounds."), ("Class", "Rifle"), ("Capacity", "30")]),
    "PistolClip": (lambda: long_box("PistolClip", 0.08, 0.03, 0.12, (0.2, 0.2, 0.2)),
                   "MetalCrate", "\\Items\\Ammunition\\", "Ammo", [
        ("Description", "Twelve pistol rounds."), ("Class", "Pistol"), ("Capacity", "12")]),
    "BodyArmour": (lambda: long_box("BodyArmour", 0.3, 0.5, 0.6, (0.3, 0.35, 0.25)), "Wood",
                   "\\Items\\Armour\\", "Armor", [
        ("Description", "Plates front and back."), ("CatalogueCategory", "\\Items\\Armour\\"),
        ("CatalogueName", "BodyArmour"), ("FrontArmor_Projectile", "20"),
        ("FrontArmor_Edged", "15"), ("FrontArmor_Blunt", "10"), ("FrontArmor_Energy", "5"),
        ("FrontArmor_Explosive", "10"), ("FrontArmor_Incendiary", "5"),
        ("RearArmor_Projectile", "10"), ("RearArmor_Edged", "8"), ("RearArmor_Blunt", "5"),
        ("RearArmor_Energy", "2"), ("RearArmor_Explosive", "5"), ("RearArmor_Incendiary", "2"),
        ("HasPersonalShield", "False")]),
}


# Each item's picture: rectangles (x0, y0, x1, y1, colour) in a 64 x 64 square, later ones over
# earlier ones, and discs (cx, cy, radius, colour); a light rim is drawn round the whole shape.
ITEM_PICTURES = {
    "Rifle": [(4, 27, 18, 41, (120, 86, 52)), (16, 24, 46, 33, (70, 64, 58)),
              (44, 27, 61, 30, (45, 45, 48)), (30, 33, 37, 46, (60, 56, 52)),
              (20, 33, 25, 40, (60, 56, 52))],
    "Pistol": [(12, 20, 52, 30, (78, 80, 90)), (14, 30, 27, 50, (55, 52, 50)),
               (27, 30, 33, 36, (78, 80, 90))],
    "Knife": [(8, 28, 42, 35, (205, 210, 215)), (8, 31, 42, 35, (170, 175, 180)),
              (40, 25, 44, 38, (90, 90, 95)), (44, 27, 58, 36, (110, 74, 44))],
    "Grenade": [(27, 12, 37, 20, (90, 90, 95)), (36, 14, 44, 17, (90, 90, 95)),
                (32, 38, 15, (80, 110, 62))],
    "Medkit": [(10, 16, 54, 50, (236, 236, 236)), (27, 21, 37, 45, (200, 30, 30)),
               (17, 28, 47, 38, (200, 30, 30)), (26, 11, 38, 16, (120, 120, 120))],
    "RifleClip": [(24, 10, 40, 54, (58, 58, 62)), (26, 6, 38, 11, (200, 160, 60))],
    "PistolClip": [(26, 16, 38, 50, (58, 58, 62)), (28, 12, 36, 17, (200, 160, 60))],
    "BodyArmour": [(14, 10, 50, 56, (82, 94, 62)), (24, 8, 40, 18, (0, 0, 0, 0)),
                   (8, 12, 16, 30, (82, 94, 62)), (48, 12, 56, 30, (82, 94, 62)),
                   (20, 30, 44, 40, (66, 76, 50))],
}


def picture_pixel(shapes):
    """The picture's pixel function: the shapes' colours, a rim one pixel wide round them."""
    size = PICTURE_SIZE

    def colour_at(x, y):
        found = None
        for shape in shapes:
            if len(shape) == 4:
                cx, cy, r, colour = shape
                inside = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r
            else:
                x0, y0, x1, y1, colour = shape
                inside = x0 <= x < x1 and y0 <= y < y1
            if inside:
                found = colour
        return found if found is not None and len(found) == 3 else None

    grid = [[colour_at(x, y) for x in range(size)] for y in range(size)]

    def pixel(x, y):
        c = grid[y][x]
        if c is not None:
            return (c[0], c[1], c[2], 255)
        near = [grid[y + dy][x + dx] for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                if 0 <= x + dx < size and 0 <= y + dy < size]
        # A light rim: the slots' faces are dark, and a dark item (a clip, a rifle) drawn on one
        # with a dark rim all but vanished.
        return (190, 190, 180, 255) if any(n is not None for n in near) else (0, 0, 0, 0)
    return pixel


def item_attributes(name):
    """The item's entity attributes (its mesh, which shapes its light physics body too, brush and
    own values) and its children, for the library and for a level that places it."""
    _, brush, _, kind, own = ITEMS[name]
    pairs = [("EntityName", name), ("DisplayName", name), ("EntityType", kind),
             ("Enabled", "True"), ("BaseMeshFilenameAndPath", FOLDER + name + ".x"),
             # The item's body, while it lies loose or falls, is the box of its own mesh.
             ("PhysicsMeshFilenameAndPath", FOLDER + name + ".x"),
             ("BaseScale", f(1.0)), ("ShadowScale", f(1.0)), ("PhysicsScale", f(1.0)),
             ("Mass", f(1.0)), ("PhysicsMaterial", "Metal"),
             # Its picture on the inventory screen, the whole image.
             ("InventoryImageName", PICTURES + name + ".png"),
             ("InventoryImageSectionU1", f(0.0)), ("InventoryImageSectionV1", f(0.0)),
             ("InventoryImageSectionU2", f(1.0)), ("InventoryImageSectionV2", f(1.0))] + own
    children = ['<ControlMechanism BodyType="NONE" ContinuousCollision="False"/>',
                '<BrushProperties AllOneBaseBrush="True" AllOneBaseFallbackBrush="True">'
                '<Brush0 BrushName="%s" BrushCategory="\\Surfaces\\" FallbackBrushName="%sFB" '
                'FallbackBrushCategory="\\Surfaces\\"/></BrushProperties>' % (brush, brush)]
    return pairs, children


def attrs(pairs):
    return " ".join('%s="%s"' % (k, v.replace("&", "&amp;").replace('"', "&quot;"))
                    for k, v in pairs)


def library_xml():
    lines = ['<?xml version="1.0"?>', "<EntityLibrary>"]
    for name, (_, _, category, _, _) in ITEMS.items():
        pairs, children = item_attributes(name)
        lines.append('  <VelmorEntity %s>' % attrs([("LibraryCategory", category),
                                                    ("LibraryName", name)] + pairs))
        lines += ["    " + child for child in children]
        lines.append("  </VelmorEntity>")
    lines.append("</EntityLibrary>")
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    for name, (make, _, _, _, _) in ITEMS.items():
        write(os.path.join(data, FOLDER, name + ".x"), make())
    for name, make in EFFECT_MESHES.items():
        write(os.path.join(data, FOLDER, name + ".x"), make())
    write(os.path.join(data, "Entities", "EntityLibrary.xml"), library_xml())
    for name, shapes in ITEM_PICTURES.items():
        png_image(os.path.join(data, PICTURES, name + ".png"), PICTURE_SIZE, PICTURE_SIZE,
                  picture_pixel(shapes))


if __name__ == "__main__":
    main()
