"""The five tutorial pages: aim and drop, merge, the start line, items, the modes.

Pages are 900 x 1200: the picture fills the top 880, the band below is left plain for the localised
caption the interface lays over it. No words in the pictures.
"""

import cats
import interface
from svgkit import INK, Svg, circle, ellipse, rect, line, path, group, d, polygon_d, star_d, sparkle_d

W, H = 900, 1200
PICTURE_H = 880


def card(svg):
    svg.add(rect(8, 8, W - 16, H - 16, 56, fill="#fff8ee", stroke=INK, stroke_width=8))
    svg.add(rect(40, 40, W - 80, PICTURE_H - 60, 40, fill=svg.linear(0, 40, 0, PICTURE_H, [(0, "#e3f3ff"), (1, "#fff1f5")])))
    svg.add(rect(40, PICTURE_H + 10, W - 80, H - PICTURE_H - 60, 36, fill="#ffffff", stroke="#f1dcc4", stroke_width=6,
                 stroke_dasharray="18 14", stroke_linecap="round"))


def box(svg, x, y, w, h):
    """A little play box: two walls and a floor, open at the top."""
    svg.add(path(d("M", (x, y), "L", (x, y + h), "L", (x + w, y + h), "L", (x + w, y)), fill="none", stroke=INK,
                 stroke_width=26, stroke_linecap="round", stroke_linejoin="round"))
    svg.add(path(d("M", (x, y), "L", (x, y + h), "L", (x + w, y + h), "L", (x + w, y)), fill="none", stroke="#f1d2a8",
                 stroke_width=14, stroke_linecap="round", stroke_linejoin="round"))


def cat_at(svg, level, face, cx, cy, diameter, tail=True):
    """A cat whose body circle has this centre and diameter."""
    size = diameter / (2 * 200 / 512)
    return cats.cat_group(svg, level, face, cx - size / 2, cy - size / 2, size, tail)


def finger(cx, cy, s=1.0, angle=0):
    """A pointing paw-glove: a round palm and one raised finger, its tip at (cx, cy)."""
    parts = [rect(-22, 0, 44, 110, 22, fill="#ffffff", stroke=INK, stroke_width=8),
             path(d("M", (-48, 100), "C", (-60, 60), (-20, 56), (-18, 86), "L", (18, 80), "C", (40, 60), (66, 80), (58, 110),
                    "C", (58, 170), (30, 196), (0, 196), "C", (-40, 196), (-56, 160), (-48, 100), "Z"), fill="#ffffff",
                  stroke=INK, stroke_width=8, stroke_linejoin="round"),
             ellipse(0, 14, 12, 8, fill="#ffc7d3")]
    return group(parts, transform=f"translate({cx} {cy}) rotate({angle}) scale({s})")


def arrow(x1, y1, x2, y2, colour="#ff8fb1", width=22):
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    hx, hy = x2 - 30 * math.cos(a), y2 - 30 * math.sin(a)
    head = polygon_d([(x2 + 8 * math.cos(a), y2 + 8 * math.sin(a)),
                      (hx + 30 * math.cos(a + 1.9), hy + 30 * math.sin(a + 1.9)),
                      (hx + 30 * math.cos(a - 1.9), hy + 30 * math.sin(a - 1.9))])
    return [line(x1, y1, hx, hy, stroke=INK, stroke_width=width + 14, stroke_linecap="round"),
            path(head, fill=INK, stroke=INK, stroke_width=14, stroke_linejoin="round"),
            line(x1, y1, hx, hy, stroke=colour, stroke_width=width, stroke_linecap="round"),
            path(head, fill=colour)]


def page_aim(svg):
    box(svg, 170, 300, 560, 520)
    for level, x, dia in ((3, 270, 150), (1, 404, 100), (2, 540, 124), (4, 640, 150)):
        svg.add(cat_at(svg, level, 3, x, 808 - dia / 2 - 14, dia, False))
    svg.add(line(450, 250, 450, 640, stroke="#ffffff", stroke_width=10, stroke_dasharray="16 16", stroke_linecap="round"))
    svg.add(cat_at(svg, 2, 0, 450, 180, 130))
    svg.add(arrow(330, 180, 230, 180, "#6fc0f5", 18))
    svg.add(arrow(570, 180, 670, 180, "#6fc0f5", 18))
    svg.add(arrow(450, 420, 450, 560, "#ff8fb1", 22))
    svg.add(finger(520, 300, 1.1, -12))


def page_merge(svg):
    svg.add(cat_at(svg, 2, 1, 220, 300, 190, False))
    svg.add(cat_at(svg, 2, 1, 400, 300, 190, False))
    svg.add(path(sparkle_d(310, 210, 30), fill="#ffe066", stroke=INK, stroke_width=5))
    svg.add(arrow(310, 440, 310, 560, "#ff8fb1", 22))
    svg.add(cat_at(svg, 3, 2, 450, 700, 250))
    for x, y, s in ((270, 610, 26), (640, 600, 30), (610, 800, 20), (280, 800, 18)):
        svg.add(path(star_d(x, y, s, s * 0.45, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=5))
    svg.add(group([circle(0, 0, 46, fill="#fff3c4", stroke=INK, stroke_width=7),
                   path(interface.fish_d(0, 0, 0.6), fill="#f7c948", stroke="#c98a14", stroke_width=4)],
                  transform="translate(700 260)"))
    svg.add(arrow(560, 300, 630, 270, "#ffc94d", 14))


def page_start_line(svg):
    box(svg, 170, 240, 560, 580)
    svg.add(rect(170, 240, 560, 120, fill="#ff5d7a", fill_opacity=0.18))
    svg.add(line(190, 300, 710, 300, stroke="#ff5d7a", stroke_width=14, stroke_dasharray="34 22", stroke_linecap="round"))
    pile = [(5, 290, 730, 170), (4, 470, 742, 150), (6, 630, 720, 180), (3, 360, 590, 140), (5, 540, 580, 170),
            (2, 420, 450, 120), (4, 620, 420, 150), (1, 300, 470, 100), (3, 480, 310, 130)]
    for level, x, y, dia in pile:
        svg.add(cat_at(svg, level, 1, x, y, dia, False))
    svg.add(group([circle(0, 0, 64, fill="#ffffff", stroke=INK, stroke_width=9),
                   path(d("M", (0, 0), "L", (0, -50), "A", (50, 50), 0, 0, 1, (47, -17), "Z"), fill="#ff8fb1"),
                   path(d("M", (0, 0), "L", (0, -38), "M", (0, 0), "L", (26, 12)), stroke=INK, stroke_width=8,
                        stroke_linecap="round"),
                   rect(-12, -86, 24, 18, 5, fill=INK)], transform="translate(770 160)"))
    svg.add(interface.caution_mark(130, 170, 50))


def page_items(svg):
    box(svg, 170, 130, 560, 480)
    svg.add(path(polygon_d([(410, 250), (490, 250), (590, 600), (310, 600)]), fill="#fff3a6", fill_opacity=0.7))
    svg.add(cat_at(svg, 7, 1, 450, 470, 220, False))
    svg.add(group([ellipse(0, 0, 130, 40, fill="#b69cff", stroke=INK, stroke_width=9),
                   path(d("M", (-70, -12), "Q", (0, -100), (70, -12)), fill="#9fe3ff", stroke=INK, stroke_width=9),
                   circle(-70, 12, 10, fill="#fff3a6"), circle(0, 20, 10, fill="#fff3a6"), circle(70, 12, 10, fill="#fff3a6")],
                  transform="translate(450 230)"))
    svg.add(rect(110, 650, 680, 190, 60, fill="#ffffff", stroke=INK, stroke_width=8))
    for k in range(4):
        x = 185 + k * 177
        svg.add(group([circle(0, 0, 72, fill="#ffe9a8" if k == 0 else "#f3eeea", stroke=INK, stroke_width=7)],
                      transform=f"translate({x} 745)"))
        svg.add(f'<g transform="translate({x - 64} 681) scale(0.8)">' + strip_svg(interface.item_icon(k + 1)) + "</g>")
    svg.add(finger(210, 770, 1.0, -20))


def strip_svg(text):
    """The body of a generated picture (its defs dropped: item icons use none), to nest it in a page."""
    body = text[text.index(">") + 1:text.rindex("</svg>")]
    return body


def page_modes(svg):
    for k, mode in enumerate(("normal", "speed", "min", "score")):
        x, y = 250 + (k % 2) * 400, 240 + (k // 2) * 360
        tint = ["#ffffff", "#f5cdcd", "#cde9f5", "#cfcdf5"][k]
        svg.add(rect(x - 150, y - 140, 300, 290, 60, fill=INK, fill_opacity=0.2))
        svg.add(rect(x - 150, y - 150, 300, 290, 60, fill=tint, stroke=INK, stroke_width=9))
        svg.add(interface.mode_glyph(mode, x, y - 10, 1.6))
    svg.add(finger(420, 660, 1.1, -28))
    svg.add(path(star_d(800, 120, 36, 16, round_=0.2), fill="#ffd54f", stroke=INK, stroke_width=6))
    svg.add(path(sparkle_d(100, 690, 26), fill="#ffffff", stroke=INK, stroke_width=4))


PAGES = [page_aim, page_merge, page_start_line, page_items, page_modes]


def page_svg(number):
    svg = Svg(W, H)
    card(svg)
    PAGES[number](svg)
    return svg.text()
