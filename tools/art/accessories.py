"""The accessories the cats wear, in four slots, all drawn in the shared cat frame (catframe.py).

Slot 1 sits on the head (hats, bows, crowns), slot 2 round the neck (collars, ties, necklaces), slot 3 at
the sides (ear and cheek pieces: a left and a right picture, some pieces right only), slot 4 on the eyes
(glasses and masks). Entry 0 of each list is the empty, transparent picture.
"""

import functools
import math

from catframe import (CX, R, FRAME, EYE_L, EYE_R, EYE_Y, EAR_L, CHEEK_L, COLLAR_Y,
                      COLLAR_END_Y, collar_x, on_circle)
from svgkit import (INK, Svg, circle, ellipse, rect, path, group, d, polygon_d, smooth_closed_d, star_d,
                    heart_d, sparkle_d, leaf_d, lighter, darker)

SW = 8  # outline width of accessories: a little finer than the cats' own


def scaled_about(x, y, factor):
    return f"translate({x} {y}) scale({factor}) translate({-x} {-y})"


def shape(d_, fill, stroke=INK, sw=SW, **extra):
    return path(d_, fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round", stroke_linecap="round",
                **extra)


def shine(x, y, rx, ry, angle=-30, opacity=0.55):
    return ellipse(x, y, rx, ry, fill="#ffffff", fill_opacity=opacity, transform=f"rotate({angle} {x} {y})")


def vgrad(svg, y1, y2, colour):
    return svg.linear(0, y1, 0, y2, [(0, lighter(colour, 0.35)), (1, colour)])


def bow(svg, cx, cy, size, colour, knot=None):
    s = size
    g = vgrad(svg, cy - s, cy + s, colour)
    wing = d("M", (cx, cy), "C", (cx - s * 0.5, cy - s * 0.9), (cx - s * 1.3, cy - s * 0.8), (cx - s * 1.2, cy),
             "C", (cx - s * 1.3, cy + s * 0.8), (cx - s * 0.5, cy + s * 0.9), (cx, cy), "Z")
    wing_r = d("M", (cx, cy), "C", (cx + s * 0.5, cy - s * 0.9), (cx + s * 1.3, cy - s * 0.8), (cx + s * 1.2, cy),
               "C", (cx + s * 1.3, cy + s * 0.8), (cx + s * 0.5, cy + s * 0.9), (cx, cy), "Z")
    tails = [shape(polygon_d([(cx - s * 0.15, cy), (cx - s * 0.6, cy + s * 1.05), (cx - s * 0.25, cy + s * 0.95)]), g),
             shape(polygon_d([(cx + s * 0.15, cy), (cx + s * 0.6, cy + s * 1.05), (cx + s * 0.25, cy + s * 0.95)]), g)]
    return tails + [shape(wing, g), shape(wing_r, g),
                    path(d("M", (cx - s * 0.3, cy - s * 0.15), "Q", (cx - s * 0.75, cy - s * 0.2), (cx - s * 0.95, cy)),
                         fill="none", stroke=darker(colour, 0.25), stroke_width=SW * 0.6, stroke_linecap="round"),
                    path(d("M", (cx + s * 0.3, cy - s * 0.15), "Q", (cx + s * 0.75, cy - s * 0.2), (cx + s * 0.95, cy)),
                         fill="none", stroke=darker(colour, 0.25), stroke_width=SW * 0.6, stroke_linecap="round"),
                    ellipse(cx, cy, s * 0.3, s * 0.34, fill=knot or colour, stroke=INK, stroke_width=SW),
                    shine(cx - s * 0.7, cy - s * 0.35, s * 0.22, s * 0.1)]


def flower(cx, cy, size, petal, centre="#ffd54f", count=5, sw=SW):
    out = []
    for k in range(count):
        a = math.radians(k * 360 / count - 90)
        out.append(circle(cx + size * 0.62 * math.cos(a), cy + size * 0.62 * math.sin(a), size * 0.5, fill=petal,
                          stroke=INK, stroke_width=sw))
    out.append(circle(cx, cy, size * 0.42, fill=centre, stroke=INK, stroke_width=sw))
    out.append(circle(cx - size * 0.12, cy - size * 0.12, size * 0.12, fill="#ffffff", fill_opacity=0.7))
    return out


# ---------------------------------------------------------------------------------------------- slot 1: head

def hat_big_bow(svg):
    return bow(svg, CX, 82, 62, "#ff5d7a", "#ff8fa3")


def hat_crown(svg):
    g = svg.linear(0, 20, 0, 110, [(0, "#fff3a6"), (1, "#f4b62f")])
    pts = [(176, 108), (168, 34), (212, 72), (256, 20), (300, 72), (344, 34), (336, 108)]
    out = [shape(polygon_d(pts), g),
           shape(d("M", (172, 98), "Q", (256, 118), (340, 98), "L", (338, 116), "Q", (256, 136), (174, 116), "Z"),
                 "#f0a623")]
    for x, y, col in ((168, 34, "#ff6f91"), (256, 20, "#6fc3ff"), (344, 34, "#8be07a")):
        out.append(circle(x, y, 11, fill=col, stroke=INK, stroke_width=6))
    out.append(path(star_d(256, 82, 16, 7), fill="#ff6f91", stroke=INK, stroke_width=5))
    out.append(shine(200, 70, 10, 22, 10, 0.6))
    return out


def hat_party_hat(svg):
    g = svg.linear(200, 0, 312, 0, [(0, "#7fd3ff"), (1, "#4ea8e8")])
    cone = polygon_d([(196, 108), (256, 4), (316, 108)])
    out = [shape(cone, g)]
    for t, col in ((0.35, "#ffe066"), (0.65, "#ff7aa2")):
        y = 4 + 104 * t
        half = 60 * t
        out.append(path(d("M", (256 - half + 4, y + 8), "L", (256 + half - 4, y - 6), "L", (256 + half + 2, y + 10),
                          "L", (256 - half - 2, y + 24), "Z"), fill=col))
    out.append(shape(cone, "none"))
    out.append(shape(d("M", (190, 104), "Q", (256, 126), (322, 104)), "none", sw=14, stroke="#ffe066"))
    out.append(circle(256, 8, 16, fill="#ff7aa2", stroke=INK, stroke_width=SW))
    return out


def hat_beret(svg):
    g = vgrad(svg, 40, 110, "#e8505b")
    out = [shape(d("M", (150, 100), "C", (130, 40), (300, 24), (360, 62), "C", (390, 82), (372, 108), (340, 106),
                   "Q", (250, 118), (150, 100), "Z"), g),
           shape(d("M", (256, 40), "L", (262, 20)), "none", sw=10),
           shine(220, 60, 30, 12, -10, 0.4)]
    return out


def hat_flower_crown(svg):
    out = [shape(d("M", (118, 132), "Q", (256, 40), (394, 132)), "none", stroke="#5c9e4a", sw=10)]
    for k, (x, col) in enumerate(((132, "#ff9ecf"), (176, "#ffffff"), (222, "#ffd54f"), (270, "#ff9ecf"),
                                  (318, "#ffffff"), (362, "#b69cff"))):
        t = (x - 118) / 276
        y = (1 - t) ** 2 * 132 + 2 * (1 - t) * t * 40 + t * t * 132
        out.append(path(leaf_d(x - 2, y + 2, x + 24, y + 12, 8), fill="#7cc35f", stroke=INK, stroke_width=5))
        out += flower(x, y - 4, 20, col, "#ffb347" if col != "#ffd54f" else "#ff8c42", sw=5)
    return out


def hat_chef_hat(svg):
    out = [shape(d("M", (196, 110), "L", (196, 68), "L", (316, 68), "L", (316, 110),
                                       "Q", (256, 120), (196, 110), "Z"), "#ffffff")]
    puff = smooth_closed_d([(186, 74), (170, 36), (208, 10), (256, 0), (304, 10), (342, 36), (326, 74)], 0.8)
    out.append(shape(puff, "#ffffff"))
    out.append(path(d("M", (226, 70), "L", (228, 46), "M", (286, 70), "L", (284, 46)), fill="none", stroke="#d9d2cf",
                    stroke_width=5, stroke_linecap="round"))
    out.append(shape(d("M", (196, 94), "Q", (256, 106), (316, 94)), "none", stroke="#d9d2cf", sw=5))
    return out


def hat_witch_hat(svg):
    g = svg.linear(0, 0, 0, 110, [(0, "#8f6ad8"), (1, "#5b3ea6")])
    brim = d("M", (132, 104), "Q", (256, 70), (380, 104), "Q", (256, 132), (132, 104), "Z")
    cone = d("M", (196, 96), "Q", (214, 40), (260, 10), "Q", (300, -4), (318, 20), "Q", (290, 26), (296, 60),
             "L", (316, 96), "Z")
    return [shape(cone, g), shape(brim, "#5b3ea6"),
            shape(d("M", (200, 88), "Q", (256, 76), (314, 88), "L", (316, 100), "Q", (256, 90), (198, 102), "Z"),
                  "#ffcc4d", sw=6),
            path(star_d(262, 54, 14, 6), fill="#ffe066", stroke=INK, stroke_width=4)]


def hat_top_hat(svg):
    g = svg.linear(200, 0, 312, 0, [(0, "#4a4451"), (0.4, "#6a6372"), (1, "#2f2a35")])
    return [shape(d("M", (206, 96), "L", (212, 22), "Q", (256, 12), (300, 22), "L", (306, 96), "Z"), g),
            shape(d("M", (208, 74), "Q", (256, 80), (304, 74), "L", (305, 92), "Q", (256, 98), (207, 92), "Z"),
                  "#e8505b", sw=6),
            shape(d("M", (166, 100), "Q", (256, 84), (346, 100), "Q", (256, 122), (166, 100), "Z"), "#3a3440"),
            shine(230, 44, 6, 18, 0, 0.35)]


def hat_sprout(svg):
    return [shape(d("M", (256, 76), "Q", (252, 50), (258, 30)), "none", stroke="#5c9e4a", sw=9),
            shape(d("M", (258, 34), "C", (236, 4), (196, 8), (194, 30), "C", (214, 44), (244, 44), (258, 34), "Z"),
                  "#8fd46b"),
            shape(d("M", (258, 34), "C", (284, 0), (328, 6), (330, 30), "C", (306, 46), (272, 44), (258, 34), "Z"),
                  "#7cc35f"),
            path(d("M", (256, 34), "Q", (226, 26), (206, 28)), fill="none", stroke="#5c9e4a", stroke_width=4),
            path(d("M", (260, 34), "Q", (292, 24), (318, 28)), fill="none", stroke="#5c9e4a", stroke_width=4)]


def hat_halo(svg):
    return [ellipse(CX, 40, 96, 22, fill="none", stroke=INK, stroke_width=26),
            ellipse(CX, 40, 96, 22, fill="none", stroke="#ffe066", stroke_width=14),
            path(d("M", (184, 34), "Q", (220, 22), (256, 22)), fill="none", stroke="#fffbe0", stroke_width=5,
                 stroke_linecap="round"),
            path(sparkle_d(370, 28, 12), fill="#fff3a6", stroke=INK, stroke_width=3)]


def hat_tiara(svg):
    out = [shape(d("M", (166, 104), "Q", (256, 64), (346, 104)), "none", stroke=INK, sw=18),
           shape(d("M", (166, 104), "Q", (256, 64), (346, 104)), "none", stroke="#dfe6f0", sw=8)]
    arches = d("M", (196, 88), "Q", (206, 52), (226, 76), "Q", (240, 30), (256, 28), "Q", (272, 30), (286, 76),
               "Q", (306, 52), (316, 88), "Q", (256, 70), (196, 88), "Z")
    out.append(shape(arches, "#e9eef5"))
    out.append(path(heart_d(256, 60, 15), fill="#ff6f91", stroke=INK, stroke_width=5))
    out += [circle(210, 70, 6, fill="#7fd3ff", stroke=INK, stroke_width=3),
            circle(302, 70, 6, fill="#7fd3ff", stroke=INK, stroke_width=3)]
    return out


def hat_beanie(svg):
    g = vgrad(svg, 20, 110, "#5aa9e6")
    dome = d("M", (160, 104), "C", (156, 30), (356, 30), (352, 104), "Z")
    out = [shape(dome, g)]
    for x in range(186, 340, 24):
        out.append(path(d("M", (x, 56 if 210 < x < 310 else 70), "L", (x, 92)), stroke="#3f8cc9", stroke_width=5,
                        stroke_linecap="round"))
    out.append(shape(d("M", (152, 88), "Q", (256, 72), (360, 88), "L", (362, 116), "Q", (256, 102), (150, 116), "Z"),
                     "#ffffff"))
    out.append(circle(256, 34, 22, fill="#ff7aa2", stroke=INK, stroke_width=SW))
    return out


def hat_straw_hat(svg):
    brim_g = svg.linear(0, 70, 0, 130, [(0, "#ffe7a3"), (1, "#f0c060")])
    brim = d("M", (96, 116), "Q", (256, 54), (416, 116), "Q", (256, 150), (96, 116), "Z")
    crown = d("M", (186, 104), "C", (180, 34), (332, 34), (326, 104), "Q", (256, 114), (186, 104), "Z")
    return [shape(brim, brim_g), shape(crown, brim_g),
            shape(d("M", (186, 92), "Q", (256, 102), (326, 92), "L", (328, 106), "Q", (256, 118), (184, 106), "Z"),
                  "#ff6f91", sw=6),
            path(d("M", (120, 114), "Q", (256, 74), (392, 114)), fill="none", stroke="#d9a441", stroke_width=3,
                 stroke_dasharray="8 8"),
            *flower(318, 98, 16, "#ffffff", sw=5)]


def hat_santa_hat(svg):
    g = vgrad(svg, 0, 110, "#e8424f")
    cone = d("M", (168, 100), "C", (176, 40), (250, 10), (330, 20), "C", (368, 26), (388, 50), (392, 76),
             "C", (370, 52), (340, 50), (330, 60), "L", (344, 100), "Z")
    return [shape(cone, g),
            shape(d("M", (156, 90), "Q", (256, 66), (356, 90), "L", (358, 118), "Q", (256, 100), (154, 118), "Z"),
                  "#ffffff"),
            circle(392, 82, 22, fill="#ffffff", stroke=INK, stroke_width=SW)]


def hat_baseball_cap(svg):
    g = vgrad(svg, 30, 110, "#5cc46e")
    return [shape(d("M", (164, 104), "C", (160, 34), (352, 34), (348, 104), "Z"), g),
            shape(d("M", (300, 96), "Q", (380, 84), (418, 104), "Q", (380, 122), (300, 110), "Z"), "#3fa052"),
            path(d("M", (256, 40), "L", (256, 100)), stroke="#3fa052", stroke_width=5),
            circle(256, 38, 9, fill="#3fa052", stroke=INK, stroke_width=5),
            shine(206, 62, 20, 9, -25, 0.45)]


def hat_headphones(svg):
    band = d("M", (84, 190), "C", (80, 40), (432, 40), (428, 190))
    out = [shape(band, "none", sw=30), shape(band, "none", stroke="#ff7aa2", sw=16)]
    for x in (78, 434):
        out.append(rect(x - 26, 158, 52, 84, 22, fill="#ff7aa2", stroke=INK, stroke_width=SW))
        out.append(rect(x - 14, 172, 28, 56, 12, fill="#ffd1df"))
    return out


def hat_frog_hat(svg):
    g = vgrad(svg, 10, 110, "#7ccf5d")
    out = [shape(d("M", (150, 104), "C", (150, 40), (362, 40), (362, 104), "Q", (256, 118), (150, 104), "Z"), g)]
    for x in (200, 312):
        out.append(circle(x, 46, 30, fill="#7ccf5d", stroke=INK, stroke_width=SW))
        out.append(circle(x, 46, 17, fill="#ffffff", stroke=INK, stroke_width=5))
        out.append(circle(x + 3, 48, 9, fill=INK))
    out.append(shape(d("M", (228, 88), "Q", (256, 100), (284, 88)), "none", sw=6))
    return out


def hat_pudding_hat(svg):
    body_g = svg.linear(0, 50, 0, 116, [(0, "#fff3b0"), (1, "#ffd25e")])
    return [shape(d("M", (180, 114), "L", (196, 56), "Q", (256, 42), (316, 56), "L", (332, 114), "Q", (256, 128),
                    (180, 114), "Z"), body_g),
            shape(d("M", (196, 58), "Q", (256, 42), (316, 58), "L", (318, 74), "Q", (304, 88), (292, 72),
                    "Q", (274, 92), (256, 74), "Q", (238, 90), (222, 72), "Q", (208, 86), (194, 74), "Z"), "#a0522d"),
            circle(256, 38, 17, fill="#ff4d6d", stroke=INK, stroke_width=6),
            path(d("M", (258, 24), "Q", (266, 12), (280, 10)), fill="none", stroke="#5c9e4a", stroke_width=6,
                 stroke_linecap="round"),
            circle(250, 32, 5, fill="#ffffff", fill_opacity=0.8),
            shine(214, 96, 7, 15, 10, 0.6)]


def hat_propeller_cap(svg):
    stripes = svg.linear(170, 0, 342, 0, [(0, "#ff6f6f"), (0.33, "#ff6f6f"), (0.331, "#ffe066"), (0.66, "#ffe066"),
                                          (0.661, "#6fc3ff"), (1, "#6fc3ff")])
    return [shape(d("M", (166, 104), "C", (162, 40), (350, 40), (346, 104), "Z"), stripes),
            shape(d("M", (256, 50), "L", (256, 30)), "none", sw=8),
            shape(d("M", (256, 28), "Q", (206, 10), (190, 26), "Q", (206, 40), (256, 28), "Z"), "#ff6f6f", sw=6),
            shape(d("M", (256, 28), "Q", (306, 10), (322, 26), "Q", (306, 40), (256, 28), "Z"), "#6fc3ff", sw=6),
            circle(256, 28, 8, fill="#ffe066", stroke=INK, stroke_width=5)]


def hat_sailor_hat(svg):
    return [shape(d("M", (170, 104), "C", (160, 30), (352, 30), (342, 104), "Z"), "#ffffff"),
            shape(d("M", (156, 90), "Q", (256, 68), (356, 90), "L", (358, 114), "Q", (256, 94), (154, 114), "Z"),
                  "#3f6fd1"),
            path(d("M", (300, 106), "L", (316, 142), "M", (312, 104), "L", (336, 136)), stroke="#3f6fd1",
                 stroke_width=8, stroke_linecap="round"),
            path(star_d(256, 58, 13, 5), fill="#ffcc4d", stroke=INK, stroke_width=4),
            shine(214, 58, 16, 8, -25, 0.5)]


def lowered(draw):
    """A tall hat brought down to fit under the frame's top edge, keeping its brim on the crown."""
    @functools.wraps(draw)
    def drawn(svg):
        return [group(draw(svg), transform=scaled_about(CX, 108, 0.86))]
    return drawn


def grown(draw):
    """A low hat a size up about its brim, so it reads on the smallest cat."""
    @functools.wraps(draw)
    def drawn(svg):
        return [group(draw(svg), transform="translate(0 12) " + scaled_about(CX, 100, 1.15))]
    return drawn


hat_party_hat, hat_chef_hat, hat_witch_hat = map(lowered, (hat_party_hat, hat_chef_hat, hat_witch_hat))
(hat_big_bow, hat_crown, hat_beret, hat_flower_crown, hat_top_hat, hat_sprout, hat_tiara, hat_beanie, hat_straw_hat,
 hat_santa_hat, hat_baseball_cap, hat_frog_hat, hat_propeller_cap, hat_sailor_hat) = map(grown, (
    hat_big_bow, hat_crown, hat_beret, hat_flower_crown, hat_top_hat, hat_sprout, hat_tiara, hat_beanie, hat_straw_hat,
    hat_santa_hat, hat_baseball_cap, hat_frog_hat, hat_propeller_cap, hat_sailor_hat))

SLOT1 = [hat_big_bow, hat_crown, hat_party_hat, hat_beret, hat_flower_crown, hat_chef_hat, hat_witch_hat, hat_top_hat, hat_sprout,
         hat_halo, hat_tiara, hat_beanie, hat_straw_hat, hat_santa_hat, hat_baseball_cap, hat_headphones, hat_frog_hat, hat_pudding_hat,
         hat_propeller_cap, hat_sailor_hat]


# ---------------------------------------------------------------------------------------------- slot 2: neck

COLLAR_HALF = collar_x(COLLAR_END_Y) - 10
COLLAR_CTRL_Y = 2 * COLLAR_Y - COLLAR_END_Y


def collar_d(lift=0.0):
    return d("M", (CX - COLLAR_HALF, COLLAR_END_Y - lift), "Q", (CX, COLLAR_CTRL_Y - lift),
             (CX + COLLAR_HALF, COLLAR_END_Y - lift))


def band(colour, width=26, pattern=None):
    out = [shape(collar_d(), "none", sw=width + 2 * SW), shape(collar_d(), "none", stroke=colour, sw=width)]
    if pattern:
        out.append(path(collar_d(), fill="none", stroke=pattern, stroke_width=width * 0.5, stroke_dasharray="10 14"))
    return out


def neck_bell_collar(svg):
    g = svg.linear(236, 380, 276, 430, [(0, "#fff3a6"), (1, "#f0a623")])
    return band("#e8424f") + [circle(CX, 404, 26, fill=g, stroke=INK, stroke_width=SW),
                              path(d("M", (CX - 24, 398), "L", (CX + 24, 398)), stroke=INK, stroke_width=5),
                              circle(CX, 414, 5, fill=INK), path(d("M", (CX, 414), "L", (CX, 428)), stroke=INK,
                                                                 stroke_width=5),
                              shine(CX - 10, 392, 6, 4, -30, 0.8)]


def neck_bowtie(svg):
    return [group(bowtie(svg, "#4ea8e8", "#ffffff"), transform=scaled_about(CX, COLLAR_Y, 1.5))]


def bowtie(svg, colour, dots):
    y = COLLAR_Y
    g = vgrad(svg, y - 30, y + 30, colour)
    out = [shape(d("M", (CX, y), "L", (CX - 58, y - 30), "Q", (CX - 70, y), (CX - 58, y + 30), "Z"), g),
           shape(d("M", (CX, y), "L", (CX + 58, y - 30), "Q", (CX + 70, y), (CX + 58, y + 30), "Z"), g)]
    if dots:
        for dx, dy in ((-40, -8), (-30, 14), (40, -8), (30, 14)):
            out.append(circle(CX + dx, y + dy, 5, fill=dots))
    out.append(rect(CX - 14, y - 16, 28, 32, 9, fill=colour, stroke=INK, stroke_width=SW))
    return out


def neck_ribbon_bow(svg):
    return [shape(collar_d(), "none", sw=14 + 2 * SW), shape(collar_d(), "none", stroke="#ff9ecf", sw=14)] + \
        bow(svg, CX, COLLAR_Y + 4, 56, "#ff9ecf", "#ffc1de")


def neck_scarf(svg):
    out = [shape(collar_d(), "none", sw=40 + 2 * SW), shape(collar_d(), "none", stroke="#e8424f", sw=40),
           path(collar_d(), fill="none", stroke="#ffffff", stroke_width=40, stroke_dasharray="14 22")]
    tail_d = d("M", (300, 372), "L", (338, 444), "L", (300, 452), "L", (276, 380), "Z")
    out += [shape(tail_d, "#e8424f"),
            path(d("M", (312, 396), "L", (292, 402), "M", (322, 420), "L", (300, 426)), stroke="#ffffff",
                 stroke_width=9),
            path(d("M", (302, 452), "L", (298, 466), "M", (316, 450), "L", (314, 464), "M", (330, 446),
                   "L", (332, 460)), stroke=INK, stroke_width=5, stroke_linecap="round")]
    return out


def beads(colour, radius, count, sag=0):
    out = []
    for k in range(count):
        t = (k + 0.5) / count
        x = (1 - t) ** 2 * (CX - COLLAR_HALF) + 2 * (1 - t) * t * CX + t * t * (CX + COLLAR_HALF)
        y = (1 - t) ** 2 * COLLAR_END_Y + 2 * (1 - t) * t * (COLLAR_CTRL_Y + sag) + t * t * COLLAR_END_Y
        out.append(circle(x, y, radius, fill=colour, stroke=INK, stroke_width=5))
        out.append(circle(x - radius * 0.3, y - radius * 0.3, radius * 0.3, fill="#ffffff", fill_opacity=0.9))
    return out


def neck_pearl_necklace(svg):
    return beads("#fbf4ff", 13, 13)


def neck_bandana(svg):
    tri = d("M", (CX - 130, 344), "Q", (CX, 378), (CX + 130, 344), "L", (CX, 446), "Z")
    out = [shape(tri, "#ffcc4d")]
    for x, y in ((CX - 60, 372), (CX, 390), (CX + 60, 372), (CX - 26, 414), (CX + 26, 414), (CX, 434)):
        out.append(circle(x, y, 6, fill="#ffffff"))
    return out


def neck_necktie(svg):
    g = vgrad(svg, 370, 450, "#34508f")
    return band("#ffffff", 14) + [shape(d("M", (CX - 24, 372), "L", (CX + 24, 372), "L", (CX + 14, 388), "L", (CX - 14, 388), "Z"), "#34508f"),
            shape(d("M", (CX - 14, 388), "L", (CX + 14, 388), "L", (CX + 26, 440), "L", (CX, 462), "L",
                    (CX - 26, 440), "Z"), g),
            path(d("M", (CX - 16, 414), "L", (CX + 18, 398), "M", (CX - 22, 438), "L", (CX + 22, 418)),
                 stroke="#ffcc4d", stroke_width=6)]


def neck_gold_medal(svg):
    g = svg.linear(220, 380, 292, 450, [(0, "#fff3a6"), (1, "#f0a623")])
    return [shape(d("M", (CX - 36, 354), "L", (CX - 10, 404), "L", (CX + 10, 404), "L", (CX + 36, 354), "Z"),
                  "#4ea8e8"),
            path(d("M", (CX, 358), "L", (CX, 402)), stroke="#e8424f", stroke_width=10),
            circle(CX, 420, 30, fill=g, stroke=INK, stroke_width=SW),
            path(star_d(CX, 421, 16, 7), fill="#ffe98a", stroke=darker("#f0a623", 0.2), stroke_width=4)] + \
        band("#4ea8e8", 12)


def chain():
    return [path(collar_d(), fill="none", stroke=INK, stroke_width=13),
            path(collar_d(), fill="none", stroke="#f3c54d", stroke_width=7, stroke_dasharray="8 4")]


def neck_heart_locket(svg):
    return chain() + [path(heart_d(CX, 410, 34), fill="#ff6f91", stroke=INK, stroke_width=SW),
                      shine(CX - 14, 396, 8, 5, -30, 0.8)]


def neck_fish_pendant(svg):
    fish = d("M", (CX - 34, 406), "Q", (CX - 6, 380), (CX + 20, 400), "L", (CX + 36, 388), "L", (CX + 32, 406),
             "L", (CX + 36, 424), "L", (CX + 20, 412), "Q", (CX - 6, 432), (CX - 34, 406), "Z")
    return [path(collar_d(), fill="none", stroke=INK, stroke_width=10),
            path(collar_d(), fill="none", stroke="#8d6e63", stroke_width=5)] + \
        [group([shape(fish, "#7fc8f0"), circle(CX - 20, 402, 4, fill=INK),
                path(d("M", (CX - 2, 396), "Q", (CX + 4, 406), (CX - 2, 416)), fill="none", stroke=INK,
                     stroke_width=4)], transform=scaled_about(CX, 404, 1.8))]


def neck_flower_lei(svg):
    out = []
    cols = ["#ff6f91", "#ffd54f", "#ffffff", "#b69cff"]
    for k in range(9):
        t = (k + 0.5) / 9
        x = (1 - t) ** 2 * (CX - COLLAR_HALF) + 2 * (1 - t) * t * CX + t * t * (CX + COLLAR_HALF)
        y = (1 - t) ** 2 * COLLAR_END_Y + 2 * (1 - t) * t * COLLAR_CTRL_Y + t * t * COLLAR_END_Y
        out += flower(x, y, 19, cols[k % 4], "#ff9f43", sw=5)
    return out


def neck_sailor_collar(svg):
    flap = d("M", (CX - 150, 326), "Q", (CX - 70, 350), (CX, 392), "Q", (CX + 70, 350), (CX + 150, 326),
             "L", (CX + 158, 360), "Q", (CX + 70, 392), (CX, 440), "Q", (CX - 70, 392), (CX - 158, 360), "Z")
    return [shape(flap, "#3f6fd1"),
            path(d("M", (CX - 148, 344), "Q", (CX - 70, 372), (CX, 418), "Q", (CX + 70, 372), (CX + 148, 344)),
                 fill="none", stroke="#ffffff", stroke_width=5),
            shape(d("M", (CX, 408), "L", (CX - 26, 456), "L", (CX, 446), "L", (CX + 26, 456), "Z"), "#e8424f"),
            circle(CX, 408, 11, fill="#e8424f", stroke=INK, stroke_width=6)]


def neck_tag_collar(svg):
    return band("#7cc35f") + [group(tag_parts(), transform=scaled_about(CX, 392, 1.5))]


def tag_parts():
    return [circle(CX, 390, 7, fill="none", stroke=INK, stroke_width=4),
            path(d("M", (CX - 22, 402), "Q", (CX, 396), (CX + 22, 402), "Q", (CX + 26, 420), (CX + 20, 430), "L",
                   (CX - 20, 430), "Q", (CX - 26, 420), (CX - 22, 402), "Z"), fill="#ffd54f", stroke=INK, stroke_width=6),
            path(d("M", (CX - 10, 416), "Q", (CX, 408), (CX + 10, 416), "Q", (CX, 424), (CX - 10, 416), "Z"), fill=INK)]


def neck_bib(svg):
    bib = d("M", (CX - 96, 352), "Q", (CX, 384), (CX + 96, 352), "C", (CX + 110, 430), (CX - 110, 430),
            (CX - 96, 352), "Z")
    return [shape(bib, "#dff1ff"), path(heart_d(CX, 402, 18), fill="#ff8fab", stroke=INK, stroke_width=4),
            path(d("M", (CX - 92, 366), "C", (CX - 96, 420), (CX + 96, 420), (CX + 92, 366)), fill="none",
                 stroke="#ff8fab", stroke_width=5, stroke_dasharray="9 7")]


def neck_muffler(svg):
    out = [shape(collar_d(), "none", sw=46 + 2 * SW), shape(collar_d(), "none", stroke="#5cc46e", sw=46)]
    out.append(path(collar_d(), fill="none", stroke="#47a85a", stroke_width=30, stroke_dasharray="4 10"))
    end = d("M", (CX - 96, 372), "L", (CX - 128, 448), "L", (CX - 86, 456), "L", (CX - 62, 384), "Z")
    out += [shape(end, "#5cc46e"),
            path(d("M", (CX - 120, 446), "L", (CX - 124, 462), "M", (CX - 104, 450), "L", (CX - 106, 466),
                   "M", (CX - 90, 454), "L", (CX - 90, 468)), stroke=INK, stroke_width=5, stroke_linecap="round")]
    return out


def neck_star_pendant(svg):
    return chain() + [path(star_d(CX, 412, 40, 19, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=SW),
                      shine(CX - 10, 400, 7, 4, -30, 0.8)]


def neck_cowbell(svg):
    g = svg.linear(230, 390, 282, 450, [(0, "#ffe38a"), (1, "#d99a1e")])
    return band("#8d5a3b", 20) + [shape(d("M", (CX - 20, 388), "L", (CX + 20, 388), "L", (CX + 30, 440),
                                          "L", (CX - 30, 440), "Z"), g),
                                  circle(CX, 442, 8, fill=INK), rect(CX - 10, 380, 20, 14, 3, fill="#8d5a3b",
                                                                    stroke=INK, stroke_width=5)]


def neck_frilly_ruff(svg):
    out = []
    for k in range(11):
        t = (k + 0.5) / 11
        x = (1 - t) ** 2 * (CX - COLLAR_HALF) + 2 * (1 - t) * t * CX + t * t * (CX + COLLAR_HALF)
        y = (1 - t) ** 2 * COLLAR_END_Y + 2 * (1 - t) * t * COLLAR_CTRL_Y + t * t * COLLAR_END_Y
        out.append(ellipse(x, y, 22, 28, fill="#ffffff" if k % 2 else "#c9b6ff", stroke=INK, stroke_width=6))
    return out


SLOT2 = [neck_bell_collar, neck_bowtie, neck_ribbon_bow, neck_scarf, neck_pearl_necklace, neck_bandana, neck_necktie, neck_gold_medal,
         neck_heart_locket, neck_fish_pendant, neck_flower_lei, neck_sailor_collar, neck_tag_collar, neck_bib, neck_muffler, neck_star_pendant, neck_cowbell,
         neck_frilly_ruff]


# ---------------------------------------------------------------------------------------------- slot 3: sides
# Every piece is drawn on the cat's left (the picture's left) and its right picture is the mirror image,
# of the same drawing or of a drawing of its own. A piece with no left drawing exists on the right only.

EX, EY = EAR_L
KX, KY = CHEEK_L


def side_bow(colour, name):
    def drawn(svg):
        return bow(svg, EX, EY, 28, colour)
    drawn.__name__ = f"side_{name}"
    return drawn


def side_flower_clip(svg):
    return [path(leaf_d(EX + 8, EY + 10, EX + 44, EY + 24, 10), fill="#7cc35f", stroke=INK, stroke_width=5)] + \
        flower(EX, EY, 30, "#ff9ecf", "#ffd54f")


def side_star_clips(svg):
    return [path(star_d(EX, EY, 30, 13, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=SW),
            shine(EX - 6, EY - 8, 5, 3, -30, 0.8)]


def side_hoop_earrings(svg):
    x, y = on_circle(-60, R - 2)
    return [circle(x - 2, y + 30, 20, fill="none", stroke=INK, stroke_width=13),
            circle(x - 2, y + 30, 20, fill="none", stroke="#f3c54d", stroke_width=6)]


def cheek_heart_stickers(svg):
    return [path(heart_d(KX, KY, 17), fill="#ff6f91", stroke=INK, stroke_width=5), shine(KX - 7, KY - 6, 4, 2.5)]


def cheek_bandage(svg):
    return [rect(KX - 30, KY - 12, 60, 24, 11, fill="#ffd9b3", stroke=INK, stroke_width=5,
                 transform=f"rotate(-20 {KX} {KY})"),
            rect(KX - 10, KY - 9, 20, 18, 4, fill="#f7c08e", transform=f"rotate(-20 {KX} {KY})")]


def side_cherries(svg):
    return [path(d("M", (EX - 12, EY + 16), "Q", (EX - 4, EY - 14), (EX + 14, EY - 24), "Q", (EX + 12, EY - 2),
                   (EX + 16, EY + 18)), fill="none", stroke="#5c9e4a", stroke_width=5, stroke_linecap="round"),
            path(leaf_d(EX + 14, EY - 24, EX + 36, EY - 30, 7), fill="#7cc35f", stroke=INK, stroke_width=4),
            circle(EX - 14, EY + 22, 15, fill="#ff4d6d", stroke=INK, stroke_width=5),
            circle(EX + 16, EY + 24, 15, fill="#ff4d6d", stroke=INK, stroke_width=5),
            circle(EX - 18, EY + 17, 4, fill="#ffffff", fill_opacity=0.8),
            circle(EX + 12, EY + 19, 4, fill="#ffffff", fill_opacity=0.8)]


def cheek_twinkles(svg):
    return [path(sparkle_d(KX - 14, KY - 4, 16), fill="#ffffff", stroke=INK, stroke_width=4),
            path(sparkle_d(KX + 16, KY + 12, 10), fill="#fff3a6", stroke=INK, stroke_width=3)]


def side_maple_leaves(svg):
    pts = star_points_leaf(EX, EY)
    return [path(smooth_closed_d(pts, 0.3), fill="#f08a3c", stroke=INK, stroke_width=6),
            path(d("M", (EX, EY + 4), "L", (EX + 6, EY + 34)), stroke=INK, stroke_width=5, stroke_linecap="round")]


def star_points_leaf(cx, cy):
    from svgkit import star_points
    return star_points(cx, cy - 4, 30, 14, 5)


def side_strawberry(svg):
    berry = d("M", (EX, EY + 34), "C", (EX - 34, EY + 10), (EX - 26, EY - 16), (EX, EY - 14), "C",
              (EX + 26, EY - 16), (EX + 34, EY + 10), (EX, EY + 34), "Z")
    out = [shape(berry, "#ff4d6d")]
    for dx, dy in ((-10, 0), (10, 0), (0, 14), (-14, -8), (14, -8), (0, -4)):
        out.append(ellipse(EX + dx, EY + dy, 2.5, 3.5, fill="#ffe066"))
    out.append(shape(star_d(EX, EY - 16, 16, 6, 5, 90), "#6cc04a", sw=4))
    return out


def side_pearl_studs(svg):
    x, y = on_circle(-60, R - 4)
    return [circle(x, y + 16, 17, fill="#fbf4ff", stroke=INK, stroke_width=5),
            circle(x - 6, y + 10, 5, fill="#ffffff")]


def side_butterfly(svg):
    out = []
    for sign in (-1, 1):
        out.append(shape(d("M", (EX, EY), "C", (EX + sign * 20, EY - 36), (EX + sign * 44, EY - 20), (EX + sign * 32, EY),
                           "C", (EX + sign * 40, EY + 22), (EX + sign * 16, EY + 30), (EX, EY), "Z"),
                         "#7fc8f0" if sign < 0 else "#b69cff", sw=5))
        out.append(circle(EX + sign * 24, EY - 10, 5, fill="#ffffff"))
    out.append(ellipse(EX, EY, 5, 16, fill=INK))
    return out


def side_moon_and_star(svg):
    return [shape(d("M", (EX + 6, EY - 30), "A", (30, 30), 0, 1, 0, (EX + 14, EY + 26), "A", (24, 24), 0, 1, 1,
                    (EX + 6, EY - 30), "Z"), "#ffe066", sw=6)]


def side_feather(svg):
    return [shape(d("M", (EX - 10, EY + 30), "C", (EX - 30, EY - 10), (EX - 6, EY - 50), (EX + 22, EY - 60), "C",
                    (EX + 26, EY - 26), (EX + 10, EY + 10), (EX - 10, EY + 30), "Z"), "#ff9f43", sw=5),
            path(d("M", (EX - 12, EY + 36), "Q", (EX + 2, EY - 12), (EX + 20, EY - 56)), fill="none", stroke=INK,
                 stroke_width=4, stroke_linecap="round"),
            path(d("M", (EX - 4, EY - 20), "L", (EX + 12, EY - 30)), stroke="#ffd54f", stroke_width=5)]


def cheek_star_stickers(svg):
    return [path(star_d(KX, KY, 20, 9, round_=0.2), fill="#ffe066", stroke=INK, stroke_width=5)]


def side_clover(svg):
    out = [path(d("M", (EX, EY + 6), "Q", (EX + 6, EY + 26), (EX + 18, EY + 36)), fill="none", stroke="#3f8f3a",
                stroke_width=5, stroke_linecap="round")]
    for a in (0, 120, 240):
        out.append(path(heart_d(EX, EY - 14, 13), fill="#6cc04a", stroke=INK, stroke_width=4,
                        transform=f"rotate({a} {EX} {EY})"))
    return out


def side_bell_earrings(svg):
    x, y = on_circle(-60, R - 2)
    g = svg.linear(x - 19, y + 12, x + 19, y + 52, [(0, "#fff3a6"), (1, "#f0a623")])
    return [path(d("M", (x, y), "L", (x, y + 14)), stroke=INK, stroke_width=6),
            circle(x, y + 32, 19, fill=g, stroke=INK, stroke_width=6),
            path(d("M", (x - 17, y + 28), "L", (x + 17, y + 28)), stroke=INK, stroke_width=4),
            circle(x, y + 38, 4, fill=INK)]


def side_moon_star(svg):
    return [path(star_d(EX, EY, 28, 12, round_=0.2), fill="#fff3a6", stroke=INK, stroke_width=6)]


# (left piece or None, right piece or "mirror")
SLOT3 = [
    (side_bow("#ff6f91", "pink_bows"), "mirror"),
    (None, side_flower_clip),
    (side_star_clips, "mirror"),
    (side_hoop_earrings, "mirror"),
    (cheek_heart_stickers, "mirror"),
    (None, cheek_bandage),
    (None, side_cherries),
    (cheek_twinkles, "mirror"),
    (side_maple_leaves, "mirror"),
    (None, side_strawberry),
    (side_bow("#5aa9e6", "blue_bows"), "mirror"),
    (side_pearl_studs, "mirror"),
    (None, side_butterfly),
    (side_moon_and_star, side_moon_star),
    (None, side_feather),
    (cheek_star_stickers, "mirror"),
    (None, side_clover),
    (side_bell_earrings, "mirror"),
]


# ---------------------------------------------------------------------------------------------- slot 4: eyes

LX, LY = EYE_L
RX, RY = EYE_R


def temples(colour=INK, width=8):
    return [path(d("M", (LX - 40, EYE_Y - 6), "L", (CX - R + 22, EYE_Y - 14)), stroke=colour, stroke_width=width,
                 stroke_linecap="round"),
            path(d("M", (RX + 40, EYE_Y - 6), "L", (CX + R - 22, EYE_Y - 14)), stroke=colour, stroke_width=width,
                 stroke_linecap="round")]


def bridge(colour=INK, width=8):
    return path(d("M", (LX + 38, EYE_Y - 4), "Q", (CX, EYE_Y - 20), (RX - 38, EYE_Y - 4)), fill="none",
                stroke=colour, stroke_width=width, stroke_linecap="round")


def eyes_round_glasses(svg):
    out = temples("#8d5a3b") + [bridge("#8d5a3b")]
    for x in (LX, RX):
        out.append(circle(x, EYE_Y, 40, fill="#dff4ff", fill_opacity=0.25, stroke=INK, stroke_width=14))
        out.append(circle(x, EYE_Y, 40, fill="none", stroke="#c07a4a", stroke_width=7))
        out.append(path(d("M", (x - 24, EYE_Y - 14), "Q", (x - 16, EYE_Y - 26), (x - 2, EYE_Y - 30)), fill="none",
                        stroke="#ffffff", stroke_width=5, stroke_linecap="round", stroke_opacity=0.8))
    return out


def eyes_sunglasses(svg):
    out = temples() + [bridge(INK, 10)]
    g = svg.linear(0, EYE_Y - 34, 0, EYE_Y + 34, [(0, "#5a5066"), (1, "#1e1a22")])
    for x, sign in ((LX, -1), (RX, 1)):
        lens = d("M", (x - 44, EYE_Y - 26), "Q", (x, EYE_Y - 34), (x + 44, EYE_Y - 26), "Q", (x + 42, EYE_Y + 30),
                 (x, EYE_Y + 32), "Q", (x - 42, EYE_Y + 30), (x - 44, EYE_Y - 26), "Z")
        out.append(shape(lens, g, sw=9))
        out.append(path(d("M", (x - 26, EYE_Y - 12), "L", (x - 8, EYE_Y - 22)), stroke="#ffffff", stroke_width=7,
                        stroke_linecap="round", stroke_opacity=0.7))
    return out


def eyes_heart_glasses(svg):
    out = temples("#ff6f91") + [bridge("#ff6f91", 9)]
    for x in (LX, RX):
        out.append(path(heart_d(x, EYE_Y - 2, 40), fill="#ff8fab", fill_opacity=0.55, stroke=INK, stroke_width=14))
        out.append(path(heart_d(x, EYE_Y - 2, 40), fill="none", stroke="#ff4d7d", stroke_width=6))
    return out


def eyes_star_glasses(svg):
    out = temples("#f0a623") + [bridge("#f0a623", 9)]
    for x in (LX, RX):
        out.append(path(star_d(x, EYE_Y + 2, 50, 30, round_=0.15), fill="#fff3a6", fill_opacity=0.45, stroke=INK,
                        stroke_width=14))
        out.append(path(star_d(x, EYE_Y + 2, 50, 30, round_=0.15), fill="none", stroke="#ffcc33", stroke_width=6))
    return out


def eyes_monocle(svg):
    return [path(d("M", (RX + 20, EYE_Y + 36), "C", (RX + 30, EYE_Y + 110), (RX + 80, EYE_Y + 90),
                   (RX + 96, EYE_Y + 140)), fill="none", stroke="#f3c54d", stroke_width=5, stroke_dasharray="6 4"),
            circle(RX, EYE_Y, 42, fill="#dff4ff", fill_opacity=0.25, stroke=INK, stroke_width=15),
            circle(RX, EYE_Y, 42, fill="none", stroke="#f3c54d", stroke_width=7),
            path(d("M", (RX - 24, EYE_Y - 16), "Q", (RX - 14, EYE_Y - 28), (RX, EYE_Y - 32)), fill="none",
                 stroke="#ffffff", stroke_width=5, stroke_linecap="round", stroke_opacity=0.8)]


def eyes_swim_goggles(svg):
    strap = [path(d("M", (CX - R + 14, EYE_Y - 16), "L", (CX + R - 14, EYE_Y - 16)), stroke=INK, stroke_width=30),
             path(d("M", (CX - R + 14, EYE_Y - 16), "L", (CX + R - 14, EYE_Y - 16)), stroke="#ff9f43",
                  stroke_width=18)]
    out = strap
    for x in (LX, RX):
        out.append(ellipse(x, EYE_Y, 44, 38, fill="#7fd3ff", fill_opacity=0.4, stroke=INK, stroke_width=20))
        out.append(ellipse(x, EYE_Y, 44, 38, fill="none", stroke="#4ea8e8", stroke_width=10))
        out.append(path(d("M", (x - 24, EYE_Y - 10), "Q", (x - 14, EYE_Y - 22), (x, EYE_Y - 24)), fill="none",
                        stroke="#ffffff", stroke_width=6, stroke_linecap="round"))
    return out


def eyes_3d_glasses(svg):
    frame = d("M", (LX - 50, EYE_Y - 34), "L", (RX + 50, EYE_Y - 34), "L", (RX + 46, EYE_Y + 30), "L",
              (CX + 18, EYE_Y + 30), "Q", (CX, EYE_Y + 8), (CX - 18, EYE_Y + 30), "L", (LX - 46, EYE_Y + 30), "Z")
    return temples() + [shape(frame, "#ffffff", sw=9),
                        rect(LX - 36, EYE_Y - 22, 70, 42, 8, fill="#ff4d6d", fill_opacity=0.75),
                        rect(RX - 34, EYE_Y - 22, 70, 42, 8, fill="#4dd2ff", fill_opacity=0.75)]


def eyes_thick_glasses(svg):
    out = temples(INK, 10) + [path(d("M", (LX + 40, EYE_Y - 10), "L", (RX - 40, EYE_Y - 10)), stroke=INK,
                                   stroke_width=12)]
    for x in (LX, RX):
        out.append(rect(x - 44, EYE_Y - 34, 88, 66, 16, fill="#dff4ff", fill_opacity=0.2, stroke=INK,
                        stroke_width=16))
        out.append(path(d("M", (x - 26, EYE_Y - 14), "L", (x - 12, EYE_Y - 22)), stroke="#ffffff", stroke_width=5,
                        stroke_linecap="round", stroke_opacity=0.8))
    out.append(rect(CX - 12, EYE_Y - 18, 24, 16, 4, fill="#ffffff", stroke=INK, stroke_width=4))
    return out


def eyes_masquerade(svg):
    g = svg.linear(0, EYE_Y - 50, 0, EYE_Y + 40, [(0, "#b58cff"), (1, "#7b4fd6")])
    mask = d("M", (CX, EYE_Y - 22), "C", (CX + 40, EYE_Y - 54), (RX + 64, EYE_Y - 56), (RX + 70, EYE_Y - 20), "C",
             (RX + 72, EYE_Y + 20), (RX + 20, EYE_Y + 42), (CX + 14, EYE_Y + 22), "Q", (CX, EYE_Y + 10),
             (CX - 14, EYE_Y + 22), "C", (LX - 20, EYE_Y + 42), (LX - 72, EYE_Y + 20), (LX - 70, EYE_Y - 20), "C",
             (LX - 64, EYE_Y - 56), (CX - 40, EYE_Y - 54), (CX, EYE_Y - 22), "Z")
    out = [shape(mask, g, sw=9)]
    for x in (LX, RX):
        out.append(ellipse(x, EYE_Y, 30, 24, fill="#1e1a22", fill_opacity=0.35, stroke=INK, stroke_width=5))
    out += [path(sparkle_d(RX + 60, EYE_Y - 44, 14), fill="#fff3a6", stroke=INK, stroke_width=3),
            path(sparkle_d(LX - 58, EYE_Y - 42, 10), fill="#ffffff", stroke=INK, stroke_width=3)]
    return out


SLOT4 = [eyes_round_glasses, eyes_sunglasses, eyes_heart_glasses, eyes_star_glasses, eyes_monocle, eyes_swim_goggles, eyes_3d_glasses, eyes_thick_glasses, eyes_masquerade]


# ---------------------------------------------------------------------------------------------- pictures

MIRROR = f"matrix(-1 0 0 1 {FRAME} 0)"

# Where each slot's icon window sits in the frame (centre, side) and the icon's own size in pixels: the
# accessory panel shows slot icons at scale 0.75, 1, 2 and 1, so the four icons end up alike in size.
ICON_WINDOWS = {1: ((256, 70), 330, 160), 2: ((256, 392), 400, 120), 4: ((256, 246), 400, 120)}
ICON_OVERRIDES = {"hat_headphones": ((256, 150), 424), "hat_straw_hat": ((256, 90), 390),
                  "hat_santa_hat": ((270, 76), 370), "hat_baseball_cap": ((270, 78), 370),
                  "neck_scarf": ((256, 400), 440), "neck_muffler": ((256, 400), 440),
                  "hat_flower_crown": ((256, 94), 360), "neck_sailor_collar": ((256, 390), 340)}
SIDE_WINDOW = 170
SIDE_ICON_SIZE = 60


def piece_name(draw):
    """A piece's catalogue name: its drawing's name without the slot prefix ("hat_crown" -> "crown")."""
    return draw.__name__.split("_", 1)[1].replace("_", " ")


def piece_svg(draw, mirrored=False):
    svg = Svg(FRAME, FRAME)
    parts = draw(svg)
    svg.add(group(parts, transform=MIRROR) if mirrored else parts)
    return svg.text()


def icon_svg(draw, centre, side, size, mirrored=False):
    svg = Svg(size, size, (centre[0] - side / 2, centre[1] - side / 2, side, side))
    parts = draw(svg)
    svg.add(group(parts, transform=MIRROR) if mirrored else parts)
    return svg.text()


def side_anchor(name):
    """Where a left side piece sits: on the cheek, hanging from the ear's outer base, or over the ear."""
    if name.startswith("cheek"):
        return CHEEK_L
    if name in ("side_hoop_earrings", "side_pearl_studs", "side_bell_earrings"):
        x, y = on_circle(-60, R - 2)
        return (x, y + 24)
    return EAR_L


def side_centre(draw, mirrored):
    x, y = side_anchor(draw.__name__)
    return (FRAME - x, y) if mirrored else (x, y)


def enlarged(draw, factor=1.3):
    """The piece grown about its anchor: side pieces are drawn small and read better a size up."""
    @functools.wraps(draw)
    def drawn(svg):
        x, y = side_anchor(draw.__name__)
        return [group(draw(svg), transform=scaled_about(x, y, factor))]
    return drawn


def null_svg():
    """The accessory panel's empty-slot sprite: a dashed ring."""
    svg = Svg(120, 120)
    svg.add(circle(60, 60, 44, fill="#ffffff", fill_opacity=0.6, stroke="#c9bdb8", stroke_width=8,
                   stroke_dasharray="14 10", stroke_linecap="round"))
    svg.add(path(d("M", (42, 78), "L", (78, 42)), stroke="#c9bdb8", stroke_width=8, stroke_linecap="round"))
    return svg.text()


SLOT3 = [(enlarged(left) if left else None, enlarged(right) if right != "mirror" else "mirror")
         for left, right in SLOT3]
