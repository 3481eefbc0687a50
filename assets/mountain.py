# The mountain kit: a snow-capped boulder and a fir dusted with snow.
#
#   blender --background --python assets/mountain.py -- content/models
#
# The boulder is drawn at the game's rock size (2 x 1.2 x 1.7 m), centred on its box, "paint"
# taking the colour the level gives it; the fir stands on the ground at its origin like the
# forest's trees.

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
    return m


folder = kit.out_dir()
for model in (boulder(), fir()):
    model.save(folder)
