#!/usr/bin/env python3
"""Writes the town of the game scene (content/scenes/game.json) from a seeded layout.

The town is authored data; this script is how it is authored, so that changing the street grid or the palette is one
edit instead of hundreds. Run it from the repository root:  python3 tools/make_town.py
Objects other than the town (creature, crowd, HUD, managers) come from tools/scene_parts/*.json, merged in order.
Then the navigation mesh is baked again if its sources changed (tools/bake_navmesh.py; --no-bake skips that).
"""
import json
import random
import sys

from scene_kit import PARTS, ROOT, SCENES, mesh, write_json

OUT = SCENES / "game.json"

HALF = 50.0          # the town spans -50..50 m on X and Z
BLOCK = 20.0         # street grid pitch
STREET = 6.0         # street width
PALETTE = ["#e8a87c", "#d5cfc4", "#c38d9e", "#85cdca", "#e27d60", "#f3d250", "#90ccf4", "#b8b8d1", "#f7c59f",
           "#a8d5ba"]
ROOF = ["#5d5c61", "#7a6c5d", "#938e94", "#6b4f4f"]


def nav(kind):
    return {"type": "NavMeshSource", "fields": {"kind": kind}}


def building(rng, x, z, w, d):
    h = rng.choice([2.5, 3, 3.5, 4, 5, 6])
    color = rng.choice(PALETTE)
    children = [{"name": "Roof", "position": [0, h / 2 + 0.15, 0],
                 "components": [mesh("box", [w + 0.4, 0.3, d + 0.4], rng.choice(ROOF))]}]
    # A band of windows on the two long faces: dark strips every 3 m of height.
    for level in range(1, int(h // 3) + 1):
        y = -h / 2 + level * 3 - 1.2
        for side in (-1, 1):
            children.append({"name": "Windows", "position": [0, y, side * (d / 2 + 0.02)],
                             "components": [mesh("box", [w * 0.8, 1.0, 0.05], "#3b4a5a", cast=False)]})
    return {"name": "Building", "position": [x, h / 2, z], "rotation": [0, 0, 0],
            "components": [mesh("box", [w, h, d], color), nav("Obstacle")], "children": children}


def tree(rng, x, z):
    s = rng.uniform(0.8, 1.3)
    return {"name": "Tree", "position": [x, 0, z], "components": [],
            "children": [
                {"name": "Trunk", "position": [0, 0.8 * s, 0],
                 "components": [mesh("cylinder", [0.35 * s, 1.6 * s, 0.35 * s], "#7a5230"), nav("Obstacle")]},
                {"name": "Crown", "position": [0, 2.4 * s, 0],
                 "components": [mesh("sphere", [2.2 * s, 2.0 * s, 2.2 * s], rng.choice(["#3f8f4a", "#4f9d3a", "#2e7d4f"]))]}]}


def lamp(x, z):
    return {"name": "Lamp", "position": [x, 0, z], "components": [],
            "children": [{"name": "Pole", "position": [0, 1.6, 0], "components": [mesh("cylinder", [0.12, 3.2, 0.12], "#444a52")]},
                         {"name": "Light", "position": [0, 3.3, 0], "components": [mesh("sphere", [0.4, 0.4, 0.4], "#fff4c2", cast=False, shader="Unlit")]}]}


KERB = "#cdc8bc"
CROSSING = "#eeeadb"


def street_detail(lines):
    """Kerbs along both edges of every street between the crossroads (kept clear of the corners and of the central
    roundabout), dashes down the cross streets too, and zebra crossings on the four arms of the inner crossroads.
    Pure decoration: no navigation source, no shadow; all of one colour is one instanced draw."""
    objects = []
    ends = [-HALF - STREET / 2] + [c for c in lines] + [HALF + STREET / 2]
    for c in lines:
        for a, b in zip(ends, ends[1:]):
            lo = a + (STREET / 2 + 1.2 if a in lines else 0.0)
            hi = b - (STREET / 2 + 1.2 if b in lines else 0.0)
            if hi - lo < 1.0:
                continue
            mid, length = (lo + hi) / 2, hi - lo
            for side in (-1, 1):
                edge = c + side * (STREET / 2 - 0.15)
                objects.append({"name": "Kerb", "position": [edge, 0.06, mid],
                                "components": [mesh("box", [0.3, 0.12, length], KERB, cast=False)]})
                objects.append({"name": "Kerb", "position": [mid, 0.06, edge],
                                "components": [mesh("box", [length, 0.12, 0.3], KERB, cast=False)]})
        for dx in range(-50, 51, 4):  # the cross streets' centre line: between the dashes of the long streets
            if any(abs(dx - x) < STREET / 2 + 0.8 for x in lines):
                continue
            objects.append({"name": "Dash", "position": [dx, 0.05, c],
                            "components": [mesh("box", [1.6, 0.01, 0.15], "#e9e4c9", cast=False, shader="Unlit")]})
    for x in lines[1:-1]:
        for z in lines[1:-1]:
            if x == 0 and z == 0:
                continue  # the roundabout
            for k in range(5):
                d = STREET / 2 + 1.0 + k * 0.9  # stripes across each arm, just outside the crossroads
                for sx, sz in ((0, 1), (0, -1), (1, 0), (-1, 0)):
                    size = [STREET - 1.4, 0.01, 0.45] if sx == 0 else [0.45, 0.01, STREET - 1.4]
                    objects.append({"name": "Crossing", "position": [x + sx * d, 0.056, z + sz * d],
                                    "components": [mesh("box", size, CROSSING, cast=False, shader="Unlit")]})
    return objects


def town(seed=11):
    rng = random.Random(seed)
    objects = [
        {"name": "Sun", "rotation": [52, -35, 0], "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.15}}]},
        # "Lit/Ground": the grass colour wanders a little across the town instead of one flat green.
        {"name": "Ground", "components": [mesh("plane", [140, 0, 140], "#8cc26b", cast=False, shader="Lit/Ground"),
                                          nav("Walkable")]},
        {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.3,
                                                                      "bakeFile": "scenes/game.navmesh"}}]},
    ]
    lines = [i * BLOCK for i in range(-2, 3)]
    for c in lines:  # streets along Z and along X, with kerbs
        objects.append({"name": "Street", "position": [c, 0.02, 0], "components": [mesh("box", [STREET, 0.04, 2 * HALF + STREET], "#6c6c75", cast=False)]})
        objects.append({"name": "Street", "position": [0, 0.025, c], "components": [mesh("box", [2 * HALF + STREET, 0.04, STREET], "#6c6c75", cast=False)]})
        for dz in range(-50, 51, 4):  # centre line dashes
            objects.append({"name": "Dash", "position": [c, 0.05, dz], "components": [mesh("box", [0.15, 0.01, 1.6], "#e9e4c9", cast=False, shader="Unlit")]})
    objects.extend(street_detail(lines))
    for bx in range(len(lines) - 1):
        for bz in range(len(lines) - 1):
            x0, z0 = lines[bx] + STREET / 2 + 1, lines[bz] + STREET / 2 + 1
            size = BLOCK - STREET - 2
            cx, cz = x0 + size / 2, z0 + size / 2
            if bx in (1, 2) and bz in (1, 2):
                # The central blocks are a park: trees and lamps, open for the hunt.
                for _ in range(3):
                    objects.append(tree(rng, rng.uniform(x0 + 1, x0 + size - 1), rng.uniform(z0 + 1, z0 + size - 1)))
                objects.append(lamp(cx, cz))
                continue
            layout = rng.choice(["one", "two", "four"])
            if layout == "one":
                objects.append(building(rng, cx, cz, size * rng.uniform(0.6, 0.85), size * rng.uniform(0.6, 0.85)))
            elif layout == "two":
                w = size / 2 - 1
                objects.append(building(rng, cx - w / 2 - 0.5, cz, w, size * 0.75))
                objects.append(building(rng, cx + w / 2 + 0.5, cz, w, size * rng.uniform(0.5, 0.75)))
            else:
                w = size / 2 - 1
                for sx in (-1, 1):
                    for sz in (-1, 1):
                        if rng.random() < 0.8:
                            objects.append(building(rng, cx + sx * (w / 2 + 0.5), cz + sz * (w / 2 + 0.5), w, w))
                        else:
                            objects.append(tree(rng, cx + sx * (w / 2 + 0.5), cz + sz * (w / 2 + 0.5)))
    for c in lines:  # lamps along the streets
        for d in (-40, -20, 20, 40):
            objects.append(lamp(c + STREET / 2 + 0.4, d + 5))
    return objects


def main():
    objects = town()
    for part in sorted(PARTS.glob("*.json")) if PARTS.exists() else []:
        objects.extend(json.loads(part.read_text())["objects"])
    write_json(OUT, {"objects": objects}, f"make_town ({len(objects)} root objects)")
    if "--no-bake" not in sys.argv[1:]:
        sys.path.insert(0, str(ROOT / "tools"))
        import bake_navmesh
        if bake_navmesh.main([sys.argv[0]]) != 0:
            sys.exit("make_town: baking the navigation mesh failed")


if __name__ == "__main__":
    main()
