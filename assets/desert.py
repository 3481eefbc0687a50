# The desert kit: a saguaro cactus, a sandstone rock, a date palm, a dead tree, a rock outcrop, a
# water tank on its stand, a ranch fence, a dry scrub and an adobe house.
#
#   blender --background --python assets/desert.py -- content/models
#
# Drawn at their kind's size in the game (the cactus 0.6 x 3 x 0.6 m, the rock 2 x 1.2 x 1.7 m),
# the palm 0.5 x 7 x 0.5 m and the dead tree 0.4 x 4.5 x 0.4 m (their trunks: the fronds and
# branches reach out beyond), the outcrop 6 x 4 x 5 m, the water tank 3 x 6 x 3 m, the fence
# 4 x 1.2 x 0.2 m, the scrub 1.2 x 0.7 x 1.2 m), centred on their box. "paint" takes the colour the
# level gives the prop. The adobe house fills the unit box (kit.panel).

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402


def cactus():
    m = kit.Model("cactus")
    green = m.material("paint", (0.25, 0.55, 0.25))
    m.lathe_y("Cactus", green, [(-1.5, 0.27), (1.2, 0.27), (1.42, 0.18), (1.5, 0.0)], segments=8, bottom=False)
    # Two arms: out from the trunk, then up.
    for side, y0, reach, up in ((1, -0.1, 0.55, 0.9), (-1, 0.3, 0.5, 0.7)):
        m.box("Cactus", green, (reach, 0.26, 0.26), (side * reach * 0.5, y0, 0))
        m.lathe_y("Cactus", green, [(y0 - 0.13, 0.14), (y0 + up, 0.14), (y0 + up + 0.12, 0.0)],
                  centre=(side * reach, 0.0, 0.0), segments=6, bottom=True)
    return m


def rock(name, colour):
    m = kit.Model(name)
    stone = m.material("paint", colour)
    # A lumpy turned shape, flat-shaded, squashed to the rock's box by the game.
    bumps = [1.0, 0.82, 1.08, 0.9, 1.12, 0.78, 0.96]
    wobble = lambda ring, i: bumps[(i + ring * 3) % len(bumps)]  # noqa: E731
    rings = [(-0.6, 0.82), (-0.2, 0.95), (0.25, 0.72), (0.52, 0.32), (0.6, 0.0)]
    m.lathe_y("Rock", stone, rings, segments=7, wobble=wobble, bottom=False, across=(0.9, 0.76))
    return m


BARK = (0.45, 0.35, 0.25)


def palm():
    m = kit.Model("palm")
    trunk = m.material("paint", (0.5, 0.4, 0.28))
    fronds = m.material("fronds", (0.28, 0.5, 0.2))
    # A trunk leaning a little, in rings, and a crown of drooping fronds.
    for i in range(4):
        y0 = -3.5 + i * 1.7
        m.lathe_y("Palm", trunk, [(y0, 0.25 - i * 0.03), (y0 + 1.75, 0.22 - i * 0.03)], segments=6, bottom=False,
                  centre=(i * 0.08, 0, 0))
    for k in range(7):
        a = k * 2 * math.pi / 7
        dx, dz = math.cos(a), math.sin(a)
        top = (0.32, 3.4, 0.0)
        mid = (0.32 + dx * 1.4, 3.75, dz * 1.4)
        tip = (0.32 + dx * 2.6, 2.9, dz * 2.6)
        px, pz = -dz * 0.4, dx * 0.4
        leaf = [top, (mid[0] + px, mid[1], mid[2] + pz), tip, (mid[0] - px, mid[1], mid[2] - pz)]
        # Both faces of the frond, seen from above and from the road below it.
        m.faces("Palm", fronds, leaf, [(0, 1, 2, 3)])
        m.faces("Palm", fronds, leaf, [(3, 2, 1, 0)])
    return m


def dead_tree():
    m = kit.Model("deadtree")
    wood = m.material("paint", (0.42, 0.36, 0.3))
    m.lathe_y("Tree", wood, [(-2.25, 0.2), (0.8, 0.12), (1.6, 0.05)], segments=5, bottom=False)
    for y, a, L, lean in ((-0.4, 0.3, 1.5, 0.8), (0.3, 2.4, 1.3, 0.7), (0.9, 4.2, 1.0, 0.6), (-0.9, 5.3, 1.1, 0.9)):
        # Each branch leans out from the trunk by `lean`, towards the bearing `a`.
        k = L * 0.45
        centre = (math.sin(a) * math.sin(lean) * k, y + math.cos(lean) * k, math.cos(a) * math.sin(lean) * k)
        m.box("Tree", wood, (0.12, L, 0.12), centre, rot_x=lean, rot_y=a)
    return m


def outcrop():
    m = kit.Model("outcrop")
    stone = m.material("paint", (0.7, 0.52, 0.38))
    shade = m.material("paint_shade", (0.5, 0.37, 0.27))
    bumps = [1.0, 0.82, 1.1, 0.9, 1.12, 0.8, 0.96]
    wob = lambda ring, i: bumps[(i + ring * 3) % len(bumps)]  # noqa: E731
    # A tall slab of rock and two smaller ones at its foot, in layers of sandstone.
    m.lathe_y("Rock", stone, [(-2.0, 2.0), (-0.6, 1.9), (0.6, 1.6), (1.6, 1.1), (2.0, 0.0)], segments=7, wobble=wob,
              bottom=False, across=(0.9, 0.8), centre=(-0.6, 0, 0))
    m.lathe_y("Rock", shade, [(-0.62, 1.93), (-0.4, 1.88)], segments=7, wobble=wob, bottom=False,
              across=(0.9, 0.8), centre=(-0.6, 0, 0))
    m.lathe_y("Rock", stone, [(-2.0, 1.3), (-1.1, 1.1), (-0.5, 0.0)], segments=6, wobble=wob, bottom=False,
              centre=(1.7, 0, 0.8))
    m.lathe_y("Rock", shade, [(-2.0, 0.9), (-1.4, 0.7), (-1.0, 0.0)], segments=6, wobble=wob, bottom=False,
              centre=(1.5, 0, -1.4))
    return m


def water_tank():
    m = kit.Model("watertank")
    paint = m.material("paint", (0.55, 0.58, 0.6))
    wood = m.material("legs", (0.4, 0.3, 0.2))
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box("Tank", wood, (0.16, 3.3, 0.16), (sx * 1.0, -1.35, sz * 1.0))
    m.box("Tank", wood, (2.3, 0.14, 2.3), (0, 0.35, 0))
    m.lathe_y("Tank", paint, [(0.4, 1.4), (2.5, 1.4), (3.0, 0.2)], segments=12, smooth=True)
    return m


def fence():
    m = kit.Model("fence")
    wood = m.material("paint", (0.55, 0.42, 0.3))
    for x in (-1.9, 0.0, 1.9):
        m.box("Fence", wood, (0.14, 1.2, 0.14), (x, 0, 0))
    for y in (-0.1, 0.35):
        m.box("Fence", wood, (4.0, 0.14, 0.06), (0, y, 0.06))
    return m


def scrub():
    m = kit.Model("scrub")
    dry = m.material("paint", (0.6, 0.55, 0.35))
    bumps = [1.0, 0.7, 1.15, 0.8, 1.1, 0.75]
    m.lathe_y("Scrub", dry, [(-0.35, 0.3), (-0.1, 0.6), (0.2, 0.5), (0.35, 0.0)], segments=6,
              wobble=lambda ring, i: bumps[(i + ring) % len(bumps)], bottom=False)
    return m


def adobe():
    m = kit.Model("adobe")
    wall = m.material("paint", (0.85, 0.72, 0.55))
    shade = m.material("paint_shade", (0.6, 0.5, 0.38))
    beam = m.material("beam", BARK)
    glass = m.material("glass", (0.18, 0.16, 0.15))
    m.box("Building", wall, (1.0, 0.92, 1.0), (0, -0.04, 0))
    m.box("Building", shade, (1.0, 0.08, 1.0), (0, 0.46, 0))  # the parapet
    # The roof's beams poke out of the walls under the parapet.
    for face, s in (("+x", 1), ("-x", -1)):
        for i in range(4):
            m.box("Building", beam, (0.08, 0.03, 0.03), (s * 0.52, 0.32, -0.36 + i * 0.24))
        kit.panel(m, "Building", shade, face, 0.05, -0.25, 0.2, 0.5)
    kit.window_rows(m, "Building", glass, 1, 3, -0.35, 0.2, size=(0.4, 0.5),
                    skip=lambda face, f, i: face[1] == "x" and i == 1)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", wall, (1.0, 1.0, 1.0), (0, 0, 0))
    return m


folder = kit.out_dir()
for model in (cactus(), rock("rock", (0.62, 0.5, 0.38)), palm(), dead_tree(), outcrop(), water_tank(), fence(), scrub(),
              adobe()):
    model.save(folder)
