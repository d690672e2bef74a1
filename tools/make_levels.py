#!/usr/bin/env python3
"""Builds the level templates, the blade and the small props they nest.

Each level is written below in a short authoring form: a list of sections (straight road with
fruit, gold and obstacles on it, bends, the multiplier steps and the finish). This tool lays the
sections out along the road and writes the object templates the game loads:

  assets/Brevo/Prefabs/Levels/Level <n>.json    the levels
  assets/Brevo/Config/LevelConfigs.json         the level table, one row per level written
  assets/Brevo/Prefabs/Blade.json               the blade (gear, body, contact routers, trail)
  assets/Brevo/Prefabs/Fruits/Fruit <k>.json    one fruit of each kind 1..16
  assets/Brevo/Prefabs/Props/*.json             gold, key, door, saw, spikes, finish
  assets/Brevo/Prefabs/BombFuse.json            the juice burst of a cut fruit
  assets/Brevo/Prefabs/GoldAnim.json            the gold icon that flies to the diamond counter

Levels 1-10 are written out below; later ones are composed by tools/level_plan.py, which also
checks every level before it is laid out and refuses one with no way through (the tool then stops
with the level and the reason).

Run it from anywhere: python3 tools/make_levels.py [--out DIR]. The output depends only on this
file and level_plan.py, so running it twice gives the same bytes.

Road frame: the blade starts at the origin heading +z; x is the lateral offset (the blade keeps
within +-1 of the middle, the road is 3 wide). A section's item at (s, x) stands s units along the
section and x to the right of the middle line.
"""

import argparse
import json
import math
import os
import sys

import level_plan

# ---------------------------------------------------------------------------------------------
# Names of the procedural models (game/play/models registers them under these paths).

MODELS = "Brevo/3DModels/"
MESH_ROAD = MODELS + "road"             # the unit piece, stretched over whatever the sized pieces leave
MESH_ROAD_PIECE = MODELS + "road_"      # + one of ROAD_PIECES: starts at its origin, runs along +z
ROAD_PIECES = [40, 20, 10, 5, 2]
MAT_ROAD = [MODELS + "Road", MODELS + "Rail"]
MESH_BEND = {"L": MODELS + "bend_left", "R": MODELS + "bend_right"}
MESH_GEAR = MODELS + "gear_1"
MESH_SAW = MODELS + "saw"
MESH_WALL = MODELS + "wall"
MESH_SPIKES = MODELS + "spikes"
MESH_DOOR_FRAME = MODELS + "door_frame"
MESH_DOOR_PANEL = MODELS + "door_panel"
MESH_DOOR_PIECE = MODELS + "door_piece_"   # + 0..8
MESH_STEP = MODELS + "step"
MAT_STEP = MODELS + "Step "                # + index
MESH_FINISH_ARCH = MODELS + "finish_arch"
MESH_FINISH_LINE = MODELS + "finish_line"
MESH_CONFETTI = MODELS + "confetti"
MESH_GOLD = MODELS + "gold"
MESH_KEY = MODELS + "key"
MAT_PROPS = MODELS + "Props"
# Every hazard: saws, spikes, walls, lifts and rotators, vertex-coloured in warning colours.
MAT_HAZARD = MODELS + "Hazard"
MESH_HAZARD_BAR = MODELS + "hazard_bar"       # unit box in yellow and black bands along x
MESH_HAZARD_FRAME = MODELS + "hazard_frame"   # open banded outline of the unit box
MAT_FINISH = MODELS + "Finish"
MAT_CONFETTI = MODELS + "Confetti"
MAT_GOLD = MODELS + "Gold"
MESH_FRUIT = MODELS + "fruit_"             # + kind; the material has the same name

PREFABS = "Brevo/Prefabs/"
FRUIT_PREFAB = PREFABS + "Fruits/Fruit "
GOLD_PREFAB = PREFABS + "Props/Gold"
KEY_PREFAB = PREFABS + "Props/Key"
DOOR_PREFAB = PREFABS + "Props/Door"
SAW_PREFAB = PREFABS + "Props/Saw"
SPIKES_PREFAB = PREFABS + "Props/Spikes"
FINISH_PREFAB = PREFABS + "Props/Finish"

# ---------------------------------------------------------------------------------------------
# Sizes shared with the run controller's defaults (road half-width for the blade: 1).

ROAD_WIDTH = level_plan.ROAD_WIDTH
ROAD_THICKNESS = 0.3
BEND_RADIUS = 3.0
BLADE_RADIUS = 0.5
BLADE_THICKNESS = 0.2
# The gear is drawn turned by this much about the vertical (and follows this share of the body's
# steering heading), so that the camera behind the blade sees its face, the skin's colours and
# teeth, not its edge. Only the model turns: the body, its collider and its path are unchanged.
GEAR_FACE_YAW = 55.0
GEAR_STEER_SHARE = 0.2
START_BACK = 8.0          # road behind the blade's start
END_RUN = 12.0            # road after the finish, then a wall
STEP_COUNT = 20           # 10 + the most reward-count upgrades (UpgradeConfigs: ten prices)
STEP_CELL = 1.5
# Steps past 10 are reached only with reward-count upgrades. The blade runs on for about a second
# after the winning step before the result opens, so these are longer: the run-on adds a step or
# two, not five.
UPGRADE_STEP_CELL = 4.0
# The box each fruit model fills (x lateral, y up, z along the road) as the model library builds it,
# (min corner, max corner), measured from the meshes; the fruit triggers are made from it. The level
# tests check the shipped triggers against the meshes, so a changed fruit model shows there.
FRUIT_BOUNDS = {
    1: ((-0.3918, -0.3129, -0.4045), (0.4118, 0.4691, 0.4045)),
    2: ((-0.3170, -0.4327, -0.3170), (0.3170, 0.5463, 0.3170)),
    3: ((-0.3979, -0.4368, -0.4188), (0.4397, 0.4536, 0.4188)),
    4: ((-0.3363, -0.2992, -0.2992), (0.3363, 0.2992, 0.2992)),
    5: ((-0.4602, -0.2993, -0.2993), (0.4602, 0.2993, 0.2993)),
    6: ((-0.2770, -0.2380, -0.2787), (0.2792, 0.2025, 0.2787)),
    7: ((-0.3791, -0.3420, -0.3791), (0.3791, 0.4108, 0.3791)),
    8: ((-0.6070, -0.2442, -0.1678), (0.5378, 0.1447, 0.1678)),
    9: ((-0.5000, -0.5000, -0.6250), (0.5000, 0.5000, 0.6250)),
    10: ((-0.3811, -0.4440, -0.4149), (0.3811, 0.4440, 0.4149)),
    11: ((-0.3597, -0.4550, -0.3597), (0.3597, 0.7495, 0.3597)),
    12: ((-0.2449, -0.3680, -0.2431), (0.2449, 0.3815, 0.2431)),
    13: ((-0.3660, -0.2992, -0.2992), (0.3660, 0.2992, 0.2992)),
    14: ((-0.3791, -0.3914, -0.3791), (0.3605, 0.3583, 0.3791)),
    15: ((-0.4114, -0.3203, -0.2733), (0.4170, 0.3838, 0.2733)),
    16: ((-0.4490, -0.3173, -0.4364), (0.4490, 0.3856, 0.4364)),
}
# Heights of the fruit's origin above the road.
FRUIT_SIZES = {1: 0.4, 2: 0.36, 3: 0.42, 4: 0.3, 5: 0.3, 6: 0.28, 7: 0.38, 8: 0.5, 9: 0.5, 10: 0.37,
               11: 0.35, 12: 0.32, 13: 0.3, 14: 0.38, 15: 0.34, 16: 0.45}
FRUIT_NAMES = {1: "Apple", 2: "Pear", 3: "Coconut", 4: "Lime", 5: "Lemon", 6: "Blueberry", 7: "Orange",
               8: "Banana", 9: "Watermelon", 10: "DragonFruit", 11: "Pineapple", 12: "Strawberry", 13: "Kiwi",
               14: "Peach", 15: "Mango", 16: "Pumpkin"}
DOOR_PIECES = 9
MOVER_TOP_SPEED = level_plan.MOVER_TOP_SPEED
MOVER_RADIUS = level_plan.MOVER_RADIUS
# A fruit is cut by the vertical plane along the blade's edge, so a touch must leave that plane
# inside the skin: the trigger stays in from the skin by the blade's half thickness, by the distance
# at which the physics already reports a touch (0.01) with some room (TOUCH_SLACK), and by the depth
# the run controller keeps a cut inside the skin (CUT_INSET, as BrevoGameView::CUT_INSET).
TOUCH_SLACK = 0.03
CUT_INSET = 0.02


def r3(v):
    """Rounds so that the files stay short and stable."""
    out = []
    for c in v:
        c = round(c, 3)
        out.append(0 if c == 0 else (int(c) if c == int(c) else c))
    return out


def transform(pos=None, yaw=0.0, scale=None, rot=None):
    t = {}
    if pos is not None:
        t["position"] = r3(pos)
    if rot is not None:
        t["rotation"] = r3(rot)
    elif yaw:
        t["rotation"] = r3([0, yaw, 0])
    if scale is not None:
        t["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else scale
    return t


def obj(name, tag=None, pos=None, yaw=0.0, scale=None, components=None, children=None, active=True,
        template=None, rot=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = transform(pos, yaw, scale, rot)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, material=None, materials=None, color=None):
    c = {"type": "MeshRenderer", "mesh": mesh}
    if materials:
        c["materials"] = materials
    elif material:
        c["material"] = material
    if color:
        c["color"] = color
    return c


def box(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "center": r3(center), "size": r3(size)}
    if trigger:
        c["isTrigger"] = True
    return c


# ---------------------------------------------------------------------------------------------
# Small prefabs.

def fruit_trigger(kind):
    """A sphere on the middle of the fruit's box, as wide as the blade's plane can cut it."""
    lo, hi = FRUIT_BOUNDS[kind]
    center = [(a + b) / 2 for a, b in zip(lo, hi)]
    half_width = (hi[0] - lo[0]) / 2
    radius = half_width - BLADE_THICKNESS / 2 - TOUCH_SLACK - CUT_INSET
    if radius <= 0:
        raise ValueError("fruit %d is too narrow for the blade to touch and cut it" % kind)
    # Rounded down, so that the written radius keeps the room it is given.
    return {"type": "SphereCollider", "isTrigger": True, "center": r3(center),
            "radius": math.floor(radius * 1000) / 1000}


def fruit_prefab(kind):
    return obj(FRUIT_NAMES[kind], tag="Fruit", components=[
        {"type": "Fruit", "fruitId": kind},
        renderer(MESH_FRUIT + str(kind), MESH_FRUIT + str(kind)),
        fruit_trigger(kind),
    ])


def gold_prefab():
    # Solid: gold is picked up by a collision, which the blade's body router hears.
    return obj("Gold", tag="Gold", components=[
        renderer(MESH_GOLD, MAT_GOLD),
        box([0.5, 0.3, 0.3]),
        {"type": "BrevoItemRotate", "RotateSpeed": [0, 120, 0]},
    ])


def key_prefab():
    # Solid like gold, so the blade's body router hears it; the model stands about 0.62 tall.
    return obj("Key", tag="Key", components=[
        {"type": "BrevoKey"},
        renderer(MESH_KEY, MAT_GOLD),
        box([0.32, 0.62, 0.3], center=[0, 0.035, 0]),
        {"type": "BrevoItemRotate", "RotateSpeed": [0, 90, 0]},
    ])


def door_prefab():
    pieces = []
    for i in range(DOOR_PIECES):
        spin = [40 + 23 * i % 70, 0, 30 + 17 * i % 50]
        pieces.append(obj("Piece%d" % i, components=[
            renderer(MESH_DOOR_PIECE + str(i), MAT_PROPS),
            {"type": "BrevoItemRotate", "RotateSpeed": r3(spin)},
        ]))
    return obj("Door", components=[
        {"type": "BrevoDoor", "ndDoor": "@Panel", "ndDoorSegment": "@Pieces"},
        box([2.8, 2.0, 0.4], center=[0, 1.0, 0], trigger=True),
    ], children=[
        obj("Frame", components=[renderer(MESH_DOOR_FRAME, MAT_PROPS)]),
        obj("Panel", components=[renderer(MESH_DOOR_PANEL, MAT_PROPS)]),
        obj("Pieces", active=False, children=pieces),
    ])


def saw_prefab():
    return obj("Saw", tag="Obstacle", components=[
        {"type": "BrevoObstacle"},
        {"type": "SphereCollider", "radius": 0.55},
    ], children=[
        obj("Disc", components=[renderer(MESH_SAW, MAT_HAZARD), {"type": "BrevoItemRotate", "RotateSpeed": [0, 0, 360]}]),
    ])


def spikes_prefab():
    # Half the road wide; a level puts one on the side the blade must avoid.
    return obj("Spikes", tag="Obstacle", components=[
        {"type": "BrevoObstacle"},
        box([1.5, 0.4, 0.5], center=[0, 0.2, 0]),
    ], children=[
        # The model spans the whole road; half of it covers half.
        obj("Mesh", scale=[0.5, 1, 1], components=[renderer(MESH_SPIKES, MAT_HAZARD)]),
    ])


def finish_prefab():
    return obj("Finish", tag="Success", components=[
        {"type": "Success", "effect": "@Effect"},
        box([ROAD_WIDTH, 2.0, 0.5], center=[0, 1.0, 0], trigger=True),
    ], children=[
        obj("Arch", components=[renderer(MESH_FINISH_ARCH, MAT_PROPS)]),
        obj("Line", pos=[0, 0.01, 0], components=[renderer(MESH_FINISH_LINE, MAT_FINISH)]),
        obj("Effect", active=False, pos=[0, 1.5, 0], components=[
            renderer(MESH_CONFETTI, MAT_CONFETTI),
            {"type": "ParticleSystem", "burstCount": 60, "startLifetime": 1.5, "startSpeed": 4.0,
             "coneAngle": 60.0, "gravityModifier": 0.6, "startSize": 0.12, "emissionRate": 0.0},
        ]),
    ])


def bomb_fuse_prefab():
    # The run controller colours the burst after the fruit and removes it after 3 s.
    return obj("BombFuse", components=[
        {"type": "ParticleSystem", "burstCount": 24, "emissionRate": 0.0, "startLifetime": 0.6,
         "lifetimeRandomness": 0.4, "startSpeed": 3.0, "speedRandomness": 0.5, "startSize": 0.12,
         "endSizeScale": 0.3, "gravityModifier": 1.0, "coneAngle": 75.0, "playOnAwake": True},
        {"type": "PulpBurstEffect", "particle": "@"},
    ])


def gold_anim_prefab():
    # Placed under the canvas at the gold's screen point, then tweened to the diamond counter.
    return obj("GoldAnim", components=[
        {"type": "RectTransform", "sizeDelta": [64, 64]},
        {"type": "Image", "sprite": "Brevo/UI:diamond_2", "raycastTarget": False},
    ])


def blade_prefab():
    # The blade is as thin as the gear: only what its edge touches is cut or stops it. It glides
    # with its lower edge on the road (height held by the body), so it touches the road, the
    # steps and whatever stands on them, and never bumps over a seam.
    return obj("Blade", tag="Wheel", pos=[0, BLADE_RADIUS, 0], components=[
        {"type": "Rigidbody", "mass": 1.0, "useGravity": False, "constraints": ["FreezePositionY", "FreezeRotation"]},
        box([BLADE_THICKNESS, 2 * BLADE_RADIUS, 2 * BLADE_RADIUS * 0.9]),
        {"type": "Player"},
        {"type": "Pencil"},
    ], children=[
        obj("Gear", components=[
            renderer(MESH_GEAR, MESH_GEAR),
            {"type": "BladeGearPose", "spinSpeed": 540, "faceYaw": GEAR_FACE_YAW, "steerShare": GEAR_STEER_SHARE},
        ]),
        obj("Trail", active=False, pos=[0, -0.45, 0], components=[
            {"type": "TrailRenderer", "time": 0.35, "width": 0.14, "endWidth": 0.0,
             "startColor": [1, 1, 1, 0.8], "endColor": [1, 1, 1, 0]},
        ]),
    ])


# ---------------------------------------------------------------------------------------------
# Laying out a level.

def road_meshes(length):
    """The sized road pieces laid end to end over `length`, the rest as a scaled block."""
    out, z = [], 0.0
    for piece in ROAD_PIECES:
        while length - z >= piece - 1e-6:
            out.append(obj("Mesh%d" % len(out), pos=[0, 0, z],
                           components=[renderer(MESH_ROAD_PIECE + str(piece), materials=MAT_ROAD)]))
            z += piece
    rest = length - z
    if rest > 1e-6:
        # The unit piece already has the road's width, thickness and rails: only its length is
        # stretched, so the rest looks like the pieces before it.
        out.append(obj("Mesh%d" % len(out), pos=[0, 0, z], scale=[1, 1, rest],
                       components=[renderer(MESH_ROAD, materials=MAT_ROAD)]))
    return out


class Road:
    """Walks the road: where the current section starts and which way it heads."""

    def __init__(self):
        self.pos = [0.0, -START_BACK]      # x, z
        self.heading = [0.0, 1.0]
        self.children = []
        self.counter = {}
        self.bends = 0

    def name(self, base):
        n = self.counter.get(base, 0) + 1
        self.counter[base] = n
        return "%s%d" % (base, n)

    @property
    def right(self):
        return [self.heading[1], -self.heading[0]]

    @property
    def yaw(self):
        return math.degrees(math.atan2(self.heading[0], self.heading[1]))

    def at(self, s, x, y=0.0):
        h, r = self.heading, self.right
        return [self.pos[0] + h[0] * s + r[0] * x, y, self.pos[1] + h[1] * s + r[1] * x]

    def add(self, o):
        self.children.append(o)

    def straight(self, length):
        # The floor overlaps its neighbours a little so the blade never meets a seam's edge.
        self.add(obj(self.name("Road"), tag="Bg", pos=self.at(0, 0), yaw=self.yaw, components=[
            {"type": "BrevoRoad"},
            box([ROAD_WIDTH, ROAD_THICKNESS, length + 0.4], center=[0, -ROAD_THICKNESS / 2, length / 2]),
        ], children=road_meshes(length)))

    def advance(self, length):
        self.pos = [self.pos[0] + self.heading[0] * length, self.pos[1] + self.heading[1] * length]

    def bend(self, side):
        sign = -1.0 if side == "L" else 1.0
        name = self.name("Bend")
        outer = BEND_RADIUS + ROAD_WIDTH / 2 + 0.3
        # The floor is the square that holds the quarter turn, pivot in one corner.
        floor_center = [sign * (BEND_RADIUS - outer / 2), -ROAD_THICKNESS / 2, outer / 2]
        self.add(obj(name, tag="Bg", pos=self.at(0, 0), yaw=self.yaw, components=[
            {"type": "BrevoRoad"},
            box([outer, ROAD_THICKNESS, outer], center=floor_center),
        ], children=[
            obj("Mesh", components=[renderer(MESH_BEND[side], materials=MAT_ROAD)]),
            obj("Pivot", pos=[sign * BEND_RADIUS, 0, 0]),
            # The blade enters this when its centre reaches the start of the turn.
            obj("Start", tag="BendStart", pos=[0, 0.75, BLADE_RADIUS + 0.05], components=[
                {"type": "BrevoBend", "direction": 0 if side == "L" else 1, "center": "@%s/Pivot" % name},
                box([ROAD_WIDTH, 1.5, 0.1], trigger=True),
            ]),
            obj("End", tag="BendEnd", pos=[sign * BEND_RADIUS, 0.75, BEND_RADIUS], yaw=90 * sign, components=[
                box([ROAD_WIDTH, 1.5, 0.1], trigger=True),
            ]),
        ]))
        r = self.right
        pivot = [self.pos[0] + sign * r[0] * BEND_RADIUS, self.pos[1] + sign * r[1] * BEND_RADIUS]
        self.pos = [pivot[0] + self.heading[0] * BEND_RADIUS, pivot[1] + self.heading[1] * BEND_RADIUS]
        self.heading = [sign * r[0], sign * r[1]]
        self.bends += 1


# Items of a straight section: (kind of item, s, ...). Each function adds its objects.

def put_fruit(road, s, x, kind):
    road.add(obj(road.name(FRUIT_NAMES[kind]), template=FRUIT_PREFAB + str(kind),
                 pos=road.at(s, x, FRUIT_SIZES[kind]), yaw=road.yaw))


def item_line(road, s, kind, count, x, gap=1.4):
    for i in range(count):
        put_fruit(road, s + i * gap, x, kind)


def item_zigzag(road, s, kind, count, amp, gap=1.3):
    for i in range(count):
        put_fruit(road, s + i * gap, amp if i % 2 == 0 else -amp, kind)


def item_arc(road, s, kind, count, x0, x1, gap=1.3):
    for i in range(count):
        t = i / max(1, count - 1)
        put_fruit(road, s + i * gap, x0 + (x1 - x0) * (0.5 - 0.5 * math.cos(math.pi * t)), kind)


def item_row(road, s, kind, xs):
    for x in xs:
        put_fruit(road, s, x, kind)


def item_gold(road, s, x, count=1, gap=1.2):
    for i in range(count):
        road.add(obj(road.name("Gold"), template=GOLD_PREFAB, pos=road.at(s + i * gap, x, 0.45), yaw=road.yaw))


def item_key(road, s, x):
    """A chest key; three stored keys open the key chest room."""
    road.add(obj(road.name("Key"), template=KEY_PREFAB, pos=road.at(s, x, 0.5), yaw=road.yaw))


def item_door(road, s):
    road.add(obj(road.name("Door"), template=DOOR_PREFAB, pos=road.at(s, 0), yaw=road.yaw))


def item_saw(road, s, x):
    road.add(obj(road.name("Saw"), template=SAW_PREFAB, pos=road.at(s, x, 0.5), yaw=road.yaw))


def item_spikes(road, s, side):
    road.add(obj(road.name("Spikes"), template=SPIKES_PREFAB, pos=road.at(s, 0.75 * side), yaw=road.yaw))


def item_wall(road, s, gap_x, gap=1.8):
    """A wall across the road with one opening centred on gap_x."""
    left_edge, right_edge = -ROAD_WIDTH / 2, ROAD_WIDTH / 2
    for a, b in ((left_edge, gap_x - gap / 2), (gap_x + gap / 2, right_edge)):
        w = b - a
        if w < 0.05:
            continue
        road.add(obj(road.name("Wall"), tag="Obstacle", pos=road.at(s, (a + b) / 2), yaw=road.yaw,
                     scale=[w, 1, 1], components=[
                         {"type": "BrevoObstacle"},
                         renderer(MESH_WALL, MAT_HAZARD),
                         box([1, 1, 0.26], center=[0, 0.5, 0]),
                     ]))


def item_mover(road, s, speed=1.2, x=0.0):
    """A small saw running from side to side across the whole road, starting at x; there is always
    room beside it at this speed, on one side or the other. Only before the first bend, since it
    keeps to world x."""
    if road.bends:
        raise ValueError("a side-to-side mover must stand before the first bend")
    if abs(speed) > MOVER_TOP_SPEED:
        raise ValueError("a mover faster than %.1f can leave no way past" % MOVER_TOP_SPEED)
    if abs(x) > ROAD_WIDTH / 2 - MOVER_RADIUS:
        raise ValueError("a mover at x %.2f would start off the road" % x)
    road.add(obj(road.name("Mover"), template=SAW_PREFAB, pos=road.at(s, x, 0.3), yaw=road.yaw, scale=0.5,
                 components=[{"type": "PencilMoveLeftRight", "xLimit": ROAD_WIDTH / 2, "moveSpeed": speed}]))


def item_lift(road, s, side):
    """A wall that rises slowly and drops fast inside its frame, on one half of the road."""
    name = road.name("Lift")
    road.add(obj(name, pos=road.at(s, 0.75 * side), yaw=road.yaw, children=[
        obj("Frame", pos=[0, 1.4, 0], scale=[1.5, 2.8, 0.1], components=[
            renderer(MESH_HAZARD_FRAME, MAT_HAZARD),
        ]),
        obj("Gate", tag="Obstacle", pos=[0, 0.5, 0], scale=[1.5, 1, 1], components=[
            {"type": "BrevoObstacle"},
            {"type": "BrevoMoveUpDown", "container": "@%s/Frame" % name},
            renderer(MESH_WALL, MAT_HAZARD),
            box([1, 1, 0.26], center=[0, 0.5, 0]),
        ]),
    ]))


def item_rotator(road, s, side):
    """A bar spinning flat about a post at one edge; its sweep covers most of that half."""
    road.add(obj(road.name("Rotator"), tag="Obstacle", pos=road.at(s, side * ROAD_WIDTH / 2, 0.45),
                 yaw=road.yaw, components=[
                     {"type": "BrevoObstacle"},
                     {"type": "BrevoItemRotate", "RotateSpeed": [0, 120, 0]},
                 ], children=[
                     obj("Bar", scale=[2.4, 0.35, 0.3], components=[
                         renderer(MESH_HAZARD_BAR, MAT_HAZARD),
                         box([1, 1, 1]),
                     ]),
                 ]))


ITEMS = {"line": item_line, "zigzag": item_zigzag, "arc": item_arc, "row": item_row, "gold": item_gold,
         "key": item_key, "door": item_door, "saw": item_saw, "spikes": item_spikes, "wall": item_wall, "mover": item_mover,
         "lift": item_lift, "rotator": item_rotator}


def step_cell(k):
    return STEP_CELL if k <= 10 else UPGRADE_STEP_CELL


def steps_length():
    return sum(step_cell(k) for k in range(1, STEP_COUNT + 1))


def steps(road, hazards=()):
    """The multiplier steps 1..STEP_COUNT, each a cell of the road; leaving step 10 + upgrades wins."""
    start = 0.0
    for k in range(1, STEP_COUNT + 1):
        name = "Step%d" % k
        cell = step_cell(k)
        road.add(obj(name, pos=road.at(start + cell / 2, 0), yaw=road.yaw, components=[
            {"type": "Step", "lblMulti": "@%s/Label" % name, "cubeObj": "@%s/Cube" % name},
        ], children=[
            obj("Cube", tag="Multi", scale=[1, 1, cell], components=[
                {"type": "MultiReward", "multiIndex": k},
                renderer(MESH_STEP, MAT_STEP + str(k)),
                box([ROAD_WIDTH, ROAD_THICKNESS, 1.0], center=[0, -ROAD_THICKNESS / 2, 0]),
            ]),
            # Painted on the step's top, in the middle of the road: beside the road it stood at the
            # edge of a portrait view, cut off behind the result dialog.
            obj("Label", pos=[0, 0.02, 0], rot=[90, 0, 0], components=[
                {"type": "TextMesh3D", "text": "X%d" % k, "characterSize": 0.6, "outline": 2},
            ]),
        ]))
        start += cell
    for h in hazards:
        ITEMS[h[0]](road, *h[1:])
    road.advance(steps_length())


def build_level(number, sections, hazards=()):
    check_level(number, sections, hazards)
    road = Road()
    road.straight(START_BACK)
    road.advance(START_BACK)
    for sec in sections:
        if sec[0] == "bend":
            road.bend(sec[1])
            continue
        if sec[0] == "straight":
            length, items = sec[1], sec[2] if len(sec) > 2 else []
            road.straight(length)
            for it in items:
                ITEMS[it[0]](road, *it[1:])
            road.advance(length)
            continue
        raise ValueError("level %d: unknown section %r" % (number, sec[0]))
    # The steps, the finish behind the last one and a run-out ending in a wall.
    road.straight(steps_length())
    steps(road, hazards)
    road.add(obj("Finish", template=FINISH_PREFAB, pos=road.at(0.5, 0), yaw=road.yaw))
    road.straight(END_RUN)
    road.add(obj("EndWall", pos=road.at(END_RUN - 0.5, 0), yaw=road.yaw, scale=[ROAD_WIDTH + 0.4, 2, 1],
                 components=[renderer(MESH_WALL, MAT_PROPS), box([1, 1, 0.3], center=[0, 0.5, 0])]))
    if road.bends:
        road.add(obj("Curve", tag="Curve"))
    return {
        "//": "Generated by tools/make_levels.py from its authoring form; edit that, not this file.",
        "name": "Level %d" % number,
        "components": [{"type": "BrevoLevelComponent"}],
        "children": road.children,
    }


# ---------------------------------------------------------------------------------------------
# The levels. Levels 1-3 are straight and keep the middle line clear; later ones bend, put
# obstacles in the way with a gap to steer through, and lay the fruit along the safe line.

S = level_plan.S
check_distinct = level_plan.check_distinct
EDGE = 1.2  # a saw this far out leaves the middle line clear
LEVELS = {
    1: [(S, 40, [("line", 4, 1, 5, 0.0), ("gold", 12, 0.0, 2), ("arc", 18, 4, 6, -0.8, 0.8),
                 ("line", 28, 7, 5, 0.0)])],
    2: [(S, 44, [("zigzag", 4, 12, 6, 0.6), ("door", 14), ("gold", 17, 0.5, 3), ("key", 20.6, 0.5),
                 ("line", 22, 5, 4, -0.6),
                 ("line", 22, 5, 4, 0.6), ("saw", 34, EDGE), ("line", 33, 13, 3, -0.6)])],
    # Three saws cross the road at different times: whenever the run starts, one of them is on
    # the middle line as the blade comes by, so this straight level already asks for steering.
    3: [(S, 48, [("row", 4, 2, [-0.7, 0.0, 0.7]), ("arc", 8, 14, 7, 0.8, -0.8), ("gold", 18, -0.7, 3),
                 ("mover", 10, 1.0, 0.85), ("mover", 16, 1.0, -1.2), ("mover", 22, 1.0, -0.85),
                 ("saw", 26, -EDGE), ("line", 24, 6, 4, 0.7), ("door", 32), ("zigzag", 36, 15, 6, 0.5)])],
    4: [(S, 26, [("line", 3, 9, 4, 0.0), ("saw", 9.5, -0.3), ("saw", 14, -0.75), ("line", 12, 3, 4, 0.7),
                 ("gold", 20, 0.0, 2), ("key", 22.6, 0.0)]),
        ("bend", "L"),
        (S, 26, [("zigzag", 3, 10, 6, 0.6), ("wall", 14, 0.4), ("line", 16, 11, 4, 0.4)])],
    5: [(S, 30, [("arc", 3, 8, 6, -0.7, 0.7), ("mover", 13), ("line", 16, 16, 4, 0.0), ("door", 24)]),
        ("bend", "R"),
        (S, 28, [("spikes", 5, 1), ("line", 4, 4, 4, -0.7), ("gold", 12, -0.2, 3),
                 ("saw", 20, 0.75), ("line", 18, 12, 4, -0.6)])],
    6: [(S, 28, [("wall", 6, -0.5), ("line", 7, 1, 4, -0.5), ("rotator", 18, 1), ("line", 16, 7, 4, -0.6)]),
        ("bend", "L"),
        (S, 22, [("zigzag", 2, 13, 7, 0.7), ("gold", 13, 0.0, 3)]),
        ("bend", "L"),
        (S, 26, [("saw", 6, 0.75), ("line", 4, 5, 4, -0.6), ("lift", 16, -1), ("line", 14, 14, 4, 0.7)])],
    7: [(S, 34, [("mover", 6, 1.4), ("arc", 9, 2, 6, 0.7, -0.7), ("wall", 20, 0.5), ("line", 21, 9, 4, 0.5),
                 ("gold", 28, 0.5, 2), ("key", 30.6, 0.5)]),
        ("bend", "R"),
        (S, 26, [("spikes", 5, -1), ("spikes", 12, 1), ("line", 3, 15, 3, 0.7), ("line", 10, 15, 3, -0.7),
                 ("door", 18), ("zigzag", 20, 3, 4, 0.5)])],
    8: [(S, 24, [("rotator", 6, -1), ("line", 4, 6, 4, 0.7), ("saw", 15, 0.75), ("line", 13, 10, 4, -0.7)]),
        ("bend", "L"),
        (S, 24, [("wall", 5, -0.5), ("gold", 7, -0.5, 2), ("wall", 15, 0.5), ("line", 14, 11, 4, 0.5)]),
        ("bend", "R"),
        (S, 24, [("lift", 6, 1), ("line", 4, 8, 4, -0.7), ("zigzag", 14, 16, 6, 0.6)])],
    9: [(S, 36, [("mover", 6), ("line", 9, 12, 4, 0.0), ("mover", 18, -1.3), ("arc", 21, 1, 6, -0.7, 0.7),
                 ("spikes", 31, -1), ("line", 30, 4, 3, 0.7)]),
        ("bend", "R"),
        (S, 28, [("saw", 5, -0.75), ("saw", 12, 0.75), ("line", 3, 7, 3, 0.7), ("line", 10, 14, 3, -0.7),
                 ("rotator", 21, -1), ("line", 19, 5, 4, 0.7)])],
    10: [(S, 28, [("wall", 5, 0.5), ("line", 6, 9, 3, 0.5), ("wall", 12, -0.5), ("line", 13, 3, 3, -0.5),
                  ("wall", 19, 0.0), ("gold", 21, 0.0, 3), ("key", 24.8, 0.0)]),
         ("bend", "L"),
         (S, 22, [("rotator", 6, 1), ("line", 4, 13, 4, -0.6), ("lift", 15, -1), ("line", 13, 15, 4, 0.7)]),
         ("bend", "R"),
         (S, 22, [("spikes", 4, 1), ("spikes", 11, -1), ("line", 3, 10, 3, -0.7), ("line", 10, 10, 3, 0.7),
                  ("door", 17), ("zigzag", 18, 6, 4, 0.5)])],
}

STEP_HAZARDS = {
    8: [("saw", 9, -0.75)],
    9: [("spikes", 6, 1), ("spikes", 16, -1)],
    10: [("saw", 8, 0.75), ("saw", 18, -0.75)],
}


def check_level(number, sections, hazards=()):
    level_plan.check_level(number, sections, hazards, steps_length())


def all_levels():
    levels = dict(LEVELS)
    hazards = dict(STEP_HAZARDS)
    for n in range(level_plan.COMPOSED_FROM, level_plan.LAST_LEVEL + 1):
        levels[n] = level_plan.composed_level(n)
        h = level_plan.composed_step_hazards(n)
        if h:
            hazards[n] = h
    level_plan.check_distinct(levels)
    return levels, hazards


# ---------------------------------------------------------------------------------------------

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="the assets folder")
    args = parser.parse_args(argv)
    out = os.path.abspath(args.out)
    prefabs = os.path.join(out, "Brevo", "Prefabs")
    write(os.path.join(prefabs, "Blade.json"), blade_prefab())
    write(os.path.join(prefabs, "BombFuse.json"), bomb_fuse_prefab())
    write(os.path.join(prefabs, "GoldAnim.json"), gold_anim_prefab())
    for k in FRUIT_NAMES:
        write(os.path.join(prefabs, "Fruits", "Fruit %d.json" % k), fruit_prefab(k))
    write(os.path.join(prefabs, "Props", "Gold.json"), gold_prefab())
    write(os.path.join(prefabs, "Props", "Key.json"), key_prefab())
    write(os.path.join(prefabs, "Props", "Door.json"), door_prefab())
    write(os.path.join(prefabs, "Props", "Saw.json"), saw_prefab())
    write(os.path.join(prefabs, "Props", "Spikes.json"), spikes_prefab())
    write(os.path.join(prefabs, "Props", "Finish.json"), finish_prefab())
    try:
        levels, hazards = all_levels()
    except ValueError as e:
        print("make_levels: %s" % e, file=sys.stderr)
        return 1
    for n in sorted(levels):
        try:
            data = build_level(n, levels[n], hazards.get(n, ()))
        except (ValueError, KeyError, TypeError) as e:
            print("make_levels: level %d: %s" % (n, e), file=sys.stderr)
            return 1
        write(os.path.join(prefabs, "Levels", "Level %d.json" % n), data)
    # The level table lists exactly the levels written; the game checks the two agree at start-up.
    table = "[\n" + ",\n".join('  {"id": %d}' % n for n in sorted(levels)) + "\n]\n"
    config = os.path.join(out, "Brevo", "Config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "LevelConfigs.json"), "w", encoding="utf-8") as f:
        f.write(table)
    print("make_levels: %d levels written to %s" % (len(levels), os.path.join(prefabs, "Levels")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
