# The forest kit: a pine, a broadleaf and a birch (the trees of every level), a log pile, a tree
# stump, a round hay bale, a farm silo, a log cabin and a barn.
#
#   blender --background --python assets/forest.py -- content/models
#
# Trees stand on the ground at their origin, their trunk where the game's collider is (0.5 m
# thick, 3 m of it solid) and their crown up to about 6.5 m. The props are drawn at their kind's
# size in the game (the log pile 4 x 1.5 x 2 m, the stump 0.8 x 0.6 x 0.8 m, the bale 1.6 x 1.4 x
# 1.6 m, the silo 5 x 12 x 5 m), centred on their box; the cabin and the barn fill the unit box
# (kit.panel). "paint" takes the colour the level gives them.

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

BARK = (0.4, 0.28, 0.18)


def far_tree(m, bark, crown, rings, trunk=3.0):
    """The tree as it is drawn far off (the group "Far"): a three-sided trunk and its crown
    turned in five sides. The game draws it past its far distance instead of the tree."""
    m.lathe_y("Far", bark, [(0.0, 0.22), (trunk, 0.14)], segments=3, bottom=False)
    m.lathe_y("Far", crown, rings, segments=5)


def pine():
    m = kit.Model("pine")
    needles = (0.13, 0.36, 0.2)
    bark = m.material("bark", BARK)
    green = m.material("needles", needles)
    m.lathe_y("Tree", bark, [(0.0, 0.22), (2.2, 0.14)], segments=6, bottom=False)
    # Three tiers, each a cone over the one below.
    for base, top, radius in ((1.4, 4.2, 1.7), (2.8, 5.4, 1.3), (4.1, 6.7, 0.9)):
        m.lathe_y("Tree", green, [(base, radius), (top, 0.0)], segments=8, start_angle=base)
    far_tree(m, bark, green, [(1.4, 1.7), (6.7, 0.0)])
    return m


def broadleaf():
    m = kit.Model("broadleaf")
    bark = m.material("bark", BARK)
    leaves = m.material("leaves", (0.2, 0.45, 0.2))
    m.lathe_y("Tree", bark, [(0.0, 0.25), (3.2, 0.16)], segments=6, bottom=False)
    m.box("Tree", bark, (1.0, 0.14, 0.14), (0.45, 2.8, 0.0), rot_z=0.6)
    bumps = [1.0, 0.86, 1.1, 0.92, 1.05, 0.84, 1.08, 0.95]
    m.lathe_y("Tree", leaves, [(2.6, 0.0), (3.2, 1.35), (4.4, 1.7), (5.6, 1.35), (6.4, 0.0)], segments=8,
              wobble=lambda ring, i: bumps[(i + 2 * ring) % len(bumps)])
    far_tree(m, bark, leaves, [(2.6, 0.0), (4.4, 1.7), (6.4, 0.0)])
    return m


def birch():
    m = kit.Model("birch")
    bark = m.material("birch_bark", (0.88, 0.87, 0.82))
    dark = m.material("bark", BARK)
    leaves = m.material("leaves", (0.38, 0.58, 0.25))
    m.lathe_y("Tree", bark, [(0.0, 0.2), (3.6, 0.12)], segments=6, bottom=False)
    m.lathe_y("Tree", dark, [(1.2, 0.185), (1.4, 0.18)], segments=6, bottom=False)
    bumps = [1.0, 0.8, 1.12, 0.9, 1.04, 0.82, 1.1]
    m.lathe_y("Tree", leaves, [(2.8, 0.0), (3.4, 1.0), (4.8, 1.2), (6.0, 0.8), (6.6, 0.0)], segments=7,
              wobble=lambda ring, i: bumps[(i + 3 * ring) % len(bumps)])
    far_tree(m, bark, leaves, [(2.8, 0.0), (4.8, 1.2), (6.6, 0.0)])
    return m


def log_pile():
    m = kit.Model("logpile")
    wood = m.material("paint", (0.5, 0.36, 0.22))
    cut = m.material("cut", (0.8, 0.66, 0.45))
    # Logs along x in three rows, fewer on each: 4, 3, 2.
    r = 0.26
    for row, n in enumerate((4, 3, 2)):
        for i in range(n):
            z = (i - (n - 1) / 2) * 2 * r * 0.95
            y = -0.75 + r + row * r * 1.7
            m.tube("Logs", wood, "x", r, 3.8, (0, y, z), segments=6, caps=False, smooth=True)
            for x in (-1.905, 1.905):  # the sawn ends, one flat face each
                ring = [(x, y + math.sin(k * math.pi / 3) * r, z + math.cos(k * math.pi / 3) * r) for k in range(6)]
                m.faces("Logs", cut, ring, [tuple(range(6))], inside=(0.0, y, z))
    return m


def stump():
    m = kit.Model("stump")
    wood = m.material("paint", BARK)
    cut = m.material("cut", (0.8, 0.66, 0.45))
    bumps = [1.0, 1.2, 0.95, 1.25, 1.0, 1.15]
    m.lathe_y("Stump", wood, [(-0.3, 0.4), (-0.15, 0.3), (0.28, 0.27)], segments=6,
              wobble=lambda ring, i: bumps[i] if ring == 0 else 1.0, bottom=False)
    m.lathe_y("Stump", cut, [(0.28, 0.265), (0.3, 0.0)], segments=6, bottom=False)
    return m


def hay_bale():
    m = kit.Model("haybale")
    hay = m.material("paint", (0.85, 0.75, 0.35))
    shade = m.material("paint_shade", (0.6, 0.52, 0.25))
    # A round bale lying on its side, its rolled end darker.
    m.tube("Bale", hay, "x", 0.7, 1.5, (0, 0, 0), segments=12, caps=False, smooth=True)
    for x in (-0.75, 0.75):
        m.tube("Bale", shade, "x", 0.68, 0.02, (x, 0, 0), segments=12, smooth=False)
    return m


def silo():
    m = kit.Model("silo")
    steel = m.material("paint", (0.75, 0.76, 0.78))
    shade = m.material("paint_shade", (0.52, 0.53, 0.55))
    m.lathe_y("Silo", steel, [(-6.0, 2.5), (4.4, 2.5), (5.6, 1.2), (6.0, 0.0)], segments=12, bottom=False, smooth=True)
    for y in (-3.0, 0.0, 3.0):
        m.lathe_y("Silo", shade, [(y, 2.53), (y + 0.2, 2.53)], segments=12, bottom=False)
    # The ladder up its side.
    for x in (-0.25, 0.25):
        m.box("Silo", shade, (0.06, 10.5, 0.06), (x, -0.7, 2.6))
    return m


def cabin():
    m = kit.Model("cabin")
    logs = m.material("paint", (0.5, 0.38, 0.28))
    shade = m.material("paint_shade", (0.35, 0.27, 0.2))
    roof = m.material("roof", (0.3, 0.3, 0.28))
    glass = m.material("glass", (0.22, 0.28, 0.36))
    m.box("Building", logs, (1.0, 0.6, 1.0), (0, -0.2, 0))
    # The log courses, darker lines round the walls.
    for i in range(4):
        for face in ("+x", "-x", "+z", "-z"):
            kit.panel(m, "Building", shade, face, 0.0, -0.42 + i * 0.14, 1.0, 0.015)
    kit.gable_roof(m, "Building", roof, 0.1, 0.5, overhang=0.06, along="z")
    m.box("Building", shade, (0.12, 0.35, 0.12), (-0.2, 0.3, 0.25))  # the chimney
    kit.window_rows(m, "Building", glass, 1, 3, -0.38, 0.1, size=(0.45, 0.55),
                    skip=lambda face, f, i: face[1] == "x" and i == 1)
    for face in ("+x", "-x"):
        kit.panel(m, "Building", shade, face, 0.0, -0.3, 0.16, 0.4, proud=0.006)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", logs, (1.0, 0.6, 1.0), (0, -0.2, 0))
    kit.gable_roof(m, "Far", roof, 0.1, 0.5, overhang=0.06, along="z")
    return m


def barn():
    m = kit.Model("barn")
    red = m.material("paint", (0.7, 0.25, 0.2))
    white = m.material("trim", (0.92, 0.9, 0.85))
    roof = m.material("roof", (0.35, 0.33, 0.32))
    m.box("Building", red, (1.0, 0.62, 1.0), (0, -0.19, 0))
    kit.gable_roof(m, "Building", roof, 0.12, 0.5, overhang=0.03, along="z")
    # The big doors on the yard sides, white-framed with a cross, and a hay door above.
    for face in ("+x", "-x"):
        kit.panel(m, "Building", white, face, 0.0, -0.22, 0.42, 0.56)
        kit.panel(m, "Building", red, face, 0.0, -0.22, 0.36, 0.5, proud=0.006)
        kit.panel(m, "Building", white, face, 0.0, -0.22, 0.04, 0.5, proud=0.008)
        kit.panel(m, "Building", white, face, 0.0, -0.22, 0.36, 0.04, proud=0.008)
    for face in ("+z", "-z"):
        kit.panel(m, "Building", white, face, 0.0, 0.22, 0.2, 0.16)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", red, (1.0, 0.62, 1.0), (0, -0.19, 0))
    kit.gable_roof(m, "Far", roof, 0.12, 0.5, overhang=0.03, along="z")
    return m


folder = kit.out_dir()
for model in (pine(), broadleaf(), birch(), log_pile(), stump(), hay_bale(), silo(), cabin(), barn()):
    model.save(folder)
