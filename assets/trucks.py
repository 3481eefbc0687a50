# The six tanker trucks and their wheel, from the cheapest (truck0) to the dearest (truck5).
#
#   blender --background --python assets/trucks.py -- content/models
#
# Each truck is drawn in the truck's own frame: the origin on the ground between the wheels,
# -Z forward, so it fits the colliders the game gives every truck (the sizes below are the game's
# truck templates). The groups "Body", "Cab" and "Tank" hang on the truck's parts of those names.
# The wheel is one model for all: 0.5 m in radius, its rim facing +X; the game scales it to each
# truck's wheels and turns it round for the left side.

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

CLEARANCE, CHASSIS, CAB = 0.75, 1.3, 2.2
DECK = CLEARANCE + CHASSIS
FRONT_OVERHANG, TANDEM = 1.3, 1.3

# name: length, width, height, wheel radius, axles, wheelbase (as the game's templates)
SIZES = [
    (6.5, 2.30, 3.2, 0.48, 2, 3.7),
    (7.0, 2.35, 3.3, 0.50, 2, 4.0),
    (7.6, 2.40, 3.4, 0.50, 3, 4.1),
    (8.2, 2.45, 3.5, 0.52, 3, 4.4),
    (8.8, 2.50, 3.6, 0.53, 3, 4.6),
    (9.5, 2.55, 3.7, 0.55, 3, 4.8),
]

GLASS = (0.1, 0.16, 0.22)
CHROME = (0.78, 0.8, 0.83)
DARK = (0.12, 0.12, 0.13)
FRAME = (0.18, 0.18, 0.2)
HEADLAMP = (1.0, 0.96, 0.78)
TAILLAMP = (0.85, 0.08, 0.06)
AMBER = (1.0, 0.6, 0.1)

# How each one looks: the cab's build, its colours, the tank's shape and colours.
LOOKS = [
    # Water Runner: a plain flat-fronted city cab, a short round water tank.
    dict(cab="flat", cab_colour=(0.85, 0.2, 0.15), trim=DARK, tank="round",
         tank_colour=(0.55, 0.72, 0.9), band=(0.2, 0.35, 0.65), stacks=1),
    # Milk Hauler: a roof deflector, a white round tank with blue bands.
    dict(cab="deflector", cab_colour=(0.15, 0.4, 0.85), trim=CHROME, tank="round",
         tank_colour=(0.96, 0.96, 0.96), band=(0.15, 0.4, 0.85), stacks=1),
    # Fuel Carrier: a sun visor, an oval silver fuel tank with a red band.
    dict(cab="visor", cab_colour=(0.95, 0.75, 0.1), trim=DARK, tank="oval",
         tank_colour=(0.76, 0.78, 0.82), band=(0.8, 0.15, 0.1), stacks=1),
    # Diesel King: a visor and a deflector, a tank of two compartments.
    dict(cab="visor_deflector", cab_colour=(0.2, 0.62, 0.3), trim=CHROME, tank="compartments",
         tank_colour=(0.8, 0.82, 0.85), band=(0.2, 0.62, 0.3), stacks=2),
    # Oil Titan: a long-nosed cab, a black oil tank.
    dict(cab="bonnet", cab_colour=(0.95, 0.5, 0.1), trim=DARK, tank="oval",
         tank_colour=(0.13, 0.13, 0.14), band=(0.95, 0.5, 0.1), stacks=2),
    # Road Giant: a long nose with a sleeper, lamps on the roof, a polished tapered tank.
    dict(cab="sleeper", cab_colour=(0.93, 0.93, 0.96), trim=(0.85, 0.65, 0.2), tank="tapered",
         tank_colour=(0.88, 0.9, 0.93), band=(0.85, 0.65, 0.2), stacks=2),
]




def axles(length, n, wheelbase):
    front = -(length * 0.5 - FRONT_OVERHANG)
    rear = front + wheelbase
    return [front, rear] if n <= 2 else [front, rear - TANDEM * 0.5, rear + TANDEM * 0.5]


def build_cab(m, look, L, W, H, r, f):
    """The cab, windows, lamps, bumper and mirrors; returns where the cab ends behind the front."""
    cab = m.material("cab", look["cab_colour"])
    trim = m.material("trim", look["trim"])
    glass = m.material("glass", GLASS)
    chrome = m.material("chrome", CHROME)
    dark = m.material("dark", DARK)
    lamp = m.material("headlamp", HEADLAMP, glow=True)
    amber = m.material("amber", AMBER, glow=True)
    hw = W * 0.5
    style = look["cab"]
    bonnet = style in ("bonnet", "sleeper")
    bottom = 2.0 * r + 0.12

    if bonnet:
        nose = 1.05
        back = 2.35 if style == "bonnet" else 2.6
        # The bonnet, a little narrower than the cab, its top falling to the grille.
        m.prism_x("Cab", cab, [(f + nose, bottom), (f + nose, 2.35), (f + 0.05, 2.2), (f, 2.05), (f, bottom)],
                  -hw + 0.22, hw - 0.22)
        m.box("Cab", chrome if style == "sleeper" else dark, (W - 0.6, 0.8, 0.05), (0, bottom + 0.5, f - 0.02))
        for i in range(4):  # the grille's bars
            m.box("Cab", dark if style == "sleeper" else trim, (W - 0.7, 0.05, 0.04), (0, bottom + 0.2 + i * 0.2, f - 0.05))
        # Wings over the front wheels.
        wing = [(f + nose + 0.35, 1.2), (f + nose + 0.35, 1.5), (f + 0.15, 1.5), (f + 0.15, 1.35)]
        m.prism_x("Cab", cab, wing, hw - 0.25, hw)
        m.prism_x("Cab", cab, wing, -hw, -hw + 0.25)
        c0 = f + nose
        m.prism_x("Cab", cab, [(f + back, bottom), (f + back, H), (c0 + 0.3, H), (c0 + 0.05, 2.45), (c0, bottom)],
                  -hw, hw)
        screen = [(c0 + 0.07, 2.5), (c0 + 0.27, H - 0.12)]
        side_win = [(c0 + 0.2, 2.55), (c0 + 0.95, 2.55), (c0 + 0.95, H - 0.15), (c0 + 0.32, H - 0.15)]
        if style == "sleeper":  # the sleeper's raised roof behind the doors
            m.prism_x("Cab", cab, [(f + back, H), (f + back, H + 0.35), (c0 + 1.2, H + 0.35), (c0 + 0.9, H)],
                      -hw + 0.05, hw - 0.05)
            for i in range(5):  # the lamps along the roof's front
                m.box("Cab", amber, (0.16, 0.1, 0.08), (-0.6 + i * 0.3, H + 0.05, c0 + 0.55))
        lamp_y, lamp_z = bottom + 0.25, f + 0.02
        lamp_x = hw - 0.32
        end = f + back
    else:
        low = 2.25
        prof = [(f + CAB, bottom), (f + CAB, H), (f + 0.4, H), (f + 0.05, low + 0.05), (f, low), (f, bottom)]
        m.prism_x("Cab", cab, prof, -hw, hw)
        screen = [(f + 0.01, low + 0.12), (f + 0.34, H - 0.1)]
        side_win = [(f + 0.2, low + 0.05), (f + 1.05, low + 0.05), (f + 1.05, H - 0.15), (f + 0.45, H - 0.15)]
        # The grille in the lower panel.
        m.box("Cab", trim, (W - 0.9, 0.5, 0.04), (0, bottom + 0.55, f - 0.01))
        for i in range(3):
            m.box("Cab", dark, (W - 1.0, 0.06, 0.03), (0, bottom + 0.38 + i * 0.17, f - 0.03))
        if "deflector" in style:  # a wedge on the roof that lifts the air over the tank
            m.prism_x("Cab", trim if style == "deflector" else cab,
                      [(f + CAB - 0.1, H), (f + CAB - 0.1, H + 0.45), (f + 1.2, H + 0.4), (f + 0.6, H)],
                      -hw + 0.1, hw - 0.1)
        if "visor" in style:  # a sun visor over the windscreen
            m.prism_x("Cab", trim, [(f + 0.5, H), (f + 0.5, H + 0.06), (f + 0.1, H - 0.02), (f + 0.1, H - 0.08)],
                      -hw + 0.05, hw - 0.05)
        lamp_y, lamp_z = bottom + 0.18, f - 0.02
        lamp_x = hw - 0.3
        end = f + CAB

    # The windscreen: a thin slab just proud of the cab's sloping front.
    (z0, y0), (z1, y1) = screen
    dz, dy = z1 - z0, y1 - y0
    length = (dz * dz + dy * dy) ** 0.5
    nz, ny = -dy / length * 0.03, dz / length * 0.03
    m.prism_x("Cab", glass, [(z0, y0), (z1, y1), (z1 + nz, y1 + ny), (z0 + nz, y0 + ny)], -hw + 0.1, hw - 0.1)
    # Door windows on both sides.
    for side in (-1, 1):
        x0, x1 = (hw - 0.01, hw + 0.02) if side > 0 else (-hw - 0.02, -hw + 0.01)
        m.prism_x("Cab", glass, side_win, x0, x1)
        # The door's step and handle.
        m.box("Cab", dark, (0.12, 0.05, 0.3), (side * (hw - 0.04), bottom - 0.2, side_win[0][0] + 0.4))
        m.box("Cab", chrome, (0.03, 0.04, 0.22), (side * (hw + 0.02), side_win[0][1] - 0.25, side_win[1][0] - 0.2))
        # Mirrors on arms out from the front corners of the cab.
        mz = side_win[0][0] + 0.02
        m.box("Cab", dark, (0.3, 0.04, 0.04), (side * (hw + 0.12), side_win[0][1] + 0.05, mz))
        m.box("Cab", dark, (0.08, 0.42, 0.2), (side * (hw + 0.28), side_win[0][1] + 0.2, mz))
        m.box("Cab", glass, (0.1, 0.36, 0.02), (side * (hw + 0.28), side_win[0][1] + 0.2, mz + 0.1))
        # Head lamps and an indicator at each end of the front.
        m.box("Cab", lamp, (0.4, 0.2, 0.06), (side * lamp_x, lamp_y, lamp_z))
        m.box("Cab", amber, (0.14, 0.12, 0.06), (side * (lamp_x + 0.27), lamp_y, lamp_z))
    # The front bumper, across the whole front below the lamps.
    m.box("Cab", chrome if look["stacks"] > 1 else trim, (W + 0.04, 0.3, 0.25), (0, CLEARANCE - 0.1, f + 0.1))
    return end


def build_body(m, look, L, W, H, r, f, cab_end, axle_z):
    frame = m.material("frame", FRAME)
    chrome = m.material("chrome", CHROME)
    tail = m.material("taillamp", TAILLAMP, glow=True)
    amber = m.material("amber", AMBER, glow=True)
    hw, half = W * 0.5, L * 0.5
    rail_top = 2.0 * r + 0.25
    # Two rails from the bumper to the tail, and the bar across the tail.
    for side in (-1, 1):
        m.box("Body", frame, (0.16, 0.3, L - 0.35), (side * 0.45, rail_top - 0.15, 0.1))
    m.box("Body", frame, (W - 0.1, 0.22, 0.14), (0, CLEARANCE + 0.05, half - 0.08))
    for side in (-1, 1):
        m.box("Body", tail, (0.32, 0.14, 0.05), (side * (hw - 0.28), CLEARANCE + 0.08, half - 0.0))
        m.box("Body", amber, (0.12, 0.14, 0.05), (side * (hw - 0.5), CLEARANCE + 0.08, half - 0.0))
    # Mud flaps behind the last wheels, guards over the rear wheels.
    rear0, rear1 = axle_z[1], axle_z[-1]
    for side in (-1, 1):
        x = side * (hw - 0.35)
        m.box("Body", frame, (0.5, 0.5, 0.04), (x, CLEARANCE - 0.05, rear1 + r + 0.2))
        m.box("Body", frame, (0.52, 0.06, rear1 - rear0 + 2 * r + 0.3), (x, 2 * r + 0.12, (rear0 + rear1) * 0.5))
    # Side guards between the axles.
    gap0, gap1 = axle_z[0] + r + 0.2, rear0 - r - 0.15
    for side in (-1, 1):
        for y in (CLEARANCE - 0.05, CLEARANCE + 0.25):
            m.box("Body", chrome, (0.04, 0.1, gap1 - gap0 - 1.2), (side * (hw - 0.06), y, (gap0 + 1.2 + gap1) * 0.5))
    # The fuel tank on the left, the battery box on the right, both just behind the cab.
    m.tube("Body", chrome, "z", 0.28, 1.0, (-(hw - 0.38), CLEARANCE + 0.3, gap0 + 0.55), segments=12)
    m.box("Body", frame, (0.5, 0.5, 0.7), (hw - 0.35, CLEARANCE + 0.3, gap0 + 0.5))
    # The exhaust stacks stand behind the cab.
    for i in range(look["stacks"]):
        side = 1 if i == 0 else -1
        x, z = side * (hw - 0.22), cab_end + 0.12
        m.tube("Body", chrome, "y", 0.075, H + 0.45 - 1.2, (x, (H + 0.45 + 1.2) * 0.5, z), segments=8)
        m.tube("Body", frame, "y", 0.08, 0.08, (x, H + 0.45, z), segments=8)


def build_tank(m, look, L, W, H, f, cab_end):
    shell = m.material("tank", look["tank_colour"])
    band = m.material("band", look["band"])
    rail = m.material("rail", CHROME)
    frame = m.material("frame", FRAME)
    hw, half = W * 0.5, L * 0.5
    # Where the tank's collider ends above the deck; an oval tank sits a little lower and wider.
    radius = min(hw - 0.1, (H - DECK) * 0.5 + 0.1)
    top = DECK + 2.0 * radius
    kind = look["tank"]
    if kind in ("oval", "compartments"):
        top -= 0.2
    bottom = 1.45
    ry = (top - bottom) * 0.5
    rx = min(hw - 0.05, ry * (1.18 if kind != "round" else 1.0))
    cy = bottom + ry
    z0, z1 = cab_end + 0.2, half - 0.15
    cap = 0.3
    a, b = z0 + cap, z1 - cap
    if kind == "tapered":  # narrow at the front, full at the back, as a polished tanker is
        rings = [(a, rx * 0.82, ry * 0.82), (a + (b - a) * 0.45, rx, ry), (b, rx, ry)]
        front = (rx * 0.82, ry * 0.82)
    else:
        rings = [(a, rx, ry), (b, rx, ry)]
        front = (rx, ry)
    m.loft("Tank", shell, "z", rings, centre=(0.0, cy, 0.0), segments=20)
    m.dome_z("Tank", shell, front[0], front[1], cap, a, -1, segments=20, rings=3, y=cy)
    m.dome_z("Tank", shell, rx, ry, cap, b, 1, segments=20, rings=3, y=cy)
    def band_at(z, w, rxs=rx, rys=ry):
        m.loft("Tank", band, "z", [(z - w * 0.5, rxs + 0.03, rys + 0.03), (z + w * 0.5, rxs + 0.03, rys + 0.03)],
               centre=(0.0, cy, 0.0), segments=20)

    # Bands round the shell, a wide one on the compartment tank where its two halves meet.
    band_at(b - 0.1, 0.12)
    band_at(a + 0.1, 0.12, *front)
    if kind == "compartments":
        band_at((a + b) * 0.5, 0.35)
    else:
        band_at((a + b) * 0.5, 0.12, *(rings[1][1:] if kind == "tapered" else (rx, ry)))
    # Saddles on the rails under the tank.
    for z in (a + 0.3, (a + b) * 0.5, b - 0.3):
        m.box("Tank", frame, (1.5, 0.35, 0.2), (0, bottom - 0.05, z))
    # The walkway along the top, hatches through it, a rail on posts each side.
    ytop = cy + ry
    m.box("Tank", frame, (0.6, 0.05, b - a + 0.2), (0, ytop + 0.03, (a + b) * 0.5))
    hatches = 3 if kind == "compartments" or b - a > 4.0 else 2
    for i in range(hatches):
        z = a + (b - a) * (i + 0.5) / hatches
        m.tube("Tank", rail, "y", 0.22, 0.12, (0, ytop + 0.1, z), segments=10)
    posts = 4
    for side in (-1, 1):
        x = side * 0.32
        m.box("Tank", rail, (0.04, 0.04, b - a - 0.2), (x, ytop + 0.5, (a + b) * 0.5))
        for i in range(posts):
            z = a + 0.1 + (b - a - 0.2) * i / (posts - 1)
            m.box("Tank", rail, (0.04, 0.47, 0.04), (x, ytop + 0.27, z))
    # The ladder up the back.
    lz = z1 + 0.07
    y_low, y_high = CLEARANCE + 0.35, ytop + 0.5
    for side in (-1, 1):
        m.box("Tank", rail, (0.05, y_high - y_low, 0.05), (side * 0.22, (y_low + y_high) * 0.5, lz))
    rungs = int((y_high - y_low) / 0.32)
    for i in range(rungs):
        m.box("Tank", rail, (0.44, 0.04, 0.04), (0, y_low + 0.2 + i * 0.32, lz))
    # Its top bends over onto the walkway.
    for side in (-1, 1):
        m.box("Tank", rail, (0.05, 0.05, lz - b + 0.1), (side * 0.22, y_high, (lz + b) * 0.5))


def build_truck(index):
    L, W, H, r, n, wheelbase = SIZES[index]
    look = LOOKS[index]
    m = kit.Model("truck%d" % index)
    f = -L * 0.5
    axle_z = axles(L, n, wheelbase)
    cab_end = build_cab(m, look, L, W, H, r, f)
    build_body(m, look, L, W, H, r, f, cab_end, axle_z)
    build_tank(m, look, L, W, H, f, cab_end)
    return m


def build_wheel():
    m = kit.Model("wheel")
    tyre = m.material("tyre", (0.07, 0.07, 0.08))
    rim = m.material("rim", (0.75, 0.76, 0.78))
    hub = m.material("hub", (0.15, 0.15, 0.16))
    nut = m.material("nut", (0.15, 0.15, 0.16))
    # The tyre's cross-section from the inner shoulder to the outer wall: a flat tread with
    # rounded shoulders. Its inner wall faces the truck's frame and is left out.
    m.loft("Wheel", tyre, "x", [(-0.2, 0.46, 0.46), (-0.15, 0.5, 0.5), (0.15, 0.5, 0.5),
                                 (0.2, 0.46, 0.46), (0.2, 0.3, 0.3)], segments=16, smooth=False)
    # The rim's face sits just inside the tyre's outer wall; the hub stands proud of it.
    ring = [(0.18, math.sin(2 * math.pi * i / 16) * 0.3, math.cos(2 * math.pi * i / 16) * 0.3) for i in range(16)]
    m.faces("Wheel", rim, ring, [tuple(range(16))], inside=(0.0, 0.0, 0.0))
    m.tube("Wheel", hub, "x", 0.11, 0.08, (0.21, 0.0, 0.0), segments=8, caps=True, smooth=True)
    for i in range(6):
        a = 2 * math.pi * i / 6
        # Wheel nuts round the hub, dark vents between them: the marks that show the wheel turning.
        y, z = math.sin(a) * 0.16, math.cos(a) * 0.16
        m.quad("Wheel", nut, (0.185, y - 0.025, z - 0.025), (0.185, y + 0.025, z - 0.025),
               (0.185, y + 0.025, z + 0.025), (0.185, y - 0.025, z + 0.025), (1, 0, 0))
        b = a + math.pi / 6
        y, z = math.sin(b) * 0.24, math.cos(b) * 0.24
        m.quad("Wheel", nut, (0.182, y - 0.04, z - 0.04), (0.182, y + 0.04, z - 0.04),
               (0.182, y + 0.04, z + 0.04), (0.182, y - 0.04, z + 0.04), (1, 0, 0))
    return m


# The cab seen from the driver's seat, one for every truck: the dashboard with its gauges, the
# steering wheel, the pillars and frames round the windows and a mirror out of each side. It is
# drawn in the driver's eye frame (the eye at the origin, level with the truck, -Z ahead, the
# driver on the cab's left, so the cab runs from 0.68 m to his left to 1.75 m to his right). The
# wheel ("Wheel", round its own centre, its face towards +Z) and the speedometer's needle
# ("Needle", pointing up from its pivot) are groups of their own, which the game places and turns.
IN_TRIM = (0.34, 0.34, 0.37)
IN_DARK = (0.07, 0.07, 0.08)
IN_PANEL = (0.3, 0.3, 0.32)
IN_FACE = (0.9, 0.9, 0.86)
IN_GLASS = (0.55, 0.62, 0.7)
NEEDLE = (0.95, 0.2, 0.1)
LEFT, RIGHT = -0.68, 1.75
GAUGE_Y, GAUGE_Z, GAUGE_R = -0.33, -0.9, 0.075
SPEEDO_X, REVS_X = -0.1, 0.1


def build_gauge(m, x, face, dark, ticks):
    m.tube("Dash", dark, "z", GAUGE_R + 0.012, 0.03, (x, GAUGE_Y, GAUGE_Z - 0.012), segments=16)
    m.tube("Dash", face, "z", GAUGE_R, 0.01, (x, GAUGE_Y, GAUGE_Z + 0.008), segments=16)
    # The scale from lower left round the top to lower right, as the needle sweeps it.
    for i in range(ticks):
        a = math.radians(135.0 - 270.0 * i / (ticks - 1))
        u, v = -math.sin(a), math.cos(a)
        m.box("Dash", dark, (0.006, 0.018, 0.004), (x + u * (GAUGE_R - 0.014), GAUGE_Y + v * (GAUGE_R - 0.014),
                                                    GAUGE_Z + 0.015), rot_z=a)


def build_interior():
    m = kit.Model("cab_interior")
    trim = m.material("trim", IN_TRIM)
    dark = m.material("dark", IN_DARK)
    panel = m.material("panel", IN_PANEL)
    face = m.material("gauge", IN_FACE)
    mirror = m.material("mirror", IN_GLASS)
    needle = m.material("needle", NEEDLE, glow=True)
    # The dashboard across the cab under the windscreen, its top falling a little towards the glass.
    m.prism_x("Dash", panel, [(-0.72, -0.95), (-0.72, -0.46), (-0.8, -0.42), (-1.3, -0.44), (-1.3, -0.95)],
              LEFT, RIGHT)
    # The panel the driver's gauges sit in and the hood over them against the glare.
    m.prism_x("Dash", trim, [(-0.92, -0.45), (-0.92, -0.26), (-1.02, -0.28), (-1.02, -0.45)], -0.22, 0.22)
    m.box("Dash", trim, (0.44, 0.02, 0.1), (0.0, -0.255, -0.88), rot_x=math.radians(-8.0))
    build_gauge(m, SPEEDO_X, face, dark, 7)
    build_gauge(m, REVS_X, face, dark, 5)
    # The steering column up to the wheel, a console and its switches on the right.
    m.box("Dash", dark, (0.07, 0.07, 0.3), (0.0, -0.63, -0.78), rot_x=math.radians(-35.0))
    m.box("Dash", dark, (0.5, 0.4, 0.5), (0.55, -0.8, -0.95))
    for i in range(4):
        m.box("Dash", face, (0.05, 0.03, 0.01), (0.42 + i * 0.08, -0.52, -0.71), rot_x=math.radians(-30.0))
    # The glovebox lid on the passenger's side.
    m.box("Dash", trim, (0.6, 0.2, 0.02), (1.25, -0.56, -0.725))
    # The A-pillars up the windscreen's sides, the header across its top with the driver's visor.
    for x in (LEFT - 0.02, RIGHT + 0.02):
        m.prism_x("Frame", trim, [(-1.3, -0.44), (-1.25, -0.44), (-0.96, 0.36), (-1.01, 0.36)], x - 0.03, x + 0.03)
    m.box("Frame", trim, (RIGHT - LEFT + 0.2, 0.12, 0.14), ((LEFT + RIGHT) * 0.5, 0.4, -0.96))
    m.box("Frame", panel, (0.6, 0.03, 0.22), (0.0, 0.33, -0.86), rot_x=math.radians(12.0))
    # The door window frames down each side: a rail along the top, the door's belt below the glass
    # and the pillar behind it; the door's panel below the belt.
    for x in (LEFT, RIGHT):
        m.box("Frame", trim, (0.06, 0.06, 1.3), (x, 0.36, -0.35))
        m.box("Frame", panel, (0.1, 0.08, 1.35), (x, -0.42, -0.6))
        m.box("Frame", trim, (0.06, 0.8, 0.1), (x, -0.02, 0.3))
        m.box("Frame", panel, (0.04, 0.5, 1.3), (x + (0.02 if x > 0 else -0.02), -0.7, -0.6))
    # The mirrors on arms out from the front corners of the doors.
    # The passenger's mirror stands far forward on its arm, where the driver sees it past the glass.
    for x, z, arm in ((LEFT, -1.35, -0.44), (RIGHT, -2.2, 0.3)):
        m.box("Frame", dark, (abs(arm) - 0.04, 0.03, 0.03), (x + arm * 0.5, -0.3, z))
        m.box("Frame", dark, (0.16, 0.3, 0.05), (x + arm, -0.2, z))
        m.box("Frame", mirror, (0.13, 0.26, 0.01), (x + arm, -0.2, z + 0.03))

    # The wheel: a rim of short sections, three spokes and a boss.
    sections, radius = 16, 0.22
    for i in range(sections):
        a = 2.0 * math.pi * (i + 0.5) / sections
        chord = 2.0 * radius * math.sin(math.pi / sections) + 0.006
        m.box("Wheel", dark, (chord, 0.03, 0.035), (math.sin(a) * radius, math.cos(a) * radius, 0.0),
              rot_z=-a)
    for deg in (90.0, 270.0, 180.0):
        a = math.radians(deg)
        m.box("Wheel", trim, (radius, 0.035, 0.02), (math.sin(a) * radius * 0.5, math.cos(a) * radius * 0.5, -0.01),
              rot_z=math.radians(90.0 - deg))
    m.tube("Wheel", trim, "z", 0.06, 0.05, (0.0, 0.0, -0.015), segments=12)
    # A mark at the top of the rim, so a turned wheel shows how far it is turned.
    m.box("Wheel", face, (0.03, 0.036, 0.038), (0.0, radius, 0.0))

    # The speedometer's needle, from its pivot up to just inside the scale.
    m.box("Needle", needle, (0.008, GAUGE_R - 0.01, 0.004), (0.0, (GAUGE_R - 0.01) * 0.5 - 0.008, 0.0))
    m.tube("Needle", dark, "z", 0.012, 0.006, (0.0, 0.0, 0.003), segments=8)
    return m


def main():
    folder = kit.out_dir()
    os.makedirs(folder, exist_ok=True)
    for i in range(len(SIZES)):
        build_truck(i).save(folder)
    build_wheel().save(folder)
    build_interior().save(folder)


main()
