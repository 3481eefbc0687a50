# The city kit: a street lamp, a park bench and a traffic cone.
#
#   blender --background --python assets/city.py -- content/models
#
# Props are drawn at the size the game gives their kind (the lamp 0.3 x 7 x 0.3 m, the bench
# 2 x 0.6 x 0.6 m, the cone 0.5 x 0.8 x 0.5 m), centred on their box as the game places them; the game scales them to a
# level's own size. A material named "paint" takes the colour the level gives the prop.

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


folder = kit.out_dir()
for model in (lamp(), bench(), cone()):
    model.save(folder)
