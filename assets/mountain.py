# The mountain kit: a snow-capped boulder, a fir dusted with snow, a snowy crag, a roadside
# guard rail, a snow pole, a cairn, a wooden signpost and a mountain hut.
#
#   blender --background --python assets/mountain.py -- content/models
#
# The boulder is drawn at the game's rock size (2 x 1.2 x 1.7 m), centred on its box, "paint"
# taking the colour the level gives it; the fir stands on the ground at its origin like the
# forest's trees. The crag is 6 x 5 x 5 m, the guard rail 4 x 0.8 x 0.3 m, the snow pole
# 0.15 x 2 x 0.15 m, the cairn 1.2 x 1.5 x 1.2 m, the signpost 0.3 x 2.2 x 0.3 m (its arms reach out);
# the hut fills the unit box (kit.panel).

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

SNOW = (0.93, 0.95, 0.98)


def boulder():
    m = kit.Model("boulder")
    stone = m.material("paint", (0.5, 0.47, 0.43))
    white = m.material("snow", SNOW)
    bumps = [1.0, 0.8, 1.1, 0.88, 1.14, 0.82, 0.97]
    wobble = lambda ring, i: bumps[(i + ring * 2) % len(bumps)]  # noqa: E731
    m.lathe_y("Rock", stone, [(-0.6, 0.9), (-0.15, 0.98), (0.3, 0.66), (0.6, 0.0)], segments=7,
              wobble=wobble, bottom=False, across=(0.9, 0.76))
    # The snow lies on the top, a little proud of the stone.
    m.lathe_y("Rock", white, [(0.22, 0.76), (0.36, 0.6), (0.63, 0.0)], segments=7, wobble=wobble,
              bottom=False, across=(0.9, 0.76))
    return m


def fir():
    m = kit.Model("fir")
    bark = m.material("bark", (0.36, 0.26, 0.18))
    green = m.material("needles", (0.1, 0.3, 0.22))
    white = m.material("snow", SNOW)
    m.lathe_y("Tree", bark, [(0.0, 0.22), (2.2, 0.14)], segments=6, bottom=False)
    for base, top, radius in ((1.2, 4.0, 1.6), (2.6, 5.3, 1.2), (3.9, 6.8, 0.85)):
        m.lathe_y("Tree", green, [(base, radius), (top, 0.0)], segments=8, start_angle=base)
        # Snow on each tier's tip.
        m.lathe_y("Tree", white, [(top - 0.55, radius * 0.55 / (top - base) + 0.06), (top + 0.06, 0.0)],
                  segments=8, start_angle=base)
    # Far off (the group "Far"): a three-sided trunk and one five-sided cone.
    m.lathe_y("Far", bark, [(0.0, 0.22), (2.2, 0.14)], segments=3, bottom=False)
    m.lathe_y("Far", green, [(1.2, 1.6), (6.8, 0.0)], segments=5)
    return m


def crag():
    m = kit.Model("crag")
    stone = m.material("paint", (0.45, 0.43, 0.42))
    white = m.material("snow", SNOW)
    bumps = [1.0, 0.78, 1.12, 0.86, 1.16, 0.8, 0.94]
    wob = lambda ring, i: bumps[(i + ring * 2) % len(bumps)]  # noqa: E731
    m.lathe_y("Rock", stone, [(-2.5, 2.6), (-1.0, 2.2), (0.8, 1.5), (2.2, 0.5), (2.5, 0.0)], segments=7, wobble=wob,
              bottom=False, across=(1.0, 0.85), centre=(-0.4, 0, 0))
    m.lathe_y("Rock", white, [(1.4, 1.05), (2.3, 0.48), (2.58, 0.0)], segments=7, wobble=wob, bottom=False,
              across=(1.0, 0.85), centre=(-0.4, 0, 0))
    m.lathe_y("Rock", stone, [(-2.5, 1.2), (-1.5, 0.9), (-0.9, 0.0)], segments=6, wobble=wob, bottom=False,
              centre=(1.8, 0, 1.0))
    return m


def guard_rail():
    m = kit.Model("guardrail")
    steel = m.material("paint", (0.72, 0.74, 0.76))
    post = m.material("post", (0.35, 0.36, 0.38))
    for x in (-1.8, 0.0, 1.8):
        m.box("Rail", post, (0.12, 0.8, 0.12), (x, 0, 0.05))
    m.prism_x("Rail", steel, [(-0.12, 0.1), (-0.06, 0.05), (-0.06, 0.3), (-0.12, 0.25)], -2.0, 2.0)
    return m


def snow_pole():
    m = kit.Model("snowpole")
    red = m.material("paint", (0.85, 0.15, 0.12))
    white = m.material("white", (0.95, 0.95, 0.95))
    for i in range(5):
        m.lathe_y("Pole", red if i % 2 == 0 else white, [(-1.0 + i * 0.4, 0.06), (-0.6 + i * 0.4, 0.06)], segments=5,
                  bottom=False)
    return m


def cairn():
    m = kit.Model("cairn")
    stone = m.material("paint", (0.55, 0.53, 0.5))
    bumps = [1.0, 0.85, 1.1, 0.9, 1.05]
    y = -0.75
    for r, h in ((0.6, 0.42), (0.46, 0.38), (0.34, 0.34), (0.22, 0.3)):
        m.lathe_y("Cairn", stone, [(y, r * 0.8), (y + h * 0.5, r), (y + h, r * 0.7)], segments=5,
                  wobble=lambda ring, i: bumps[(i + ring) % 5], start_angle=r * 5)
        y += h
    return m


def signpost():
    m = kit.Model("signpost")
    wood = m.material("paint", (0.5, 0.38, 0.26))
    white = m.material("letters", (0.92, 0.9, 0.85))
    m.box("Sign", wood, (0.12, 2.2, 0.12), (0, 0, 0))
    for y, a in ((0.75, 0.4), (0.4, -0.7)):
        m.box("Sign", wood, (1.0, 0.2, 0.04), (math.cos(a) * 0.45, y, -math.sin(a) * 0.45), rot_y=a)
        m.box("Sign", white, (0.6, 0.05, 0.05), (math.cos(a) * 0.45, y, -math.sin(a) * 0.45), rot_y=a)
    return m


def hut():
    m = kit.Model("hut")
    stone = m.material("paint", (0.6, 0.58, 0.55))
    wood = m.material("wood", (0.42, 0.3, 0.2))
    white = m.material("snow", SNOW)
    glass = m.material("glass", (0.22, 0.28, 0.36))
    m.box("Building", stone, (1.0, 0.45, 1.0), (0, -0.275, 0))
    m.box("Building", wood, (1.0, 0.1, 1.0), (0, -0.0, 0))
    # A steep roof, snow lying on it.
    kit.gable_roof(m, "Building", white, 0.05, 0.5, overhang=0.07, along="z")
    kit.window_rows(m, "Building", glass, 1, 2, -0.45, -0.05, size=(0.4, 0.55),
                    skip=lambda face, f, i: face == "+x" and i == 0)
    kit.panel(m, "Building", wood, "+x", -0.25, -0.3, 0.18, 0.4)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", stone, (1.0, 0.55, 1.0), (0, -0.225, 0))
    kit.gable_roof(m, "Far", white, 0.05, 0.5, overhang=0.07, along="z")
    return m


folder = kit.out_dir()
for model in (boulder(), fir(), crag(), guard_rail(), snow_pole(), cairn(), signpost(), hut()):
    model.save(folder)
