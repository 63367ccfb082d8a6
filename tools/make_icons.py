#!/usr/bin/env python3
"""Draws the HUD's icons into content/sprites/*.png: one per weapon kind, the coin, the tap hand, the padlock of humans
too strong for the creature, and the settings icons.

Each icon is a list of shapes given as signed distance functions (negative inside, in pixels), painted in order with
an optional dark outline, and sampled 3x3 per pixel so edges are smooth. Only the standard library is used: the PNG is
written by the content kit's writer. Run from the repository root:  python3 tools/make_icons.py
"""
import math

from scene_kit import CONTENT, ROOT, write_png

OUT = CONTENT / "sprites"
SIZE = 128
OUTLINE = (34, 30, 44)


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


# ---- Signed distances (x, y in pixels, y down) ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = dx * c + dy * s, -dx * s + dy * c
        qx, qy = abs(lx) - hw + radius, abs(ly) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    """A convex polygon, points in clockwise order on screen (y down)."""
    edges = []
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        nx, ny = by - ay, -(bx - ax)
        length = math.hypot(nx, ny)
        edges.append((ax, ay, nx / length, ny / length))

    def d(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def gear_shape(cx, cy, r, teeth, depth):
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        wave = 0.5 + 0.5 * math.cos(a * teeth)
        edge = r - depth + depth * min(1.0, max(0.0, (wave - 0.25) * 3))
        return math.hypot(x - cx, y - cy) - edge
    return d


# ---- Painting ----

def paint(layers, outline=5.0, size=SIZE):
    """layers: (shape, colour) pairs, painted in order; each one gets a dark outline of `outline` pixels."""
    offsets = [(i + 0.5) / 3 for i in range(3)]
    rows = []
    for py in range(size):
        pixels = bytearray()
        rows.append(pixels)
        for px in range(size):
            r = g = b = a = 0.0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    colour, alpha = None, 0.0
                    for shape, fill in layers:
                        dist = shape(x, y)
                        if outline > 0 and dist < outline:
                            colour, alpha = OUTLINE, 1.0
                        if dist < 0:
                            colour, alpha = fill, 1.0
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += alpha
            if a > 0:
                pixels += bytes((int(r / a), int(g / a), int(b / a), int(255 * a / 9)))
            else:
                pixels += bytes(4)
    return rows


# ---- The icons ----

def knife():
    return [(polygon([(30, 104), (86, 30), (104, 24), (98, 42), (42, 112)]), hex_rgb("#e6ecf2")),
            (box(40, 94, 24, 6, 3, -52), hex_rgb("#ffcf4a")),
            (segment(32, 104, 18, 118, 7), hex_rgb("#ff4f7b"))]


def pistol():
    return [(box(62, 46, 44, 13, 4), hex_rgb("#5a6270")),
            (polygon([(40, 52), (66, 52), (58, 108), (30, 108)]), hex_rgb("#3a3f48")),
            (ring(72, 66, 10, 5), hex_rgb("#3a3f48")),
            (box(100, 41, 6, 4), hex_rgb("#8a93a3"))]


def rifle():
    return [(box(66, 54, 56, 8, 3), hex_rgb("#5b6340")),
            (polygon([(8, 50), (38, 50), (38, 74), (8, 90)]), hex_rgb("#8a5a2b")),
            (box(64, 76, 8, 16, 2, 12), hex_rgb("#3a3f2c")),
            (box(46, 42, 14, 5, 2), hex_rgb("#2f3236"))]


def bazooka():
    return [(box(62, 56, 54, 14, 6, -8), hex_rgb("#6b8e23")),
            (box(114, 48, 8, 18, 3, -8), hex_rgb("#ff8c2a")),
            (box(54, 84, 7, 14, 2), hex_rgb("#3d4a1c")),
            (box(70, 34, 10, 6, 2, -8), hex_rgb("#2f3236"))]


def coin():
    return [(circle(64, 64, 50), hex_rgb("#f5b82e")),
            (ring(64, 64, 38, 5), hex_rgb("#c98a12")),
            (box(64, 64, 7, 22, 3), hex_rgb("#fff1a8"))]


def hand():
    finger = segment(58, 22, 58, 70, 11)
    palm = box(70, 88, 28, 26, 14)
    knuckles = union(segment(72, 60, 72, 74, 10), segment(88, 64, 88, 76, 10), segment(102, 70, 102, 80, 9))
    thumb = segment(44, 92, 34, 74, 9)
    return [(union(finger, palm, knuckles, thumb), (255, 255, 255))]


def padlock():
    return [(cut(ring(64, 52, 24, 12), box(64, 84, 40, 24)), hex_rgb("#c7ccd6")),
            (box(64, 82, 38, 30, 8), hex_rgb("#f2b53a")),
            (union(circle(64, 76, 8), box(64, 90, 4, 10)), hex_rgb("#6b4a12"))]


def gear():
    return [(cut(gear_shape(64, 64, 50, 8, 12), circle(64, 64, 15)), (255, 255, 255))]


def speaker():
    cone = polygon([(40, 50), (70, 24), (70, 104), (40, 78)])
    return (union(box(32, 64, 12, 14, 2), cone), (255, 255, 255))


def sound_on():
    waves = union(cut(ring(70, 64, 22, 8), box(50, 64, 22, 60)), cut(ring(70, 64, 40, 8), box(50, 64, 22, 60)))
    return [speaker(), (waves, (255, 255, 255))]


def sound_off():
    cross = union(segment(84, 46, 112, 82, 6), segment(112, 46, 84, 82, 6))
    return [speaker(), (cross, hex_rgb("#ff5a5a"))]


def phone():
    return (cut(box(64, 64, 22, 40, 8), box(64, 60, 14, 28, 2)), (255, 255, 255))


def vibration_on():
    wiggles = union(segment(24, 44, 30, 56, 4), segment(30, 56, 24, 68, 4), segment(24, 68, 30, 80, 4),
                    segment(104, 44, 98, 56, 4), segment(98, 56, 104, 68, 4), segment(104, 68, 98, 80, 4))
    return [phone(), (wiggles, (255, 255, 255))]


def vibration_off():
    return [phone(), (segment(22, 22, 106, 106, 7), hex_rgb("#ff5a5a"))]


def fullscreen():
    corners = union(segment(22, 22, 50, 22, 6), segment(22, 22, 22, 50, 6), segment(106, 22, 78, 22, 6),
                    segment(106, 22, 106, 50, 6), segment(22, 106, 50, 106, 6), segment(22, 106, 22, 78, 6),
                    segment(106, 106, 78, 106, 6), segment(106, 106, 106, 78, 6))
    return [(corners, (255, 255, 255))]


ICONS = {
    # Loot kinds in human-type order: knife (type 0), pistol, rifle, bazooka.
    "weapon_knife": knife, "weapon_pistol": pistol, "weapon_rifle": rifle, "weapon_bazooka": bazooka,
    "coin": coin, "hand": hand, "padlock": padlock, "gear": gear,
    "sound_on": sound_on, "sound_off": sound_off, "vibration_on": vibration_on, "vibration_off": vibration_off,
    "fullscreen": fullscreen,
}


def main():
    for name, draw in ICONS.items():
        write_png(OUT / f"{name}.png", SIZE, SIZE, paint(draw()))
    print(f"make_icons: wrote {len(ICONS)} icons to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
