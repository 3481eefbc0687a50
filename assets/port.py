# The port kit: a shipping container, an oil drum, a wooden crate, a pallet, a tower crane, a
# mooring bollard, a stack of two containers, an oil tank and a warehouse.
#
#   blender --background --python assets/port.py -- content/models
#
# Drawn at their kind's size in the game (the container 2.5 x 2.6 x 6 m, the drum
# 0.9 x 1.2 x 0.9 m, the crate 1.4 m square, the pallet 1.2 x 0.3 x 1.2 m, the crane's mast
# 1.2 x 16 x 1.2 m), centred on their box. The crane's jib reaches out beyond its box, high over
# the road, where nothing drives into it. The bollard is 0.5 x 0.8 x 0.5 m, the stack 2.5 x 5.2 x 6 m,
# the oil tank 8 x 7 x 8 m; the warehouse fills the unit box (kit.panel). "paint" takes the colour the level gives the prop,
# "paint_shade" a darker shade of it.

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402


def container():
    m = kit.Model("container")
    paint = m.material("paint", (0.75, 0.2, 0.15))
    shade = m.material("paint_shade", (0.52, 0.14, 0.1))
    steel = m.material("steel", (0.25, 0.25, 0.27))
    w, h, l = 2.5, 2.6, 6.0
    m.box("Container", paint, (w - 0.08, h - 0.1, l - 0.08), (0, 0, 0))
    # Corrugation: darker bands on the long sides, just proud of the walls.
    for side in (-1, 1):
        x = side * (w * 0.5 - 0.035)
        for i in range(7):
            z = -l * 0.5 + 0.55 + i * (l - 1.1) / 6
            a, b = (x + side * 0.01, -h * 0.5 + 0.15, z - 0.18), (x + side * 0.01, -h * 0.5 + 0.15, z + 0.18)
            c, d = (x + side * 0.01, h * 0.5 - 0.15, z + 0.18), (x + side * 0.01, h * 0.5 - 0.15, z - 0.18)
            m.quad("Container", shade, a, b, c, d, (side, 0, 0))
    # The frame: corner posts and the rails along top and bottom.
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box("Container", steel, (0.14, h, 0.14), (sx * (w * 0.5 - 0.07), 0, sz * (l * 0.5 - 0.07)))
        for y in (-1, 1):
            m.box("Container", steel, (0.1, 0.12, l - 0.2), (sx * (w * 0.5 - 0.05), y * (h * 0.5 - 0.06), 0))
    # The doors' locking bars at the back.
    for x in (-0.75, -0.3, 0.3, 0.75):
        m.box("Container", steel, (0.05, h - 0.3, 0.05), (x, 0, l * 0.5 - 0.02))
    return m


def drum():
    m = kit.Model("barrel")
    paint = m.material("paint", (0.2, 0.35, 0.7))
    hoop = m.material("paint_shade", (0.14, 0.24, 0.5))
    m.lathe_y("Barrel", paint, [(-0.6, 0.41), (-0.3, 0.45), (0.3, 0.45), (0.6, 0.41)], segments=12, smooth=True)
    for y in (-0.2, 0.2):
        m.lathe_y("Barrel", hoop, [(y - 0.04, 0.465), (y + 0.04, 0.465)], segments=12, smooth=True, bottom=False)
    # The bung on the lid.
    m.tube("Barrel", hoop, "y", 0.06, 0.04, (0.22, 0.61, 0.0), segments=6)
    return m


def crate():
    m = kit.Model("crate")
    wood = m.material("paint", (0.6, 0.45, 0.25))
    edge = m.material("paint_shade", (0.42, 0.31, 0.17))
    h = 0.7
    m.box("Crate", wood, (1.36, 1.36, 1.36), (0, 0, 0))
    # Battens along the twelve edges, proud of the boards.
    for a in (-1, 1):
        for b in (-1, 1):
            m.box("Crate", edge, (1.42, 0.12, 0.12), (0, a * (h - 0.05), b * (h - 0.05)))
            m.box("Crate", edge, (0.12, 1.42, 0.12), (a * (h - 0.05), 0, b * (h - 0.05)))
            m.box("Crate", edge, (0.12, 0.12, 1.42), (a * (h - 0.05), b * (h - 0.05), 0))
    return m


def pallet():
    m = kit.Model("pallet")
    wood = m.material("paint", (0.65, 0.5, 0.3))
    for i in range(5):  # the deck boards
        m.box("Pallet", wood, (1.2, 0.05, 0.18), (0, 0.125, -0.5 + i * 0.25))
    for x in (-0.5, 0.0, 0.5):  # the bearers on their blocks
        m.box("Pallet", wood, (0.14, 0.2, 1.2), (x, -0.05, 0))
    return m


def crane():
    m = kit.Model("crane")
    yellow = m.material("paint", (0.95, 0.75, 0.1))
    inner = m.material("inner", (0.2, 0.2, 0.22))
    h = 8.0
    # The mast: a dark core seen through the lattice, four yellow corner posts, and a diagonal
    # brace across each face of every section.
    m.box("Crane", inner, (0.9, 16.0, 0.9), (0, 0, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box("Crane", yellow, (0.14, 16.0, 0.14), (sx * 0.53, 0, sz * 0.53))
    sections = 8
    step = 16.0 / sections
    for k in range(sections):
        y0 = -h + k * step
        y1 = y0 + step
        for face in range(4):
            # Corners of the face, a brace from one bottom corner to the other top corner.
            n = [(1, 0), (0, 1), (-1, 0), (0, -1)][face]
            t = (-n[1], n[0])
            e, w = 0.46, 0.1
            out = (n[0] * (e + 0.01), n[1] * (e + 0.01))
            a = (out[0] - t[0] * e, y0, out[1] - t[1] * e)
            b = (out[0] + t[0] * e, y1, out[1] + t[1] * e)
            m.quad("Crane", yellow, (a[0], a[1], a[2]), (a[0] + t[0] * w * 2, a[1], a[2] + t[1] * w * 2),
                   (b[0], b[1], b[2]), (b[0] - t[0] * w * 2, b[1], b[2] - t[1] * w * 2), (n[0], 0, n[1]))
    # On top: the driver's cab, the jib over the quay and the counter-jib with its weight.
    m.box("Crane", yellow, (1.4, 1.2, 1.4), (0, h + 0.6, 0))
    m.box("Crane", inner, (1.42, 0.5, 0.9), (0, h + 0.8, 0.1))
    m.box("Crane", yellow, (12.0, 0.6, 0.6), (5.4, h + 1.5, 0))
    m.box("Crane", yellow, (4.0, 0.5, 0.5), (-2.6, h + 1.5, 0))
    m.box("Crane", inner, (1.2, 1.0, 1.0), (-4.0, h + 0.9, 0))
    m.box("Crane", yellow, (0.3, 2.4, 0.3), (0, h + 2.4, 0))
    # The hook's cable hangs from the trolley near the jib's end.
    m.box("Crane", inner, (0.06, 5.0, 0.06), (9.5, h - 1.3, 0))
    m.box("Crane", inner, (0.4, 0.4, 0.3), (9.5, h - 3.9, 0))
    return m


def bollard():
    m = kit.Model("bollard")
    iron = m.material("paint", (0.12, 0.12, 0.13))
    yellow = m.material("band", (0.95, 0.78, 0.1))
    m.lathe_y("Bollard", iron, [(-0.4, 0.2), (-0.3, 0.2), (-0.25, 0.14), (0.2, 0.15), (0.28, 0.24), (0.4, 0.22)],
              segments=8, bottom=False, smooth=True)
    m.lathe_y("Bollard", yellow, [(-0.05, 0.155), (0.08, 0.155)], segments=8, bottom=False)
    return m


def stack():
    m = kit.Model("stack")
    paint = m.material("paint", (0.2, 0.4, 0.65))
    other = m.material("upper", (0.75, 0.2, 0.15))
    steel = m.material("steel", (0.25, 0.25, 0.27))
    w, h, l = 2.5, 2.6, 6.0
    for y, mat, dz in ((-1.3, paint, 0.0), (1.3, other, 0.15)):
        m.box("Stack", mat, (w - 0.06, h - 0.06, l - 0.06), (0, y, dz))
        for sx in (-1, 1):
            for sz in (-1, 1):
                m.box("Stack", steel, (0.14, h, 0.14), (sx * (w * 0.5 - 0.06), y, dz + sz * (l * 0.5 - 0.06)))
        for sz in (-1, 1):  # door bars
            for i in range(2):
                m.box("Stack", steel, (0.05, h - 0.3, 0.05), ((-0.4 + 0.8 * i), y, dz + sz * (l * 0.5 - 0.01)))
    return m


def oil_tank():
    m = kit.Model("oiltank")
    paint = m.material("paint", (0.88, 0.88, 0.85))
    shade = m.material("paint_shade", (0.62, 0.62, 0.6))
    steel = m.material("steel", (0.3, 0.3, 0.32))
    m.lathe_y("Tank", shade, [(-3.5, 4.0), (-3.2, 4.0)], segments=16, bottom=False)
    m.lathe_y("Tank", paint, [(-3.2, 3.9), (2.8, 3.9), (3.5, 0.0)], segments=16, bottom=False, smooth=True)
    m.lathe_y("Tank", shade, [(0.0, 3.93), (0.3, 3.93)], segments=16, bottom=False)
    # The stair winding up the side, and the rail round the roof's edge.
    for i in range(8):
        a = 0.3 + i * 0.22
        x, z = math.cos(a) * 4.0, math.sin(a) * 4.0
        m.box("Tank", steel, (0.7, 0.08, 0.35), (x, -3.0 + i * 0.75, z), rot_y=-a)
    m.lathe_y("Tank", steel, [(2.9, 3.8), (3.0, 3.8)], segments=16, bottom=False)
    return m


def warehouse():
    m = kit.Model("warehouse")
    wall = m.material("paint", (0.6, 0.6, 0.62))
    shade = m.material("paint_shade", (0.42, 0.42, 0.43))
    roof = m.material("roof", (0.4, 0.42, 0.45))
    glass = m.material("glass", (0.22, 0.28, 0.36))
    m.box("Building", wall, (1.0, 0.82, 1.0), (0, -0.09, 0))
    kit.gable_roof(m, "Building", roof, 0.32, 0.5, overhang=0.02, along="z")
    # Cladding ribs, roller doors on the yard sides and a row of high windows.
    for face in ("+z", "-z"):
        for i in range(6):
            kit.panel(m, "Building", shade, face, -0.42 + i * 0.168, -0.09, 0.02, 0.82)
    for face in ("+x", "-x"):
        kit.panel(m, "Building", shade, face, -0.18, -0.28, 0.26, 0.44)
        kit.panel(m, "Building", shade, face, 0.18, -0.28, 0.26, 0.44)
        kit.panel(m, "Building", glass, face, 0.0, 0.18, 0.9, 0.08)
    # Far off (the group "Far"): the walls and roof alone.
    m.box("Far", wall, (1.0, 0.82, 1.0), (0, -0.09, 0))
    kit.gable_roof(m, "Far", roof, 0.32, 0.5, overhang=0.02, along="z")
    return m


folder = kit.out_dir()
for model in (container(), drum(), crate(), pallet(), crane(), bollard(), stack(), oil_tank(), warehouse()):
    model.save(folder)
