#!/usr/bin/env python3
"""Writes the game's level files (content/levels/<mode>/levelNN.json) and the clocks of the level
catalogues (content/levels/<mode>.json), from the table of places below.

Each level is one road: from the spawn, a straight leg, a bend, and a straight leg to each route
point's marker, which faces along its leg; after the marker the road runs on to the next bend.
The direction arrow of each step stands at its bend. Scenery is scattered clear of the road.
The same seed always gives the same files:

    scripts/make-levels.py            # rewrite every level
    scripts/make-levels.py --check    # fail when the files on disk differ from what it would write
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVELS = ROOT / "content" / "levels"

# Themes: ground, sky, building colours, prop kinds, tree and building density.
THEMES = {
    "depot": dict(biome="port", ground=[0.46, 0.47, 0.45], sky=[0.62, 0.72, 0.84], walls=[[0.62, 0.6, 0.55], [0.5, 0.55, 0.6], [0.7, 0.66, 0.58]],
                  props=["container", "crate", "barrel", "pallet", "lamp"], trees=10, buildings=14, tall=(6, 12),
                  front=0.55, rows="lamp"),
    "port": dict(biome="port", ground=[0.52, 0.53, 0.55], sky=[0.6, 0.75, 0.9], walls=[[0.55, 0.6, 0.68], [0.68, 0.66, 0.6]],
                 props=["container", "container", "crane", "barrel", "crate"], trees=4, buildings=10, tall=(8, 16),
                 front=0.5, rows="container"),
    "city": dict(biome="city", ground=[0.42, 0.42, 0.44], sky=[0.65, 0.72, 0.82], walls=[[0.75, 0.7, 0.62], [0.55, 0.5, 0.48], [0.62, 0.68, 0.74], [0.8, 0.78, 0.72]],
                 props=["lamp", "bench", "cone", "crate"], trees=14, buildings=24, tall=(12, 30),
                 front=0.85, rows="lamp"),
    "desert": dict(biome="desert", ground=[0.86, 0.74, 0.52], sky=[0.85, 0.8, 0.7], walls=[[0.85, 0.72, 0.55], [0.78, 0.66, 0.5]],
                   props=["cactus", "rock", "rock", "barrel"], trees=0, buildings=5, tall=(4, 7),
                   front=0.08, rows="cactus"),
    "farm": dict(biome="forest", ground=[0.42, 0.62, 0.3], sky=[0.6, 0.78, 0.95], walls=[[0.7, 0.25, 0.2], [0.85, 0.82, 0.72]],
                 props=["haybale", "haybale", "silo", "crate"], trees=36, buildings=6, tall=(5, 8),
                 front=0.12, rows="tree"),
    "industrial": dict(biome="city", ground=[0.5, 0.48, 0.44], sky=[0.66, 0.68, 0.72], walls=[[0.6, 0.6, 0.62], [0.45, 0.48, 0.52], [0.7, 0.62, 0.5]],
                       props=["silo", "container", "barrel", "pallet", "lamp"], trees=8, buildings=16, tall=(8, 18),
                       front=0.6, rows="lamp"),
    "forest": dict(biome="forest", ground=[0.3, 0.45, 0.25], sky=[0.58, 0.7, 0.8], walls=[[0.5, 0.38, 0.28]],
                   props=["rock", "crate", "pallet"], trees=60, buildings=4, tall=(4, 6),
                   front=0.0, rows="tree"),
    "mountain": dict(biome="mountain", ground=[0.48, 0.46, 0.42], sky=[0.7, 0.78, 0.88], walls=[[0.6, 0.58, 0.55]],
                     props=["rock", "rock", "cone", "lamp"], trees=24, buildings=4, tall=(5, 9),
                     front=0.0, rows="rock"),
}

# name, theme, loader, variant, options
# Along the EASY and HARD lists the levels get harder in order: longer routes, sharper bends,
# narrower roads, more steps (the fuel runs come last) and tighter clocks (RAMP below). The first
# EASY level is the plain depot run: loader, load, finish. "clock" scales a level's ramped clock
# where play-testing with the novice driver (scripts/level-report) found the expert's sum too kind
# or too harsh: hurdles beside a fail volume cost a new driver more than the sum allows for, a
# fuel run without one less.
EASY = [
    ("Riverside Depot", "depot", "ConcreteTanker", "Bricks", {}),
    ("Old Town Block", "city", "VehicleTanker", "Cars", {}),
    ("Dune Road", "desert", "ConcreteTanker", "Sand", {"fail": True}),
    ("Mill Lane Estate", "industrial", "ConcreteTanker", "Pipe", {"hurdles": True}),
    ("Green Valley Farm", "farm", "OilTanker", "Oil", {"cut": True}),
    ("Quarry Track", "mountain", "ConcreteTanker", "Roof", {"loaderTrigger": True}),
    ("Airport Apron", "depot", "VehicleTanker", "PolicePradoCar", {"finishTrigger": True}),
    ("Rail Yard", "industrial", "OilTanker", "Oil", {"hurdles": True, "fail": True}),
    ("Market Square", "city", "ConcreteTanker", "Bricks", {"loadTrigger": True}),
    ("Harbour Quay", "port", "OilTanker", "Oil", {"fuel": True}),
    ("Orchard Hill", "farm", "VehicleTanker", "Cars", {"fuel": True}),
    ("Lakeside Marina", "port", "VehicleTanker", "VigoCar", {"fuel": True, "cut": True}),
]
HARD = [
    ("Steelworks", "industrial", "ConcreteTanker", "Roof", {"fail": True, "loaderTrigger": True}),
    ("Logging Camp", "forest", "VehicleTanker", "Cars", {"hurdles": True, "loadTrigger": True}),
    ("Wheat Belt Farm", "farm", "ConcreteTanker", "Sand", {"hurdles": True, "finishTrigger": True}),
    ("Shipyard Docks", "port", "VehicleTanker", "PolicePradoCar", {"hurdles": True, "cut": True, "finishTrigger": True}),
    ("Canyon Pass", "desert", "OilTanker", "Oil", {"fail": True, "hurdles": True, "clock": 1.05}),
    ("Mountain Dam", "mountain", "ConcreteTanker", "Bricks", {"fail": True, "cut": True}),
    ("Downtown Grid", "city", "VehicleTanker", "PolicePradoCar", {"hurdles": True, "cut": True}),
    ("Refinery Row", "industrial", "OilTanker", "Oil", {"fuel": True, "cut": True, "fail": True}),
    ("Salt Flats", "desert", "VehicleTanker", "VigoCar", {"fuel": True, "hurdles": True}),
    ("Ring Road Junction", "city", "OilTanker", "Oil", {"fuel": True, "fail": True, "clock": 1.05}),
    ("Container Port", "port", "ConcreteTanker", "Pipe", {"hurdles": True, "fuel": True, "clock": 0.975}),
    ("Power Station", "industrial", "ConcreteTanker", "Pipe", {"hurdles": True, "fail": True, "fuel": True, "clock": 0.957}),
]

# The difficulty ramp of a list, from its first level to its last (linear in between): road width,
# pad width (a pad is 5 m longer than wide), the mean turn of a bend in degrees, the leg from a bend to its marker and the run past the
# marker to the next bend (m), and the clock over the expert's careful drive (expert_seconds): the
# expert takes about 1 / slack of the clock: 30 % to 46 % on EASY (three stars), 46 % to 56 % on HARD.
RAMP = {
    "easy": dict(width=(13.0, 10.0), pad=(5.5, 4.5), turn=(45.0, 90.0), lead=(42.0, 62.0), run=(30.0, 36.0), slack=(3.33, 2.17)),
    "hard": dict(width=(10.0, 8.0), pad=(4.4, 3.8), turn=(80.0, 125.0), lead=(58.0, 88.0), run=(32.0, 40.0), slack=(2.15, 1.8)),
}
FREE = [
    ("Desert Oasis", "desert", "OilTanker", "Oil", {"fuel": True}),
    ("Coastal Village", "port", "VehicleTanker", "Cars", {"hurdles": True}),
    ("Suburb Loop", "city", "ConcreteTanker", "Roof", {"cut": True}),
    ("Brickworks", "industrial", "ConcreteTanker", "Bricks", {"fail": True}),
    ("Cargo Airport", "depot", "VehicleTanker", "VigoCar", {"finishTrigger": True, "fuel": True}),
    ("Pine Forest Sawmill", "forest", "ConcreteTanker", "Sand", {"hurdles": True}),
]

# Solid scenery keeps MARGIN metres from every road edge (the loader refuses a file that does not,
# game/gameplay/LevelFileParse.cpp), so a slip off the road leaves room to steer back. Lamp posts and
# cones give way when hit and may stand closer. The sizes are the props' as the game builds them.
MARGIN = 4.0
GIVES_WAY = {"lamp", "cone", "sign", "snowpole", "signpost"}
PROP_SIZE = {"crate": (1.4, 1.4), "barrel": (0.9, 0.9), "cone": (0.5, 0.5), "container": (2.5, 6.0),
             "haybale": (1.6, 1.6), "rock": (2.0, 1.7), "lamp": (0.3, 0.3), "cactus": (0.6, 0.6),
             "silo": (5.0, 5.0), "crane": (1.2, 1.2), "pallet": (1.2, 1.2), "bench": (2.0, 0.6),
             "barrier": (2.0, 0.6), "sign": (0.8, 0.2), "bush": (1.8, 1.8), "bin": (0.7, 0.7), "bollard": (0.5, 0.5),
             "stack": (2.5, 6.0), "oiltank": (8.0, 8.0), "palm": (0.5, 0.5), "deadtree": (0.4, 0.4),
             "outcrop": (6.0, 5.0), "watertank": (3.0, 3.0), "fence": (4.0, 0.2), "scrub": (1.2, 1.2),
             "logpile": (4.0, 2.0), "stump": (0.8, 0.8), "crag": (6.0, 5.0), "guardrail": (4.0, 0.3),
             "snowpole": (0.15, 0.15), "cairn": (1.2, 1.2), "signpost": (0.3, 0.3)}

# Each place's dressing: the kit props set along its road (`along`, at the shoulders past the
# margin, or at the kerb for the ones that give way) and scattered around it (`around`), on top of
# the THEMES' own props. A level file names its dressing (the kinds of both) in "dressing".
DRESSING = {
    "depot": dict(along=["barrier", "bin", "bollard"], around=["stack", "fence", "bush", "oiltank"]),
    "port": dict(along=["bollard", "barrier", "sign"], around=["stack", "oiltank", "fence", "bollard"]),
    "city": dict(along=["bush", "sign", "bin", "barrier"], around=["bush", "bench", "bin", "sign"]),
    "desert": dict(along=["scrub", "fence", "palm"], around=["palm", "deadtree", "outcrop", "watertank", "scrub"]),
    "farm": dict(along=["fence", "bush"], around=["haybale", "logpile", "stump", "fence", "bush"]),
    "industrial": dict(along=["barrier", "sign", "bin"], around=["oiltank", "stack", "fence", "barrier"]),
    "forest": dict(along=["stump", "signpost", "bush"], around=["logpile", "stump", "bush", "fence"]),
    "mountain": dict(along=["guardrail", "snowpole", "cairn"], around=["crag", "cairn", "signpost", "snowpole"]),
}
TREE_TRUNK = 0.5

VARIANT_FIELD = {"ConcreteTanker": "currentConcreteObject", "OilTanker": "currentOilObject", "VehicleTanker": "currentVehicleObject"}
CARGO_WORDS = {"Bricks": "the bricks", "Pipe": "the pipes", "Roof": "the roof panels", "Sand": "the sand",
               "Oil": "the oil", "Cars": "the car", "PolicePradoCar": "the police car", "VigoCar": "the pick-up"}
LOADER_WORDS = {"ConcreteTanker": "the concrete loader", "OilTanker": "the oil loader", "VehicleTanker": "the car carrier"}


def direction(heading):
    h = math.radians(heading)
    return (-math.sin(h), -math.cos(h))


def add(p, d, k):
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def r1(v):
    return round(v, 1)


def seg_dist(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    L = dx * dx + dz * dz
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / L))
    cx, cz = ax + dx * t, az + dz * t
    return math.hypot(px - cx, pz - cz)


def footprint_dist(centre, heading, size, a, b):
    """How far a footprint (a box of `size` [w, d] turned by `heading`) stands from the segment a-b;
    0 when the segment runs through it. The loader measures the same way."""
    h = math.radians(heading)
    c, s = math.cos(h), math.sin(h)

    def local(p):
        qx, qz = p[0] - centre[0], p[1] - centre[1]
        return (c * qx - s * qz, s * qx + c * qz)

    la, lb = local(a), local(b)
    hx, hz = size[0] / 2, size[1] / 2
    # Does the segment cross the box? (slab clipping)
    t0, t1, hits = 0.0, 1.0, True
    for k, half in ((0, hx), (1, hz)):
        d = lb[k] - la[k]
        if abs(d) < 1e-9:
            if abs(la[k]) > half:
                hits = False
            continue
        u, v = (-half - la[k]) / d, (half - la[k]) / d
        if u > v:
            u, v = v, u
        t0, t1 = max(t0, u), min(t1, v)
        if t0 > t1:
            hits = False
    if hits:
        return 0.0

    def to_box(p):
        return math.hypot(max(abs(p[0]) - hx, 0.0), max(abs(p[1]) - hz, 0.0))

    best = min(to_box(la), to_box(lb))
    for x in (-hx, hx):
        for z in (-hz, hz):
            best = min(best, seg_dist((x, z), la, lb))
    return best


def seg_seg_dist(a, b, c, d):
    return min(seg_dist(a, c, d), seg_dist(b, c, d), seg_dist(c, a, b), seg_dist(d, a, b))


def make_route(rng, steps, hard):
    """Corners and markers of a route of `steps` markers; None when the road crosses itself."""
    heading = rng.choice([0, 90, 180, 270]) + rng.uniform(-10, 10)
    spawn = (0.0, 0.0)
    first = rng.uniform(30, 45)
    corner = add(spawn, direction(heading), first)
    poly = [spawn, corner]
    markers, arrows = [], []
    for i in range(steps):
        turn = rng.choice([-90, 90, -60, 60, -45, 45] if not hard else [-90, 90, -120, 120, -60, 60])
        heading = (heading + turn) % 360
        arrows.append((corner, heading))
        lead = rng.uniform(45, 70) if not hard else rng.uniform(60, 95)
        m = add(corner, direction(heading), lead)
        markers.append((m, heading, lead))
        run = rng.uniform(28, 40) if i + 1 < steps else 30
        corner = add(m, direction(heading), run)
        poly.append(corner)
    # Non-neighbouring legs stay well apart, so that scenery and hazards fit between them.
    for i in range(len(poly) - 1):
        for j in range(i + 2, len(poly) - 1):
            if seg_seg_dist(poly[i], poly[i + 1], poly[j], poly[j + 1]) < 40:
                return None
    return dict(poly=poly, markers=markers, arrows=arrows)


def lerp(a, b, t):
    return a + (b - a) * t


def make_ramp_route(rng, steps, turn_mean, lead, run):
    """A route of a ramped list: legs of the given lengths, bends about `turn_mean` degrees (their
    mean exactly that, so the list's bends sharpen in order); None when the road crosses itself."""
    heading = rng.choice([0, 90, 180, 270]) + rng.uniform(-10, 10)
    spawn = (0.0, 0.0)
    corner = add(spawn, direction(heading), 35.0)
    poly = [spawn, corner]
    mags = [turn_mean + rng.uniform(-12, 12) for _ in range(steps)]
    shift = turn_mean - sum(mags) / steps
    mags = [m + shift for m in mags]
    markers, arrows = [], []
    for i in range(steps):
        heading = (heading + mags[i] * rng.choice([-1, 1])) % 360
        arrows.append((corner, heading))
        m = add(corner, direction(heading), lead)
        markers.append((m, heading, lead))
        corner = add(m, direction(heading), run if i + 1 < steps else 30)
        poly.append(corner)
    for i in range(len(poly) - 1):
        for j in range(i + 2, len(poly) - 1):
            if seg_seg_dist(poly[i], poly[i + 1], poly[j], poly[j + 1]) < 40:
                return None
    return dict(poly=poly, markers=markers, arrows=arrows)


def careful_seconds(length, pads, cut, fuel):
    """The free levels' careful drive: about 7 m/s, six seconds on every pad, the cut scene with its
    stage screen, the fuel stop."""
    return length / 7.0 + 6.0 * pads + (12.0 if cut else 0.0) + (8.0 if fuel else 0.0)


def expert_seconds(length, pads, gates, cut, fuel):
    """The clock the expert autopilot's careful drive takes on a level, as measured over the whole
    set by scripts/level-report (within about 3 %): 11 m/s along the road, nine seconds for each pad
    (slowing, lining up, the gauge), seven for each drive-through gate, six more for the cut scene
    and six for the fuel stop. The ramped clocks are this times the level's slack;
    tests/game/autopilot/NoviceTest.cpp uses the same sum."""
    return length / 11.0 + 9.0 * pads + 7.0 * gates + (6.0 if cut else 0.0) + (6.0 if fuel else 0.0)


def dress(segments, markers, taken, props, free_spot, out_of_margin, clear_of_road, clear_of_bends, bend_clear,
          road_width, theme_name, seed, hard, rp):
    """Sets the place's dressing: a prop every 26 m or so along each leg, turn about on either
    side, then more scattered around. It draws on a random stream of its own, so the rest of the
    level (its hurdles among them) comes out as it did before the dressing."""
    kit = DRESSING[theme_name]
    rng = random.Random(seed * 7 + 11)
    for a, b in segments:
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        dx, dz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        nx, nz = -dz, dx
        heading = math.degrees(math.atan2(-dx, -dz))
        k = 18.0 + rng.uniform(0, 6)
        while k < L - 12.0:
            kind = rng.choice(kit["along"])
            side = rng.choice([-1, 1])
            size = PROP_SIZE[kind]
            # Lengthwise along the road; the ones that give way at the kerb, the rest past the margin.
            off = road_width / 2 + (2.5 if kind in GIVES_WAY else MARGIN + 1.0 + size[1] / 2)
            p = (a[0] + dx * k + nx * off * side, a[1] + dz * k + nz * off * side)
            radius = max(size) / 2 + 1.0
            if ((kind in GIVES_WAY or out_of_margin(p, heading, size)) and clear_of_road(p, 1.5)
                    and clear_of_bends(p, bend_clear) and all(math.hypot(p[0] - m[0], p[1] - m[1]) > 18 for m, *_r in markers)
                    and all(math.hypot(p[0] - q[0], p[1] - q[1]) > r + radius for q, r in taken)):
                taken.append((p, radius))
                props.append({"kind": kind, "position": rp(p), "heading": r1(heading)})
            k += 26.0 + rng.uniform(-4, 4)
    for _ in range(12 if not hard else 16):
        kind = rng.choice(kit["around"])
        size = PROP_SIZE[kind]
        heading = rng.uniform(0, 180)
        p = free_spot(4.5, max(size) / 2 + 1.5, source=rng)
        if p is None or (kind not in GIVES_WAY and not out_of_margin(p, heading, size)):
            continue
        props.append({"kind": kind, "position": rp(p), "heading": r1(heading)})


def build_level(mode, index, entry, count):
    name, theme_name, loader, variant, opts = entry
    theme = THEMES[theme_name]
    hard = mode == "hard"
    seed = {"easy": 1000, "hard": 2000, "free": 3000}[mode] + index * 37
    rng = random.Random(seed)

    # The steps of the route.
    actions = []
    ramp = RAMP.get(mode)
    step = index / max(count - 1, 1)  # where the level stands along its list, 0 to 1
    # Every ramped level fits the loader first; the free levels skip it now and then.
    has_loader = ramp is not None or index % 4 != 3 or opts.get("loaderTrigger", False)
    if has_loader:
        actions.append("loader")
    actions.append("load")
    if opts.get("fuel"):
        actions.append("tank")
    actions.append("finish")
    steps = len(actions)

    for attempt in range(400):
        if ramp:
            route = make_ramp_route(rng, steps, lerp(*ramp["turn"], step), lerp(*ramp["lead"], step), lerp(*ramp["run"], step))
        else:
            route = make_route(rng, steps, hard)
        if route:
            break
    else:
        raise SystemExit(f"no route found for {mode} {index}")
    poly, markers, arrows = route["poly"], route["markers"], route["arrows"]
    spawn = poly[0]
    d0 = (poly[1][0] - poly[0][0], poly[1][1] - poly[0][1])
    spawn_heading = math.degrees(math.atan2(-d0[0], -d0[1])) % 360

    road_width = 12.0 if not hard else 9.0
    if ramp:
        road_width = r1(lerp(*ramp["width"], step))
    pad = [5.0, 10.0] if not hard else [4.0, 8.5]
    if ramp:
        pad_width = r1(lerp(*ramp["pad"], step))
        pad = [pad_width, r1(pad_width + 5.0)]

    points, texts = [], []
    fuel_station = None
    arrow_list = [{"position": [r1(c[0]), r1(c[1])], "heading": r1(h)} for c, h in arrows]
    route_steps = [(action, markers[i][0], markers[i][1], markers[i][2]) for i, action in enumerate(actions)]

    cargo = CARGO_WORDS[variant]
    for action, m, heading, lead in route_steps:
        marker = "pad"
        if action == "loader" and opts.get("loaderTrigger"):
            marker = "trigger"
        if action == "load" and opts.get("loadTrigger") and not opts.get("cut"):
            marker = "trigger"
        if action == "finish" and opts.get("finishTrigger"):
            marker = "trigger"
        p = {"action": action, "marker": marker, "position": [r1(m[0]), r1(m[1])], "heading": r1(heading)}
        if marker == "pad":
            p["padSize"] = pad
        points.append(p)
        if action == "loader":
            texts.append(f"Drive to {LOADER_WORDS[loader]} and " + ("drive through it" if marker == "trigger" else "park on the blue pad"))
        elif action == "load":
            texts.append(f"Pick up {cargo}: " + ("drive through the loading gate" if marker == "trigger" else "park on the orange pad"))
        elif action == "tank":
            texts.append("Buy fuel at the station on the way, then park on the green pad at the tank")
        else:
            texts.append("Deliver the load: " + ("drive through the finish gate" if marker == "trigger" else "park on the yellow finish pad"))

    if opts.get("fuel"):
        t = [i for i, (a, *_r) in enumerate(route_steps) if a == "tank"][0]
        m, heading, lead = route_steps[t][1], route_steps[t][2], route_steps[t][3]
        back = direction(heading + 180)
        sp = add(m, back, lead * 0.5)
        fuel_station = {"position": [r1(sp[0]), r1(sp[1])], "heading": r1(heading)}

    segments = list(zip(poly[:-1], poly[1:]))
    corners = poly[1:-1]

    def clear_of_bends(p, margin):
        # A truck swings wide through a bend: keep the corners open.
        return all(math.hypot(p[0] - c[0], p[1] - c[1]) > margin for c in corners)

    def clear_of_road(p, margin):
        return all(seg_dist(p, a, b) > road_width / 2 + margin for a, b in segments)

    def out_of_margin(p, heading, size):
        # A little more than the margin, so that rounding the file's numbers cannot bring it in.
        return all(footprint_dist(p, heading, size, a, b) > road_width / 2 + MARGIN + 0.3 for a, b in segments)

    xs = [p[0] for p in poly]
    zs = [p[1] for p in poly]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    w = max(xs) - min(xs) + 160
    d = max(zs) - min(zs) + 160

    def recentre(p):
        return (p[0] - cx, p[1] - cz)

    def rp(p):
        q = recentre(p)
        return [r1(q[0]), r1(q[1])]

    roads = [{"from": rp(a), "to": rp(b), "width": road_width} for a, b in segments]

    buildings, trees, props, coins, hurdles, fails = [], [], [], [], [], []
    taken = []

    def free_spot(margin, radius, tries=60, source=None):
        source = source or rng
        for _ in range(tries):
            p = (source.uniform(min(xs) - 60, max(xs) + 60), source.uniform(min(zs) - 60, max(zs) + 60))
            if not clear_of_road(p, margin + radius):
                continue
            if any(math.hypot(p[0] - q[0], p[1] - q[1]) < radius + r for q, r in taken):
                continue
            # Keep the pads' surroundings open.
            if any(math.hypot(p[0] - mm[0], p[1] - mm[1]) < 18 + radius for mm, *_r in markers):
                continue
            # And the inside of the bends, which a truck cuts across (the sharper ramped bends cut deeper).
            if ramp and not clear_of_bends(p, bend_clear + 6 + radius):
                continue
            taken.append((p, radius))
            return p
        return None

    # How far the corners stay open: the ramped lists' sharper bends are cut deeper.
    bend_clear = 36.0 if ramp else 26.0

    # The road's frontage first: buildings facing the road, set back from its edge, and a row of
    # the place's own things (lamps, containers, trees, cacti) along the shoulders; that is what
    # makes a street, a quay or a farm track of it.
    for a, b in segments:
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        dx, dz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
        nx, nz = -dz, dx
        heading = math.degrees(math.atan2(-dx, -dz))
        k = 14.0
        while k < L - 14.0:
            for side in (-1, 1):
                if rng.random() < theme["front"]:
                    depth, width = rng.uniform(8, 14), rng.uniform(10, 18)
                    off = road_width / 2 + rng.uniform(5, 8) + depth / 2
                    p = (a[0] + dx * k + nx * off * side, a[1] + dz * k + nz * off * side)
                    if clear_of_road(p, max(depth, width) * 0.6 + 2) and out_of_margin(p, heading, (width, depth)) and clear_of_bends(p, bend_clear + 4 + max(depth, width) * 0.6) and all(
                            math.hypot(p[0] - q[0], p[1] - q[1]) > r + max(depth, width) * 0.6 for q, r in taken) and all(
                            math.hypot(p[0] - mm[0], p[1] - mm[1]) > 20 for mm, *_r in markers):
                        taken.append((p, max(depth, width) * 0.6))
                        buildings.append({"position": rp(p), "size": [r1(width), r1(rng.uniform(*theme["tall"])), r1(depth)],
                                          "heading": r1(heading), "color": rng.choice(theme["walls"])})
            k += 22.0
        k = 10.0
        while k < L - 10.0:
            side = 1 if int(k / 16) % 2 == 0 else -1
            # Lamp posts line the kerb (they give way when hit); solid rows stand back past the margin.
            row = theme["rows"]
            across = TREE_TRUNK if row == "tree" else PROP_SIZE[row][0]
            size = (across, across) if row == "tree" else PROP_SIZE[row]
            off = road_width / 2 + (2.5 if row in GIVES_WAY else MARGIN + 0.6 + across / 2)
            p = (a[0] + dx * k + nx * off * side, a[1] + dz * k + nz * off * side)
            solid_ok = row in GIVES_WAY or out_of_margin(p, heading, size)
            if solid_ok and clear_of_road(p, 1.5) and clear_of_bends(p, bend_clear) and all(math.hypot(p[0] - mm[0], p[1] - mm[1]) > 16 for mm, *_r in markers) and all(
                    math.hypot(p[0] - q[0], p[1] - q[1]) > r + 1.5 for q, r in taken):
                taken.append((p, 1.5))
                if theme["rows"] == "tree":
                    trees.append(rp(p))
                else:
                    props.append({"kind": theme["rows"], "position": rp(p), "heading": r1(heading)})
            k += 16.0

    nb = theme["buildings"] + (4 if hard else 0)
    for _ in range(nb):
        sx, sz = rng.uniform(8, 20), rng.uniform(8, 20)
        p = free_spot(6, max(sx, sz) * 0.75)
        if p is None:
            continue
        h = rng.uniform(*theme["tall"])
        buildings.append({"position": rp(p), "size": [r1(sx), r1(h), r1(sz)], "heading": r1(rng.uniform(0, 90)),
                          "color": rng.choice(theme["walls"])})
    for _ in range(theme["trees"]):
        p = free_spot(3, 2.0)
        if p is not None:
            trees.append(rp(p))
    for _ in range(16 if not hard else 22):
        p = free_spot(4.5, 3.5)
        if p is None:
            continue
        kind, heading = rng.choice(theme["props"]), rng.uniform(0, 180)
        if kind not in GIVES_WAY and not out_of_margin(p, heading, PROP_SIZE[kind]):
            continue
        props.append({"kind": kind, "position": rp(p), "heading": r1(heading)})
    dress(segments, markers, taken, props, free_spot, out_of_margin, clear_of_road, clear_of_bends, bend_clear,
          road_width, theme_name, seed, hard, rp)

    # What the loader will measure, on the numbers as written: nothing solid inside the margin.
    def recentred_roads():
        return [(tuple(r["from"]), tuple(r["to"])) for r in roads]
    solids = [(f"buildings[{i}]", b["position"], b["heading"], (b["size"][0], b["size"][2])) for i, b in enumerate(buildings)]
    solids += [(f"trees[{i}]", t, 0.0, (TREE_TRUNK, TREE_TRUNK)) for i, t in enumerate(trees)]
    solids += [(f"props[{i}]", q["position"], q["heading"], PROP_SIZE[q["kind"]]) for i, q in enumerate(props)
               if q["kind"] not in GIVES_WAY]
    for at, pos, heading, size in solids:
        for ra, rb in recentred_roads():
            if footprint_dist(pos, heading, size, ra, rb) < road_width / 2 + MARGIN:
                raise SystemExit(f"{mode} {index}: {at} inside the road's margin")

    # Coins down the middle of the legs, clear of the pads.
    for a, b in segments:
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        k = 18.0
        while k < L - 10:
            p = (a[0] + (b[0] - a[0]) * k / L, a[1] + (b[1] - a[1]) * k / L)
            if all(math.hypot(p[0] - mm[0], p[1] - mm[1]) > 14 for mm, *_r in markers):
                coins.append(rp(p))
            k += 22.0 if not hard else 28.0

    if opts.get("hurdles"):
        # Barriers on the shoulders of the straight legs.
        for a, b in segments[1:]:
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            dx, dz = (b[0] - a[0]) / L, (b[1] - a[1]) / L
            nx, nz = -dz, dx
            heading = math.degrees(math.atan2(-dx, -dz))
            for frac in (0.3, 0.7):
                side = rng.choice([-1, 1])
                off = road_width / 2 + (1.6 if hard else 2.2)
                p = (a[0] + dx * L * frac + nx * off * side, a[1] + dz * L * frac + nz * off * side)
                if any(seg_dist(p, s, e) < road_width / 2 + 1.0 for s, e in segments):
                    continue
                hurdles.append({"position": rp(p), "size": [1.0, 1.2, 3.0], "heading": r1(heading)})
    if opts.get("fail"):
        # Ditches just off the outside of the bends.
        for i in range(1, len(poly) - 1):
            a, c, b = poly[i - 1], poly[i], poly[i + 1]
            v1 = (c[0] - a[0], c[1] - a[1])
            v2 = (c[0] - b[0], c[1] - b[1])
            n1, n2 = math.hypot(*v1), math.hypot(*v2)
            out = (v1[0] / n1 + v2[0] / n2, v1[1] / n1 + v2[1] / n2)
            no = math.hypot(*out)
            if no < 1e-3:
                continue
            size = 7.0
            off = road_width / 2 + size / 2 + (4.5 if hard else 6.0)
            p = (c[0] + out[0] / no * off, c[1] + out[1] / no * off)
            if any(seg_dist(p, s, e) < road_width / 2 + size * 0.75 + 2 for s, e in segments):
                continue
            fails.append({"position": rp(p), "size": [size, 2.0, size], "color": [0.12, 0.22, 0.38]})

    last = route_steps[-1][1]
    cam = add(last, direction(route_steps[-1][2] + 150), 26)
    doc = {
        "format": 1,
        "name": name,
        "place": theme_name,
        "biome": theme["biome"],
        "ground": {"size": [r1(w), r1(d)], "color": theme["ground"], "sky": theme["sky"]},
        "spawn": {"position": rp(spawn), "heading": r1(spawn_heading)},
        "finishCamera": {"position": [rp(cam)[0], 14.0, rp(cam)[1]], "lookAt": [rp(last)[0], 1.0, rp(last)[1]]},
        "currentLoader": loader,
        VARIANT_FIELD[loader]: variant,
        "canCutSceneShow": bool(opts.get("cut")),
        "totalPathNumber": len(points),
        "points": [dict(p, position=rp(tuple(p["position"]))) for p in points],
        "instructionText": texts,
        "pathArrowDirection": [dict(a, position=rp(tuple(a["position"]))) for a in arrow_list],
        "roads": roads,
        "buildings": buildings,
        "trees": trees,
        "dressing": sorted(set(DRESSING[theme_name]["along"] + DRESSING[theme_name]["around"])),
        "props": props,
        "coins": coins,
        "hurdles": hurdles,
        "failVolumes": fails,
    }
    if opts.get("cut"):
        doc["cutSceneSeconds"] = 5.0
    if fuel_station:
        doc["fuelStation"] = dict(fuel_station, position=rp(tuple(fuel_station["position"])))

    # The clock: a careful drive at about 7 m/s, a stop of 6 s on every pad, the cut scene and the
    # stage screen, the fuel stop; three stars need half the clock left, so the clock is a bit
    # more than twice that (less slack on HARD).
    length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in segments)
    pads = sum(1 for p in points if p["marker"] == "pad")
    if ramp:
        # Whole seconds, so that the ramp's small steps are not lost to rounding.
        expert = expert_seconds(length, pads, len(points) - pads, opts.get("cut"), fuel_station)
        level_time = int(math.ceil(expert * lerp(*ramp["slack"], step) * opts.get("clock", 1.0)))
    else:
        careful = careful_seconds(length, pads, opts.get("cut"), fuel_station)
        level_time = int(math.ceil(careful * 2.3 / 5.0) * 5)
    return doc, level_time


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = ap.parse_args()
    differ = []
    for mode, table in (("easy", EASY), ("hard", HARD), ("free", FREE)):
        catalogue_path = LEVELS / f"{mode}.json"
        catalogue = json.loads(catalogue_path.read_text())
        for i, entry in enumerate(table):
            doc, level_time = build_level(mode, i, entry, len(table))
            text = json.dumps(doc, indent=1) + "\n"
            path = LEVELS / mode / f"level{i + 1:02d}.json"
            if not path.exists() or path.read_text() != text:
                differ.append(str(path.relative_to(ROOT)))
                if not args.check:
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_text(text)
            record = catalogue["levels"][i]
            record["levelPrefab"] = f"levels/{mode}/level{i + 1:02d}.json"
            record["levelTime"] = level_time
        text = json.dumps(catalogue, indent=2) + "\n"
        if catalogue_path.read_text() != text:
            differ.append(str(catalogue_path.relative_to(ROOT)))
            if not args.check:
                catalogue_path.write_text(text)
    if args.check and differ:
        print("out of date: " + ", ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
