"""Interface art: panels, buttons and shadows, mode buttons, badges, item icons, the fish coin, play-area
pieces (next-ball frame, clocks, start line, danger zone, guide line, box), logo, title, result cats,
new-record art, effects, advert overlay, notices and the small icon set.

Each picture's width and height are its intended size in reference-canvas pixels (the 1080 x 1920 canvas);
pieces meant to be tinted by the game (mode buttons, clock fill) are drawn light so a tint shows true.
"""

import math

import cats
from catframe import FRAME, CX, EYE_L, EYE_R, NOSE, MOUTH_Y, CHEEK_L, CHEEK_R
from svgkit import (INK, Svg, circle, ellipse, rect, line, path, group, d, polygon_d, smooth_closed_d, star_d,
                    heart_d, sparkle_d, leaf_d, lighter, darker)

CREAM = "#fff8ee"
PANEL_EDGE = "#f1dcc4"
COLOURS = {"yellow": "#ffc94d", "green": "#7cd17c", "pink": "#ff8fb1", "blue": "#6fc0f5", "grey": "#c9c1bd",
           "orange": "#ffa25c", "purple": "#b69cff"}


def sized(w, h):
    return Svg(w, h)


# ---------------------------------------------------------------------------------------------- panels

def panel(w, h, radius=56, fill=CREAM):
    svg = sized(w, h)
    m = 8
    svg.add(rect(m, m + 10, w - 2 * m, h - 2 * m - 10, radius, fill=INK, fill_opacity=0.18))
    svg.add(rect(m, m, w - 2 * m, h - 2 * m - 10, radius, fill=fill, stroke=INK, stroke_width=8))
    svg.add(rect(m + 22, m + 22, w - 2 * m - 44, h - 2 * m - 54, radius - 20, fill="none", stroke=PANEL_EDGE,
                 stroke_width=6, stroke_dasharray="18 14", stroke_linecap="round"))
    for x in (m + 44, w - m - 44):
        svg.add(path(paw_d(x, m + 44, 0.32), fill=PANEL_EDGE))
    return svg.text()


def paw_d(x, y, s):
    parts = [d("M", (x - 26 * s, y + 14 * s), "C", (x - 30 * s, y - 8 * s), (x + 30 * s, y - 8 * s), (x + 26 * s, y + 14 * s),
               "C", (x + 22 * s, y + 36 * s), (x - 22 * s, y + 36 * s), (x - 26 * s, y + 14 * s), "Z")]
    for tx, ty in ((-30, -18), (-11, -34), (11, -34), (30, -18)):
        cx, cy, rx, ry = x + tx * s, y + ty * s, 10.5 * s, 13 * s
        parts.append(d("M", (cx - rx, cy), "A", (rx, ry), 0, 1, 0, (cx + rx, cy), "A", (rx, ry), 0, 1, 0, (cx - rx, cy), "Z"))
    return " ".join(parts)


def header_ribbon(w=720, h=170, colour="#ff8fb1"):
    svg = sized(w, h)
    g = svg.linear(0, 20, 0, h - 30, [(0, lighter(colour, 0.3)), (1, colour)])
    dark = darker(colour, 0.2)
    svg.add(path(polygon_d([(10, 50), (110, 50), (110, 140), (10, 140), (44, 95)]), fill=dark, stroke=INK, stroke_width=8,
                 stroke_linejoin="round"))
    svg.add(path(polygon_d([(w - 10, 50), (w - 110, 50), (w - 110, 140), (w - 10, 140), (w - 44, 95)]), fill=dark,
                 stroke=INK, stroke_width=8, stroke_linejoin="round"))
    svg.add(rect(70, 20, w - 140, 110, 24, fill=g, stroke=INK, stroke_width=8))
    svg.add(rect(96, 34, w - 192, 16, 8, fill="#ffffff", fill_opacity=0.45))
    return svg.text()


def notice(w=900, h=160):
    svg = sized(w, h)
    svg.add(rect(8, 18, w - 16, h - 26, (h - 26) / 2, fill=INK, fill_opacity=0.25))
    svg.add(rect(8, 8, w - 16, h - 26, (h - 26) / 2, fill="#fff3e0", stroke=INK, stroke_width=8))
    svg.add(caution_mark(80, (h - 10) / 2, 34))
    return svg.text()


def caution_mark(x, y, s):
    tri = smooth_closed_d([(x, y - s), (x + s * 1.05, y + s * 0.8), (x - s * 1.05, y + s * 0.8)], 0.15)
    return group([path(tri, fill="#ffc94d", stroke=INK, stroke_width=7, stroke_linejoin="round"),
                  path(d("M", (x, y - s * 0.4), "L", (x, y + s * 0.2)), stroke=INK, stroke_width=9, stroke_linecap="round"),
                  circle(x, y + s * 0.5, 5, fill=INK)])


# ---------------------------------------------------------------------------------------------- buttons

def button(w, h, colour):
    svg = sized(w, h)
    r = (h - 24) / 2
    g = svg.linear(0, 8, 0, h - 16, [(0, lighter(colour, 0.35)), (1, colour)])
    svg.add(rect(8, 16, w - 16, h - 24, r, fill=darker(colour, 0.18), stroke=INK, stroke_width=8))
    svg.add(rect(8, 8, w - 16, h - 32, r, fill=g, stroke=INK, stroke_width=8))
    svg.add(rect(8 + r * 0.6, 20, w - 16 - r * 1.2, (h - 32) * 0.22, (h - 32) * 0.11, fill="#ffffff",
                 fill_opacity=0.5))
    return svg.text()


def button_shadow(w, h):
    svg = sized(w, h)
    r = (h - 24) / 2
    svg.add(rect(8, 8, w - 16, h - 16, r, fill=INK, fill_opacity=0.28))
    return svg.text()


def round_button(size, colour):
    svg = sized(size, size)
    c, r = size / 2, size / 2 - 12
    g = svg.linear(0, 8, 0, size - 8, [(0, lighter(colour, 0.35)), (1, colour)])
    svg.add(circle(c, c + 4, r, fill=darker(colour, 0.18), stroke=INK, stroke_width=8))
    svg.add(circle(c, c - 4, r, fill=g, stroke=INK, stroke_width=8))
    svg.add(ellipse(c - r * 0.3, c - r * 0.5, r * 0.32, r * 0.16, fill="#ffffff", fill_opacity=0.5,
                    transform=f"rotate(-25 {c - r * 0.3:.1f} {c - r * 0.5:.1f})"))
    return svg.text()


def round_shadow(size):
    svg = sized(size, size)
    svg.add(circle(size / 2, size / 2, size / 2 - 8, fill=INK, fill_opacity=0.28))
    return svg.text()


# ---------------------------------------------------------------------------------------------- mode buttons

def mode_glyph(mode, cx, cy, s):
    """The four modes' marks: a paw (normal), a lightning bolt (speed), a stopwatch (min), a flag (score)."""
    if mode == "normal":
        return [path(paw_d(cx, cy + 6 * s, 1.25 * s), fill="#ff9aae", stroke=INK, stroke_width=6)]
    if mode == "speed":
        bolt = polygon_d([(cx + 10 * s, cy - 48 * s), (cx - 30 * s, cy + 8 * s), (cx - 2 * s, cy + 8 * s),
                          (cx - 14 * s, cy + 50 * s), (cx + 30 * s, cy - 8 * s), (cx + 2 * s, cy - 8 * s)])
        return [path(bolt, fill="#ffd54f", stroke=INK, stroke_width=7, stroke_linejoin="round")]
    if mode == "min":
        return [rect(cx - 10 * s, cy - 54 * s, 20 * s, 14 * s, 4, fill="#8fd0ff", stroke=INK, stroke_width=6),
                circle(cx, cy + 4 * s, 42 * s, fill="#ffffff", stroke=INK, stroke_width=7),
                path(d("M", (cx, cy + 4 * s), "L", (cx, cy - 22 * s), "M", (cx, cy + 4 * s), "L", (cx + 18 * s, cy + 14 * s)),
                     stroke=INK, stroke_width=7, stroke_linecap="round"),
                path(d("M", (cx, cy + 4 * s), "L", (cx, cy - 38 * s), "A", (42 * s, 42 * s), 0, 0, 1, (cx + 40 * s, cy - 8 * s), "Z"),
                     fill="#8fd0ff", fill_opacity=0.7)]
    flag = d("M", (cx - 24 * s, cy - 44 * s), "Q", (cx + 4 * s, cy - 56 * s), (cx + 36 * s, cy - 40 * s), "L",
             (cx + 36 * s, cy - 4 * s), "Q", (cx + 4 * s, cy - 18 * s), (cx - 24 * s, cy - 8 * s), "Z")
    return [path(d("M", (cx - 26 * s, cy - 50 * s), "L", (cx - 26 * s, cy + 50 * s)), stroke=INK, stroke_width=9,
                 stroke_linecap="round"),
            path(flag, fill="#b69cff", stroke=INK, stroke_width=7, stroke_linejoin="round"),
            path(star_d(cx + 6 * s, cy - 26 * s, 11 * s, 5 * s), fill="#ffffff")]


def mode_button(mode, size=240):
    svg = sized(size, size)
    m = 10
    svg.add(rect(m, m + 12, size - 2 * m, size - 2 * m - 12, 48, fill="#e9e1dc", stroke=INK, stroke_width=8))
    svg.add(rect(m, m, size - 2 * m, size - 2 * m - 12, 48, fill="#ffffff", stroke=INK, stroke_width=8))
    svg.add(rect(m + 30, m + 16, size - 2 * m - 60, 14, 7, fill="#f3eeea"))
    svg.add(mode_glyph(mode, size / 2, size / 2 - 6, size / 240))
    return svg.text()


def mode_shadow(size=240):
    svg = sized(size, size)
    svg.add(rect(10, 10, size - 20, size - 20, 48, fill=INK, fill_opacity=0.28))
    return svg.text()


# ---------------------------------------------------------------------------------------------- badges

def lock_badge(size=128):
    svg = sized(size, size)
    s = size / 128
    svg.add(path(d("M", (40 * s, 60 * s), "L", (40 * s, 44 * s), "A", (24 * s, 24 * s), 0, 0, 1, (88 * s, 44 * s), "L", (88 * s, 60 * s)),
                 fill="none", stroke=INK, stroke_width=26 * s, stroke_linecap="round"),
            path(d("M", (40 * s, 60 * s), "L", (40 * s, 44 * s), "A", (24 * s, 24 * s), 0, 0, 1, (88 * s, 44 * s), "L", (88 * s, 60 * s)),
                 fill="none", stroke="#c9c1bd", stroke_width=12 * s, stroke_linecap="round"))
    g = svg.linear(0, 56 * s, 0, 118 * s, [(0, "#ffe38a"), (1, "#f0a623")])
    svg.add(rect(20 * s, 56 * s, 88 * s, 64 * s, 16 * s, fill=g, stroke=INK, stroke_width=8 * s))
    svg.add(circle(64 * s, 84 * s, 9 * s, fill=INK),
            path(d("M", (64 * s, 86 * s), "L", (64 * s, 104 * s)), stroke=INK, stroke_width=8 * s, stroke_linecap="round"))
    return svg.text()


def new_badge(size=128):
    svg = sized(size, size)
    c = size / 2
    svg.add(path(star_d(c, c, c - 8, c - 24, 12, round_=0.2), fill="#ff5d7a", stroke=INK, stroke_width=6))
    svg.add(path(sparkle_d(c, c, c * 0.5), fill="#ffffff"))
    svg.add(circle(c + c * 0.42, c - c * 0.36, c * 0.1, fill="#ffffff"))
    return svg.text()


# ---------------------------------------------------------------------------------------------- items and coins

def small_ball(cx, cy, r, colour, face=True):
    out = [circle(cx, cy, r, fill=colour, stroke=INK, stroke_width=max(3, r * 0.14))]
    for sign in (-1, 1):
        out.append(path(polygon_d([(cx + sign * r * 0.85, cy - r * 0.45), (cx + sign * r * 0.75, cy - r * 1.15),
                                   (cx + sign * r * 0.3, cy - r * 0.9)]), fill=colour, stroke=INK,
                        stroke_width=max(3, r * 0.12), stroke_linejoin="round"))
    out.append(circle(cx, cy, r, fill=colour))
    out.append(circle(cx, cy, r, fill="none", stroke=INK, stroke_width=max(3, r * 0.14)))
    if face:
        for sign in (-1, 1):
            out.append(circle(cx + sign * r * 0.36, cy - r * 0.05, r * 0.12, fill=INK))
        out.append(path(d("M", (cx - r * 0.2, cy + r * 0.22), "Q", (cx - r * 0.1, cy + r * 0.36), (cx, cy + r * 0.24),
                          "Q", (cx + r * 0.1, cy + r * 0.36), (cx + r * 0.2, cy + r * 0.22)), fill="none", stroke=INK,
                        stroke_width=max(2, r * 0.07), stroke_linecap="round"))
    return out


def item_icon(number, size=160):
    svg = sized(size, size)
    s = size / 160
    parts = []
    if number == 1:    # a little saucer lifts the biggest cat away
        parts += [path(polygon_d([(60, 62), (100, 62), (128, 150), (32, 150)]), fill="#fff3a6", fill_opacity=0.8)]
        parts += small_ball(80, 112, 30, "#ffd35a")
        parts += [ellipse(80, 50, 58, 18, fill="#b69cff", stroke=INK, stroke_width=7),
                  path(d("M", (50, 44), "Q", (80, 6), (110, 44)), fill="#9fe3ff", stroke=INK, stroke_width=7),
                  circle(56, 54, 5, fill="#fff3a6"), circle(80, 58, 5, fill="#fff3a6"), circle(104, 54, 5, fill="#fff3a6")]
    elif number == 2:  # the box shakes
        parts += [path(d("M", (30, 42), "L", (36, 136), "L", (124, 136), "L", (130, 42)), fill="#fff8ee", stroke=INK,
                       stroke_width=8, stroke_linejoin="round", stroke_linecap="round")]
        parts += small_ball(62, 112, 20, "#ffb35c") + small_ball(98, 108, 22, "#a7b6cb") + small_ball(80, 74, 16, "#f7b7c8")
        for sign in (-1, 1):
            x = 80 + sign * 66
            parts.append(path(d("M", (x, 60), "Q", (x + sign * 8, 72), (x, 84), "Q", (x - sign * 8, 96), (x, 108)),
                              fill="none", stroke="#ff8fb1", stroke_width=7, stroke_linecap="round"))
    elif number == 3:  # a wand whisks three cats away
        parts += small_ball(44, 116, 20, "#ffb35c") + small_ball(84, 124, 18, "#fff4e2") + small_ball(120, 110, 20, "#a7b6cb")
        parts += [path(d("M", (40, 74), "L", (106, 32)), stroke=INK, stroke_width=14, stroke_linecap="round"),
                  path(d("M", (40, 74), "L", (106, 32)), stroke="#8d6e63", stroke_width=6, stroke_linecap="round"),
                  path(star_d(110, 32, 22, 10, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=6),
                  path(sparkle_d(66, 90, 10), fill="#fff3a6", stroke=INK, stroke_width=3),
                  path(sparkle_d(140, 70, 8), fill="#fff3a6", stroke=INK, stroke_width=3)]
    else:              # swap the waiting cat
        parts += small_ball(52, 84, 26, "#ffb35c") + small_ball(110, 84, 26, "#f7b7c8")
        for sign, colour in ((-1, "#6fc0f5"), (1, "#7cd17c")):
            y = 84 + sign * 46
            parts.append(path(d("M", (44, y), "Q", (80, y + sign * 18), (116, y)), fill="none", stroke=INK,
                              stroke_width=13, stroke_linecap="round"))
            parts.append(path(d("M", (44, y), "Q", (80, y + sign * 18), (116, y)), fill="none", stroke=colour,
                              stroke_width=6, stroke_linecap="round"))
            tip = (116, y) if sign < 0 else (44, y)
            dx = 1 if sign < 0 else -1
            parts.append(path(polygon_d([(tip[0] + dx * 14, tip[1]), (tip[0] - dx * 6, tip[1] - 14),
                                         (tip[0] - dx * 6, tip[1] + 14)]), fill=colour, stroke=INK, stroke_width=6,
                              stroke_linejoin="round"))
    svg.add(group(parts, transform=f"scale({s})") if s != 1 else parts)
    return svg.text()


def fish_d(cx, cy, s):
    return d("M", (cx - 46 * s, cy), "Q", (cx - 10 * s, cy - 32 * s), (cx + 24 * s, cy - 8 * s), "L", (cx + 46 * s, cy - 26 * s),
             "Q", (cx + 38 * s, cy), (cx + 46 * s, cy + 26 * s), "L", (cx + 24 * s, cy + 8 * s), "Q", (cx - 10 * s, cy + 32 * s),
             (cx - 46 * s, cy), "Z")


def fish_parts(svg, cx, cy, s, colour="#7fc8f0"):
    g = svg.linear(0, cy - 30 * s, 0, cy + 30 * s, [(0, lighter(colour, 0.4)), (1, colour)])
    return [path(fish_d(cx, cy, s), fill=g, stroke=INK, stroke_width=6 * s, stroke_linejoin="round"),
            circle(cx - 26 * s, cy - 4 * s, 5 * s, fill=INK),
            path(d("M", (cx - 6 * s, cy - 12 * s), "Q", (cx + 2 * s, cy), (cx - 6 * s, cy + 12 * s)), fill="none", stroke=INK,
                 stroke_width=4 * s, stroke_linecap="round"),
            ellipse(cx - 14 * s, cy - 14 * s, 10 * s, 4 * s, fill="#ffffff", fill_opacity=0.6)]


def fish_coin(size=128):
    svg = sized(size, size)
    c = size / 2
    g = svg.linear(0, 8, 0, size - 8, [(0, "#fff1a0"), (1, "#f4b62f")])
    svg.add(circle(c, c, c - 7, fill=g, stroke=INK, stroke_width=7))
    svg.add(circle(c, c, c - 20, fill="none", stroke="#e7a82a", stroke_width=4))
    svg.add(path(fish_d(c, c, (c - 26) / 50), fill="#ffe27a", stroke="#c98a14", stroke_width=4.5, stroke_linejoin="round"))
    svg.add(circle(c - (c - 26) * 0.52, c - 4, 4, fill="#c98a14"))
    svg.add(ellipse(c - c * 0.36, c - c * 0.46, c * 0.2, c * 0.09, fill="#ffffff", fill_opacity=0.75,
                    transform=f"rotate(-35 {c - c * 0.36:.1f} {c - c * 0.46:.1f})"))
    return svg.text()


def fish_picture(w=112, h=72):
    svg = sized(w, h)
    svg.add(fish_parts(svg, w / 2, h / 2, (w - 12) / 96))
    return svg.text()


# ---------------------------------------------------------------------------------------------- play area

def next_frame(size=260):
    svg = sized(size, size)
    c = size / 2
    r = c - 22
    for sign in (-1, 1):
        svg.add(path(polygon_d([(c + sign * r * 0.55, c - r * 0.7), (c + sign * r * 0.8, c - r * 1.08),
                                (c + sign * r * 0.95, c - r * 0.4)]), fill="#ffe3cf", stroke=INK, stroke_width=8,
                     stroke_linejoin="round"))
    svg.add(circle(c, c, r, fill="#ffffff", fill_opacity=0.75, stroke=INK, stroke_width=8))
    svg.add(circle(c, c, r - 12, fill="none", stroke="#ffd8b8", stroke_width=8, stroke_dasharray="16 12",
                   stroke_linecap="round"))
    return svg.text()


def clock_back(size=160):
    svg = sized(size, size)
    c = size / 2
    svg.add(circle(c, c, c - 6, fill="#fff8ee", stroke=INK, stroke_width=8))
    svg.add(circle(c, c, c - 22, fill="#efe4da"))
    return svg.text()


def clock_fill(size=160):
    """The radial clock's fill: plain white so the game's tint is the colour the player sees."""
    svg = sized(size, size)
    c = size / 2
    svg.add(circle(c, c, c - 22, fill="#ffffff"))
    return svg.text()


def clock_frame(size=160):
    svg = sized(size, size)
    c = size / 2
    svg.add(circle(c, c, c - 22, fill="none", stroke=INK, stroke_width=5))
    for k in range(12):
        a = math.radians(k * 30)
        svg.add(line(c + (c - 30) * math.sin(a), c - (c - 30) * math.cos(a), c + (c - 38) * math.sin(a),
                     c - (c - 38) * math.cos(a), stroke=INK, stroke_width=4, stroke_linecap="round", stroke_opacity=0.5))
    svg.add(rect(c - 10, 3, 20, 14, 5, fill=INK))
    return svg.text()


def start_line(w=1080, h=28):
    svg = sized(w, h)
    svg.add(line(14, h / 2, w - 14, h / 2, stroke="#ffffff", stroke_width=h - 4, stroke_linecap="round",
                 stroke_opacity=0.6))
    svg.add(line(14, h / 2, w - 14, h / 2, stroke="#ff5d7a", stroke_width=h - 14, stroke_dasharray="40 26",
                 stroke_linecap="round"))
    return svg.text()


def danger_zone(w=1080, h=260):
    svg = sized(w, h)
    svg.add(rect(0, 0, w, h, fill=svg.linear(0, 0, 0, h, [(0, "#ff5d7a", 0.28), (1, "#ff5d7a", 0.0)])))
    for k in range(-2, w // 60 + 4):
        x = k * 60
        svg.add(path(polygon_d([(x, 0), (x + 28, 0), (x - 12, 40), (x - 40, 40)]), fill="#ff5d7a", fill_opacity=0.35))
    return svg.text()


def guide_line(w=16, h=512):
    svg = sized(w, h)
    svg.add(line(w / 2, w / 2, w / 2, h - w / 2, stroke="#ffffff", stroke_width=w * 0.55, stroke_dasharray=f"{w} {w}",
                 stroke_linecap="round", stroke_opacity=0.85))
    return svg.text()


def box_wall(w=48, h=1600):
    svg = sized(w, h)
    g = svg.linear(0, 0, w, 0, [(0, "#e9c79f"), (0.5, "#f6dcb8"), (1, "#d9b084")])
    svg.add(rect(4, 4, w - 8, h - 8, (w - 8) / 2, fill=g, stroke=INK, stroke_width=6))
    for y in range(120, h - 60, 240):
        svg.add(path(paw_d(w / 2, y, 0.3), fill="#d9b084"))
    return svg.text()


def box_floor(w=1200, h=140):
    svg = sized(w, h)
    g = svg.linear(0, 0, 0, h, [(0, "#f6dcb8"), (1, "#d9a877")])
    svg.add(rect(4, 4, w - 8, h - 8, 30, fill=g, stroke=INK, stroke_width=8))
    svg.add(rect(24, 18, w - 48, 14, 7, fill="#ffffff", fill_opacity=0.45))
    for k in range(1, 6):
        x = k * w / 6
        svg.add(path(d("M", (x, 48), "Q", (x + 20, 80), (x - 6, 116)), fill="none", stroke="#cf9a66", stroke_width=5,
                     stroke_linecap="round"))
    return svg.text()


# ---------------------------------------------------------------------------------------------- logo

# Letters on a 100-unit body: x-height from 34 to 100, ascenders from 0. (path data, advance width)
LETTERS = {
    "P": ("M 0 100 L 0 4 L 28 4 A 28 28 0 0 1 28 60 L 0 60", 64),
    "u": ("M 0 36 L 0 72 Q 0 100 24 100 Q 48 100 48 72 L 48 36 M 48 72 L 48 100", 50),
    "r": ("M 0 36 L 0 100 M 0 62 Q 6 36 36 38", 38),
    "f": ("M 40 6 Q 12 -2 12 30 L 12 100 M -6 46 L 34 46", 42),
    "a": ("M 52 40 L 52 100 M 52 70 A 26 30 0 1 0 52 70.1", 56),
    "l": ("M 0 0 L 0 82 Q 0 100 16 100", 20),
}
LETTER_COLOURS = ["#ffa25c", "#ff8fb1", "#ffc94d", "#7cd17c", "#6fc0f5", "#b69cff", "#ff8fb1", "#ffa25c"]


def logo(w=960, h=340):
    svg = sized(w, h)
    word = "Purrfall"
    gap = 26
    total = sum(LETTERS[ch][1] for ch in word) + gap * (len(word) - 1)
    scale = (w - 120) / total
    x0 = (w - total * scale) / 2
    top = (h - 100 * scale) / 2 + 16
    x = x0
    placed = []
    for k, ch in enumerate(word):
        data, advance = LETTERS[ch]
        placed.append((ch, data, x, LETTER_COLOURS[k]))
        x += (advance + gap) * scale
    sw = 30
    for ch, data, lx, colour in placed:   # one outline under everything, so letters join softly
        svg.add(path(data, fill="none", stroke=INK, stroke_width=sw + 16, stroke_linecap="round", stroke_linejoin="round",
                     transform=f"translate({lx:.1f} {top:.1f}) scale({scale:.3f})"))
    for ch, data, lx, colour in placed:
        t = f"translate({lx:.1f} {top:.1f}) scale({scale:.3f})"
        svg.add(path(data, fill="none", stroke=colour, stroke_width=sw, stroke_linecap="round", stroke_linejoin="round",
                     transform=t))
        svg.add(path(data, fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round", stroke_linejoin="round",
                     stroke_opacity=0.3, transform=f"translate({lx - 2:.1f} {top - 3:.1f}) scale({scale:.3f})"))
    # the P wears cat ears, and a paw print hops off the last l
    px = placed[0][2]
    for ex in (8, 44):
        ear = polygon_d([(px + (ex - 12) * scale, top + 2 * scale), (px + (ex - 2) * scale, top - 26 * scale),
                         (px + (ex + 12) * scale, top + 2 * scale)])
        svg.add(path(ear, fill=LETTER_COLOURS[0], stroke=INK, stroke_width=8, stroke_linejoin="round"))
    svg.add(path(paw_d(w - 40, top + 8, 0.5), fill="#ff8fb1", stroke=INK, stroke_width=4))
    return svg.text()


# ---------------------------------------------------------------------------------------------- cats in the interface

def raised_paws(c, y, angle):
    """Both front paws up beside the body (frame units), toe marks and all."""
    out = []
    for sign in (-1, 1):
        x = CX + sign * 196
        turn = f"rotate({sign * angle} {x} {y})"
        out.append(ellipse(x, y, 30, 40, fill=c["paws"] or c["body"], stroke=c["outline"], stroke_width=9, transform=turn))
        for dx in (-9, 9):
            out.append(line(x + dx, y - 22, x + dx, y - 12, stroke=c["outline"], stroke_width=5, stroke_linecap="round",
                            stroke_opacity=0.7, transform=turn))
    return out


def waving_cat(level, size=360, face=2):
    svg = sized(size, size)
    parts = cats.cat_parts(svg, level, face) + raised_paws(cats.CATS[level - 1], 214, 28)
    svg.add(group(parts, transform=f"scale({size / FRAME:.4f})"))
    return svg.text()


def title_effect(size=200):
    svg = sized(size, size)
    c = size / 2
    for k in range(12):
        a = math.radians(k * 30)
        svg.add(path(leaf_d(c + 30 * math.cos(a), c + 30 * math.sin(a), c + (c - 6) * math.cos(a), c + (c - 6) * math.sin(a), 8),
                     fill="#ffe066" if k % 2 else "#ffb3c7"))
    svg.add(path(sparkle_d(c, c, 28), fill="#ffffff"))
    return svg.text()


def mood_face(c, mood):
    """Result-panel faces: 0 content, 1 close to the record (eager), 2 new record (starry-eyed), 3 failed (teary)."""
    ln = c["line"]
    out = []
    for (x, y) in (CHEEK_L, CHEEK_R):
        out.append(ellipse(x, y, 26, 15, fill=cats.BLUSH, fill_opacity=0.7 if mood != 3 else 0.4))
    for sign, (x, y) in ((-1, EYE_L), (1, EYE_R)):
        if mood == 0:
            out.append(path(d("M", (x - 22, y + 8), "Q", (x, y - 22), (x + 22, y + 8)), fill="none", stroke=ln,
                            stroke_width=10, stroke_linecap="round"))
        elif mood == 1:
            out.append(ellipse(x, y, 22, 26, fill=INK if ln == INK else "#1e1a22"))
            out.append(circle(x + 7, y - 9, 8, fill="#ffffff"))
            out.append(circle(x - 6, y + 9, 4, fill="#ffffff"))
            out.append(path(sparkle_d(x - 8, y + 6, 5), fill="#ffffff"))
        elif mood == 2:
            out.append(path(star_d(x, y, 30, 13, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=6))
            out.append(circle(x - 7, y - 7, 5, fill="#ffffff"))
        else:
            out.append(path(d("M", (x - 22, y + 6), "Q", (x, y - 8), (x + 22, y + 6)), fill="none", stroke=ln,
                            stroke_width=9, stroke_linecap="round"))
            out.append(path(d("M", (x + sign * 4, y + 14), "Q", (x + sign * 14, y + 40), (x + sign * 4, y + 52), "Q",
                              (x - sign * 8, y + 40), (x + sign * 4, y + 14), "Z"), fill="#8fd0ff", stroke=INK,
                            stroke_width=4))
            out.append(path(d("M", (x + sign * 22, y - 30), "L", (x - sign * 18, y - 42)), stroke=ln, stroke_width=8,
                            stroke_linecap="round"))
    nx, ny = NOSE
    out.append(path(d("M", (nx - 13, ny - 6), "Q", (nx, ny - 11), (nx + 13, ny - 6), "Q", (nx + 8, ny + 6), (nx, ny + 8),
                      "Q", (nx - 8, ny + 6), (nx - 13, ny - 6), "Z"), fill=c["nose"], stroke=ln, stroke_width=3))
    if mood == 3:
        out.append(path(d("M", (nx - 24, MOUTH_Y + 16), "Q", (nx, MOUTH_Y - 4), (nx + 24, MOUTH_Y + 16)), fill="none",
                        stroke=ln, stroke_width=7, stroke_linecap="round"))
    elif mood == 1:
        out.append(path(d("M", (nx - 20, MOUTH_Y), "Q", (nx, MOUTH_Y + 18), (nx + 20, MOUTH_Y)), fill="none", stroke=ln,
                        stroke_width=7, stroke_linecap="round"))
    else:
        smile = d("M", (nx - 28, MOUTH_Y - 2), "Q", (nx, MOUTH_Y + 2), (nx + 28, MOUTH_Y - 2), "Q", (nx + 24, MOUTH_Y + 38),
                  (nx, MOUTH_Y + 38), "Q", (nx - 24, MOUTH_Y + 38), (nx - 28, MOUTH_Y - 2), "Z")
        out.append(path(smile, fill=cats.MOUTH, stroke=ln, stroke_width=5, stroke_linejoin="round"))
        out.append(ellipse(nx, MOUTH_Y + 28, 13, 7, fill=cats.TONGUE))
    return out


RESULT_LEVELS = (2, 1, 10)  # the three result cats: ginger, cream and pink


def result_cat(which, mood, size=300):
    level = RESULT_LEVELS[which]
    c = cats.CATS[level - 1]
    svg = sized(size, size)
    k = size / FRAME
    parts = cats.cat_parts(svg, level, None)
    parts += mood_face(c, mood)
    if mood == 1:   # a bead of effort
        parts.append(path(d("M", (410, 120), "Q", (432, 150), (420, 168), "Q", (404, 178), (396, 160), "Q", (392, 146),
                            (410, 120), "Z"), fill="#bfe6ff", stroke=INK, stroke_width=5))
    if mood == 2:   # sparkles and raised paws
        for x, y, s in ((70, 60, 26), (450, 90, 20), (460, 300, 14), (50, 300, 16)):
            parts.append(path(sparkle_d(x, y, s), fill="#ffd54f", stroke=INK, stroke_width=4))
        parts += raised_paws(c, 236, 30)
    if mood == 3:   # a little storm cloud
        parts.append(group([ellipse(0, 10, 60, 22, fill="#b9c3d3"), circle(-26, 0, 24, fill="#b9c3d3"),
                            circle(10, -12, 30, fill="#b9c3d3"), circle(38, 2, 20, fill="#b9c3d3")],
                           transform="translate(420 70) scale(0.9)"))
    svg.add(group(parts, transform=f"scale({k:.4f})"))
    return svg.text()


# ---------------------------------------------------------------------------------------------- celebrations

def new_record(w=900, h=520):
    svg = sized(w, h)
    c = w / 2
    for k in range(16):  # sun rays, short enough to stay inside the picture
        a = math.radians(k * 22.5)
        svg.add(path(polygon_d([(c, 230), (c + 240 * math.cos(a - 0.11), 230 + 230 * math.sin(a - 0.11)),
                                (c + 240 * math.cos(a + 0.11), 230 + 230 * math.sin(a + 0.11))]),
                     fill="#ffe9a8", fill_opacity=0.7))
    g = svg.linear(0, 90, 0, 330, [(0, "#fff1a0"), (1, "#f4b62f")])
    cup = d("M", (c - 110, 96), "L", (c + 110, 96), "Q", (c + 110, 250), (c, 274), "Q", (c - 110, 250), (c - 110, 96), "Z")
    for sign in (-1, 1):
        svg.add(path(d("M", (c + sign * 104, 124), "Q", (c + sign * 180, 124), (c + sign * 160, 190), "Q", (c + sign * 140, 236),
                       (c + sign * 80, 230)), fill="none", stroke=INK, stroke_width=30, stroke_linecap="round"),
                path(d("M", (c + sign * 104, 124), "Q", (c + sign * 180, 124), (c + sign * 160, 190), "Q", (c + sign * 140, 236),
                       (c + sign * 80, 230)), fill="none", stroke="#f4b62f", stroke_width=16, stroke_linecap="round"))
    svg.add(rect(c - 26, 264, 52, 60, 6, fill="#f0a623", stroke=INK, stroke_width=8))
    svg.add(rect(c - 90, 316, 180, 46, 14, fill="#c98a5a", stroke=INK, stroke_width=8))
    svg.add(path(cup, fill=g, stroke=INK, stroke_width=9, stroke_linejoin="round"))
    svg.add(path(paw_d(c, 166, 1.1), fill="#ffffff", fill_opacity=0.85))
    svg.add(ellipse(c - 62, 150, 14, 40, fill="#ffffff", fill_opacity=0.55))
    # ribbon banner under the cup, left blank for the localised words
    band = d("M", (90, 388), "Q", (c, 350), (w - 90, 388), "L", (w - 90, 480), "Q", (c, 442), (90, 480), "Z")
    for sign in (-1, 1):
        x = c + sign * (c - 90)
        svg.add(path(polygon_d([(x, 400), (x + sign * 70, 404), (x + sign * 40, 444), (x + sign * 70, 490), (x, 486)]),
                     fill="#d94a65", stroke=INK, stroke_width=8, stroke_linejoin="round"))
    svg.add(path(band, fill="#ff6f8e", stroke=INK, stroke_width=9, stroke_linejoin="round"))
    for x, y, s in ((120, 120, 30), (780, 110, 36), (200, 300, 18), (720, 290, 22), (c, 40, 26)):
        svg.add(path(star_d(x, y, s, s * 0.45, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=5))
    return svg.text()


CONFETTI = ["#ff6f8e", "#ffc94d", "#7cd17c", "#6fc0f5", "#b69cff", "#ffa25c"]


def confetti(k, size=48):
    svg = sized(size, size)
    c = size / 2
    colour = CONFETTI[k]
    shape = k % 3
    if shape == 0:
        svg.add(rect(c - 16, c - 8, 32, 16, 4, fill=colour, transform=f"rotate(25 {c} {c})"))
    elif shape == 1:
        svg.add(circle(c, c, 11, fill=colour))
    else:
        svg.add(path(star_d(c, c, 18, 8, round_=0.2), fill=colour))
    return svg.text()


def merge_ring(size=256):
    svg = sized(size, size)
    c = size / 2
    svg.add(circle(c, c, c - 20, fill="none", stroke="#ffffff", stroke_width=18, stroke_opacity=0.9))
    svg.add(circle(c, c, c - 20, fill="none", stroke="#ffe066", stroke_width=8))
    return svg.text()


def merge_star(size=256):
    svg = sized(size, size)
    c = size / 2
    for k in range(8):
        a = math.radians(k * 45)
        x, y = c + (c - 38) * math.cos(a), c + (c - 38) * math.sin(a)
        svg.add(path(star_d(x, y, 20 if k % 2 else 26, 9 if k % 2 else 11, round_=0.2),
                     fill=CONFETTI[k % len(CONFETTI)], stroke=INK, stroke_width=4))
    return svg.text()


def merge_puff(size=256):
    svg = sized(size, size)
    c = size / 2
    for k in range(7):
        a = math.radians(k * 360 / 7)
        svg.add(circle(c + 62 * math.cos(a), c + 62 * math.sin(a), 40, fill="#ffffff", fill_opacity=0.85))
    svg.add(circle(c, c, 64, fill="#ffffff", fill_opacity=0.9))
    svg.add(path(sparkle_d(c, c, 40), fill="#fff3a6"))
    return svg.text()


def bubble(w, h, colour):
    svg = sized(w, h)
    svg.add(rect(6, 10, w - 12, h - 16, (h - 16) / 2, fill=INK, fill_opacity=0.2))
    svg.add(rect(6, 6, w - 12, h - 16, (h - 16) / 2, fill=colour, stroke=INK, stroke_width=6))
    svg.add(rect(6 + (h - 16) / 2, 14, w - 12 - (h - 16), 10, 5, fill="#ffffff", fill_opacity=0.5))
    return svg


def coin_pop(w=200, h=110):
    svg = bubble(w, h, "#fff3c4")
    c = (h - 10) / 2
    svg.add(circle(40, c + 3, 26, fill="#f4b62f", stroke=INK, stroke_width=5))
    svg.add(path(fish_d(40, c + 3, 0.38), fill="#fff1a0"))
    svg.add(path(d("M", (80, c + 3), "L", (104, c + 3), "M", (92, c - 9), "L", (92, c + 15)), stroke="#e08a1e",
                 stroke_width=8, stroke_linecap="round"))
    return svg.text()


def score_pop(w=240, h=110):
    return bubble(w, h, "#ffffff").text()


def combo_banner(w=620, h=170):
    """A comic burst behind the combo count."""
    svg = sized(w, h)
    g = svg.linear(0, 10, 0, h - 10, [(0, "#ffe38a"), (1, "#ffa25c")])
    cx, cy = w / 2, h / 2
    points = []
    for k in range(32):
        a = math.radians(k * 360 / 32)
        reach = 1.0 if k % 2 == 0 else 0.8
        points.append((cx + (w / 2 - 10) * reach * math.cos(a), cy + (h / 2 - 8) * reach * math.sin(a)))
    svg.add(path(polygon_d(points), fill=g, stroke=INK, stroke_width=7, stroke_linejoin="round"))
    svg.add(ellipse(cx, cy, w * 0.36, h * 0.3, fill="#fff6d6", fill_opacity=0.55))
    svg.add(path(paw_d(w * 0.16, cy, 0.42), fill="#ffffff", fill_opacity=0.85))
    svg.add(path(paw_d(w * 0.84, cy, 0.42), fill="#ffffff", fill_opacity=0.85))
    return svg.text()


# ---------------------------------------------------------------------------------------------- adverts

def ad_overlay(w=1080, h=1920):
    svg = sized(w, h)
    svg.add(rect(0, 0, w, h, fill="#2f2a35", fill_opacity=0.85))
    svg.add(rect(90, 420, w - 180, 1000, 60, fill=CREAM, stroke=INK, stroke_width=10))
    svg.add(rect(150, 480, w - 300, 560, 40, fill=svg.linear(0, 480, 0, 1040, [(0, "#bfe3ff"), (1, "#ffe3ec")])))
    svg.add(cats.cat_group(svg, 11, 2, w / 2 - 200, 540, 400))
    for x, y, s in ((250, 560, 30), (830, 600, 24), (300, 960, 20), (800, 930, 28)):
        svg.add(path(sparkle_d(x, y, s), fill="#ffffff"))
    svg.add(rect(300, 1160, w - 600, 150, 75, fill="#7cd17c", stroke=INK, stroke_width=8))
    svg.add(path(polygon_d([(w / 2 - 26, 1200), (w / 2 + 34, 1235), (w / 2 - 26, 1270)]), fill="#ffffff", stroke=INK,
                 stroke_width=6, stroke_linejoin="round"))
    return svg.text()


def ad_close(size=120):
    svg = sized(size, size)
    c = size / 2
    svg.add(circle(c, c, c - 8, fill="#ffffff", stroke=INK, stroke_width=7))
    svg.add(path(d("M", (c - 18, c - 18), "L", (c + 18, c + 18), "M", (c + 18, c - 18), "L", (c - 18, c + 18)), stroke=INK,
                 stroke_width=10, stroke_linecap="round"))
    return svg.text()


def ad_icon(size=128):
    svg = sized(size, size)
    svg.add(path(d("M", (44, 22), "L", (62, 38), "L", (80, 22)), fill="none", stroke=INK, stroke_width=7,
                 stroke_linecap="round", stroke_linejoin="round"))
    svg.add(rect(12, 34, 104, 80, 20, fill="#6fc0f5", stroke=INK, stroke_width=7))
    svg.add(rect(24, 46, 80, 56, 12, fill="#dff1ff"))
    svg.add(path(polygon_d([(54, 58), (80, 74), (54, 90)]), fill="#ff6f8e", stroke=INK, stroke_width=5, stroke_linejoin="round"))
    return svg.text()


# ---------------------------------------------------------------------------------------------- the small icon set

def glyph(name, size=128):
    """Simple marks for round buttons, drawn in ink on transparent."""
    svg = sized(size, size)
    s = size / 128
    k = dict(stroke=INK, stroke_width=12 * s, stroke_linecap="round", stroke_linejoin="round", fill="none")
    c = size / 2
    P = lambda *pts: d(*pts)  # noqa: E731
    if name == "pause":
        svg.add(path(P("M", (48 * s, 34 * s), "L", (48 * s, 94 * s), "M", (80 * s, 34 * s), "L", (80 * s, 94 * s)), **k))
    elif name == "play":
        svg.add(path(polygon_d([(46 * s, 30 * s), (98 * s, 64 * s), (46 * s, 98 * s)]), **{**k, "fill": INK}))
    elif name in ("close", "cross"):
        colour = INK if name == "close" else "#e8424f"
        svg.add(path(P("M", (36 * s, 36 * s), "L", (92 * s, 92 * s), "M", (92 * s, 36 * s), "L", (36 * s, 92 * s)),
                     **{**k, "stroke": colour, "stroke_width": 16 * s}))
    elif name == "check":
        svg.add(path(P("M", (30 * s, 66 * s), "L", (54 * s, 90 * s), "L", (100 * s, 40 * s)), **{**k, "stroke": "#3fa052",
                                                                                            "stroke_width": 16 * s}))
    elif name in ("arrow_left", "arrow_right"):
        pts = [(78 * s, 28 * s), (42 * s, 64 * s), (78 * s, 100 * s)]
        if name == "arrow_right":
            pts = [(size - x, y) for x, y in pts]
        svg.add(path(polygon_d(pts, close=False), **{**k, "stroke_width": 18 * s}))
    elif name == "settings":
        # A gear that still reads as one at footer size: eight square-cut teeth on a thick ring around an
        # open hub (the button's colour shows through it).
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            along, across = (math.cos(a), math.sin(a)), (-math.sin(a), math.cos(a))
            tooth = [(c + along[0] * r + across[0] * w, c + along[1] * r + across[1] * w)
                     for r, w in ((30 * s, -12 * s), (54 * s, -8.5 * s), (54 * s, 8.5 * s), (30 * s, 12 * s))]
            svg.add(path(polygon_d(tooth), fill=INK, stroke=INK, stroke_width=3 * s, stroke_linejoin="round"))
        svg.add(circle(c, c, 31 * s, fill="none", stroke=INK, stroke_width=18 * s))
    elif name in ("sound", "voice"):
        svg.add(path(polygon_d([(26 * s, 52 * s), (44 * s, 52 * s), (66 * s, 32 * s), (66 * s, 96 * s), (44 * s, 76 * s),
                                (26 * s, 76 * s)]), **{**k, "fill": INK, "stroke_width": 8 * s}))
        if name == "sound":
            svg.add(path(P("M", (82 * s, 48 * s), "Q", (94 * s, 64 * s), (82 * s, 80 * s), "M", (94 * s, 36 * s), "Q",
                           (114 * s, 64 * s), (94 * s, 92 * s)), **{**k, "stroke_width": 9 * s}))
        else:
            svg.add(path(heart_d(96 * s, 58 * s, 16 * s), fill="#ff6f91", stroke=INK, stroke_width=5 * s))
    elif name == "music":
        svg.add(path(P("M", (52 * s, 92 * s), "L", (52 * s, 30 * s), "L", (98 * s, 22 * s), "L", (98 * s, 84 * s)),
                     **{**k, "stroke_width": 10 * s}))
        svg.add(ellipse(40 * s, 94 * s, 16 * s, 12 * s, fill=INK), ellipse(86 * s, 86 * s, 16 * s, 12 * s, fill=INK))
    elif name == "vibration":
        svg.add(rect(44 * s, 24 * s, 40 * s, 80 * s, 10 * s, **{**k, "stroke_width": 10 * s}))
        for sign in (-1, 1):
            x = c + sign * 40 * s
            svg.add(path(P("M", (x, 40 * s), "Q", (x + sign * 8 * s, 52 * s), (x, 64 * s), "Q", (x - sign * 8 * s, 76 * s),
                           (x, 88 * s)), **{**k, "stroke_width": 7 * s}))
    elif name == "guideline":
        svg.add(circle(c, 34 * s, 20 * s, fill=INK))
        svg.add(path(P("M", (c, 62 * s), "L", (c, 110 * s)), **{**k, "stroke_width": 8 * s, "stroke_dasharray": f"{10 * s} {10 * s}"}))
    elif name == "share":
        pts = [(90 * s, 32 * s), (36 * s, 64 * s), (90 * s, 96 * s)]
        svg.add(path(polygon_d(pts, close=False), **{**k, "stroke_width": 8 * s}))
        for x, y in pts:
            svg.add(circle(x, y, 15 * s, fill=INK))
    elif name == "home":
        svg.add(path(polygon_d([(24 * s, 64 * s), (64 * s, 28 * s), (104 * s, 64 * s)], close=False), **k))
        svg.add(path(polygon_d([(36 * s, 62 * s), (36 * s, 102 * s), (92 * s, 102 * s), (92 * s, 62 * s)], close=False),
                     **{**k, "stroke_width": 10 * s}))
        svg.add(rect(56 * s, 76 * s, 16 * s, 26 * s, 4 * s, fill=INK))
    elif name == "retry":
        svg.add(path(P("M", (96 * s, 64 * s), "A", (32 * s, 32 * s), 0, 1, 1, (84 * s, 38 * s)), **k))
        svg.add(path(polygon_d([(72 * s, 22 * s), (104 * s, 28 * s), (88 * s, 54 * s)]), fill=INK))
    elif name == "shop":
        svg.add(path(P("M", (22 * s, 30 * s), "L", (36 * s, 30 * s), "L", (48 * s, 82 * s), "L", (98 * s, 82 * s), "L",
                       (106 * s, 46 * s), "L", (40 * s, 46 * s)), **{**k, "stroke_width": 10 * s}))
        svg.add(circle(54 * s, 100 * s, 9 * s, fill=INK), circle(92 * s, 100 * s, 9 * s, fill=INK))
    elif name == "profile":
        svg.add(circle(c, 46 * s, 20 * s, fill=INK))
        svg.add(path(P("M", (28 * s, 106 * s), "Q", (28 * s, 72 * s), (c, 72 * s), "Q", (100 * s, 72 * s), (100 * s, 106 * s), "Z"),
                     fill=INK))
        for sign in (-1, 1):
            svg.add(path(polygon_d([(c + sign * 8 * s, 30 * s), (c + sign * 18 * s, 14 * s), (c + sign * 20 * s, 36 * s)]),
                         fill=INK))
    elif name == "deco":
        svg.add(group(_bow_glyph(c, c, 34 * s)))
    elif name == "trophy":
        svg.add(path(P("M", (40 * s, 26 * s), "L", (88 * s, 26 * s), "Q", (88 * s, 76 * s), (c, 80 * s), "Q", (40 * s, 76 * s),
                       (40 * s, 26 * s), "Z"), fill=INK))
        svg.add(path(P("M", (40 * s, 36 * s), "Q", (20 * s, 36 * s), (26 * s, 54 * s), "Q", (30 * s, 64 * s), (44 * s, 64 * s),
                       "M", (88 * s, 36 * s), "Q", (108 * s, 36 * s), (102 * s, 54 * s), "Q", (98 * s, 64 * s), (84 * s, 64 * s)),
                     **{**k, "stroke_width": 8 * s}))
        svg.add(rect(56 * s, 78 * s, 16 * s, 16 * s, 0, fill=INK), rect(40 * s, 94 * s, 48 * s, 12 * s, 4 * s, fill=INK))
    elif name == "cloud":
        svg.add(path(P("M", (36 * s, 92 * s), "A", (20 * s, 20 * s), 0, 0, 1, (40 * s, 54 * s), "A", (26 * s, 26 * s), 0, 0, 1,
                       (88 * s, 50 * s), "A", (21 * s, 21 * s), 0, 0, 1, (92 * s, 92 * s), "Z"), fill=INK))
    elif name == "mail":
        svg.add(rect(20 * s, 34 * s, 88 * s, 62 * s, 10 * s, **{**k, "stroke_width": 10 * s}))
        svg.add(path(P("M", (24 * s, 40 * s), "L", (c, 70 * s), "L", (104 * s, 40 * s)), **{**k, "stroke_width": 8 * s}))
    elif name == "star":
        svg.add(path(star_d(c, c + 4 * s, 46 * s, 20 * s, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=8 * s))
    elif name == "plus":
        svg.add(path(P("M", (c, 30 * s), "L", (c, 98 * s), "M", (30 * s, c), "L", (98 * s, c)), **{**k, "stroke_width": 16 * s}))
    elif name == "info":
        svg.add(circle(c, 34 * s, 10 * s, fill=INK))
        svg.add(path(P("M", (c, 56 * s), "L", (c, 100 * s)), **{**k, "stroke_width": 16 * s}))
    return svg.text()


def _bow_glyph(cx, cy, s):
    wing = lambda sign: d("M", (cx, cy), "C", (cx + sign * s * 0.5, cy - s * 0.9), (cx + sign * s * 1.3, cy - s * 0.8),  # noqa: E731
                           (cx + sign * s * 1.2, cy), "C", (cx + sign * s * 1.3, cy + s * 0.8), (cx + sign * s * 0.5, cy + s * 0.9),
                           (cx, cy), "Z")
    return [path(wing(-1), fill=INK), path(wing(1), fill=INK), circle(cx, cy, s * 0.32, fill="#ffffff", stroke=INK,
                                                                       stroke_width=s * 0.16)]


GLYPHS = ["pause", "play", "close", "cross", "check", "arrow_left", "arrow_right", "settings", "sound", "music",
          "voice", "vibration", "guideline", "share", "home", "retry", "shop", "profile", "deco", "trophy", "cloud",
          "mail", "star", "plus", "info"]


def pictures():
    """Every interface picture as (file name under ui/, svg text)."""
    out = [("panel_large.svg", panel(960, 1400)), ("panel_medium.svg", panel(960, 900)),
           ("panel_small.svg", panel(840, 520, 48)), ("panel_header.svg", header_ribbon()),
           ("notice.svg", notice())]
    for name, colour in COLOURS.items():
        out.append((f"button_{name}.svg", button(480, 150, colour)))
        out.append((f"button_round_{name}.svg", round_button(160, colour)))
    out += [("button_shadow.svg", button_shadow(480, 150)), ("button_round_shadow.svg", round_shadow(160))]
    for mode in ("normal", "speed", "min", "score"):
        out.append((f"mode_{mode}.svg", mode_button(mode)))
    out += [("mode_shadow.svg", mode_shadow()), ("lock.svg", lock_badge()), ("badge_new.svg", new_badge())]
    for n in range(1, 5):
        out.append((f"item{n}.svg", item_icon(n)))
    out += [("fish_coin.svg", fish_coin()), ("fish.svg", fish_picture()), ("next_frame.svg", next_frame()),
            ("clock_back.svg", clock_back()), ("clock_fill.svg", clock_fill()), ("clock_frame.svg", clock_frame()),
            ("start_line.svg", start_line()), ("danger_zone.svg", danger_zone()), ("guide_line.svg", guide_line()),
            ("box_wall.svg", box_wall()), ("box_floor.svg", box_floor()), ("logo.svg", logo()),
            ("title_effect.svg", title_effect())]
    for k, level in enumerate((1, 5, 11), start=1):
        out.append((f"title_cat{k}.svg", waving_cat(level)))
    for which in range(3):
        for mood in range(4):
            out.append((f"result_cat{which + 1}_{mood}.svg", result_cat(which, mood)))
    out.append(("new_record.svg", new_record()))
    for k in range(len(CONFETTI)):
        out.append((f"confetti_{k}.svg", confetti(k)))
    out += [("merge_ring.svg", merge_ring()), ("merge_star.svg", merge_star()), ("merge_puff.svg", merge_puff()),
            ("coin_pop.svg", coin_pop()), ("score_pop.svg", score_pop()), ("combo_banner.svg", combo_banner()),
            ("ad_overlay.svg", ad_overlay()), ("ad_close.svg", ad_close()), ("ad_icon.svg", ad_icon()),
            ("caution.svg", caution_svg())]
    for name in GLYPHS:
        out.append((f"icons/{name}.svg", glyph(name)))
    return out


def caution_svg(size=160):
    svg = sized(size, size)
    svg.add(caution_mark(size / 2, size / 2 + 8, size * 0.36))
    return svg.text()
