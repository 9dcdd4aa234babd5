"""The play screen's backgrounds: eleven plain colours (data) and ten pictures.

Pictures are portrait 1080 x 1920 (the reference canvas) and quiet on purpose: low-contrast motifs on a
soft ground, so the cats stay the loudest thing on screen.
"""

import random

from svgkit import Svg, circle, ellipse, rect, path, group, d, heart_d, sparkle_d, lighter

W, H = 1080, 1920

COLOURS = [  # name, 8-bit RGBA
    ("cream", (255, 243, 220, 255)),
    ("peach", (255, 218, 196, 255)),
    ("sakura", (255, 214, 228, 255)),
    ("lavender", (230, 222, 255, 255)),
    ("sky", (212, 236, 255, 255)),
    ("mint", (210, 244, 226, 255)),
    ("lemon", (255, 245, 186, 255)),
    ("sand", (240, 226, 202, 255)),
    ("matcha", (214, 232, 186, 255)),
    ("twilight", (96, 102, 150, 255)),
    ("cocoa", (140, 106, 92, 255)),
]


def scatter(seed, spacing, jitter=0.35):
    """Points on a jittered, staggered grid covering the picture: even without looking machine-made."""
    rng = random.Random(seed)
    points = []
    rows = int(H / spacing) + 2
    cols = int(W / spacing) + 2
    for row in range(rows):
        for col in range(cols):
            x = (col + (0.5 if row % 2 else 0)) * spacing + rng.uniform(-jitter, jitter) * spacing
            y = row * spacing * 0.87 + rng.uniform(-jitter, jitter) * spacing
            points.append((x, y, rng.uniform(0, 360), rng.uniform(0.8, 1.15), rng.random()))
    return points


def ground(svg, top, bottom):
    svg.add(rect(0, 0, W, H, fill=svg.linear(0, 0, 0, H, [(0, top), (1, bottom)])))


def paw(x, y, s, colour, angle):
    parts = [ellipse(0, 14, 30, 25, fill=colour)]
    for tx, ty in ((-30, -18), (-11, -34), (11, -34), (30, -18)):
        parts.append(ellipse(tx, ty, 10.5, 13, fill=colour))
    return group(parts, transform=f"translate({x:.0f} {y:.0f}) rotate({angle:.0f}) scale({s:.2f})")


def bg_paws(svg):
    ground(svg, "#ffe8d6", "#ffd9c2")
    svg.add([paw(x, y, s * 0.9, "#f6c3a5", a) for x, y, a, s, _ in scatter(1, 190)])


def fish_motif(x, y, s, colour, angle):
    body = d("M", (-46, 0), "Q", (-10, -30), (28, -6), "L", (50, -24), "L", (44, 0), "L", (50, 24), "L", (28, 6),
             "Q", (-10, 30), (-46, 0), "Z")
    return group([path(body, fill=colour), circle(-28, -4, 5, fill=lighter(colour, 0.7))],
                 transform=f"translate({x:.0f} {y:.0f}) rotate({angle:.0f}) scale({s:.2f})")


def bg_fish(svg):
    ground(svg, "#dff1ff", "#c8e6ff")
    for x, y, a, s, r in scatter(2, 200):
        svg.add(fish_motif(x, y, s, "#a9d4f5" if r < 0.6 else "#b8dcf7", (a % 40) - 20 + (180 if r < 0.3 else 0)))
    for x, y, a, s, r in scatter(22, 260):
        svg.add(circle(x, y, 8 * s, fill="none", stroke="#b7dcf8", stroke_width=4))


def yarn(x, y, s, colour):
    parts = [circle(0, 0, 44, fill=colour)]
    for k in range(3):
        parts.append(path(d("M", (-38, -18 + k * 18), "Q", (0, -36 + k * 22), (38, -18 + k * 18)), fill="none",
                          stroke=lighter(colour, 0.45), stroke_width=5, stroke_linecap="round"))
    parts.append(path(d("M", (30, 30), "Q", (70, 60), (60, 100), "Q", (50, 130), (86, 140)), fill="none",
                      stroke=colour, stroke_width=6, stroke_linecap="round"))
    return group(parts, transform=f"translate({x:.0f} {y:.0f}) scale({s:.2f})")


def bg_yarn(svg):
    ground(svg, "#efe8ff", "#e2d8ff")
    palette = ["#d2c2fb", "#f4c6dd", "#c5dcf7"]
    for x, y, a, s, r in scatter(3, 230):
        svg.add(yarn(x, y, s * 0.9, palette[int(r * 3)]))


def bg_night(svg):
    ground(svg, "#2f3560", "#4a4f86")
    rng = random.Random(4)
    for x, y, a, s, r in scatter(4, 120, 0.45):
        if r < 0.2:
            svg.add(path(sparkle_d(x, y, 16 * s), fill="#fff4c2", fill_opacity=0.8))
        else:
            svg.add(circle(x, y, 3 + 3 * r, fill="#ffffff", fill_opacity=0.35 + 0.4 * rng.random()))
    svg.add(circle(860, 300, 96, fill="#fff1b8"),
            circle(900, 270, 84, fill="#333a68"))
    svg.add(path(d("M", (0, H - 260), "Q", (270, H - 340), (540, H - 270), "Q", (810, H - 200), (1080, H - 290),
                   "L", (1080, H), "L", (0, H), "Z"), fill="#3b4175"))


def cloud(x, y, s, colour):
    parts = [ellipse(0, 20, 110, 40, fill=colour), circle(-50, 0, 44, fill=colour), circle(10, -24, 60, fill=colour),
             circle(64, 4, 40, fill=colour)]
    return group(parts, transform=f"translate({x:.0f} {y:.0f}) scale({s:.2f})")


def bg_clouds(svg):
    ground(svg, "#bfe3ff", "#eef8ff")
    for x, y, a, s, r in scatter(5, 330, 0.4):
        svg.add(cloud(x, y, s * 0.9, "#ffffff" if r < 0.7 else "#f2f9ff"))


def bg_gingham(svg):
    ground(svg, "#fff7f2", "#fff7f2")
    size = 90
    for k in range(W // size + 1):
        if k % 2 == 0:
            svg.add(rect(k * size, 0, size, H, fill="#ffb9b9", fill_opacity=0.45))
    for k in range(H // size + 1):
        if k % 2 == 0:
            svg.add(rect(0, k * size, W, size, fill="#ffb9b9", fill_opacity=0.45))


def bg_hearts(svg):
    ground(svg, "#ffe2ec", "#ffd2e1")
    for x, y, a, s, r in scatter(7, 170):
        svg.add(path(heart_d(0, 0, 34), fill="#ffbcd2" if r < 0.6 else "#ffc9da",
                     transform=f"translate({x:.0f} {y:.0f}) rotate({(a % 50) - 25:.0f}) scale({s:.2f})"))


def petal(x, y, s, colour, angle):
    shape = d("M", (0, 30), "C", (-30, 10), (-26, -24), (-8, -30), "L", (0, -22), "L", (8, -30), "C", (26, -24),
              (30, 10), (0, 30), "Z")
    return path(shape, fill=colour, transform=f"translate({x:.0f} {y:.0f}) rotate({angle:.0f}) scale({s:.2f})")


def bg_sakura(svg):
    ground(svg, "#fff6f8", "#ffe3ea")
    for x, y, a, s, r in scatter(8, 150, 0.45):
        svg.add(petal(x, y, s * (0.8 if r < 0.5 else 1.05), "#ffc4d3" if r < 0.5 else "#ffd5df", a))


def bg_dots(svg):
    ground(svg, "#e4f8ec", "#d3f2e0")
    spacing = 120
    for row in range(H // spacing + 2):
        for col in range(W // spacing + 2):
            x = col * spacing + (spacing / 2 if row % 2 else 0)
            svg.add(circle(x, row * spacing, 22, fill="#bfe9d1"))


def bg_waves(svg):
    ground(svg, "#fff1d6", "#cfeeff")
    for k in range(12):
        y = 220 + k * 150
        colour = "#ffe2b0" if k < 4 else ("#bfe6ff" if k % 2 else "#aedcfb")
        wave = ["M", (0, y)]
        for j in range(6):
            x0 = j * 180
            wave += ["Q", (x0 + 45, y - 30), (x0 + 90, y), "Q", (x0 + 135, y + 30), (x0 + 180, y)]
        svg.add(path(d(*wave), fill="none", stroke=colour, stroke_width=14, stroke_linecap="round"))
    svg.add(circle(180, 200, 90, fill="#ffd27a", fill_opacity=0.7))


PICTURES = [("paws", bg_paws), ("fish", bg_fish), ("yarn", bg_yarn), ("night", bg_night), ("clouds", bg_clouds),
            ("gingham", bg_gingham), ("hearts", bg_hearts), ("sakura", bg_sakura), ("dots", bg_dots),
            ("waves", bg_waves)]


def picture_svg(draw):
    svg = Svg(W, H)
    draw(svg)
    return svg.text()


def colours_json():
    import json
    return json.dumps({"backgroundColor": [{"name": n, "rgba": list(c)} for n, c in COLOURS]}, indent=1) + "\n"
