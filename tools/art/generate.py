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
from svgkit import check, empty_svg  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")


class Writer:
    """Writes files below assets/art/ and remembers them, so stale pictures from an earlier run are noticed."""

    def __init__(self, base):
        self.base = base
        self.written = set()

    def write(self, rel, text):
        if rel.endswith(".svg"):
            check(text, rel)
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

    def place(self, x, y, w, h, layer):
        self.lines.append(f"place {x} {y} {w} {h} " + (layer if layer.startswith("#") else f"art/{layer}"))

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
        scale = min(1.0, 170 / h, 420 / w)
        sheet.cell(max(int(w * scale), 12), max(int(h * scale), 12), rel)
    sheet.brk()
    for rel, (w, h) in pictures:
        if rel.startswith("ui/icons/"):
            sheet.cell(96, 96, "ui/button_round_yellow.svg", rel)


class Mock:
    """A mock-up of a screen on the 1080 x 1920 canvas, drawn into one sheet cell at `scale`."""

    def __init__(self, sheet, base, scale=0.375):
        self.sheet, self.scale = sheet, scale
        sheet.cell(round(1080 * scale), round(1920 * scale), base)

    def put(self, x, y, w, h, layer):
        k = self.scale
        self.sheet.place(round(x * k), round(y * k), max(round(w * k), 1), max(round(h * k), 1), layer)

    def cat(self, level, face, cx, cy, diameter, outfit=None, catalogue=None):
        """A ball whose collider has this centre and diameter, with its outfit's layers on top."""
        size = diameter * 512 / 400
        for layer in [f"cats/cat{level:02d}_face{face}.svg"] + (worn_layers(catalogue, *outfit) if outfit else []):
            self.put(cx - size / 2, cy - size / 2, size, size, layer)


DIAMETERS = [120, 150, 180, 214, 250, 290, 330, 380, 430, 480, 540]  # a plausible collider per level


def sheet_mockups(sheet, catalogue, bg_pictures):
    sheet.section("e8e4ee", "mock-ups: the start screen, a game in play, the result panel")
    start = Mock(sheet, "#fff3dcff")
    start.put(60, 180, 960, 340, "ui/logo.svg")
    for k, x in enumerate((160, 540, 920)):
        start.put(x - 70, 520, 140, 140, "ui/title_effect.svg")
        start.put(x - 150, 560, 300, 300, f"ui/title_cat{k + 1}.svg")
    start.put(60, 900, 960, 900, "ui/panel_medium.svg")
    for k, mode in enumerate(("normal", "speed", "min", "score")):
        x = 130 + k * 210
        start.put(x, 990, 190, 190, "ui/mode_shadow.svg")
        start.put(x, 975, 190, 190, f"ui/mode_{mode}.svg")
        if k == 3:
            start.put(x + 120, 955, 80, 80, "ui/lock.svg")
        if k == 1:
            start.put(x + 120, 955, 80, 80, "ui/badge_new.svg")
    start.put(300, 1560, 480, 150, "ui/button_shadow.svg")
    start.put(300, 1545, 480, 150, "ui/button_green.svg")
    start.put(500, 1580, 70, 70, "ui/icons/play.svg")
    for k, icon in enumerate(("settings", "deco", "shop", "profile")):
        x = 90 + k * 250
        start.put(x, 1760, 140, 140, "ui/button_round_yellow.svg")
        start.put(x + 30, 1785, 80, 80, f"ui/icons/{icon}.svg")
    start.put(40, 40, 84, 84, "ui/fish_coin.svg")

    play = Mock(sheet, bg_pictures[1])
    play.put(0, 520, 1080, 260, "ui/danger_zone.svg")
    play.put(0, 506, 1080, 28, "ui/start_line.svg")
    play.put(-24, 520, 48, 1240, "ui/box_wall.svg")
    play.put(1056, 520, 48, 1240, "ui/box_wall.svg")
    pile = [(7, 2, 200, 1580, (3, 1, 0, 0)), (6, 0, 540, 1610, (9, 5, 1, 0)), (5, 3, 880, 1620, (0, 8, 5, 0)),
            (4, 0, 370, 1330, (0, 0, 0, 2)), (3, 1, 700, 1380, (12, 0, 3, 0)), (2, 0, 960, 1370, None),
            (1, 3, 560, 1230, (2, 0, 0, 0)), (2, 0, 120, 1310, (0, 13, 0, 0)), (1, 1, 840, 1180, None)]
    for level, face, x, y, outfit in pile:
        play.cat(level, face, x, y, DIAMETERS[level - 1], outfit, catalogue)
    play.put(-60, 1720, 1200, 140, "ui/box_floor.svg")
    play.put(532, 330, 16, 800, "ui/guide_line.svg")
    play.cat(3, 0, 540, 300, DIAMETERS[2], (5, 0, 0, 0), catalogue)
    play.put(460, 1120, 200, 200, "ui/merge_ring.svg")
    play.put(470, 1130, 180, 180, "ui/merge_star.svg")
    play.put(620, 1060, 200, 110, "ui/coin_pop.svg")
    play.put(300, 1050, 240, 110, "ui/score_pop.svg")
    play.put(380, 40, 320, 110, "ui/score_pop.svg")
    play.put(40, 170, 200, 200, "ui/next_frame.svg")
    play.put(65, 195, 150, 150, "cats/cat02_preview.svg")
    play.put(40, 50, 90, 90, "ui/fish_coin.svg")
    play.put(900, 40, 130, 130, "ui/button_round_blue.svg")
    play.put(925, 62, 80, 80, "ui/icons/pause.svg")
    play.put(880, 200, 130, 130, "ui/clock_back.svg")
    play.put(880, 200, 130, 130, "ui/clock_fill.svg")
    play.put(880, 200, 130, 130, "ui/clock_frame.svg")
    play.put(220, 80, 160, 100, "ui/fish.svg")
    for k in range(4):
        x = 130 + k * 220
        play.put(x, 1770, 150, 150, "ui/button_round_shadow.svg")
        play.put(x, 1760, 150, 150, "ui/button_round_yellow.svg")
        play.put(x + 15, 1775, 120, 120, f"ui/item{k + 1}.svg")

    result = Mock(sheet, bg_pictures[6])
    result.put(0, 0, 1080, 1920, "#2f2a3580")
    result.put(60, 300, 960, 1400, "ui/panel_large.svg")
    result.put(180, 240, 720, 170, "ui/panel_header.svg")
    result.put(300, 810, 480, 150, "ui/score_pop.svg")
    for k, x in enumerate((260, 540, 820)):
        result.put(x - 130, 1010, 260, 260, f"ui/result_cat{k + 1}_2.svg")
    for k, (x, y) in enumerate(((200, 520), (880, 560), (300, 1300), (760, 1280), (540, 480), (120, 900))):
        result.put(x, y, 40, 40, f"ui/confetti_{k}.svg")
    result.put(160, 1420, 360, 120, "ui/button_yellow.svg")
    result.put(560, 1420, 360, 120, "ui/button_pink.svg")
    result.put(300, 1290, 120, 120, "ui/ad_icon.svg")
    result.put(240, 440, 600, 347, "ui/new_record.svg")

    notice = Mock(sheet, bg_pictures[4])
    notice.put(0, 0, 1080, 1920, "ui/ad_overlay.svg")
    notice.put(900, 440, 110, 110, "ui/ad_close.svg")
    notice.put(90, 1700, 900, 160, "ui/notice.svg")
    notice.put(270, 80, 540, 160, "ui/combo_banner.svg")


def main():
    out = Writer(ART)
    write_cats(out)
    catalogue = write_accessories(out)
    bg_pictures = write_backgrounds(out)
    ui_pictures = write_interface(out)
    pages = write_tutorial(out)
    sheet = Layout()
    sheet_mockups(sheet, catalogue, bg_pictures)
    sheet_cats(sheet)
    sheet_outfits(sheet, catalogue)
    sheet_accessories(sheet, catalogue)
    sheet_backgrounds(sheet, bg_pictures)
    sheet_interface(sheet, ui_pictures)
    sheet.section("fff3e6", "the five tutorial pages")
    for page in pages:
        sheet.cell(270, 360, page)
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
    try:
        main()
    except ValueError as fault:  # a picture that would not render as drawn: stop before anyone commits it
        sys.exit(f"generate: {fault}")
