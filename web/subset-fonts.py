#!/usr/bin/python3
# Cuts the two Noto Sans CJK faces down to the characters the game can show: every text of the localisation
# table in its seven languages, the scene's own texts, and printable ASCII (numbers, names the player types).
# Usage: subset-fonts.py ASSETS_DIR OUT_DIR
import json
import pathlib
import sys

from fontTools import subset

assets, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)

chars = set(chr(c) for c in range(0x20, 0x7F))
chars |= set("\u00a0\u2026\u2019\u201c\u201d\u00b7\u00d7\u2013\u2014\u3000")


def collect(value):
    if isinstance(value, str):
        chars.update(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            collect(k)
            collect(v)
    elif isinstance(value, list):
        for v in value:
            collect(v)


collect(json.loads((assets / "localization" / "terms.json").read_text(encoding="utf-8")))
for scene in (assets / "scene").glob("*.json"):
    collect(json.loads(scene.read_text(encoding="utf-8")))
chars = {c for c in chars if c >= " " or c in "\n\t"}
text = "".join(sorted(chars))

for style in ("Regular", "Bold"):
    source = f"/usr/share/fonts/opentype/noto/NotoSansCJK-{style}.ttc"
    options = subset.Options()
    options.font_number = 0  # the JP face, the one the desktop build opens
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True  # drawn as the desktop draws the whole face
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    target = out / f"NotoSansCJKjp-{style}.otf"
    subset.save_font(font, str(target), options)
    print(f"{target.name}: {len(chars)} characters, {target.stat().st_size} bytes")
