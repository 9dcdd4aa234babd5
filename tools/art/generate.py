#!/usr/bin/env python3
"""Writes every picture of the game under assets/art/ (and the application icon under assets/icon/), plus
the contact sheet's layout. Run from anywhere:  python3 tools/art/generate.py
Then render the review sheet with tools/contact-sheet (see assets/art/README.md)."""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import accessories  # noqa: E402
import appicon  # noqa: E402
import backgrounds  # noqa: E402
import cats  # noqa: E402
import interface  # noqa: E402
import tutorial  # noqa: E402
from svgkit import empty_svg  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")


class Writer:
    """Writes files below assets/art/ and remembers them, so stale pictures from an earlier run are noticed."""

    def __init__(self, base):
        self.base = base
        self.written = set()

    def write(self, rel, text):
        full = os.path.join(self.base, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)
        self.written.add(rel)
        return rel

    def stale(self):
        found = []
        for folder, _, files in os.walk(self.base):
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), self.base)
                if rel.endswith(".svg") and rel not in self.written:
                    found.append(rel)
        return sorted(found)


def write_cats(out):
    for level in range(1, 12):
        for face in range(4):
            out.write(f"cats/cat{level:02d}_face{face}.svg", cats.cat_svg(level, face))
        out.write(f"cats/cat{level:02d}_preview.svg", cats.cat_svg(level, 0, with_tail=False))
        out.write(f"cats/cat{level:02d}_portrait.svg", cats.portrait_svg(level))
    out.write("cats/cat_lock.svg", cats.lock_svg())


def write_accessories(out):
    """Every slot's pictures, the panel icons and a catalogue of file names by slot and index."""
    catalogue = {}
    blank = empty_svg(accessories.FRAME, accessories.FRAME)
    for slot, pieces in ((1, accessories.SLOT1), (2, accessories.SLOT2), (4, accessories.SLOT4)):
        centre, side, size = accessories.ICON_WINDOWS[slot]
        entries = [{"name": "none", "picture": out.write(f"acc/slot{slot}/acc{slot}_00.svg", blank), "icon": None}]
        for index, draw in enumerate(pieces, start=1):
            name = f"acc{slot}_{index:02d}"
            at, window = accessories.ICON_OVERRIDES.get(draw.__name__, (centre, side))
            entries.append({
                "name": accessories.piece_name(draw),
                "picture": out.write(f"acc/slot{slot}/{name}.svg", accessories.piece_svg(draw)),
                "icon": out.write(f"acc/icons/{name}.svg", accessories.icon_svg(draw, at, window, size)),
            })
        catalogue[f"slot{slot}"] = entries
    entries = [{"name": "none", "left": out.write("acc/slot3/acc3_00_left.svg", blank),
                "right": out.write("acc/slot3/acc3_00_right.svg", blank), "icon": None}]
    for index, (left, right) in enumerate(accessories.SLOT3, start=1):
        name = f"acc3_{index:02d}"
        entry = {"name": accessories.piece_name(left or right), "left": None}
        if left:
            entry["left"] = out.write(f"acc/slot3/{name}_left.svg", accessories.piece_svg(left))
        draw = left if right == "mirror" else right
        entry["right"] = out.write(f"acc/slot3/{name}_right.svg", accessories.piece_svg(draw, True))
        entry["icon"] = out.write(f"acc/icons/{name}.svg",
                                  accessories.icon_svg(draw, accessories.side_centre(draw, True),
                                                       accessories.SIDE_WINDOW, accessories.SIDE_ICON_SIZE, True))
        entries.append(entry)
    catalogue["slot3"] = entries
    out.write("acc/null.svg", accessories.null_svg())
    out.write("acc/catalogue.json", json.dumps(catalogue, indent=1) + "\n")
    return catalogue


def write_backgrounds(out):
    out.write("backgrounds/colours.json", backgrounds.colours_json())
    names = []
    for index, (name, draw) in enumerate(backgrounds.PICTURES):
        names.append(out.write(f"backgrounds/bg{index:02d}_{name}.svg", backgrounds.picture_svg(draw)))
    return names


def write_interface(out):
    return [(out.write(f"ui/{name}", text), picture_size(text)) for name, text in interface.pictures()]


def write_tutorial(out):
    return [out.write(f"tutorial/page{n + 1}.svg", tutorial.page_svg(n)) for n in range(len(tutorial.PAGES))]


def picture_size(text):
    found = re.search(r'width="([0-9.]+)" height="([0-9.]+)"', text)
    return float(found.group(1)), float(found.group(2))


class Layout:
    """The contact sheet's layout text (format in tools/contact-sheet/SheetLayout.h)."""

    def __init__(self):
        self.lines = []

    def section(self, colour, note):
        self.lines += [f"# {note}", f"section {colour}"]

    def cell(self, w, h, *layers):
        self.lines.append(f"cell {w} {h} " + "|".join(f"art/{x}" if not x.startswith("#") and not x.startswith("icon/")
                                                         else x for x in layers))

    def brk(self):
        self.lines.append("break")

    def text(self):
        return "\n".join(self.lines) + "\n"


def sheet_cats(sheet):
    sheet.section("fff8ef", "every cat with its four faces, preview and portrait, then at small sizes")
    for level in range(1, 12):
        if level % 2:
            sheet.brk()
        else:
            sheet.cell(20, 132, "#00000000")
        for face in range(4):
            sheet.cell(132, 132, f"cats/cat{level:02d}_face{face}.svg")
        sheet.cell(132, 132, f"cats/cat{level:02d}_preview.svg")
        sheet.cell(132, 132, f"cats/cat{level:02d}_portrait.svg")
        sheet.cell(64, 132, f"cats/cat{level:02d}_face0.svg")
        sheet.cell(40, 132, f"cats/cat{level:02d}_face2.svg")
        sheet.cell(28, 132, f"cats/cat{level:02d}_face0.svg")
    sheet.cell(20, 132, "#00000000")
    sheet.cell(132, 132, "cats/cat_lock.svg")
    sheet.cell(132, 132, "acc/null.svg")


def worn_layers(catalogue, one, two, three, four):
    """An outfit's layers in the order the game draws them: neck, eyes, head, then the side pieces on top."""
    layers = []
    if two:
        layers.append(catalogue["slot2"][two]["picture"])
    if four:
        layers.append(catalogue["slot4"][four]["picture"])
    if one:
        layers.append(catalogue["slot1"][one]["picture"])
    if three:
        entry = catalogue["slot3"][three]
        layers += [x for x in (entry["left"], entry["right"]) if x]
    return layers


def sheet_outfits(sheet, catalogue):
    sheet.section("fdf1e4", "every cat dressed in a full outfit, at the sizes the levels grow through")
    for level in range(1, 12):
        outfit = (level * 7) % 20 + 1, (level * 5) % 18 + 1, (level * 11) % 18 + 1, (level % 3 == 0) and (level // 3) % 9 + 1
        size = 96 + level * 8
        sheet.cell(size, 192, f"cats/cat{level:02d}_face{level % 4}.svg", *worn_layers(catalogue, *outfit))


def sheet_accessories(sheet, catalogue):
    models = (1, 4, 8, 11)
    for slot, colour in ((1, "f3f8ff"), (2, "f6fff0"), (3, "fff4fa"), (4, "fffbea")):
        sheet.section(colour, f"slot {slot}: each piece on four cats, then its panel icon")
        for index, entry in enumerate(catalogue[f"slot{slot}"][1:], start=1):
            if (index - 1) % 4 == 0:
                sheet.brk()
            layers = [entry["picture"]] if slot != 3 else [x for x in (entry["left"], entry["right"]) if x]
            for level in models:
                sheet.cell(96, 96, f"cats/cat{level:02d}_face{index % 4}.svg", *layers)
            sheet.cell(60, 96, entry["icon"])
            sheet.cell(14, 96, "#00000000")


def sheet_backgrounds(sheet, pictures):
    sheet.section("fbf7f2", "background colours under a cat, then the ten pictures")
    for name, (r, g, b, a) in backgrounds.COLOURS:
        sheet.cell(120, 150, f"#{r:02x}{g:02x}{b:02x}{a:02x}", "cats/cat03_face0.svg")
    sheet.brk()
    for picture in pictures:
        sheet.cell(135, 240, picture)
        sheet.cell(135, 240, picture, "cats/cat06_face3.svg")


def sheet_interface(sheet, pictures):
    sheet.section("efe6f5", "interface pieces at their own proportions")
    for rel, (w, h) in pictures:
        if rel.startswith("ui/icons/"):
            continue
        scale = min(1.0, 220 / h, 560 / w)
        sheet.cell(max(int(w * scale), 12), max(int(h * scale), 12), rel)
    sheet.brk()
    for rel, (w, h) in pictures:
        if rel.startswith("ui/icons/"):
            sheet.cell(96, 96, "ui/button_round_yellow.svg", rel)


def main():
    out = Writer(ART)
    write_cats(out)
    catalogue = write_accessories(out)
    bg_pictures = write_backgrounds(out)
    ui_pictures = write_interface(out)
    pages = write_tutorial(out)
    sheet = Layout()
    sheet_cats(sheet)
    sheet_outfits(sheet, catalogue)
    sheet_accessories(sheet, catalogue)
    sheet_backgrounds(sheet, bg_pictures)
    sheet_interface(sheet, ui_pictures)
    sheet.section("fff3e6", "the five tutorial pages")
    for page in pages:
        sheet.cell(300, 400, page)
    with open(os.path.join(ROOT, "tools", "contact-sheet", "sheet.txt"), "w", encoding="utf-8") as f:
        f.write(sheet.text())
    icon = Writer(os.path.join(ROOT, "assets", "icon"))
    icon.write("purrfall.svg", appicon.icon_svg())
    sheet.section("ffffff", "the application icon")
    sheet.cell(256, 256, "icon/purrfall.svg")
    sheet.cell(64, 64, "icon/purrfall.svg")
    sheet.cell(32, 32, "icon/purrfall.svg")
    stale = out.stale()
    if stale:
        print("generate: pictures no generator writes any more (remove them):", *stale, sep="\n  ")
    print(f"generate: {len(out.written)} files under assets/art/")


if __name__ == "__main__":
    main()
