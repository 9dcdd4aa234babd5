"""Small helpers that write SVG text the way SDL_image's rasteriser (nanosvg) reads it.

What nanosvg draws well and what this module therefore offers: paths, circles, ellipses, rects, lines,
strokes with caps and joins, dashes, opacity, transforms and linear gradients in user space. Colours are
always written as hex. Radial gradients, filters, masks, clip paths, <use>, <text> and CSS are left out on
purpose: they render flat, wrong or not at all.
"""

import math
import re
import xml.etree.ElementTree as ElementTree

INK = "#4b3832"  # the warm dark brown every outline in the game is drawn with


def fmt(value):
    """A number as short SVG text: at most two decimals, no trailing zeros."""
    if isinstance(value, str):
        return value
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _attrs(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{fmt(value)}"')
    return (" " + " ".join(parts)) if parts else ""


def circle(cx, cy, r, **attrs):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{_attrs(attrs)}/>'


def ellipse(cx, cy, rx, ry, **attrs):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"{_attrs(attrs)}/>'


def rect(x, y, w, h, rx=0, **attrs):
    corner = f' rx="{fmt(rx)}" ry="{fmt(rx)}"' if rx else ""
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{corner}{_attrs(attrs)}/>'


def line(x1, y1, x2, y2, **attrs):
    return f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"{_attrs(attrs)}/>'


def path(d, **attrs):
    return f'<path d="{d}"{_attrs(attrs)}/>'


def group(children, **attrs):
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    return f"<g{_attrs(attrs)}>{body}</g>"


def d(*commands):
    """Path data from commands and points: d("M", (1, 2), "L", (3, 4), "Z")."""
    out = []
    for item in commands:
        if isinstance(item, str):
            out.append(item)
        elif isinstance(item, (tuple, list)):
            out.append(" ".join(fmt(v) for v in item))
        else:
            out.append(fmt(item))
    return " ".join(out)


def polygon_d(points, close=True):
    text = "M " + " L ".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return text + (" Z" if close else "")


def smooth_closed_d(points, tension=0.5):
    """A closed smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    out = [f"M {fmt(points[0][0])} {fmt(points[0][1])}"]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        out.append(f"C {fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}")
    return " ".join(out) + " Z"


def star_points(cx, cy, outer, inner, count=5, turn=-90):
    pts = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / count)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def star_d(cx, cy, outer, inner, count=5, turn=-90, round_=0.0):
    pts = star_points(cx, cy, outer, inner, count, turn)
    return smooth_closed_d(pts, round_) if round_ else polygon_d(pts)


def heart_d(cx, cy, size):
    """A heart whose width is about 2 x size, centred on (cx, cy)."""
    s = size
    return d("M", (cx, cy + s * 0.95),
             "C", (cx - s * 0.25, cy + s * 0.7), (cx - s * 1.05, cy + s * 0.2), (cx - s * 1.0, cy - s * 0.3),
             "C", (cx - s * 0.95, cy - s * 0.95), (cx - s * 0.2, cy - s * 1.0), (cx, cy - s * 0.45),
             "C", (cx + s * 0.2, cy - s * 1.0), (cx + s * 0.95, cy - s * 0.95), (cx + s * 1.0, cy - s * 0.3),
             "C", (cx + s * 1.05, cy + s * 0.2), (cx + s * 0.25, cy + s * 0.7), (cx, cy + s * 0.95), "Z")


def sparkle_d(cx, cy, size):
    """A four-pointed twinkle."""
    s, t = size, size * 0.22
    return d("M", (cx, cy - s), "Q", (cx + t, cy - t), (cx + s, cy), "Q", (cx + t, cy + t), (cx, cy + s),
             "Q", (cx - t, cy + t), (cx - s, cy), "Q", (cx - t, cy - t), (cx, cy - s), "Z")


def leaf_d(x1, y1, x2, y2, width):
    """A pointed leaf (or tabby stripe) from one point to another, `width` at its fattest."""
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    length = math.hypot(x2 - x1, y2 - y1) or 1
    nx, ny = -(y2 - y1) / length * width, (x2 - x1) / length * width
    return d("M", (x1, y1), "Q", (mx + nx, my + ny), (x2, y2), "Q", (mx - nx, my - ny), (x1, y1), "Z")


def mix(colour_a, colour_b, t):
    """Blend two hex colours: t = 0 gives a, 1 gives b."""
    a = [int(colour_a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(colour_b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def lighter(colour, t):
    return mix(colour, "#ffffff", t)


def darker(colour, t):
    return mix(colour, "#000000", t)


class Svg:
    """One SVG document. Gradient ids are numbered per document, so pieces can be composed freely."""

    def __init__(self, width, height, view=None):
        self.width, self.height = width, height
        self.view = view or (0, 0, width, height)
        self.defs = []
        self.parts = []
        self._ids = 0

    def add(self, *items):
        for item in items:
            if isinstance(item, (list, tuple)):
                self.parts.extend(item)
            elif item:
                self.parts.append(item)
        return self

    def linear(self, x1, y1, x2, y2, stops):
        """A user-space linear gradient; returns the fill value that uses it. stops: [(offset, colour[, opacity])]."""
        self._ids += 1
        gid = f"g{self._ids}"
        body = "".join(
            f'<stop offset="{fmt(s[0])}" stop-color="{s[1]}"'
            + (f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 else "") + "/>" for s in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" '
                         f'y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}">{body}</linearGradient>')
        return f"url(#{gid})"

    def text(self):
        vx, vy, vw, vh = self.view
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.width)}" height="{fmt(self.height)}" '
                f'viewBox="{fmt(vx)} {fmt(vy)} {fmt(vw)} {fmt(vh)}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "\n".join(self.parts) + "</svg>\n"


def empty_svg(width, height):
    """A valid, fully transparent picture (the "nothing worn" entries)."""
    return Svg(width, height).text()


# What the game's rasteriser reads faithfully; anything else is a fault in a generator.
ALLOWED_ELEMENTS = {"svg", "defs", "linearGradient", "stop", "g", "path", "circle", "ellipse", "rect", "line"}
PAINT_ATTRIBUTES = ("fill", "stroke", "stop-color")
HEX = re.compile(r"#[0-9a-fA-F]{6}")


def check(text, name):
    """Raises ValueError when a picture would not render as drawn: bad XML, an element or paint the rasteriser
    gets wrong (a named colour comes out grey, a radial gradient flat), or a gradient that is not defined."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise ValueError(f"{name}: not well-formed: {error}") from None
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    for el in root.iter():
        tag = el.tag.split("}")[-1]
        if tag not in ALLOWED_ELEMENTS:
            raise ValueError(f"{name}: <{tag}> does not render in the game")
        if tag == "linearGradient" and el.get("gradientUnits") != "userSpaceOnUse":
            raise ValueError(f"{name}: a gradient in bounding-box units renders flat")
        for attribute in PAINT_ATTRIBUTES:
            value = el.get(attribute)
            if value is None or value == "none" or HEX.fullmatch(value):
                continue
            found = re.fullmatch(r"url\(#([^)]+)\)", value)
            if not found or found.group(1) not in ids:
                raise ValueError(f"{name}: {attribute}=\"{value}\" is not a hex colour or a defined gradient")
