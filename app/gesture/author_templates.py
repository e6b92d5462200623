#!/usr/bin/env python3
"""Writes the mark templates of the marking lessons as $P XML gesture files.

Each class is drawn from a clean shape with small, seeded variations (size,
proportions, slant, stroke order and direction, a little hand tremor), sampled
the way a stylus at medium speed would report it. Run from the repository root:

    python3 app/gesture/author_templates.py assets/GestureSet/10-stylus-MEDIUM

then check the set with `schoolday-gesture`.
"""

import math
import os
import random
import sys

SAMPLE_SPACING = 6.0  # pixels between reported points
MS_PER_POINT = 10
PEN_UP_MS = 180


def polyline(points, rng, tremor):
    """Points every SAMPLE_SPACING pixels along the corners, with tremor."""
    out = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        steps = max(1, int(length / SAMPLE_SPACING))
        for k in range(steps):
            t = k / steps
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    out.append(points[-1])
    return [(x + rng.gauss(0, tremor), y + rng.gauss(0, tremor)) for x, y in out]


def transform(strokes, rng, scale, slant_deg, offset):
    a = math.radians(slant_deg)
    ca, sa = math.cos(a), math.sin(a)
    return [[(offset[0] + scale * (x * ca - y * sa), offset[1] + scale * (x * sa + y * ca))
             for x, y in s] for s in strokes]


def checkmark(rng):
    # Screen coordinates, y down: a short stroke down to the elbow, a long one up.
    start = (0.0, rng.uniform(45, 65))
    elbow = (rng.uniform(28, 42), rng.uniform(92, 104))
    end = (rng.uniform(100, 120), rng.uniform(-10, 8))
    # A slightly rounded elbow, as a quick hand draws it.
    before = (elbow[0] - 4, elbow[1] - 3)
    after = (elbow[0] + 4, elbow[1] - 4)
    return [polyline([start, before, elbow, after, end], rng, 0.8)]


def cross(rng, order, directions):
    a = [(0.0, 0.0), (rng.uniform(95, 108), rng.uniform(95, 108))]
    b = [(rng.uniform(95, 108), rng.uniform(-4, 4)), (rng.uniform(-4, 4), rng.uniform(95, 108))]
    strokes = [a, b]
    strokes = [s if forward else list(reversed(s)) for s, forward in zip(strokes, directions)]
    if order:
        strokes.reverse()
    return [polyline(s, rng, 0.8) for s in strokes]


def circle(rng, clockwise):
    rx, ry = 50.0, 50.0 * rng.uniform(0.85, 1.15)
    start = rng.uniform(0, 2 * math.pi)
    sweep = 2 * math.pi * rng.uniform(1.02, 1.08)  # hands overshoot the close a little
    n = 40
    sign = 1 if clockwise else -1
    pts = [(50 + rx * math.cos(start + sign * sweep * k / n), 50 + ry * math.sin(start + sign * sweep * k / n))
           for k in range(n + 1)]
    return [polyline(pts, rng, 0.8)]


def line(rng, leftwards):
    y = rng.uniform(-3, 3)
    pts = [(0.0, 0.0), (50.0, y + rng.uniform(-2, 2)), (rng.uniform(110, 130), y)]
    if leftwards:
        pts.reverse()
    return [polyline(pts, rng, 0.6)]


def gesture_xml(name, number, strokes, rng):
    lines = []
    t = 0
    total = sum(len(s) for s in strokes)
    for index, stroke in enumerate(strokes, start=1):
        lines.append(f'  <Stroke index="{index}">')
        for x, y in stroke:
            pressure = int(rng.uniform(420, 620))
            lines.append(f'    <Point X="{x:.1f}" Y="{y:.1f}" T="{t}" Pressure="{pressure}" />')
            t += MS_PER_POINT
        lines.append('  </Stroke>')
        t += PEN_UP_MS
    head = ('<?xml version="1.0" encoding="utf-8" standalone="yes"?>\n'
            f'<Gesture Name="{name}" Subject="10" Speed="medium" Number="{number}" NumPts="{total}" '
            f'Millseconds="{t - PEN_UP_MS}" AppName="schoolday-author-templates" AppVer="1.0">\n')
    return head + "\n".join(lines) + "\n</Gesture>\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: author_templates.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20240610)
    samples = {
        "Checkmark": [lambda r: checkmark(r)] * 5,
        "Cross": [lambda r: cross(r, False, (True, True)), lambda r: cross(r, True, (True, True)),
                  lambda r: cross(r, False, (True, False)), lambda r: cross(r, True, (False, True)),
                  lambda r: cross(r, False, (False, False))],
        "Circle": [lambda r: circle(r, False), lambda r: circle(r, True), lambda r: circle(r, False),
                   lambda r: circle(r, True), lambda r: circle(r, False)],
        "Line": [lambda r: line(r, False), lambda r: line(r, False), lambda r: line(r, True),
                 lambda r: line(r, False), lambda r: line(r, True)],
    }
    for name, makers in samples.items():
        for number, make in enumerate(makers, start=1):
            strokes = make(rng)
            strokes = transform(strokes, rng, rng.uniform(0.8, 1.6), rng.uniform(-8, 8),
                                (rng.uniform(40, 300), rng.uniform(40, 300)))
            path = os.path.join(folder, f"{name.lower()}-{number:02d}.xml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(gesture_xml(name, number, strokes, rng))
    print(f"wrote {sum(len(m) for m in samples.values())} templates to {folder}")


if __name__ == "__main__":
    main()
