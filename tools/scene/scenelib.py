"""Small builders for Purrfall's scene files (assets/scene/*.json).

The scene files are data the game loads; these helpers only keep the generators short and consistent.
Canvas units: the 1080 x 1920 reference, origin at the centre, y up.
"""
import json
import os

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# The game's palette.
INK = "#4a3b47"
INK_SOFT = "#7a6772"
CREAM = "#fdf3e7"
PAPER = "#fffaf2"
PEACH = "#ffd9c2"
PINK = "#ff9fb4"
GOLD = "#ffcf5a"
WHITE = "#ffffff"
DIM = "#3b2f3acc"


def obj(name, rect=None, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "size": list(size)}


def band(edge, height, pos=(0, 0)):
    """A full-width strip along the top or bottom edge."""
    y = 1 if edge == "top" else 0
    return {"anchorMin": [0, y], "anchorMax": [1, y], "pivot": [0.5, y],
            "anchoredPosition": list(pos), "size": [0, height]}


def fill():
    return {"fill": True}


def image(picture="", color=WHITE, raycast=True, **extra):
    c = {"type": "Image", "color": color}
    if picture:
        c["picture"] = "art/" + picture if not picture.startswith(("art/", "scene/", "icon/")) else picture
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def label(text="", term="", size=56, color=INK, align="center", bold=False, **extra):
    c = {"type": "Label", "fontSize": size, "color": color, "alignment": align}
    if term:
        c["term"] = term
    else:
        c["text"] = text
    if bold:
        c["bold"] = True
    c.update(extra)
    return c


def button(method, target="", arg=None, **extra):
    call = {"method": method}
    if target:
        call["target"] = target
    if arg is not None:
        call["arg"] = arg
    c = {"type": "Button", "onClick": [call]}
    c.update(extra)
    return c


def group(alpha=1.0, interactable=True, blocks=True):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": interactable, "blocksRaycasts": blocks}


def label_pair(name, pos, size, font, front=WHITE, back=INK, text="", term="", align="center", bold=True,
               depth=6):
    """Two stacked labels drawn as one: name1 is the dark outline below, name2 the face on top."""
    return [
        obj(name + "1", rect(pos=(pos[0], pos[1] - depth), size=size),
            [label(text, term, font, back, align, bold, wrap=False)]),
        obj(name + "2", rect(pos=pos, size=size), [label(text, term, font, front, align, bold, wrap=False)]),
    ]


def write(path, scene):
    full = os.path.join(ASSETS, "scene", path)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(full))
