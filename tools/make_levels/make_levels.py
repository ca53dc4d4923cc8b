#!/usr/bin/env python3
"""Writes the six level resources (assets/resources/Levels/1..6.json) from the course
descriptions in COURSES below. The JSON files are the assets the game loads; this script is
how they are authored, so a course change is an edit here and a re-run.

Course layout (metres, y up; the camera shows about x -5.2..5.2, y -9.25..9.25 of a
stage at 9:16). Fixed by the game scene: the spout sits under the HUD at y 5.3 and the
steered funnel hangs at y 3.3, reaching x -5.2..5.2 and y 2.35..4.75 as it is dragged, so
no part of a level may stand there (level_check holds this). Below it a stage has a tier
of gates at y 1.7, the course proper (slides, pegs, splitters, eaters, more gates), and the
glass on its bar at the bottom. While the start panel shows, its text covers x -3.3..3.3,
y -3.1..1.05 of the first stage: only walls, slides and pegs go there, no label (also held
by level_check). A second stage repeats the course 20 m lower, where a chute gathers what
falls from the broken first bar into a stream over the funnel.
"""
import json
import math
import os
import sys

STAGE_DROP = 20.0        # the second stage lies this far below the first
SPOUT_Y = 5.3
GATE_Y = 1.7             # the first tier of gates, right under the funnel's reach
GATE_H = 1.0
SIDE_WALL_TOP = 2.3      # the side walls start under the funnel's reach
WALL_X = 4.9
OUTER_X = 5.35            # just past the steered funnel's reach
BAR_Y = -7.3             # the bar's middle, above the phone's home bar
BAR_BEND = 0.8
BAR_POINTS = 17
GLASS_FLOOR = BAR_Y + 0.2  # the bar's top face: the glass's floor
COUNT_TOP = -3.55        # a first stage's counter stays under the start panel's text

OBSTACLE = "#8d99ae"
OBSTACLE_EDGE = "#5c677d"
EATER = "#3d2c4e"
EATER_EDGE = "#ff5d73"
WOOD = "#d08c4f"
DARK = "#1d3557"


class Builder:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def obj(self, name, parent=None, position=None, components=(), **extra):
        oid = self.id()
        o = {"id": oid, "name": name}
        if parent is not None:
            o["parent"] = parent
        if position is not None:
            o["position"] = [round(v, 4) for v in position]
        o.update(extra)
        comps = []
        for c in components:
            c = dict(c)
            if "id" not in c:
                c["id"] = self.id()
            comps.append(c)
        if comps:
            o["components"] = comps
        self.objects.append(o)
        return o

    def comp_id(self, o, type_name):
        return next(c["id"] for c in o["components"] if c["type"] == type_name)


def r4(v):
    return round(v, 4)


def label(text, size, color="#ffffff", outline=DARK):
    return {"type": "TextLabel", "text": text, "fontSize": size, "bold": True,
            "color": color, "outlineColor": outline, "outlineWidth": 0.12}


def mover(moving):
    """(range, period[, phase]): back and forth along x."""
    m = {"type": "PingPongMover", "Range": moving[0], "Period": moving[1]}
    if len(moving) > 2:
        m["Phase"] = moving[2]
    return m


# ---- Parts -------------------------------------------------------------------------------

def gate(b, parent, x, y, width, factor, moving=None, shutter=None):
    """shutter: (open seconds, closed seconds, phase seconds): the gate opens and closes on
    that clock; its slot, a faint outline, stays to show where it comes back."""
    if shutter:
        slot = b.obj(f"Gate slot {factor}x", parent, (x, y, 0), [
            {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [width, GATE_H],
             "cornerRadius": 0.3, "color": "#ffffff30", "outlineColor": "#ffffff90",
             "outlineWidth": 0.05}])
        g = gate(b, slot["id"], 0, 0, width, factor, moving)
        slot["components"].append({"type": "GateShutter", "id": b.id(), "Gate": g["id"],
                                   "OpenSeconds": shutter[0], "ClosedSeconds": shutter[1],
                                   "Phase": shutter[2]})
        return slot
    comps = [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [width, GATE_H]},
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [width, GATE_H],
         "cornerRadius": 0.3, "material": "Gate", "outlineColor": "#ffffffb0",
         "outlineWidth": 0.06},
    ]
    if moving:
        comps.append(mover(moving))
    g = b.obj(f"Gate {factor}x", parent, (x, y, 0), comps, layer="Gate")
    text = b.obj("Gate label", g["id"], (0, 0, -0.1), [label(f"{factor}x", 0.7)])
    g["components"].append({"type": "Multiplier", "id": b.id(),
                            "tmp": b.comp_id(text, "TextLabel"), "multiplyCount": factor})
    return g


def wall(b, parent, name, a, c, thickness=0.2, color=OBSTACLE):
    """A static wall from a to c: an edge to collide with and a rounded bar to look at."""
    mx, my = (a[0] + c[0]) / 2, (a[1] + c[1]) / 2
    dx, dy = c[0] - a[0], c[1] - a[1]
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    return b.obj(name, parent, (mx, my, 0), [
        {"type": "EdgeCollider2D", "points": [[r4(-length / 2), 0], [r4(length / 2), 0]],
         "friction": 0.0},
        {"type": "ShapeRenderer", "shape": "Capsule", "size": [r4(length + thickness), thickness],
         "color": color}], rotation=[0, 0, round(angle, 3)])


def peg(b, parent, x, y, d, moving=None):
    comps = [{"type": "CircleCollider2D", "radius": d / 2, "friction": 0.0},
             {"type": "ShapeRenderer", "shape": "Circle", "size": [d, d], "color": OBSTACLE,
              "outlineColor": OBSTACLE_EDGE, "outlineWidth": 0.05}]
    if moving:
        comps.append(mover(moving))
    return b.obj("Peg", parent, (x, y, 0), comps)


def splitter(b, parent, x, y, width, height):
    """A wedge, point up, that parts a stream into two."""
    pts = [[r4(-width / 2), r4(-height / 3)], [r4(width / 2), r4(-height / 3)],
           [0, r4(2 * height / 3)]]
    return b.obj("Splitter", parent, (x, y, 0), [
        {"type": "PolygonCollider2D", "points": pts, "friction": 0.0},
        {"type": "ShapeRenderer", "shape": "Polygon", "points": pts, "color": OBSTACLE,
         "depth": 0.4}])


def eater(b, parent, x, y, width, height, moving=None):
    """A dark block that swallows every droplet touching it."""
    comps = [{"type": "BoxCollider2D", "isTrigger": True, "size": [width, height]},
             {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [width, height],
              "cornerRadius": min(width, height) * 0.45, "color": EATER,
              "outlineColor": EATER_EDGE, "outlineWidth": 0.07},
             {"type": "DropletEater"}]
    if moving:
        comps.append(mover(moving))
    e = b.obj("Eater", parent, (x, y, 0), comps)
    # Two eyes, so it reads as something that eats rather than a wall.
    for side in (-1, 1):
        b.obj("Eye", e["id"], (side * min(0.16, width * 0.2), height * 0.12, -0.05), [
            {"type": "ShapeRenderer", "shape": "Circle", "size": [0.13, 0.13],
             "color": "#ffffff"}])
    return e


def bend_offset(x, length):
    t = 2 * x / length
    return BAR_BEND * max(0.0, 1 - t * t)


def glass(b, parent, half_w, height, target, hopper_top, first_stage):
    """The glass on its bar at the bottom of a stage, its counter, and the hopper walls
    that lead the whole width of the course into it. The counter sits under the rim, or on
    a first stage's tall glass as high as the start panel leaves free."""
    top = GLASS_FLOOR + height
    wall(b, parent, "Hopper L", (-WALL_X, hopper_top), (-half_w - 0.05, top))
    wall(b, parent, "Hopper R", (WALL_X, hopper_top), (half_w + 0.05, top))
    bar_len = 2 * half_w + 0.6
    box = b.obj("Container", parent, (0, BAR_Y, 0))
    cid = box["id"]
    # The bar: its drawn plank bends by blend shape 0, its edge follows the same bend.
    xs = [(-bar_len / 2 + bar_len * k / (BAR_POINTS - 1)) for k in range(BAR_POINTS)]
    bar_edge_id = b.id()
    bar = b.obj("Bar", cid, (0, 0, 0), [
        {"type": "SkinnedMeshRenderer", "mesh": {"shape": "plank", "length": r4(bar_len),
         "thickness": 0.4, "depth": 0.8, "cornerRadius": 0.15, "segments": 32,
         "bendDepth": BAR_BEND}, "color": WOOD,
         # Drawn after the liquid: the bar is the glass's bottom, over the water resting on it.
         "sortingOrder": 1},
        {"type": "EdgeCollider2D", "id": bar_edge_id, "friction": 0.0,
         "points": [[r4(x), 0.2] for x in xs]},
    ])
    broken = b.obj("Bar pieces", cid, (0, 0, 0), active=False)
    for side in (-1, 1):
        b.obj("Piece", broken["id"], (side * bar_len / 4, 0, 0), [
            {"type": "FallingPiece", "Spin": side * -50, "Drift": side * 0.8},
            {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [r4(bar_len / 2 - 0.1), 0.4],
             "cornerRadius": 0.15, "color": WOOD}],
            rotation=[0, 0, side * -12])
    # No sound of its own here: the break moment plays the game's break sound once.
    stick = {"type": "StickBlend", "id": b.id(), "EdgeCollider": bar_edge_id,
             "ColliderPoints": [[r4(x), r4(0.2 - bend_offset(x, bar_len))] for x in xs],
             "isLevelEnd": False, "Broken": broken["id"]}
    bar["components"].append(stick)
    # Glass walls reach below the bent bar so nothing slips out under them.
    glass_h = top - BAR_Y
    for side, name in ((-1, "Glass L"), (1, "Glass R")):
        b.obj(name, cid, (side * half_w, 0, 0), [
            {"type": "EdgeCollider2D", "points": [[0, -1.0], [0, r4(glass_h)]], "friction": 0.0}],
            layer="Container")
    b.obj("Glass", cid, (0, glass_h / 2 - 0.2, 0.3), [
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [r4(2 * half_w), r4(glass_h + 0.4)],
         "cornerRadius": 0.35, "material": "Glass", "outlineColor": "#ffffffd0",
         "outlineWidth": 0.1}])
    for side in (-1, 1):
        b.obj("Support", cid, (side * (bar_len / 2 - 0.15), -0.9, 0.2), [
            {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [0.35, 1.6],
             "cornerRadius": 0.12, "color": "#6c757d"}])
    count_y = glass_h - 0.55
    if first_stage:
        count_y = min(count_y, COUNT_TOP - BAR_Y)
    count = b.obj("Count", cid, (0, r4(count_y), -0.2), [label(f"0/{target}", 0.8)])
    b.obj("Inside", cid, (0, r4((glass_h - 0.1) / 2 - 0.45), 0), [
        {"type": "BoxCollider2D", "isTrigger": True,
         "size": [r4(2 * half_w - 0.1), r4(glass_h + 0.8)]},
        {"type": "LevelEndDropletCounter", "tmp": b.comp_id(count, "TextLabel"), "count": 0,
         "max": target, "StickBlend": stick["id"]}])
    return stick


PARTS = {
    "gate": lambda b, p, *a, **k: gate(b, p, *a, **k),
    "peg": lambda b, p, *a, **k: peg(b, p, *a, **k),
    "splitter": lambda b, p, *a, **k: splitter(b, p, *a, **k),
    "eater": lambda b, p, *a, **k: eater(b, p, *a, **k),
    "slide": lambda b, p, a, c: wall(b, p, "Slide", a, c),
}


def stage(b, root, index, spec, level_end):
    oy = -STAGE_DROP * index
    s = b.obj(f"Stage {index + 1}", root, (0, oy, 0))
    sid = s["id"]
    for part in spec["parts"]:
        kind, args = part[0], part[1:]
        kwargs = args[-1] if args and isinstance(args[-1], dict) else {}
        if kwargs:
            args = args[:-1]
        PARTS[kind](b, sid, *args, **kwargs)
    if index > 0:
        # What falls from the stage above comes down as a block; a chute gathers it into a
        # stream over the steered funnel, as the spout does for the first stage. Its mouth
        # is wide: a narrow one lets a falling block of droplets arch and jam.
        wall(b, sid, "Chute L", (-WALL_X, 8.5), (-1.1, SPOUT_Y - 0.35))
        wall(b, sid, "Chute R", (WALL_X, 8.5), (1.1, SPOUT_Y - 0.35))
        # Sides above the chute keep the splash of the falling block in it.
        wall(b, sid, "Chute side L", (-WALL_X, 10.8), (-WALL_X, 8.5))
        wall(b, sid, "Chute side R", (WALL_X, 10.8), (WALL_X, 8.5))
        # What spills over the funnel's rim when the block comes faster than it drains stays
        # in the course: walls just past the funnel's reach lead it onto the side walls.
        for side, name in ((-1, "L"), (1, "R")):
            wall(b, sid, f"Spill wall {name}", (side * OUTER_X, 8.5), (side * OUTER_X, SIDE_WALL_TOP))
            # Over the side wall's top and down inside it.
            wall(b, sid, f"Spill ramp {name}", (side * OUTER_X, SIDE_WALL_TOP),
                 (side * (WALL_X - 0.2), SIDE_WALL_TOP - 0.55))
    hopper_top = spec.get("hopper_top", -2.6)
    wall_top = SIDE_WALL_TOP if index == 0 else SIDE_WALL_TOP - 0.4
    wall(b, sid, "Wall L", (-WALL_X, wall_top), (-WALL_X, hopper_top))
    wall(b, sid, "Wall R", (WALL_X, wall_top), (WALL_X, hopper_top))
    half_w, height = spec["glass"]
    stick = glass(b, sid, half_w, height, spec["target"], hopper_top, index == 0)
    stick["isLevelEnd"] = level_end
    return s


def spout(b, root, course, x=None, emission=None, delay=0.0, name="Spout"):
    x = course.get("spout_x", 0.0) if x is None else x
    emission = course["emission"] if emission is None else emission
    body = b.obj(name, root, (x, SPOUT_Y, 0), [
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [1.5, 0.9], "cornerRadius": 0.25,
         "color": "#34495e", "outlineColor": "#22313f", "outlineWidth": 0.06,
         "sortingOrder": 5}])
    sid = body["id"]
    head_comps = [{"type": "ShapeRenderer", "shape": "RoundedRect", "size": [0.6, 0.5],
                   "cornerRadius": 0.12, "color": "#22313f", "sortingOrder": 5}]
    sweep = course.get("sweep")
    if sweep:
        head_comps.append({"type": "NozzleSweep", "Angle": sweep[0], "Period": sweep[1]})
    # The head turns about its top, where it meets the spout; the nozzle is at its mouth.
    head = b.obj("Head", sid, (0, -0.45, 0), head_comps)
    nozzle = b.obj("Nozzle", head["id"], (0, -0.25, 0))
    text = b.obj("Spout label", sid, (0, 0.02, -0.1), [label(str(emission), 0.55)])
    # Off until the spout switches it on; switching it on starts the loop, off stops it.
    pour = {"type": "AudioSource", "id": b.id(), "enabled": False, "clip": "sounds/pour.ogg",
            "loop": True, "volume": 0.45, "playOnWake": True, "outputAudioMixerGroup": "Effects"}
    # The push over the first physics step that gives a droplet `speed` m/s.
    speed = course.get("speed", 0.0)
    emitter = {"type": "FluidEmitter", "id": b.id(), "Fluid": {"resource": "Templates/Droplet"},
               "StartEmit": False, "EmissionCount": emission,
               "SpawnReferencePos": nozzle["id"], "frequency": course.get("frequency", 0.05),
               "force": round(speed * DROPLET_MASS * 60, 4), "tmp": b.comp_id(text, "TextLabel"),
               "source": pour["id"]}
    start = {"type": "EmitOnMatchStart", "id": b.id(), "Emitter": emitter["id"]}
    if delay:
        start["Delay"] = delay
    body["components"] += [pour, emitter, start]


def build_level(n, course):
    b = Builder()
    root = b.obj(f"Level {n}", None, (0, 0, 0))
    rid = root["id"]
    top, bottom = course["background"]
    root["components"] = [{"type": "LevelBackground", "id": b.id(), "Top": top, "Bottom": bottom}]
    stages = course["stages"]
    if len(stages) > 1:
        second = b.obj("SecondCamPos", rid, (0, -STAGE_DROP, 0))
        root["components"].insert(0, {"type": "Level", "id": b.id(), "SecondCamPos": second["id"]})
    else:
        root["components"].insert(0, {"type": "Level", "id": b.id()})
    # A pour that changes side: spouts that take over from each other, (x, droplets) each,
    # the next starting as the last runs dry.
    relay = course.get("spouts")
    if relay:
        delay = 0.0
        for k, (x, count) in enumerate(relay):
            spout(b, rid, course, x, count, delay, "Spout" if k == 0 else f"Spout {k + 1}")
            delay += count * course.get("frequency", 0.05) + course.get("pause", 0.0)
    else:
        spout(b, root=rid, course=course)
    for i, st in enumerate(stages):
        stage(b, rid, i, st, level_end=(i == len(stages) - 1))
    return {"objects": b.objects}


def droplet_mass():
    """The droplet template's mass (density x area), for the spout's push."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                        "resources", "Templates", "Droplet.json")
    with open(path) as f:
        templ = json.load(f)
    for c in templ["objects"][0]["components"]:
        if c["type"] == "CircleCollider2D":
            return c.get("density", 1.0) * math.pi * c["radius"] ** 2
    raise SystemExit("make_levels: the droplet template has no CircleCollider2D")


DROPLET_MASS = droplet_mass()


def zigzag(top, turns, slope=16.0, gap=0.7, x_in=WALL_X, x_out=0.9, start_left=True):
    """Slides that carry a stream back and forth down from y `top`: each runs at `slope`
    degrees from a side wall to x_out past the middle, and drops `gap` metres onto the next,
    so the water falls clear at every turn instead of backing up between two slides."""
    parts = []
    drop = (x_in + x_out) * math.tan(math.radians(slope))
    y0 = top
    for k in range(turns):
        y1 = y0 - drop
        if (k % 2 == 0) == start_left:
            parts.append(("slide", (-x_in, y0), (x_out, y1)))
        else:
            parts.append(("slide", (x_in, y0), (-x_out, y1)))
        # The next slide starts at the other wall, `gap` under where this one ends.
        y0 = y1 - gap + (x_in - x_out) * math.tan(math.radians(slope))
    return parts


def peg_field(x0, x1, y_top, rows, dx, dy, d=0.26):
    parts = []
    for r in range(rows):
        off = dx / 2 if r % 2 else 0.0
        x = x0 + off
        while x <= x1 + 1e-6:
            parts.append(("peg", round(x, 3), round(y_top - r * dy, 3), d))
            x += dx
    return parts


# Gates: ("gate", x, y, width, factor[, {"moving": (range, period[, phase])}]).
# Glass: (half width, height above the floor); the target is the counter's max.
#
# The flood is heavy: a stream that has passed a 5x gate carries some 100 droplets a second,
# and droplets piled in a basin drain through its outlet like sand, slowly. So the courses
# multiply late and let the flood fall freely (over pegs and splitters, steep slides) into
# the glass; slides and zig-zags carry the thin stream before the gates.
COURSES = {
    # Ramps: a spout off centre over a wide 2x and a 4x beside it; one steer wins. The
    # spout pours every 0.06 s, close enough for the stream to read as one ribbon.
    1: {"background": ["#8ecae6", "#e0f4ff"], "emission": 260, "frequency": 0.06,
        "spout_x": -0.3,
        "stages": [{
            "parts": [("gate", -1.6, GATE_Y, 3.8, 2), ("gate", 2.5, GATE_Y, 2.0, 4),
                      ("slide", (-WALL_X, 0.5), (-1.0, -1.3)),
                      ("slide", (WALL_X, 0.5), (1.0, -1.3))],
            "glass": (3.6, 4.4), "hopper_top": -2.2, "target": 740}]},
    # Two zig-zag channels, one down to a 2x, the other to a 5x; between them the stream
    # falls past both gates.
    2: {"background": ["#95d5b2", "#e9f8ef"], "emission": 100, "frequency": 0.18,
        "stages": [{
            "parts": [("slide", (0.5, 2.1), (3.9, 0.2)), ("slide", (4.85, -0.3), (1.5, -2.0)),
                      ("slide", (0.95, -1.5), (0.95, -2.3)),
                      ("slide", (-0.5, 2.1), (-3.9, 0.2)), ("slide", (-4.85, -0.3), (-1.5, -2.0)),
                      ("slide", (-0.95, -1.5), (-0.95, -2.3)),
                      ("gate", 1.9, -2.9, 1.8, 5), ("gate", -1.9, -2.9, 1.8, 2)],
            "glass": (3.0, 3.0), "hopper_top": -3.6, "target": 360}]},
    # Shutters: two 4x gates that take turns to open, a 2x between them; pegs spread the
    # stream. In the second stage the 10x pours into a mouth, the 2x into a 4x below it.
    3: {"background": ["#ffb4a2", "#fff1e6"], "emission": 60, "frequency": 0.24,
        "stages": [
            {"parts": [("gate", -2.3, GATE_Y, 1.6, 4, {"shutter": (4.0, 4.0, 1.5)}),
                       ("gate", 2.3, GATE_Y, 1.6, 4, {"shutter": (4.0, 4.0, 5.5)}),
                       ("gate", 0.0, GATE_Y, 1.0, 2)]
                      + peg_field(-3.6, 3.6, 0.4, 3, 1.1, 0.8),
             "glass": (2.0, 2.4), "hopper_top": -3.2, "target": 156},
            {"parts": [("gate", -2.3, GATE_Y, 1.8, 10), ("eater", -2.6, -0.6, 2.4, 0.7),
                       ("gate", 2.3, GATE_Y, 1.8, 2), ("gate", 2.6, -1.0, 2.4, 4)],
             "glass": (4.3, 4.6), "hopper_top": -2.2, "target": 700}]},
    # A sweeping spout over two narrow 10x gates that take turns to open, a 2x between; an
    # eater swings along the row of gates, over one and then the other, and swallows what
    # it covers.
    4: {"background": ["#cdb4db", "#f5eefa"], "emission": 200, "frequency": 0.09,
        "sweep": (18, 2.4), "speed": 2.0,
        "stages": [{
            "parts": [("gate", -2.3, GATE_Y, 1.3, 10, {"shutter": (4.0, 4.0, 2.0)}),
                      ("gate", 2.3, GATE_Y, 1.3, 10, {"shutter": (4.0, 4.0, 6.0)}),
                      ("gate", 0.0, GATE_Y, 0.9, 2),
                      ("eater", 0.0, GATE_Y, 1.8, 0.5, {"moving": (2.3, 8.0, 0.25)})],
            "glass": (4.55, 6.0), "hopper_top": -0.6, "target": 1170}]},
    # The pour changes side: a spout on the left runs dry and one on the right takes over,
    # each over a moving 5x it must be kept on. In the second stage an 8x crosses the stream
    # above a splitter that parts it over a 3x and an eater: the 8x pays only on its right.
    5: {"background": ["#ffd6a5", "#fffaf0"], "frequency": 0.08,
        "spouts": [(-1.3, 100), (1.3, 100)], "emission": 200,
        "stages": [
            {"parts": [("gate", -2.2, GATE_Y, 0.8, 5, {"moving": (0.3, 4.0)}),
                       ("gate", 2.2, GATE_Y, 0.8, 5, {"moving": (0.3, 4.0, 0.5)}),
                       ("gate", 0.0, GATE_Y, 0.9, 2)],
             "glass": (4.0, 3.9), "hopper_top": -2.3, "target": 510},
            {"parts": [("gate", 0.0, GATE_Y, 1.4, 8, {"moving": (2.6, 4.5)}),
                       ("splitter", 0.0, -0.4, 1.4, 1.0),
                       ("eater", -2.6, -1.0, 2.0, 0.6), ("gate", 2.4, -1.0, 2.2, 3)],
             "glass": (4.55, 5.6), "hopper_top": -1.3, "target": 1190}]},
    # Everything: a sweeping spout over a moving 8x and a 4x that opens and closes; in the
    # second stage a 5x that pours into a mouth and a 3x that feeds a moving 8x below.
    6: {"background": ["#a0c4ff", "#eef4ff"], "emission": 200, "frequency": 0.075,
        "sweep": (14, 3.0), "speed": 2.0,
        "stages": [
            {"parts": [("gate", -2.3, GATE_Y, 1.4, 4, {"shutter": (3.0, 3.0, 1.0)}),
                       ("gate", 2.1, GATE_Y, 1.0, 8, {"moving": (0.45, 4.0)}),
                       ("gate", 0.0, GATE_Y, 0.9, 2)]
                      + peg_field(-3.0, 3.0, 0.5, 2, 1.2, 0.9),
             "glass": (4.3, 4.6), "hopper_top": -2.1, "target": 800},
            {"parts": [("gate", 2.3, GATE_Y, 1.8, 5), ("eater", 2.6, 0.0, 2.4, 0.7),
                       ("gate", -2.3, GATE_Y, 1.8, 3),
                       ("slide", (-WALL_X, 0.7), (-0.6, -0.5)),
                       ("gate", 1.4, -1.0, 2.6, 8, {"moving": (1.0, 5.0)})],
             "glass": (4.55, 5.4), "hopper_top": -1.5, "target": 1150}]},
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets", "resources", "Levels")
    os.makedirs(out, exist_ok=True)
    for n, course in COURSES.items():
        path = os.path.join(out, f"{n}.json")
        with open(path, "w") as f:
            objects = build_level(n, course)["objects"]
            f.write('{\n  "objects": [\n')
            f.write(",\n".join("    " + json.dumps(o) for o in objects))
            f.write("\n  ]\n}\n")
        print(f"wrote {os.path.normpath(path)}")


if __name__ == "__main__":
    main()
