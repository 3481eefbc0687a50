# The desert kit: a saguaro cactus and a sandstone rock.
#
#   blender --background --python assets/desert.py -- content/models
#
# Drawn at their kind's size in the game (the cactus 0.6 x 3 x 0.6 m, the rock 2 x 1.2 x 1.7 m),
# centred on their box. "paint" takes the colour the level gives the prop.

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


folder = kit.out_dir()
for model in (cactus(), rock("rock", (0.62, 0.5, 0.38))):
    model.save(folder)
