# The city kit: a street lamp, a park bench, a traffic cone, a concrete barrier, a road sign, a
# bush, a wheelie bin, and the town's buildings: a house, a shop and a block of flats.
#
#   blender --background --python assets/city.py -- content/models
#
# Props are drawn at the size the game gives their kind (the lamp 0.3 x 7 x 0.3 m, the bench
# 2 x 0.6 x 0.6 m, the cone 0.5 x 0.8 x 0.5 m, the barrier 2 x 1 x 0.6 m, the sign 0.8 x 2.6 x 0.2 m,
# the bush 1.8 x 1.2 x 1.8 m, the bin 0.7 x 1.1 x 0.7 m), centred on their box as the game places
# them; the game scales them to a level's own size. A material named "paint" takes the colour the
# level gives the prop. Buildings fill the unit box (kit.panel), stretched to a level's box.

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402


def lamp():
    m = kit.Model("lamp")
    paint = m.material("paint", (0.3, 0.3, 0.32))
    dark = m.material("dark", (0.15, 0.15, 0.16))
    glow = m.material("lamp", (1.0, 0.95, 0.75), glow=True)
    m.box("Lamp", dark, (0.34, 0.5, 0.34), (0, -3.25, 0))
    m.lathe_y("Lamp", paint, [(-3.0, 0.13), (3.3, 0.08)], segments=8, smooth=True)
    # The arm reaches out over the road; the lamp hangs at its end, lit from below.
    m.box("Lamp", paint, (1.3, 0.1, 0.1), (0.6, 3.25, 0), rot_z=0.1)
    m.box("Lamp", dark, (0.7, 0.16, 0.34), (1.25, 3.28, 0))
    m.box("Lamp", glow, (0.56, 0.04, 0.26), (1.25, 3.19, 0))
    return m


def bench():
    m = kit.Model("bench")
    wood = m.material("paint", (0.45, 0.3, 0.2))
    iron = m.material("iron", (0.15, 0.15, 0.16))
    for i in range(3):  # the seat's slats
        m.box("Bench", wood, (2.0, 0.05, 0.12), (0, 0.12, -0.2 + i * 0.15))
    for i in range(2):  # the back's slats, leaning back
        m.box("Bench", wood, (2.0, 0.1, 0.04), (0, 0.05 + 0.14 * (i + 1), 0.28 + 0.01 * i), rot_x=-0.15)
    for x in (-0.85, 0.85):
        m.box("Bench", iron, (0.06, 0.45, 0.06), (x, -0.08, -0.22))
        m.box("Bench", iron, (0.06, 0.6, 0.06), (x, 0.0, 0.26))
        m.box("Bench", iron, (0.06, 0.05, 0.5), (x, 0.08, 0.02))
    return m


def cone():
    m = kit.Model("cone")
    orange = m.material("paint", (0.95, 0.45, 0.1))
    white = m.material("stripe", (0.95, 0.95, 0.95))
    black = m.material("base", (0.12, 0.12, 0.13))
    m.box("Cone", black, (0.5, 0.05, 0.5), (0, -0.375, 0))
    # The cone in three bands, a white reflective one in the middle.
    m.lathe_y("Cone", orange, [(-0.35, 0.2), (-0.02, 0.13)], segments=8, bottom=False)
    m.lathe_y("Cone", white, [(-0.02, 0.13), (0.14, 0.095)], segments=8, bottom=False)
    m.lathe_y("Cone", orange, [(0.14, 0.095), (0.4, 0.03), (0.4, 0.0)], segments=8, bottom=False)
    return m


def barrier():
    m = kit.Model("barrier")
    concrete = m.material("paint", (0.78, 0.78, 0.75))
    red = m.material("band", (0.8, 0.15, 0.12))
    # A jersey barrier's profile: a wide foot, a sloped face, a narrow top.
    m.prism_x("Barrier", concrete, [(-0.3, -0.5), (0.3, -0.5), (0.28, -0.3), (0.1, 0.1), (0.09, 0.5),
                                   (-0.09, 0.5), (-0.1, 0.1), (-0.28, -0.3)], -1.0, 1.0)
    for side in (-1, 1):
        m.quad("Barrier", red, (-0.6, 0.2, side * 0.096), (0.6, 0.2, side * 0.096), (0.6, 0.38, side * 0.093),
               (-0.6, 0.38, side * 0.093), (0, 0, side))
    return m


def sign():
    m = kit.Model("sign")
    plate = m.material("paint", (0.15, 0.35, 0.75))
    white = m.material("white", (0.95, 0.95, 0.95))
    pole = m.material("pole", (0.55, 0.56, 0.58))
    m.lathe_y("Sign", pole, [(-1.3, 0.04), (0.9, 0.04)], segments=6, bottom=False)
    # A round sign of eight sides with a white arrow on each face.
    m.tube("Sign", plate, "z", 0.38, 0.04, (0, 0.85, 0), segments=8, smooth=False, start_angle=math.pi / 8)
    for s in (-1, 1):
        m.quad("Sign", white, (-0.2, 0.8, s * 0.025), (0.2, 0.8, s * 0.025), (0.2, 0.9, s * 0.025),
               (-0.2, 0.9, s * 0.025), (0, 0, s))
    return m


def bush():
    m = kit.Model("bush")
    leaves = m.material("paint", (0.22, 0.45, 0.2))
    bumps = [1.0, 0.8, 1.1, 0.9, 1.06, 0.84, 0.96]
    m.lathe_y("Bush", leaves, [(-0.6, 0.55), (-0.25, 0.9), (0.2, 0.85), (0.5, 0.45), (0.6, 0.0)], segments=7,
              wobble=lambda ring, i: bumps[(i + ring * 2) % len(bumps)], bottom=False)
    return m


def bin_():
    m = kit.Model("bin")
    body = m.material("paint", (0.2, 0.45, 0.25))
    black = m.material("wheel", (0.1, 0.1, 0.11))
    m.box("Bin", body, (0.6, 0.95, 0.62), (0, -0.05, 0))
    m.box("Bin", body, (0.68, 0.06, 0.7), (0, 0.45, 0.01), rot_x=-0.05)
    for x in (-0.26, 0.26):
        m.tube("Bin", black, "x", 0.1, 0.08, (x, -0.45, 0.28), segments=6, smooth=False)
    return m


GLASS = (0.22, 0.28, 0.36)
DOOR = (0.35, 0.24, 0.16)


def house():
    m = kit.Model("house")
    wall = m.material("paint", (0.85, 0.8, 0.7))
    roof = m.material("roof", (0.55, 0.22, 0.15))
    glass = m.material("glass", GLASS)
    door = m.material("door", DOOR)
    m.box("Building", wall, (1.0, 0.66, 1.0), (0, -0.17, 0))
    kit.gable_roof(m, "Building", roof, 0.16, 0.5, along="z")
    m.box("Building", roof, (0.1, 0.3, 0.1), (0.2, 0.28, 0.25))  # the chimney
    doors = lambda face, f, i: face[1] == "x" and f == 0 and i == 1  # noqa: E731
    kit.window_rows(m, "Building", glass, 2, 3, -0.5, 0.16, skip=doors)
    for face in ("+x", "-x"):
        kit.panel(m, "Building", door, face, 0.0, -0.36, 0.14, 0.28)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", wall, (1.0, 0.66, 1.0), (0, -0.17, 0))
    kit.gable_roof(m, "Far", roof, 0.16, 0.5, along="z")
    return m


def shop():
    m = kit.Model("shop")
    wall = m.material("paint", (0.75, 0.7, 0.62))
    shade = m.material("paint_shade", (0.52, 0.49, 0.43))
    glass = m.material("glass", GLASS)
    awning = m.material("awning", (0.75, 0.2, 0.18))
    m.box("Building", wall, (1.0, 0.97, 1.0), (0, -0.015, 0))
    m.box("Building", shade, (1.02, 0.04, 1.02), (0, 0.48, 0))  # the parapet's coping
    # Shop windows along the street sides, under an awning and a sign band; flats above.
    for face in ("+x", "-x"):
        s = 1 if face[0] == "+" else -1
        kit.panel(m, "Building", glass, face, -0.2, -0.36, 0.5, 0.2)
        kit.panel(m, "Building", glass, face, 0.3, -0.38, 0.14, 0.24)
        kit.panel(m, "Building", shade, face, 0.0, -0.18, 0.96, 0.07)
        m.box("Building", awning, (0.08, 0.015, 0.9), (s * 0.54, -0.24, 0), rot_z=s * 0.35)
    kit.window_rows(m, "Building", glass, 3, 4, -0.14, 0.46)
    kit.window_rows(m, "Building", glass, 1, 3, -0.5, -0.2, faces=("+z", "-z"))
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", wall, (1.0, 0.97, 1.0), (0, -0.015, 0))
    return m


def flats():
    m = kit.Model("flats")
    wall = m.material("paint", (0.62, 0.68, 0.74))
    shade = m.material("paint_shade", (0.43, 0.47, 0.52))
    glass = m.material("glass", GLASS)
    door = m.material("door", DOOR)
    m.box("Building", wall, (1.0, 0.95, 1.0), (0, -0.025, 0))
    m.box("Building", shade, (1.02, 0.02, 1.02), (0, 0.45, 0))
    m.box("Building", shade, (0.3, 0.06, 0.25), (-0.15, 0.47, 0.1))  # the lift's housing on the roof
    # Floor bands and windows; the entrance in the middle of the street sides.
    for face in ("+x", "-x"):
        kit.panel(m, "Building", shade, face, 0.0, -0.1, 1.0, 0.012)
        kit.panel(m, "Building", shade, face, 0.0, 0.2, 1.0, 0.012)
        kit.panel(m, "Building", door, face, 0.0, -0.45, 0.16, 0.1)
    doors = lambda face, f, i: face[1] == "x" and f == 0 and i in (1, 2)  # noqa: E731
    kit.window_rows(m, "Building", glass, 6, 4, -0.5, 0.44, size=(0.55, 0.5), skip=doors)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", wall, (1.0, 0.95, 1.0), (0, -0.025, 0))
    return m


folder = kit.out_dir()
for model in (lamp(), bench(), cone(), barrier(), sign(), bush(), bin_(), house(), shop(), flats()):
    model.save(folder)
