"""The decoration panel (decoPanel): the accessory side (the shown cat dressed on its stage, the cat picker,
the four slot icons, the list of the four slot sections) and the background side (the no-background entry
and the eleven colours; the ten pictures are there too, hidden by the panel), with the not-enough-coins
caution. The panel also carries the art catalogue (ImageController) the balls are dressed from."""
import json
import math
import os

from scenelib import *

ART = os.path.join(ASSETS, "art")
CATS = 11
COLUMNS = [21, 19, 19, 10]
PRICES = [300, 200, 200, 200]
SLOT_DRAW_ORDER = [2, 4, 1, 3]  # slot 3 draws left then right, on top
HIGHLIGHT = "#fff7b6"
GREEN = "#8fd694"
RED = "#ff8f8f"

# The accessory list: a view of LIST_VIEW_H canvas units over a content of 5 items a row.
LIST_VIEW_H = 570
ITEM_COLUMNS = 5
ITEM_PITCH = 200
ITEM_SIZE = 176
TITLE_H = 80
SECTION_GAP = 30
TOP_PAD = 30


def catalogue():
    with open(os.path.join(ART, "acc", "catalogue.json"), encoding="utf-8") as f:
        acc = json.load(f)
    with open(os.path.join(ART, "backgrounds", "colours.json"), encoding="utf-8") as f:
        colours = [c["rgba"] for c in json.load(f)["backgroundColor"]]
    return acc, colours


def art(path):
    return "art/" + path if path else ""


def image_controller():
    acc, colours = catalogue()
    # Entry 0 of each list is the bare slot: no picture at all, so a ball draws no layer for it.
    pictures = lambda slot, key="picture": [""] + [art(e[key]) for e in acc[slot][1:]]
    return {
        "type": "ImageController",
        "catImage": [f"art/cats/cat{i:02d}_portrait.svg" for i in range(1, CATS + 1)],
        "backgroundColor": colours,
        "backgroundImage": [f"art/backgrounds/{name}" for name in sorted(
            n for n in os.listdir(os.path.join(ART, "backgrounds")) if n.endswith(".svg"))],
        "nullImage": "art/acc/null.svg",
        "catAcc1Image": pictures("slot1"),
        "catAcc2Image": pictures("slot2"),
        "catAcc3Image_Left": pictures("slot3", "left"),
        "catAcc3Image_Right": pictures("slot3", "right"),
        "catAcc4Image": pictures("slot4"),
        **{f"catAcc{s}Icon": pictures(f"slot{s}", "icon") for s in range(1, 5)},
    }


def card(color=WHITE, radius=40, raycast=True):
    return image(color=color, cornerRadius=radius, raycast=raycast)


def round_icon_button(name, icon, pos, method, arg=None, size=130, colour="yellow"):
    return obj(name, rect(pos=pos, size=(size, size)), [image(f"ui/button_round_{colour}.svg"),
                                                       button(method, "decoPanel", arg)],
               [obj(name + "Icon", rect(size=(size * 0.55, size * 0.55)),
                    [image(f"ui/icons/{icon}.svg", INK, raycast=False)])])


def check_badge(name, pos, size=52, active=False):
    return obj(name, rect(pos=pos, size=(size, size)), [card(GREEN, size / 2, raycast=False)],
               [obj(name + "Mark", rect(size=(size * 0.78, size * 0.78)),
                    [image("ui/icons/check.svg", WHITE, raycast=False)])], active=active)


def price_tag(name, pos, price, size=(140, 46), font=30):
    w, h = size
    return obj(name, rect(pos=pos, size=size), [card("#fffaf2", h / 2, raycast=False)], [
        obj(name + "Fish", rect(pos=(-w / 2 + h * 0.55, 0), size=(h * 0.85, h * 0.85)),
            [image("ui/fish_coin.svg", raycast=False)]),
        obj(name + "Text", rect(pos=(h * 0.35, 1), size=(w - h, h)),
            [label(str(price), size=font, color=INK, bold=True, wrap=False)]),
    ])


def cancel_control(name, pos, method, size=60, anchor=(0.5, 0.5)):
    return obj(name, rect(pos=pos, size=(size, size), anchor=anchor), [card(RED, size / 2), button(method, "decoPanel")],
               [obj(name + "Mark", rect(size=(size * 0.7, size * 0.7)),
                    [image("ui/icons/close.svg", WHITE, raycast=False)])], active=False)


# ---- the accessory side

def cat_stage():
    cats = []
    for i in range(CATS):
        level = i + 1
        layers = [obj(f"catShowImage{i}", fill(), [image(f"cats/cat{level:02d}_face0.svg", raycast=False)],
                      active=i == 0)]
        for slot in SLOT_DRAW_ORDER:
            names = [f"catShowAccImage3_Left_{i}", f"catShowAccImage3_Right_{i}"] if slot == 3 \
                else [f"catShowAccImage{slot}_{i}"]
            layers += [obj(n, fill(), [image("", raycast=False)], active=False) for n in names]
        cats.append(obj(f"catBallButton{i}", rect(pos=(0, 430), size=(300, 300)), children=layers,
                        scale=1 if i == 0 else 0))
    return [
        obj("decoCatStage", rect(pos=(0, 435), size=(1020, 410)), [card("#ffffffb3", 60)]),
        obj("nthcatText", rect(pos=(0, 600), size=(420, 56)),
            [label(term="Deco_CatOrder", size=36, color=INK_SOFT, bold=True, wrap=False)]),
        *cats,
        obj("catNameText", rect(pos=(0, 258), size=(720, 70)), [label(term="CatBall01_Name", size=48, bold=True,
                                                                        wrap=False)]),
        round_icon_button("catLeftButton", "arrow_left", (-390, 430), "CatLeftButton"),
        round_icon_button("catRightButton", "arrow_right", (390, 430), "CatRightButton"),
    ]


def cat_picker():
    pickers = []
    for i in range(CATS):
        x = (i - (CATS - 1) / 2) * 92
        pickers.append(obj(f"catPickButton{i}", rect(pos=(x, 168), size=(84, 84)),
                           [card(WHITE, 42), button("CatBallButton", "decoPanel", i)], [
            obj(f"catPickImage{i}", rect(size=(78, 78)), [image(f"cats/cat{i + 1:02d}_preview.svg", raycast=False)]),
            obj(f"catLockImage{i}", fill(), [card("#f3ece6", 42, raycast=False)],
                [obj(f"catLockMark{i}", rect(size=(78, 78)), [image("cats/cat_lock.svg", raycast=False)])],
                active=i > 4),
        ]))
    return pickers


def slot_icons():
    row = []
    for k in range(1, 5):
        x = -420 + (k - 1) * 165
        row.append(obj(f"catAccSlotButton{k}", rect(pos=(x, 55), size=(140, 140)),
                       [card(WHITE, 70), button("CatAccDirectGoButton", "decoPanel", k)],
                       [obj(f"catAccImage{k}", rect(size=(120, 120)), [image("acc/null.svg", raycast=False)])]))
    row.append(obj("decoTakeOffAllButton", rect(pos=(345, 55), size=(300, 110)),
                   [image("ui/button_pink.svg"), button("AccNullButton", "decoPanel")],
                   [obj("decoTakeOffAllText", rect(pos=(0, 4), size=(260, 80)),
                        [label(term="Deco_TakeOffAll", size=34, color=INK, bold=True, wrap=False, fitWidth=False)])]))
    return row


def slot_sections():
    """The four sections top to bottom; returns the children and the content's height."""
    acc, _ = catalogue()
    children = []
    marks = []
    titles = []
    cursor = -TOP_PAD
    for s in range(1, 5):
        title_top = cursor
        titles.append(title_top)
        children.append(obj(f"decoCatSlotTitle{s}", rect(pos=(0, cursor - TITLE_H / 2), size=(960, TITLE_H),
                                                        anchor=(0.5, 1)),
                            [label(term=f"Deco_Slot{s}_Title", size=44, color=INK, bold=True, wrap=False)]))
        cursor -= TITLE_H
        for i in range(1, COLUMNS[s - 1]):
            row, col = divmod(i - 1, ITEM_COLUMNS)
            x = (col - (ITEM_COLUMNS - 1) / 2) * ITEM_PITCH
            y = cursor - ITEM_PITCH / 2 - row * ITEM_PITCH
            half = ITEM_SIZE / 2
            children.append(obj(f"catAcc{s}Button{i}", rect(pos=(x, y), size=(ITEM_SIZE, ITEM_SIZE), anchor=(0.5, 1)),
                                [card(WHITE, 36), button(f"Acc{s}Button", "decoPanel", i)], [
                obj(f"catAcc{s}Icon{i}", rect(pos=(0, 14), size=(112, 112)),
                    [image(acc[f"slot{s}"][i]["icon"], raycast=False, preserveAspect=True)]),
                check_badge(f"catAcc{s}CheckImage{i}", (half - 22, half - 22)),
                price_tag(f"catAcc{s}Price{i}", (0, -half + 26), PRICES[s - 1]),
            ]))
            children.append(cancel_control(f"catAcc{s}Cancel{i}", (x - half + 14, y + half - 14),
                                           "AccAllApplyCancelButton", anchor=(0.5, 1)))
        rows = math.ceil((COLUMNS[s - 1] - 1) / ITEM_COLUMNS)
        cursor -= rows * ITEM_PITCH + SECTION_GAP
    height = -cursor + 20
    hidden = height - LIST_VIEW_H
    # The glide to a section aims at 1 - |(y + 120) / h| of the list (h the content's height): each mark sits
    # where that puts its section's title just under the top of the view.
    for s, top in enumerate(titles, start=1):
        scrolled = max(0.0, -top - 10)
        y = -120 - scrolled * height / hidden
        marks.append(obj(f"decoCatAccPosition{s}", rect(pos=(0, round(y, 2)), size=(10, 10), anchor=(0.5, 1))))
    return children + marks, height


def cat_side():
    sections, height = slot_sections()
    return obj("decoCatSidePanel", fill(), children=[
        *cat_stage(),
        *cat_picker(),
        *slot_icons(),
        obj("decoCatScrollView", rect(pos=(0, -20 - LIST_VIEW_H / 2), size=(1040, LIST_VIEW_H)),
            [card("#ffffff8c", 40), {"type": "ScrollRect", "content": "decoCatContentPanel"},
             {"type": "CatAccScrollRect"}], [
            obj("decoCatContentPanel", rect(pos=(0, 0), size=(1040, height), anchor=(0.5, 1), pivot=(0.5, 1)),
                [image(color="#ffffff00")],
                [obj("catContentPanel", fill(), children=sections)]),
        ]),
    ])


# ---- the background side

BG_COLUMNS = 3
BG_PITCH = (330, 370)
BG_VIEW_H = 1230


def background_entry(name, index, pos, swatch, method, arg, price):
    return obj(name, rect(pos=pos, size=(310, 350), anchor=(0.5, 1)), children=[
        obj("ItemButton", rect(pos=(0, 10), size=(290, 290)), [card(WHITE, 44), button(method, "decoPanel", arg)], [
            obj("Swatch", rect(size=(236, 236)), [swatch]),
            check_badge("CheckImage", (112, 112), size=60),
            price_tag("PricePanel", (0, -118), price, size=(176, 54), font=34),
        ]),
        cancel_control("CancelButton", (-128, 140), "ResetBackgroundPanel", size=66),
    ])


def background_side():
    _, colours = catalogue()
    pictures = sorted(n for n in os.listdir(os.path.join(ART, "backgrounds")) if n.endswith(".svg"))
    entries = []

    def place(n):
        row, col = divmod(n, BG_COLUMNS)
        return ((col - (BG_COLUMNS - 1) / 2) * BG_PITCH[0], -30 - BG_PITCH[1] / 2 - row * BG_PITCH[1])

    entries.append(obj("BackgroundNullImage", rect(pos=place(0), size=(310, 350), anchor=(0.5, 1)), children=[
        obj("backgroundNullButton", rect(pos=(0, 10), size=(290, 290)),
            [card(HIGHLIGHT, 44), button("BackgroundNullButton", "decoPanel")], [
                obj("backgroundNullSwatch", rect(size=(236, 236)), [card(CREAM, 32, raycast=False)], [
                    obj("backgroundNullText", rect(size=(210, 80)),
                        [label(term="Deco_Background_None", size=40, color=INK_SOFT, bold=True, wrap=False)])]),
                check_badge("backgroundNullCheckImage", (112, 112), size=60, active=True),
                obj("backgroundNullPrice", rect(pos=(0, -118), size=(176, 54)), active=False),
            ]),
    ]))
    for i, rgba in enumerate(colours):
        hexcolour = "#" + "".join(f"{c:02x}" for c in rgba)
        entries.append(background_entry(f"BackgroundColorImage{i}", i, place(1 + i),
                                        card(hexcolour, 32, raycast=False), "BackgroundColorButton", i, 2000))
    for i, picture in enumerate(pictures):
        entries.append(background_entry(f"BackgroundImage{i}", i, place(1 + len(colours) + i),
                                        image("backgrounds/" + picture, raycast=False), "BackgroundButton", i, 3000))
    # The pictures are hidden by the panel, so the list is as long as its colours.
    rows = math.ceil((1 + len(colours)) / BG_COLUMNS)
    height = 30 + rows * BG_PITCH[1] + 20
    return obj("decoBackgroundSidePanel", fill(), children=[
        obj("decoBackgroundScrollView", rect(pos=(0, 640 - BG_VIEW_H / 2), size=(1040, BG_VIEW_H)),
            [card("#ffffff8c", 40), {"type": "ScrollRect", "content": "decoBackgroundContentPanel"},
             {"type": "BackgroundScrollRect"}], [
            obj("decoBackgroundContentPanel", rect(size=(1040, height), anchor=(0.5, 1), pivot=(0.5, 1)),
                [image(color="#ffffff00")], entries),
        ]),
    ], active=False)


def tabs():
    out = []
    for n, (name, term, x) in enumerate([("decoCatTabButton", "Deco_Title", -235),
                                         ("decoBackgroundTabButton", "Deco_Background_Title", 235)]):
        out.append(obj(name, rect(pos=(x, 705), size=(440, 100)),
                       [card(HIGHLIGHT if n == 0 else WHITE, 50), button("DecoTabButton", "decoPanel", n)],
                       [obj(name + "Text", rect(size=(400, 80)),
                            [label(term=term, size=42, color=INK, bold=True, wrap=False)])]))
    return out


def caution_panel():
    """The not-enough-coins caution out of a game, over the whole screen (header and footer too)."""
    return obj("outGameCautionPanel", fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj("outGameCautionCard", rect(pos=(0, 40), size=(840, 560)), [image("ui/panel_small.svg")], [
            obj("outGameCautionIcon", rect(pos=(0, 180), size=(120, 120)), [image("ui/caution.svg", raycast=False)]),
            obj("outGameCautionTitle", rect(pos=(0, 80), size=(720, 70)),
                [label(term="Shop_Caution_Title", size=50, color=INK, bold=True, wrap=False)]),
            obj("outgameMinusCatFishText", rect(pos=(0, -20), size=(720, 110)),
                [label(term="Shop_Caution_Description", size=40, color=INK_SOFT)]),
            obj("outGameCautionOkButton", rect(pos=(0, -170), size=(360, 120)),
                [image("ui/button_yellow.svg"), button("Hide", "outGameCautionPanel")],
                [obj("outGameCautionOkText", rect(pos=(0, 4), size=(320, 90)),
                     [label(term="Basic_OK", size=50, color=INK, bold=True, wrap=False)])]),
        ]),
    ], active=False)


def deco_panel():
    # Active in the file: the panel (and the art catalogue on it) wakes with the screen; the footer hides it.
    return obj("decoPanel", fill(), [image("backgrounds/bg00_paws.svg", "#fff4e8"), {"type": "PanelSwitch"},
                                     {"type": "DecoPanelController"}, image_controller()], [
        *tabs(),
        cat_side(),
        background_side(),
    ])
