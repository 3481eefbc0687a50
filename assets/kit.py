# Shared building blocks for the model scripts in this folder. Each kit script builds its models
# from these and writes one .glb per model:
#
#   blender --background --python assets/<kit>.py -- <outdir>
#
# Everything here is written in the game's own axes (metres, Y up, -Z forward, X to the right),
# so the numbers match the game's code; the helpers turn them into Blender's Z-up axes, and the
# glTF export turns them back.
#
# A model is a set of named groups (top-level objects: the game hangs each group on the part of
# the same name), each holding faces of a few flat-coloured materials. A material with an
# emission colour is drawn unlit by the game (lamps).

import math
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector


def out_dir():
    """The folder after `--` on Blender's command line."""
    argv = sys.argv
    if "--" not in argv or argv.index("--") + 1 >= len(argv):
        raise SystemExit("usage: blender --background --python <kit>.py -- <outdir>")
    return argv[argv.index("--") + 1]


def g2b(x, y, z):
    """Game axes to Blender's."""
    return Vector((x, -z, y))


class Model:
    def __init__(self, name):
        self.name = name
        self.materials = {}
        self.groups = {}  # name -> bmesh
        self.mat_index = {}  # (group, material) -> slot

    def material(self, name, colour, glow=False):
        """Names a flat colour (the game's own 0..1 values); a glowing one is drawn unlit. A
        colour the model already has under another name is that material again: every material
        is one draw of the game's, so two of the same colour would cost a draw for nothing. The
        "paint" materials (coloured by the game) are always their own."""
        value = (tuple(colour), glow)
        if not name.startswith("paint"):
            for other, v in self.materials.items():
                if v == value and not other.startswith("paint"):
                    return other
        self.materials.setdefault(name, value)
        return name

    def _bm(self, group):
        if group not in self.groups:
            self.groups[group] = (bmesh.new(), [])
        return self.groups[group]

    def _slot(self, group, mat):
        bm, slots = self._bm(group)
        if mat not in slots:
            slots.append(mat)
        return slots.index(mat)

    def faces(self, group, mat, verts, faces, smooth=False, inside=None):
        """Adds faces over game-axis vertices, counter-clockwise seen from outside, or turned to
        face away from the point `inside` (any convex solid)."""
        if inside is not None:
            faces = _outward(verts, faces, inside)
        bm, _ = self._bm(group)
        slot = self._slot(group, mat)
        vs = [bm.verts.new(g2b(*v)) for v in verts]
        for f in faces:
            face = bm.faces.new([vs[i] for i in f])
            face.material_index = slot
            face.smooth = smooth

    def box(self, group, mat, size, centre, rot_y=0.0, rot_x=0.0, rot_z=0.0):
        sx, sy, sz = (s * 0.5 for s in size)
        corners = [(-sx, -sy, -sz), (sx, -sy, -sz), (sx, sy, -sz), (-sx, sy, -sz),
                   (-sx, -sy, sz), (sx, -sy, sz), (sx, sy, sz), (-sx, sy, sz)]
        verts = [_place(c, centre, rot_x, rot_y, rot_z) for c in corners]
        quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (3, 7, 6, 2), (0, 4, 7, 3), (1, 2, 6, 5)]
        self.faces(group, mat, verts, quads, inside=centre)

    def quad(self, group, mat, a, b, c, d, facing):
        """One flat face, turned to face along `facing`."""
        mid = [sum(p[i] for p in (a, b, c, d)) / 4.0 - facing[i] for i in range(3)]
        self.faces(group, mat, [a, b, c, d], [(0, 1, 2, 3)], inside=mid)

    def prism_x(self, group, mat, profile, x0, x1):
        """A convex side profile [(z, y), ...] (counter-clockwise seen from +X) swept from x0 to x1."""
        n = len(profile)
        verts = [(x1, y, z) for z, y in profile] + [(x0, y, z) for z, y in profile]
        faces = [tuple(range(n)), tuple(range(2 * n - 1, n - 1, -1))]
        for i in range(n):
            j = (i + 1) % n
            faces.append((i + n, j + n, j, i))
        mid = (sum(v[0] for v in verts) / len(verts), sum(v[1] for v in verts) / len(verts),
               sum(v[2] for v in verts) / len(verts))
        self.faces(group, mat, verts, faces, inside=mid)

    def tube(self, group, mat, axis, radius, length, centre, segments=16, caps=True, smooth=True,
             radius_y=None, start_angle=0.0):
        """A cylinder along 'x', 'y' or 'z' (an ellipse when radius_y is given for x/z tubes)."""
        ry = radius if radius_y is None else radius_y
        h = length * 0.5
        ring0, ring1 = [], []
        for i in range(segments):
            a = start_angle + 2.0 * math.pi * i / segments
            u, v = math.cos(a) * radius, math.sin(a) * ry
            if axis == "z":
                ring0.append((u, v, -h)); ring1.append((u, v, h))
            elif axis == "x":
                ring0.append((-h, v, u)); ring1.append((h, v, u))
            else:
                ring0.append((u, -h, v)); ring1.append((u, h, v))
        cx, cy, cz = centre
        verts = [(p[0] + cx, p[1] + cy, p[2] + cz) for p in ring0 + ring1]
        n = segments
        faces = []
        for i in range(n):
            j = (i + 1) % n
            faces.append((i, j, j + n, i + n))
        self.faces(group, mat, verts, _outward(verts, faces, centre), smooth=smooth)
        if caps:
            self.faces(group, mat, verts, _outward(verts, [tuple(range(n)), tuple(range(n, 2 * n))], centre))

    def loft(self, group, mat, axis, rings, centre=(0.0, 0.0, 0.0), segments=16, smooth=True):
        """Rings [(along, r1, r2), ...] around the 'x' or 'z' axis through `centre`, joined by
        quads: a tyre's profile, a tank's shell. r1 is across (z or x), r2 up. The faces turn
        away from `centre`, so the shape must hold it (a ring shaped like a tyre does)."""
        cx, cy, cz = centre
        verts, faces = [], []
        for along, r1, r2 in rings:
            for i in range(segments):
                a = 2.0 * math.pi * i / segments
                u, v = math.cos(a) * r1, math.sin(a) * r2
                verts.append((cx + along, cy + v, cz + u) if axis == "x" else (cx + u, cy + v, cz + along))
        for r in range(len(rings) - 1):
            for i in range(segments):
                j = (i + 1) % segments
                quad = (r * segments + i, r * segments + j, (r + 1) * segments + j, (r + 1) * segments + i)
                faces.append(quad)
        bm, _ = self._bm(group)
        slot = self._slot(group, mat)
        vs = [bm.verts.new(g2b(*v)) for v in verts]
        for q in _outward(verts, faces, centre):
            face = bm.faces.new([vs[i] for i in q])
            face.material_index = slot
            face.smooth = smooth

    def lathe_y(self, group, mat, rings, centre=(0.0, 0.0, 0.0), segments=8, smooth=False, bottom=True,
                start_angle=0.0, wobble=None, across=(1.0, 1.0)):
        """A solid turned about the vertical through `centre`: rings [(height, radius), ...] from
        the bottom up; a radius of 0 is a point (a cone's tip). `wobble(ring, i)` scales a vertex's
        radius, for rocks and crowns that should not look turned; `across` stretches the rings
        along x and z. The bottom is closed unless it stands on the ground unseen (bottom=False)."""
        cx, cy, cz = centre
        verts, index = [], []
        for k, (h, r) in enumerate(rings):
            if r <= 0.0:
                index.append([len(verts)])
                verts.append((cx, cy + h, cz))
                continue
            row = []
            for i in range(segments):
                a = start_angle + 2.0 * math.pi * i / segments
                w = wobble(k, i) if wobble else 1.0
                row.append(len(verts))
                verts.append((cx + math.cos(a) * r * w * across[0], cy + h, cz + math.sin(a) * r * w * across[1]))
            index.append(row)
        faces = []
        for k in range(len(rings) - 1):
            lo, hi = index[k], index[k + 1]
            for i in range(segments):
                j = (i + 1) % segments
                if len(lo) == 1:
                    faces.append((lo[0], hi[j], hi[i]))
                elif len(hi) == 1:
                    faces.append((lo[i], lo[j], hi[0]))
                else:
                    faces.append((lo[i], lo[j], hi[j], hi[i]))
        if bottom and len(index[0]) > 1:
            faces.append(tuple(index[0]))
        if len(index[-1]) > 1:
            faces.append(tuple(index[-1]))
        mid = (cx, cy + sum(h for h, _ in rings) / len(rings), cz)
        self.faces(group, mat, verts, faces, smooth=smooth, inside=mid)

    def dome_z(self, group, mat, rx, ry, depth, z, direction, segments=16, rings=3, y=0.0):
        """An elliptical end cap bulging `depth` along z*direction from the ring at (0, y, z)."""
        verts, faces = [], []
        for r in range(rings):
            t = r / rings
            s = math.cos(t * math.pi * 0.5)
            dz = math.sin(t * math.pi * 0.5) * depth * direction
            for i in range(segments):
                a = 2.0 * math.pi * i / segments
                verts.append((math.cos(a) * rx * s, y + math.sin(a) * ry * s, z + dz))
        tip = len(verts)
        verts.append((0.0, y, z + depth * direction))
        for r in range(rings - 1):
            for i in range(segments):
                j = (i + 1) % segments
                faces.append((r * segments + i, r * segments + j, (r + 1) * segments + j, (r + 1) * segments + i))
        last = (rings - 1) * segments
        for i in range(segments):
            faces.append((last + i, last + (i + 1) % segments, tip))
        self.faces(group, mat, verts, _outward(verts, faces, (0.0, y, z - direction * depth)), smooth=True)

    def save(self, folder):
        bpy.ops.wm.read_factory_settings(use_empty=True)
        self._made = {}
        for group, (bm, slots) in self.groups.items():
            mesh = bpy.data.meshes.new(group)
            bm.normal_update()
            bm.to_mesh(mesh)
            bm.free()
            for s in slots:
                mesh.materials.append(self._rebuild_material(s))
            mesh.use_auto_smooth = True
            mesh.auto_smooth_angle = math.radians(35)
            obj = bpy.data.objects.new(group, mesh)
            bpy.context.scene.collection.objects.link(obj)
        path = folder.rstrip("/") + "/" + self.name + ".glb"
        bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                                  export_texcoords=False, export_normals=True, export_materials="EXPORT",
                                  export_colors=False, export_cameras=False, export_lights=False,
                                  export_animations=False, export_extras=False)
        print("wrote", path)

    def _rebuild_material(self, key):
        # Factory settings emptied the file, so the materials are made only now, once each.
        if key in self._made:
            return self._made[key]
        colour, glow = self.materials[key]
        m = bpy.data.materials.new(key)
        m.use_nodes = True
        bsdf = m.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = (colour[0], colour[1], colour[2], 1.0)
        bsdf.inputs["Roughness"].default_value = 0.6
        if glow:
            bsdf.inputs["Emission"].default_value = (colour[0], colour[1], colour[2], 1.0)
            bsdf.inputs["Emission Strength"].default_value = 1.0
        self._made[key] = m
        return m


def _place(c, centre, rx, ry, rz):
    v = Vector(c)
    if rx:
        v = Matrix.Rotation(rx, 3, "X") @ v
    if ry:
        v = Matrix.Rotation(ry, 3, "Y") @ v
    if rz:
        v = Matrix.Rotation(rz, 3, "Z") @ v
    return (v.x + centre[0], v.y + centre[1], v.z + centre[2])


def _outward(verts, faces, centre):
    """Turns each face so that its normal points away from `centre` (convex solids)."""
    out = []
    c = Vector(centre)
    for f in faces:
        a, b, d = (Vector(verts[i]) for i in f[:3])
        n = (b - a).cross(d - a)
        mid = sum((Vector(verts[i]) for i in f), Vector()) / len(f)
        out.append(tuple(reversed(f)) if n.dot(mid - c) < 0 else f)
    return out


# Buildings are modelled in a unit box centred on the origin (-0.5 to 0.5 each way); the game
# stretches them to the box a level gives, so their walls, windows and roofs are fractions of it.
# The walls are "paint" (the level's colour for the building), trims "paint_shade".

def panel(m, group, mat, face, u, v, w, h, proud=0.004):
    """A flat rectangle (a window, a door, a sign) on a wall of the unit box: `face` is "+x",
    "-x", "+z" or "-z", `u` its centre along the wall, `v` its centre's height."""
    s = 1.0 if face[0] == "+" else -1.0
    d = 0.5 * s + proud * s
    a, b = u - w * 0.5, u + w * 0.5
    lo, hi = v - h * 0.5, v + h * 0.5
    if face[1] == "z":
        m.quad(group, mat, (a, lo, d), (b, lo, d), (b, hi, d), (a, hi, d), (0, 0, s))
    else:
        m.quad(group, mat, (d, lo, a), (d, lo, b), (d, hi, b), (d, hi, a), (s, 0, 0))


def window_rows(m, group, mat, floors, per_wall, bottom, top, size=(0.6, 0.55), faces=("+x", "-x", "+z", "-z"),
                skip=None):
    """Rows of windows, `floors` of them evenly between heights `bottom` and `top`, `per_wall`
    to each wall; `size` is a window's share of its bay (across, up). `skip(face, floor, i)`
    leaves a bay blank (where a door goes)."""
    storey = (top - bottom) / floors
    for face in faces:
        bay = 1.0 / per_wall
        for f in range(floors):
            for i in range(per_wall):
                if skip and skip(face, f, i):
                    continue
                u = -0.5 + bay * (i + 0.5)
                panel(m, group, mat, face, u, bottom + storey * (f + 0.5), bay * size[0], storey * size[1])


def gable_roof(m, group, mat, eaves, ridge, overhang=0.03, along="x"):
    """A pitched roof from the walls' top (`eaves`) to `ridge`, its ridge along x or z."""
    o = 0.5 + overhang
    if along == "x":
        m.prism_x(group, mat, [(-o, eaves), (o, eaves), (0.0, ridge)], -o, o)
    else:
        verts = [(-o, eaves, -o), (o, eaves, -o), (0.0, ridge, -o), (-o, eaves, o), (o, eaves, o), (0.0, ridge, o)]
        faces = [(0, 1, 2), (3, 5, 4), (0, 3, 4, 1), (1, 4, 5, 2), (2, 5, 3, 0)]
        m.faces(group, mat, verts, faces, inside=(0.0, (eaves * 2 + ridge) / 3, 0.0))
