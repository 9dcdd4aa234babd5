"""The application icon: the first cat, beaming, on a soft rounded tile."""

import cats
from svgkit import INK, Svg, rect, path, sparkle_d

SIZE = 512


def icon_svg():
    svg = Svg(256, 256, (0, 0, SIZE, SIZE))
    svg.add(rect(16, 16, SIZE - 32, SIZE - 32, 110,
                 fill=svg.linear(0, 16, 0, SIZE - 16, [(0, "#ffd9e4"), (1, "#ffb88c")]), stroke=INK, stroke_width=14))
    svg.add(rect(52, 40, SIZE - 104, 56, 28, fill="#ffffff", fill_opacity=0.35))
    svg.add(cats.cat_group(svg, 1, 2, 61, 62, 390))
    svg.add(path(sparkle_d(420, 120, 34), fill="#ffffff", stroke=INK, stroke_width=6))
    svg.add(path(sparkle_d(96, 140, 22), fill="#fff3a6", stroke=INK, stroke_width=5))
    return svg.text()
