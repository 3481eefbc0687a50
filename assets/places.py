# The loading places: what stands at a level's route points, built beside the road at level load.
# A fuel station's canopy and pumps, the station's shop, a concrete plant (silo, hopper and
# conveyor), an oil loader (tanks and a gantry), a car yard, a port's quay edge and a sand pit.
#
#   blender --background --python assets/places.py -- content/models
#
# Each stands on the ground at its origin, drawn at its real size (metres), its front (+X) towards
# the road: the game turns it to the route point's heading and sets it back clear of the road's
# margin. The fuel station is the exception: it stands over its pad, on the road, its canopy high
# enough to drive under and its pumps at -X beside the pad.

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

STEEL = (0.35, 0.36, 0.38)
CONCRETE = (0.7, 0.7, 0.68)
WHITE = (0.93, 0.93, 0.92)
GLASS = (0.22, 0.28, 0.36)
YELLOW = (0.95, 0.75, 0.1)


def fuel_station():
    m = kit.Model("fuelstation")
    red = m.material("red", (0.85, 0.2, 0.2))
    white = m.material("white", WHITE)
    light = m.material("light", (1.0, 0.97, 0.88), glow=True)
    grey = m.material("grey", STEEL)
    black = m.material("black", (0.1, 0.1, 0.11))
    # The canopy: a white roof with a red fascia all round and lights beneath.
    m.box("Canopy", white, (10.5, 0.3, 12.0), (0, 6.35, 0))
    for side in (-1, 1):
        m.box("Canopy", red, (10.7, 0.6, 0.1), (0, 6.2, side * 6.05))
        m.box("Canopy", red, (0.1, 0.6, 12.2), (side * 5.35, 6.2, 0))
    for z in (-3.5, 0.0, 3.5):
        m.quad("Canopy", light, (-2.5, 5.99, z - 0.4), (2.5, 5.99, z - 0.4), (2.5, 5.99, z + 0.4), (-2.5, 5.99, z + 0.4),
               (0, -1, 0))
    for side in (-1, 1):
        m.box("Canopy", white, (0.5, 6.0, 0.5), (side * 4.5, 3.0, 0))
    # The pump island beside the pad, two pumps on it, their hoses hanging.
    m.box("Pumps", grey, (1.3, 0.25, 4.6), (-6.5, 0.125, 0))
    for z in (-1.2, 1.2):
        m.box("Pumps", white, (0.9, 1.8, 1.0), (-6.5, 1.15, z))
        m.box("Pumps", red, (0.92, 0.35, 1.02), (-6.5, 1.9, z))
        m.box("Pumps", black, (0.05, 0.4, 0.5), (-6.03, 1.3, z))
        m.box("Pumps", black, (0.08, 0.9, 0.08), (-5.98, 0.75, z + 0.35))
    return m


def kiosk():
    m = kit.Model("kiosk")
    wall = m.material("wall", WHITE)
    red = m.material("red", (0.85, 0.2, 0.2))
    glass = m.material("glass", GLASS)
    # 4 x 3.5 x 7 m, its glass front to the road.
    m.box("Shop", wall, (4.0, 3.2, 7.0), (0, 1.6, 0))
    m.box("Shop", red, (4.2, 0.5, 7.2), (0, 3.45, 0))
    m.quad("Shop", glass, (2.005, 0.2, -3.0), (2.005, 0.2, 1.5), (2.005, 2.6, 1.5), (2.005, 2.6, -3.0), (1, 0, 0))
    m.quad("Shop", glass, (2.005, 0.0, 2.0), (2.005, 0.0, 3.0), (2.005, 2.4, 3.0), (2.005, 2.4, 2.0), (1, 0, 0))
    return m


def concrete_plant():
    m = kit.Model("concreteplant")
    grey = m.material("grey", CONCRETE)
    steel = m.material("steel", STEEL)
    yellow = m.material("yellow", YELLOW)
    # A silo on four legs over a loading bay, its hopper coned beneath; a conveyor runs up to its
    # top from the aggregate bin at the back, and a small control cabin stands beside.
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box("Plant", steel, (0.3, 5.0, 0.3), (1.0 + sx * 1.6, 2.5, sz * 1.6))
    m.lathe_y("Plant", grey, [(3.2, 0.3), (5.0, 2.2), (13.0, 2.2), (13.8, 0.5)], centre=(1.0, 0, 0), segments=12,
              smooth=True)
    m.lathe_y("Plant", yellow, [(9.0, 2.23), (9.5, 2.23)], centre=(1.0, 0, 0), segments=12, bottom=False)
    m.box("Plant", yellow, (0.9, 0.5, 13.0), (0.4, 8.0, -5.0), rot_x=-0.75)
    for k in (0.25, 0.6):
        m.box("Plant", steel, (0.2, 8.0 * k + 0.5, 0.2), (0.4, (8.0 * k + 0.5) * 0.5, -9.8 + 9.0 * k))
    m.lathe_y("Plant", steel, [(0.0, 1.4), (1.8, 1.8), (2.2, 1.8)], centre=(0.4, 0, -9.5), segments=4,
              start_angle=math.pi / 4)
    m.box("Plant", yellow, (3.0, 2.6, 2.6), (-2.5, 1.3, 5.0))
    m.quad("Plant", m.material("glass", GLASS), (-0.995, 1.1, 4.2), (-0.995, 1.1, 5.8), (-0.995, 2.2, 5.8),
           (-0.995, 2.2, 4.2), (1, 0, 0))
    return m


def oil_loader():
    m = kit.Model("oilloader")
    tank = m.material("tank", (0.88, 0.88, 0.85))
    steel = m.material("steel", STEEL)
    black = m.material("black", (0.12, 0.12, 0.13))
    yellow = m.material("yellow", YELLOW)
    # Two tanks at the back, a pipe from them to the gantry at the front: a steel tower whose arm
    # swings out over the loading bay, the fill pipe hanging from it.
    for z in (-5.0, 5.0):
        m.lathe_y("Tanks", tank, [(0.0, 3.2), (6.5, 3.2), (7.3, 0.4)], centre=(-3.0, 0, z), segments=14,
                  bottom=False, smooth=True)
        m.lathe_y("Tanks", black, [(2.0, 3.23), (2.4, 3.23)], centre=(-3.0, 0, z), segments=14, bottom=False)
    m.tube("Tanks", steel, "z", 0.3, 10.0, (0.8, 1.2, 0), segments=6)
    for sz in (-1, 1):
        for sx in (-1, 1):
            m.box("Gantry", yellow, (0.25, 8.0, 0.25), (3.0 + sx * 1.0, 4.0, sz * 1.0))
        for y in (2.5, 5.0, 7.5):
            m.box("Gantry", yellow, (2.2, 0.15, 0.15), (3.0, y, sz * 1.0))
    m.box("Gantry", steel, (2.4, 0.2, 2.4), (3.0, 7.5, 0))
    m.box("Gantry", yellow, (3.2, 0.3, 0.3), (5.0, 7.2, 0))
    m.tube("Gantry", black, "y", 0.15, 2.5, (6.4, 5.8, 0), segments=6)
    m.tube("Gantry", steel, "y", 0.35, 1.0, (0.8, 0.6, 0), segments=6)
    return m


def car_yard():
    m = kit.Model("caryard")
    fence = m.material("fence", (0.55, 0.56, 0.58))
    glass = m.material("glass", GLASS)
    black = m.material("tyre", (0.1, 0.1, 0.11))
    colours = [(0.8, 0.15, 0.15), (0.9, 0.9, 0.92), (0.2, 0.3, 0.6), (0.15, 0.15, 0.16), (0.6, 0.62, 0.65),
               (0.85, 0.7, 0.15)]
    mats = [m.material("car%d" % i, c) for i, c in enumerate(colours)]
    # A low fence round the lot, open towards the road; two rows of parked cars, noses to the middle.
    for side in (-1, 1):
        m.box("Yard", fence, (14.0, 1.1, 0.08), (0, 0.55, side * 10.0))
    m.box("Yard", fence, (0.08, 1.1, 20.0), (-7.0, 0.55, 0))
    for x in (-7.0, 7.0):
        for z in (-10.0, 10.0):
            m.box("Yard", fence, (0.15, 1.3, 0.15), (x, 0.65, z))
    k = 0
    for row, x in enumerate((-4.0, 1.5)):
        for i in range(4):
            z = -7.0 + i * 4.6
            mat = mats[k % len(mats)]
            k += 1
            m.box("Cars", mat, (4.2, 0.7, 1.8), (x, 0.65, z))
            m.box("Cars", mat, (2.2, 0.55, 1.6), (x - 0.2, 1.27, z))
            for s in (-1, 1):
                m.quad("Cars", glass, (x - 1.1, 1.05, z + s * 0.805), (x + 0.7, 1.05, z + s * 0.805),
                       (x + 0.7, 1.45, z + s * 0.805), (x - 1.1, 1.45, z + s * 0.805), (0, 0, s))
                for wx in (x - 1.3, x + 1.3):  # the wheels, flat discs on the sides
                    m.quad("Cars", black, (wx - 0.32, 0.0, z + s * 0.91), (wx + 0.32, 0.0, z + s * 0.91),
                           (wx + 0.32, 0.62, z + s * 0.91), (wx - 0.32, 0.62, z + s * 0.91), (0, 0, s))
    return m


def quay():
    m = kit.Model("quay")
    stone = m.material("stone", CONCRETE)
    water = m.material("water", (0.12, 0.3, 0.45))
    black = m.material("black", (0.12, 0.12, 0.13))
    yellow = m.material("yellow", YELLOW)
    fender = m.material("fender", (0.2, 0.2, 0.2))
    # 10.5 x 30 m: the quay's paved edge with its bollards and a yellow line, its wall, fenders
    # hung on the wall, and the harbour's water beyond.
    m.box("Quay", stone, (3.0, 0.3, 30.0), (2.5, 0.15, 0))
    m.quad("Quay", yellow, (3.7, 0.305, -15.0), (3.85, 0.305, -15.0), (3.85, 0.305, 15.0), (3.7, 0.305, 15.0),
           (0, 1, 0))
    m.box("Quay", stone, (0.6, 0.5, 30.0), (0.7, 0.25, 0))
    m.quad("Quay", water, (-6.5, 0.04, -15.0), (0.4, 0.04, -15.0), (0.4, 0.04, 15.0), (-6.5, 0.04, 15.0), (0, 1, 0))
    for z in (-12.0, -4.0, 4.0, 12.0):
        m.lathe_y("Quay", black, [(0.5, 0.22), (0.9, 0.18), (1.0, 0.28), (1.1, 0.26)], centre=(1.6, 0, z),
                  segments=6)
        m.box("Quay", fender, (0.3, 0.45, 1.2), (0.25, 0.25, z + 2.0))
    return m


def sand_pit():
    m = kit.Model("sandpit")
    sand = m.material("sand", (0.86, 0.75, 0.52))
    dark = m.material("wet", (0.7, 0.58, 0.38))
    block = m.material("block", CONCRETE)
    yellow = m.material("yellow", YELLOW)
    # Bays of concrete blocks holding heaps of sand, a loading conveyor over the biggest.
    for z in (-7.0, 0.0, 7.0):
        m.box("Pit", block, (10.0, 2.0, 0.8), (-1.0, 1.0, z))
    m.box("Pit", block, (0.8, 2.0, 14.8), (-6.4, 1.0, 0))
    bumps = [1.0, 0.86, 1.1, 0.9, 1.05, 0.82, 1.12, 0.92]
    for z, r, h, mat in ((-3.5, 3.0, 3.2, sand), (3.5, 2.6, 2.4, dark)):
        m.lathe_y("Pit", mat, [(0.0, r), (h * 0.6, r * 0.55), (h, 0.0)], centre=(-1.5, 0, z), segments=8,
                  wobble=lambda ring, i: bumps[(i + ring) % 8], bottom=False)
    m.box("Pit", yellow, (9.0, 0.4, 0.8), (-2.0, 3.8, -3.5), rot_z=0.35)
    for x in (-5.5, 1.0):
        m.box("Pit", yellow, (0.2, 3.0 + x * 0.3, 0.2), (x, (3.0 + x * 0.3) * 0.5, -3.5))
    return m


folder = kit.out_dir()
for model in (fuel_station(), kiosk(), concrete_plant(), oil_loader(), car_yard(), quay(), sand_pit()):
    model.save(folder)
