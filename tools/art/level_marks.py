#!/usr/bin/env python3
"""Writes assets/art/ui/level_marks/mark01.svg .. mark11.svg: the "Show levels" marks worn by the cats.

Each level has its own shape and its number, drawn dark on white with a dark rim, so the marks tell the
levels apart by shape and by number, never by colour. The digits are stroked paths (the game's SVG
rasteriser draws no text)."""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "ui", "level_marks")
INK = "#2e2430"
SIZE = 128
C = SIZE / 2

# Seven-segment digits on a 10 x 18 cell: segments a..g as line ends.
SEG = {"a": ((0, 0), (10, 0)), "b": ((10, 0), (10, 9)), "c": ((10, 9), (10, 18)), "d": ((0, 18), (10, 18)),
       "e": ((0, 9), (0, 18)), "f": ((0, 0), (0, 9)), "g": ((0, 9), (10, 9))}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
          "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def polygon(n, r, rotation=-90, inner=None):
    pts = []
    for i in range(n * (2 if inner else 1)):
        radius = inner if inner and i % 2 else r
        a = math.radians(rotation + i * 360 / (n * (2 if inner else 1)))
        pts.append(f"{C + radius * math.cos(a):.1f},{C + radius * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}"/>'


SHAPES = {
    1: f'<circle cx="{C}" cy="{C}" r="56"/>',
    2: polygon(3, 64, -90),
    3: '<rect x="12" y="12" width="104" height="104" rx="10"/>',
    4: polygon(4, 62, -90),
    5: polygon(5, 60),
    6: polygon(6, 60, 0),
    7: polygon(5, 64, -90, inner=40),
    8: '<path d="M14 14 H114 V62 C 114 92, 90 110, 64 122 C 38 110, 14 92, 14 62 Z"/>',
    9: '<path d="M64 114 C 10 78, 4 44, 26 26 C 42 12, 60 22, 64 34 C 68 22, 86 12, 102 26 C 124 44, 118 78, 64 114 Z"/>',
    10: '<path d="M34 8 H94 V34 H120 V94 H94 V120 H34 V94 H8 V34 H34 Z"/>',
    11: polygon(6, 62, -90, inner=40),
}


# Where a shape's roomiest part sits (the triangle's is low) and how tall its number may be.
PLACE = {2: (80, 32), 7: (68, 32), 8: (58, 44), 11: (64, 34)}


def digits(text, height, centre_y=C):
    scale = height / 18
    width = len(text) * 10 * scale + (len(text) - 1) * 5 * scale
    x0, y0 = C - width / 2, centre_y - height / 2
    paths = []
    for k, ch in enumerate(text):
        ox = x0 + k * 15 * scale
        for s in DIGITS[ch]:
            (a, b), (c, d) = SEG[s]
            paths.append(f"M{ox + a * scale:.1f} {y0 + b * scale:.1f} L{ox + c * scale:.1f} {y0 + d * scale:.1f}")
    return " ".join(paths)


def mark(level):
    shape = SHAPES[level]
    centre_y, height = PLACE.get(level, (C, 44 if level < 10 else 38))
    number = digits(str(level), height, centre_y)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <g fill="#ffffff" stroke="{INK}" stroke-width="8" stroke-linejoin="round">{shape}</g>
  <path d="{number}" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
'''


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for level in range(1, 12):
        with open(os.path.join(OUT, f"mark{level:02d}.svg"), "w") as f:
            f.write(mark(level))
    print("wrote 11 level marks")
