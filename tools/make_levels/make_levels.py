#!/usr/bin/env python3
"""Writes the six level resources (assets/resources/Levels/1..6.json) from the compact
course descriptions below. The JSON files are the assets the game loads; this script is
how they are authored, so a course change is one line here and a re-run.

Course layout (metres, y up): the spout at the top, the steered funnel below it (in the
game scene), a tier of gates, a hopper that gathers everything into the glass, the glass
on its bar. A second stage repeats gates, hopper, glass and bar 20 m lower.
"""
import json
import os
import sys

STAGE_DROP = 20.0        # the second stage lies this far below the first
SPOUT_Y = 5.3
GATE_Y = 1.4
HOPPER_TOP_Y = -0.6
GLASS_TOP_Y = -3.0
BAR_Y = -6.2
GLASS_HALF_W = 2.5
BAR_LENGTH = 5.6
BAR_BEND = 0.8
BAR_POINTS = 15
WALL_X = 4.9

OBSTACLE = "#8d99ae"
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


def label(text, size, color="#ffffff", outline=DARK):
    return {"type": "TextLabel", "text": text, "fontSize": size, "bold": True,
            "color": color, "outlineColor": outline, "outlineWidth": 0.12}


def bend_offset(x):
    t = 2 * x / BAR_LENGTH
    return BAR_BEND * max(0.0, 1 - t * t)


def add_gate(b, parent, x, y, width, factor, moving=None):
    comps = [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [width, 1.0]},
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [width, 1.0],
         "cornerRadius": 0.3, "material": "Gate", "outlineColor": "#ffffffb0",
         "outlineWidth": 0.06},
    ]
    if moving:
        comps.append({"type": "PingPongMover", "Range": moving[0], "Period": moving[1]})
    gate = b.obj(f"Gate {factor}x", parent, (x, y, 0), comps, layer="Gate")
    text = b.obj("Gate label", gate["id"], (0, 0, -0.1), [label(f"{factor}x", 0.75)])
    mult = {"type": "Multiplier", "tmp": b.comp_id(text, "TextLabel"), "multiplyCount": factor}
    mult["id"] = b.id()
    gate["components"].append(mult)
    return gate


def add_obstacle(b, parent, kind, x, y, size, moving=None):
    if kind == "peg":
        comps = [{"type": "CircleCollider2D", "radius": size / 2},
                 {"type": "ShapeRenderer", "shape": "Circle", "size": [size, size],
                  "color": OBSTACLE, "outlineColor": "#5c677d", "outlineWidth": 0.06}]
    elif kind == "splitter":
        pts = [[-size / 2, -0.25], [size / 2, -0.25], [0, size * 0.45]]
        comps = [{"type": "PolygonCollider2D", "points": pts},
                 {"type": "ShapeRenderer", "shape": "Polygon", "points": pts, "color": OBSTACLE,
                  "depth": 0.4}]
    else:  # a flat block
        comps = [{"type": "BoxCollider2D", "size": [size, 0.4]},
                 {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [size, 0.4],
                  "cornerRadius": 0.2, "color": OBSTACLE}]
    if moving:
        comps.append({"type": "PingPongMover", "Range": moving[0], "Period": moving[1]})
    return b.obj(f"Obstacle {kind}", parent, (x, y, 0), comps)


def add_wall(b, parent, name, a, c, thickness=0.22, color=OBSTACLE):
    """A static wall from a to c: an edge to collide with and a rounded bar to look at."""
    import math
    mx, my = (a[0] + c[0]) / 2, (a[1] + c[1]) / 2
    dx, dy = c[0] - a[0], c[1] - a[1]
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    wall = b.obj(name, parent, (mx, my, 0), [
        {"type": "EdgeCollider2D", "points": [[-length / 2, 0], [length / 2, 0]]},
        {"type": "ShapeRenderer", "shape": "Capsule", "size": [length + thickness, thickness],
         "color": color}], rotation=[0, 0, round(angle, 3)])
    return wall


def add_stage(b, root, stage, spec, level_end):
    oy = -STAGE_DROP * stage
    s = b.obj(f"Stage {stage + 1}", root, (0, oy, 0))
    sid = s["id"]
    for g in spec.get("gates", []):
        add_gate(b, sid, g[0], GATE_Y, g[1], g[2], moving=g[3] if len(g) > 3 else None)
    for o in spec.get("obstacles", []):
        add_obstacle(b, sid, o[0], o[1], o[2], o[3], moving=o[4] if len(o) > 4 else None)
    if stage > 0:
        # What falls from the stage above comes down as a block; a chute gathers it into a
        # stream over the steered funnel, as the spout does for the first stage.
        # Its mouth is wide: a narrow one lets a falling block of droplets arch and jam.
        add_wall(b, sid, "Chute L", (-WALL_X, 10.0), (-1.0, SPOUT_Y - 0.4))
        add_wall(b, sid, "Chute R", (WALL_X, 10.0), (1.0, SPOUT_Y - 0.4))
    # Side walls keep a spread stream in the course; the hopper gathers it into the glass.
    add_wall(b, sid, "Wall L", (-WALL_X, 4.2), (-WALL_X, HOPPER_TOP_Y))
    add_wall(b, sid, "Wall R", (WALL_X, 4.2), (WALL_X, HOPPER_TOP_Y))
    add_wall(b, sid, "Hopper L", (-WALL_X, HOPPER_TOP_Y), (-GLASS_HALF_W - 0.05, GLASS_TOP_Y))
    add_wall(b, sid, "Hopper R", (WALL_X, HOPPER_TOP_Y), (GLASS_HALF_W + 0.05, GLASS_TOP_Y))

    box = b.obj("Container", sid, (0, BAR_Y, 0))
    cid = box["id"]
    # The bar: its drawn plank bends by blend shape 0, its edge follows the same bend.
    xs = [(-BAR_LENGTH / 2 + BAR_LENGTH * k / (BAR_POINTS - 1)) for k in range(BAR_POINTS)]
    bar_edge_id = b.id()
    bar = b.obj("Bar", cid, (0, 0, 0), [
        {"type": "SkinnedMeshRenderer", "mesh": {"shape": "plank", "length": BAR_LENGTH,
         "thickness": 0.4, "depth": 0.8, "cornerRadius": 0.15, "segments": 28,
         "bendDepth": BAR_BEND}, "color": WOOD},
        {"type": "EdgeCollider2D", "id": bar_edge_id, "points": [[round(x, 4), 0.2] for x in xs]},
    ])
    broken = b.obj("Bar pieces", cid, (0, 0, 0), active=False)
    for side in (-1, 1):
        b.obj("Piece", broken["id"], (side * BAR_LENGTH / 4, 0, 0), [
            {"type": "FallingPiece", "Spin": side * -50, "Drift": side * 0.8},
            {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [BAR_LENGTH / 2 - 0.1, 0.4],
             "cornerRadius": 0.15, "color": WOOD}],
            rotation=[0, 0, side * -12])
    b.obj("Crack", broken["id"], None, [
        {"type": "AudioSource", "clip": "sounds/break.wav", "playOnAwake": True,
         "volume": 0.9, "outputAudioMixerGroup": "Effects"}])
    stick = {"type": "StickBlend", "id": b.id(), "EdgeCollider": bar_edge_id,
             "ColliderPoints": [[round(x, 4), round(0.2 - bend_offset(x), 4)] for x in xs],
             "isLevelEnd": level_end, "Broken": broken["id"]}
    bar["components"].append(stick)
    # Glass walls reach below the bent bar so nothing slips out under them.
    glass_h = GLASS_TOP_Y - BAR_Y
    for side, name in ((-1, "Glass L"), (1, "Glass R")):
        b.obj(name, cid, (side * GLASS_HALF_W, 0, 0), [
            {"type": "EdgeCollider2D", "points": [[0, -1.0], [0, glass_h]]}], layer="Container")
    b.obj("Glass", cid, (0, glass_h / 2 - 0.2, 0.3), [
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [2 * GLASS_HALF_W, glass_h + 0.4],
         "cornerRadius": 0.35, "material": "Glass", "outlineColor": "#ffffffd0",
         "outlineWidth": 0.1}])
    for side in (-1, 1):
        b.obj("Support", cid, (side * (BAR_LENGTH / 2 - 0.15), -0.9, 0.2), [
            {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [0.35, 1.6],
             "cornerRadius": 0.12, "color": "#6c757d"}])
    count = b.obj("Count", cid, (0, glass_h - 0.55, -0.2),
                  [label(f"0/{spec['target']}", 0.9)])
    b.obj("Inside", cid, (0, (glass_h - 0.1) / 2 - 0.45, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [2 * GLASS_HALF_W - 0.1, glass_h + 0.8]},
        {"type": "LevelEndDropletCounter", "tmp": b.comp_id(count, "TextLabel"), "count": 0,
         "max": spec["target"], "StickBlend": stick["id"]}])
    return s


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

    spout = b.obj("Spout", rid, (0, SPOUT_Y, 0), [
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [1.5, 0.9], "cornerRadius": 0.25,
         "color": "#34495e", "outlineColor": "#22313f", "outlineWidth": 0.06,
         "sortingOrder": 5}])
    sid = spout["id"]
    nozzle = b.obj("Nozzle", sid, (0, -0.6, 0), [
        {"type": "ShapeRenderer", "shape": "RoundedRect", "size": [0.6, 0.4], "cornerRadius": 0.1,
         "color": "#22313f", "sortingOrder": 5}])
    text = b.obj("Spout label", sid, (0, 0.02, -0.1), [label(str(course["emission"]), 0.55)])
    pour = {"type": "AudioSource", "id": b.id(), "clip": "sounds/pour.wav", "loop": True,
            "volume": 0.45, "playOnAwake": False, "outputAudioMixerGroup": "Effects"}
    emitter = {"type": "FluidEmitter", "id": b.id(), "Fluid": {"resource": "Prefabs/Droplet"},
               "StartEmit": False, "EmissionCount": course["emission"],
               "SpawnReferencePos": nozzle["id"], "frequency": course.get("frequency", 0.08),
               "force": 0, "tmp": b.comp_id(text, "TextLabel"), "source": pour["id"]}
    spout["components"] += [pour, emitter,
                            {"type": "EmitOnMatchStart", "id": b.id(), "Emitter": emitter["id"]}]
    for i, st in enumerate(stages):
        add_stage(b, rid, i, st, level_end=(i == len(stages) - 1))
    return {"objects": b.objects}


# (x, width, factor[, (range, period) when moving])
COURSES = {
    1: {"background": ["#8ecae6", "#e0f4ff"], "emission": 30,
        "stages": [{"gates": [(0.0, 3.6, 2)], "target": 45}]},
    2: {"background": ["#95d5b2", "#e9f8ef"], "emission": 25,
        "stages": [{"gates": [(-2.2, 2.4, 2), (2.2, 2.4, 3)], "target": 60}]},
    3: {"background": ["#ffb4a2", "#fff1e6"], "emission": 20,
        "stages": [{"gates": [(-2.2, 2.4, 3), (2.2, 2.4, 2)], "target": 45},
                   {"gates": [(2.2, 2.4, 2)], "target": 75}]},
    4: {"background": ["#cdb4db", "#f5eefa"], "emission": 16,
        "stages": [{"gates": [(-2.2, 2.4, 2), (2.2, 1.6, 5)],
                    "obstacles": [("splitter", 0.0, 2.5, 1.4), ("peg", 0.9, 0.1, 0.6)],
                    "target": 60}]},
    5: {"background": ["#ffd6a5", "#fffaf0"], "emission": 24,
        "stages": [{"gates": [(0.0, 2.4, 4, (2.2, 8.0))],
                    "obstacles": [("block", 0.0, -0.1, 1.6, (1.8, 6.0))],
                    "target": 65}]},
    6: {"background": ["#a0c4ff", "#eef4ff"], "emission": 20,
        "stages": [{"gates": [(-2.2, 2.4, 3), (2.2, 2.4, 2)],
                    "obstacles": [("splitter", 0.0, 2.5, 1.4)], "target": 45},
                   {"gates": [(0.0, 2.6, 2, (1.8, 9.0))], "target": 70}]},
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
