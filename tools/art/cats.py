"""The eleven cats: one per ball level, each with four faces (0 plain, 1 surprised, 2 merge, 3 blink).

A cat picture is the whole cat (tail, ears, body, markings, face) in the shared frame of catframe.py.
Cats differ by colour, markings, ears, tail and eyes, never by where the body circle is.
"""

import math

from catframe import CX, CY, R, FRAME, EYE_L, EYE_R, NOSE, MOUTH_Y, CHEEK_L, CHEEK_R, on_circle
from svgkit import (INK, Svg, circle, ellipse, rect, path, group, d, leaf_d, heart_d, star_d, sparkle_d,
                    lighter, darker)

PINK = "#ff9aae"
MOUTH = "#7a3440"
TONGUE = "#ff8097"
BLUSH = "#ff8fa6"


def cat(name, body, **extra):
    spec = dict(name=name, body=body, outline=INK, line=INK, ear="pointy", ear_inner=PINK, ear_colour=None,
                eyes="dot", iris=None, tail="plain", tail_colour=None, tail_tip=None, tail_stripes=None,
                paws=None, muzzle=None, belly=None, marks=[], blush=0.55, nose=PINK)
    spec.update(extra)
    return spec


# Level 1 .. 11. The game scales them up level by level; the colours climb from pale to golden.
CATS = [
    cat("mochi", "#fff4e2", ear="kitten", paws="#ffe3cf", muzzle="#ffffff", marks=["curl"], blush=0.65),
    cat("ginger", "#ffb35c", muzzle="#fff1dc", belly="#fff1dc", marks=["tabby_head", "cheek_stripes"],
        tail_stripes="#e07f2c", paws="#fff1dc"),
    cat("misty", "#a7b6cb", eyes="iris", iris="#9ad66a", ear="round", belly="#dbe3ee", muzzle="#dbe3ee",
        tail_tip="#8797ad"),
    cat("shadow", "#433d4c", outline="#2a2430", line="#fbe6ec", eyes="iris", iris="#ffd84a", ear_inner="#d97c93",
        marks=["sheen"], tail="thin", blush=0.35),
    cat("patch", "#fffaf2", marks=["calico"], ear_colour=("#f3a04c", "#4a403f"), tail_colour="#4a403f",
        tail_tip="#f3a04c"),
    cat("latte", "#f7e8d2", eyes="iris", iris="#7fc8f0", ear_colour=("#7d5644", "#7d5644"),
        ear_inner="#b88a78", marks=["mask"], tail_colour="#7d5644", paws="#7d5644"),
    cat("tux", "#3b3742", outline="#26222b", line="#fbe6ec", eyes="iris", iris="#8edb8a", ear_inner="#d97c93",
        marks=["bib"], muzzle="#ffffff", paws="#ffffff", tail_tip="#ffffff", blush=0.4),
    cat("biscuit", "#dcc3a2", ear="folded", eyes="big", iris="#f2b84b", marks=["tabby_head", "cheek_stripes"],
        stripe="#b08d68", tail_stripes="#b08d68", muzzle="#f6ead8"),
    cat("maple", "#d9773f", ear="tufted", eyes="iris", iris="#f6c64c", marks=["tabby_head", "ruff"],
        stripe="#b25a28", tail="fluffy", tail_tip="#fff0dc", muzzle="#fff0dc"),
    cat("sakura", "#f7b7c8", ear="big", ear_inner="#ff8fab", marks=["heart"], muzzle="#fff4f6",
        belly="#fff4f6", tail_tip="#fff4f6", eyes="dot", blush=0.7, nose="#ff6f8e"),
    cat("sunny", "#ffd35a", eyes="iris", iris="#6fb7ff", marks=["star", "sparkles"], belly="#fff7dc",
        muzzle="#fff7dc", tail="fluffy", tail_tip="#fff7dc", ear_inner="#ffa3b5", shine=True),
]


# ---------------------------------------------------------------------------------------------- parts

def circle_patch(a1, a2, inner):
    """A region inside the body bounded by the body edge from angle a1 clockwise to a2 and by a curve
    back through the control points `inner` (one point: quadratic, two: cubic)."""
    p1, p2 = on_circle(a1, R - 1), on_circle(a2, R - 1)
    sweep = (a2 - a1) % 360
    large = 1 if sweep > 180 else 0
    back = "Q" if len(inner) == 1 else "C"
    return d("M", p1, "A", (R - 1, R - 1), 0, large, 1, p2, back, *inner, p1, "Z")


def ear_shape(style):
    """Left ear outline points: (outer base, tip, inner base). The right ear is the mirror image."""
    if style == "kitten":
        return on_circle(-70, R - 26), (112, 52), on_circle(-20, R - 26)
    if style == "round":
        return on_circle(-70, R - 26), (104, 40), on_circle(-18, R - 26)
    if style == "big":
        return on_circle(-74, R - 26), (82, 10), on_circle(-16, R - 26)
    return on_circle(-70, R - 26), (100, 26), on_circle(-18, R - 26)


def mirror(points):
    return [(FRAME - x, y) for x, y in points]


def ear_path(base_out, tip, base_in, roundness):
    """A rounded triangle: straight-ish sides, a soft tip."""
    def toward(a, b, t):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    s1, s2 = toward(tip, base_out, roundness), toward(tip, base_in, roundness)
    return d("M", base_out, "L", s1, "Q", tip, s2, "L", base_in, "Z")


def ears(svg, c):
    out = []
    if c["ear"] == "folded":
        return folded_ear_backs(c)  # their flaps are drawn over the body
    base_out, tip, base_in = ear_shape(c["ear"])
    roundness = 0.32 if c["ear"] in ("round", "kitten") else 0.2
    colours = c["ear_colour"] or (c["body"], c["body"])
    for side, (pts, colour) in enumerate(((
            (base_out, tip, base_in), colours[0]), (mirror((base_out, tip, base_in)), colours[1]))):
        bo, tp, bi = pts
        out.append(path(ear_path(bo, tp, bi, roundness), fill=colour, stroke=c["outline"], stroke_width=12,
                        stroke_linejoin="round"))
        # inner ear: the same shape pulled toward the tip
        centre = ((bo[0] + bi[0]) / 2, (bo[1] + bi[1]) / 2)
        ibo = (bo[0] + (tp[0] - bo[0]) * 0.3 + (centre[0] - bo[0]) * 0.25, bo[1] + (tp[1] - bo[1]) * 0.3 + 10)
        ibi = (bi[0] + (tp[0] - bi[0]) * 0.3 + (centre[0] - bi[0]) * 0.25, bi[1] + (tp[1] - bi[1]) * 0.3 + 10)
        itp = (tp[0] + (centre[0] - tp[0]) * 0.2, tp[1] + (centre[1] - tp[1]) * 0.2)
        out.append(path(ear_path(ibo, itp, ibi, roundness + 0.1), fill=c["ear_inner"]))
        if c["ear"] == "tufted":
            lean = 8 if side else -8
            out.append(path(leaf_d(tp[0], tp[1] + 10, tp[0] + lean, tp[1] - 18, 8), fill=c["outline"]))
    return out


def folded_ear_backs(c):
    """The folded ears' backs, peeking over the crown behind the body."""
    out = []
    for sign in (-1, 1):
        a, tip, b = on_circle(sign * 62, R - 20), on_circle(sign * 40, R + 30), on_circle(sign * 18, R - 20)
        out.append(path(ear_path(a, tip, b, 0.45) if sign < 0 else ear_path(b, tip, a, 0.45),
                        fill=darker(c["body"], 0.12), stroke=c["outline"], stroke_width=12, stroke_linejoin="round"))
    return out


def folded_ears(c):
    """The flaps folded forward over the forehead."""
    out = []
    for sign in (-1, 1):
        a, b = on_circle(sign * 60, R + 2), on_circle(sign * 20, R + 2)
        tip = on_circle(sign * 44, R - 52)
        flap = d("M", a, "Q", on_circle(sign * 40, R + 26), b, "Q", ((b[0] + tip[0]) / 2, (b[1] + tip[1]) / 2 - 4),
                 tip, "Q", ((a[0] + tip[0]) / 2, (a[1] + tip[1]) / 2 - 4), a, "Z")
        out.append(path(flap, fill=darker(c["body"], 0.12), stroke=c["outline"], stroke_width=10,
                        stroke_linejoin="round"))
    return out


TAIL_CURVES = {  # cubic Bezier control points of the tail's centre line, base hidden behind the body
    "plain": ((392, 404), (468, 398), (500, 330), (474, 268)),
    "thin": ((392, 404), (474, 404), (502, 320), (466, 250)),
    "fluffy": ((388, 400), (450, 398), (480, 336), (458, 278)),
}
TAIL_WIDTHS = {"plain": 34, "thin": 24, "fluffy": 48}


def bezier_point(curve, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = curve
    u = 1 - t
    return (u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
            u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3)


def tail(c):
    curve = TAIL_CURVES[c["tail"]]
    width = TAIL_WIDTHS[c["tail"]]
    line_d = d("M", curve[0], "C", *curve[1:])
    colour = c["tail_colour"] or c["body"]
    out = [path(line_d, fill="none", stroke=c["outline"], stroke_width=width + 12, stroke_linecap="round"),
           path(line_d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")]
    if c["tail_stripes"]:
        out.append(path(line_d, fill="none", stroke=c["tail_stripes"], stroke_width=width,
                        stroke_dasharray="12 16", stroke_dashoffset=6))
    if c["tail_tip"]:
        # the last stretch of the same curve, so the tip reads as part of the tail
        pts = [bezier_point(curve, 0.78 + 0.22 * k / 8) for k in range(9)]
        out.append(path(d("M", pts[0], *sum((["L", p] for p in pts[1:]), [])), fill="none",
                        stroke=c["tail_tip"], stroke_width=width, stroke_linecap="round"))
    return out


def paws(c):
    colour = c["paws"] or c["body"]
    out = []
    for x in (CX - 62, CX + 62):
        out.append(ellipse(x, 444, 34, 21, fill=colour, stroke=c["outline"], stroke_width=9))
        for dx in (-9, 9):
            out.append(path(d("M", (x + dx, 453), "L", (x + dx, 443)), stroke=c["outline"], stroke_width=5,
                            stroke_linecap="round", stroke_opacity=0.7))
    return out


def stripe_colour(c):
    return c.get("stripe") or darker(c["body"], 0.16)


def markings(svg, c):
    out = []
    for mark in c["marks"]:
        if mark == "tabby_head":
            sc = stripe_colour(c)
            out += [path(leaf_d(CX, 66, CX, 150, 11), fill=sc),
                    path(leaf_d(CX - 40, 72, CX - 30, 140, 9), fill=sc),
                    path(leaf_d(CX + 40, 72, CX + 30, 140, 9), fill=sc)]
        elif mark == "cheek_stripes":
            sc = stripe_colour(c)
            for side in (-1, 1):
                for k, y in enumerate((232, 262)):
                    x0 = CX + side * (R - 4) * math.cos(math.asin((y - CY) / R))
                    out.append(path(leaf_d(x0, y, x0 - side * (46 - 8 * k), y + 6, 8), fill=sc))
        elif mark == "curl":
            out.append(path(d("M", (CX - 6, 60), "C", (CX - 20, 84), (CX + 18, 96), (CX + 16, 76), "C",
                              (CX + 14, 62), (CX - 2, 66), (CX + 2, 78)), fill="none", stroke=c["outline"],
                            stroke_width=7, stroke_linecap="round"))
        elif mark == "calico":
            out.append(path(circle_patch(-75, 8, [(120, 170), (190, 150)]), fill="#f3a04c"))
            out.append(path(circle_patch(42, 118, [(372, 330), (356, 170)]), fill="#4a403f"))
            out.append(path(circle_patch(205, 245, [(150, 390)]), fill="#f3a04c"))
        elif mark == "mask":
            brown = "#7d5644"
            out.append(ellipse(CX, 282, 88, 62, fill=brown, fill_opacity=0.9))
            out.append(ellipse(CX, 272, 120, 82, fill=brown, fill_opacity=0.25))
        elif mark == "bib":
            out.append(path(circle_patch(118, 242, [(150, 310), (362, 310)]), fill="#ffffff"))
        elif mark == "ruff":
            fur = c["muzzle"]
            out.append(ellipse(CX, 392, 112, 50, fill=fur))
            for k in range(7):
                x = CX - 108 + k * 36
                out.append(circle(x, 356 + abs(k - 3) * 7, 24, fill=fur))
        elif mark == "heart":
            out.append(path(heart_d(CX, 116, 26), fill="#ffffff", fill_opacity=0.95))
        elif mark == "star":
            out.append(path(star_d(CX, 118, 30, 14, round_=0.25), fill="#ffffff"))
        elif mark == "sparkles":
            for x, y, s in ((110, 170, 14), (402, 176, 11), (96, 330, 9)):
                out.append(path(sparkle_d(x, y, s), fill="#ffffff", fill_opacity=0.9))
        elif mark == "sheen":
            pass  # the black cat's shine is the stronger highlight drawn with the shading
    return out


def body(svg, c):
    top, base = lighter(c["body"], 0.3), c["body"]
    fill = svg.linear(0, CY - R, 0, CY + R, [(0, top), (0.55, base), (1, darker(base, 0.08))])
    out = [circle(CX, CY, R, fill=fill)]
    if c["belly"]:
        out.append(ellipse(CX, 392, 118, 62, fill=c["belly"]))
    out += markings(svg, c)
    if c["muzzle"]:
        out.append(ellipse(CX - 30, 296, 42, 30, fill=c["muzzle"]))
        out.append(ellipse(CX + 30, 296, 42, 30, fill=c["muzzle"]))
    # soft shading: a darker rim at the bottom and a glossy highlight at the top left
    out.append(path(circle_patch(100, 260, [(120, 380), (392, 380)]), fill=INK, fill_opacity=0.09))
    sheen = 0.55 if "sheen" in c["marks"] or c.get("shine") else 0.4
    out.append(ellipse(174, 130, 58, 30, fill="#ffffff", fill_opacity=sheen * (0.6 if c["line"] != INK else 1),
                       transform="rotate(-32 174 130)"))
    out.append(circle(CX, CY, R, fill="none", stroke=c["outline"], stroke_width=12))
    return out


# ---------------------------------------------------------------------------------------------- faces

def eyes(c, face):
    out = []
    ln = c["line"]
    for (x, y) in (EYE_L, EYE_R):
        if face == 2:      # merge: happy arcs
            out.append(path(d("M", (x - 22, y + 8), "Q", (x, y - 24), (x + 22, y + 8)), fill="none", stroke=ln,
                            stroke_width=10, stroke_linecap="round"))
        elif face == 3:    # blink: closed, contented
            out.append(path(d("M", (x - 22, y), "Q", (x, y + 16), (x + 22, y)), fill="none", stroke=ln,
                            stroke_width=9, stroke_linecap="round"))
        elif face == 1:    # surprised: wide round eyes, small pupils
            out.append(circle(x, y, 29, fill="#ffffff", stroke=c["outline"] if c["line"] == INK else "#1e1a22",
                              stroke_width=6))
            out.append(circle(x, y + 2, 12, fill=c["iris"] or INK))
            out.append(circle(x, y + 2, 6, fill="#1e1a22"))
            out.append(circle(x + 5, y - 4, 4, fill="#ffffff"))
        else:              # plain
            if c["eyes"] == "dot":
                out.append(ellipse(x, y, 20, 24, fill=INK if c["line"] == INK else "#1e1a22"))
                out.append(circle(x + 7, y - 9, 7.5, fill="#ffffff"))
                out.append(circle(x - 7, y + 9, 3.5, fill="#ffffff", fill_opacity=0.85))
            else:
                big = c["eyes"] == "big"
                rx, ry = (28, 29) if big else (23, 26)
                out.append(ellipse(x, y, rx, ry, fill=c["iris"], stroke="#1e1a22" if c["line"] != INK else INK,
                                   stroke_width=5))
                out.append(ellipse(x, y + 1, 15 if big else 10, 17 if big else 19, fill="#1e1a22"))
                out.append(circle(x + 8, y - 10, 7, fill="#ffffff"))
                out.append(circle(x - 8, y + 10, 3.5, fill="#ffffff", fill_opacity=0.85))
    return out


def mouth(c, face):
    ln = c["line"]
    nx, ny = NOSE
    nose = path(d("M", (nx - 13, ny - 6), "Q", (nx, ny - 11), (nx + 13, ny - 6), "Q", (nx + 8, ny + 6),
                  (nx, ny + 8), "Q", (nx - 8, ny + 6), (nx - 13, ny - 6), "Z"), fill=c["nose"], stroke=ln,
                stroke_width=3, stroke_linejoin="round")
    if face == 1:
        out = [ellipse(nx, MOUTH_Y + 14, 12, 15, fill=MOUTH, stroke=ln, stroke_width=4),
               ellipse(nx, MOUTH_Y + 21, 7, 5, fill=TONGUE)]
    elif face == 2:
        smile = d("M", (nx - 26, MOUTH_Y - 2), "Q", (nx, MOUTH_Y + 2), (nx + 26, MOUTH_Y - 2), "Q",
                  (nx + 22, MOUTH_Y + 34), (nx, MOUTH_Y + 34), "Q", (nx - 22, MOUTH_Y + 34), (nx - 26, MOUTH_Y - 2), "Z")
        out = [path(smile, fill=MOUTH, stroke=ln, stroke_width=5, stroke_linejoin="round"),
               ellipse(nx, MOUTH_Y + 25, 12, 7, fill=TONGUE)]
    else:
        out = [path(d("M", (nx - 28, MOUTH_Y - 4), "Q", (nx - 14, MOUTH_Y + 14), (nx, MOUTH_Y), "Q",
                      (nx + 14, MOUTH_Y + 14), (nx + 28, MOUTH_Y - 4)), fill="none", stroke=ln, stroke_width=6,
                    stroke_linecap="round", stroke_linejoin="round")]
    out.insert(0, path(d("M", (nx, ny + 6), "L", (nx, MOUTH_Y)), stroke=ln, stroke_width=5, stroke_linecap="round"))
    out.append(nose)
    return out


def cheeks_and_whiskers(c, face):
    out = []
    strength = min(c["blush"] + (0.2 if face == 2 else 0), 0.95)
    for (x, y) in (CHEEK_L, CHEEK_R):
        out.append(ellipse(x, y, 26, 15, fill=BLUSH, fill_opacity=strength))
    for side in (-1, 1):
        for k, (dy1, dy2) in enumerate(((-6, -16), (8, 10))):
            x1, x2 = CX + side * 100, CX + side * 150
            out.append(path(d("M", (x1, 290 + dy1), "Q", ((x1 + x2) / 2, 286 + dy1 + dy2 / 3), (x2, 290 + dy2)),
                            fill="none", stroke=c["line"], stroke_width=5, stroke_linecap="round",
                            stroke_opacity=0.55))
    return out


def face(c, number):
    return cheeks_and_whiskers(c, number) + eyes(c, number) + mouth(c, number)


# ---------------------------------------------------------------------------------------------- pictures

def cat_parts(svg, level, face_number, with_tail=True):
    """The cat's elements in the shared frame; gradients go into svg's defs. face_number None: no face."""
    c = CATS[level - 1]
    parts = tail(c) if with_tail else []
    parts += ears(svg, c) + body(svg, c)
    if c["ear"] == "folded":
        parts += folded_ears(c)
    parts += paws(c)
    if face_number is not None:
        parts += face(c, face_number)
    return parts


def cat_group(svg, level, face_number, x, y, size, with_tail=True):
    """The cat drawn into another picture, its frame's top-left at (x, y) and `size` wide."""
    return group(cat_parts(svg, level, face_number, with_tail),
                 transform=f"translate({x:.1f} {y:.1f}) scale({size / FRAME:.4f})")


def cat_svg(level, face_number, size=FRAME, with_tail=True):
    svg = Svg(size, size, (0, 0, FRAME, FRAME))
    svg.add(cat_parts(svg, level, face_number, with_tail))
    return svg.text()


def lock_svg():
    """The undiscovered cat: a soft silhouette in the shared frame with a padlock on its tummy."""
    svg = Svg(FRAME, FRAME)
    shade = "#b9aeb0"
    base_out, tip, base_in = ear_shape("pointy")
    for pts in ((base_out, tip, base_in), mirror((base_out, tip, base_in))):
        svg.add(path(ear_path(*pts, 0.2), fill=shade, stroke="#8f8486", stroke_width=12, stroke_linejoin="round"))
    svg.add(circle(CX, CY, R, fill=shade, stroke="#8f8486", stroke_width=12))
    svg.add(path(d("M", (CX - 44, 250), "L", (CX - 44, 212), "A", (44, 44), 0, 0, 1, (CX + 44, 212), "L",
                   (CX + 44, 250)), fill="none", stroke="#7b7072", stroke_width=20, stroke_linecap="round"))
    svg.add(rect(CX - 74, 244, 148, 116, 26, fill="#7b7072"))
    svg.add(circle(CX, 292, 15, fill="#b9aeb0"), path(d("M", (CX, 296), "L", (CX, 326)), stroke="#b9aeb0",
                                                      stroke_width=13, stroke_linecap="round"))
    return svg.text()


def portrait_svg(level):
    """The new-cat panel's picture: the merge face inside a ring of twinkles."""
    svg = Svg(FRAME, FRAME)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        x, y = CX + 232 * math.cos(a), CY + 232 * math.sin(a)
        svg.add(path(sparkle_d(x, y, 16 if k % 2 else 11), fill="#ffd54f", stroke=INK, stroke_width=3))
    svg.add(cat_group(svg, level, 2, 38.4, 38.4, FRAME * 0.85))
    return svg.text()
