# The forest kit: a pine and a broadleaf tree, the trees of every level.
#
#   blender --background --python assets/forest.py -- content/models
#
# Trees stand on the ground at their origin, their trunk where the game's collider is (0.5 m
# thick, 3 m of it solid) and their crown up to about 6.5 m.

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

BARK = (0.4, 0.28, 0.18)


def pine():
    m = kit.Model("pine")
    needles = (0.13, 0.36, 0.2)
    bark = m.material("bark", BARK)
    green = m.material("needles", needles)
    m.lathe_y("Tree", bark, [(0.0, 0.22), (2.2, 0.14)], segments=6, bottom=False)
    # Three tiers, each a cone over the one below.
    for base, top, radius in ((1.4, 4.2, 1.7), (2.8, 5.4, 1.3), (4.1, 6.7, 0.9)):
        m.lathe_y("Tree", green, [(base, radius), (top, 0.0)], segments=8, start_angle=base)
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
    return m


folder = kit.out_dir()
for model in (pine(), broadleaf()):
    model.save(folder)
