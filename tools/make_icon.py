#!/usr/bin/env python3
"""Draws the game's desktop icon: the purple creature (round body, two eyes, curling legs) on a rounded
street-grey tile with a patch of grass, in the standard hicolor sizes.

    python3 tools/make_icon.py            # writes content/icons/tendrils-<N>.png for N in 16..512

Only the Python standard library: shapes are evaluated per pixel on a 4x supersampled grid and boxed down,
then written as 8-bit RGBA PNG by the content kit's writer.
"""
import math

from scene_kit import CONTENT, write_png

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
BASE = 512      # the drawing is made at this size, then reduced
SS = 2          # supersampling factor at BASE

BODY = (0.62, 0.36, 0.86)
BODY_DARK = (0.45, 0.22, 0.68)
LEG = (0.55, 0.30, 0.80)
TILE = (0.36, 0.38, 0.42)
GRASS = (0.42, 0.78, 0.36)
WHITE = (1.0, 1.0, 1.0)
PUPIL = (0.10, 0.08, 0.14)


def rounded_square(x, y, half, radius):
    qx, qy = abs(x) - (half - radius), abs(y) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius  # signed distance, negative inside


def _leg_points(angle, steps=12):
    points = []
    for i in range(steps + 1):
        t = i / steps
        a = angle + 0.9 * t * t
        r = 0.20 + 0.24 * t
        points.append((r * math.cos(a), r * math.sin(a), 0.055 * (1.0 - 0.65 * t)))
    return points


LEGS = [_leg_points(k * math.pi / 4 + 0.35) for k in range(8)]


def leg_distance(x, y, points):
    """Distance to one curling leg: a chain of tapering capsules leaving the body and bending sideways."""
    best = 1e9
    for (ax, ay, aw), (bx, by, bw) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        d = math.hypot(x - ax - t * dx, y - ay - t * dy) - (aw + (bw - aw) * t)
        best = min(best, d)
    return best


def shade(x, y):
    """Colour and alpha at a point of the unit drawing (-0.5..0.5, y down)."""
    if rounded_square(x, y, 0.48, 0.11) > 0:
        return (0, 0, 0), 0.0
    colour = TILE
    if y > 0.08 + 0.05 * math.sin(x * 9):
        colour = GRASS
    cx, cy = x, y - 0.02
    if math.hypot(cx, cy) < 0.5 and any(leg_distance(cx, cy, leg) < 0 for leg in LEGS):
        colour = LEG
    body = math.hypot(cx / 1.05, cy) - 0.22
    if body < 0:
        colour = BODY if body < -0.025 or cy < 0.1 else BODY_DARK
        for ex in (-0.085, 0.085):
            d = math.hypot(cx - ex, cy + 0.04)
            if d < 0.07:
                colour = WHITE
            if math.hypot(cx - ex * 1.15, cy + 0.03) < 0.035:
                colour = PUPIL
    return colour, 1.0


def draw(size):
    grid = size * SS
    pixels = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px * SS + sx + 0.5) / grid - 0.5
                    y = (py * SS + sy + 0.5) / grid - 0.5
                    (cr, cg, cb), ca = shade(x, y)
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            n = SS * SS
            alpha = a / n
            if alpha > 0:
                r, g, b = r / a, g / a, b / a
            row += bytes(int(round(min(max(v, 0.0), 1.0) * 255)) for v in (r, g, b, alpha))
        pixels.append(bytes(row))
    return pixels


def reduce(pixels, factor):
    size = len(pixels) // factor
    out = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0, 0, 0, 0]
            for dy in range(factor):
                line = pixels[y * factor + dy]
                for dx in range(factor):
                    i = (x * factor + dx) * 4
                    a = line[i + 3]
                    for c in range(3):
                        acc[c] += line[i + c] * a
                    acc[3] += a
            alpha = acc[3]
            if alpha:
                row += bytes(round(acc[c] / alpha) for c in range(3))
            else:
                row += b"\0\0\0"
            row.append(round(alpha / (factor * factor)))
        out.append(bytes(row))
    return out


def main():
    out_dir = CONTENT / "icons"
    master = draw(BASE)
    for size in SIZES:
        # Reduce from the largest drawing that the size divides, so small icons stay crisp.
        image = master if size == BASE else reduce(master, BASE // size) if BASE % size == 0 else draw(size)
        write_png(out_dir / ("tendrils-%d.png" % size), size, size, image)
    print("make_icon: wrote %d icons to content/icons/" % len(SIZES))


if __name__ == "__main__":
    main()
