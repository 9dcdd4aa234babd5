"""The items and the shop: the item bar of the play screen, what an armed item shows (its cover, its
explanation and its overlay on the box), the lock notice, the in-game shop with its four item offers and
its caution, and the shop reached from the footer with its blocks (special offers, items, backgrounds),
its four item offers and its caution.

main_scene.py puts the panels on the shell's canvas; play_scene.py puts the item bar in the play footer."""
from scenelib import *
import ad_panels

PRICES = {1: (200, 800, 1500), 2: (300, 1200, 2250), 3: (200, 800, 1500), 4: (100, 400, 750)}
PACKS = (1, 5, 10)
ITEM_X = [-390, -130, 130, 390]
BAR_COLOURS = ["pink", "yellow", "purple", "blue"]
ITEM_COLOURS = ["#ffd7e4", "#ffe9a8", "#d9ccff", "#c8ecff"]
# Where the explanation panels wait while no item is armed.
PARKED_Y = 2000


def item_labels():
    """Every label that shows an item's count, the button badge first (the wallet rewrites them all)."""
    return {f"item{n}Labels": [f"item{n}ButtonText", f"item{n}ShopCountText", f"outGameItem{n}CountText",
                               f"outGameItem{n}ShopCountText", f"ingameShopItem{n}CountText"]
            for n in range(1, 5)}


def fish_price(name, price, pos, size=(200, 64), font=40):
    return obj(name, rect(pos=pos, size=size), [image(color="#ffffffe6", cornerRadius=size[1] / 2, raycast=False)], [
        obj(name + "Fish", rect(pos=(-size[0] / 2 + 36, 0), size=(54, 54)), [image("ui/fish_coin.svg", raycast=False)]),
        obj(name + "Text", rect(pos=(22, 2), size=(size[0] - 70, size[1])),
            [label(str(price), size=font, color=INK, bold=True, wrap=False)]),
    ])


# ---- the item bar

def item_bar():
    """The four item buttons with their count badges, inside playFooterInfoPanel."""
    children = []
    for n, x in enumerate(ITEM_X, start=1):
        children.append(obj(f"item{n}ButtonShadow", rect(pos=(x, -10), size=(190, 190)),
                            [image("ui/button_round_shadow.svg", raycast=False)]))
        children.append(obj(f"item{n}Button", rect(pos=(x, 0), size=(190, 190)),
                            [image(f"ui/button_round_{BAR_COLOURS[n - 1]}.svg"), button(f"Item{n}Button", "GameController")], [
            obj(f"item{n}Icon", rect(pos=(0, 4), size=(160, 160)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"item{n}Badge", rect(pos=(66, 66), size=(76, 76)), [image(color=PINK, cornerRadius=38, raycast=False)], [
                obj(f"item{n}ButtonText", rect(pos=(0, 2), size=(76, 60)),
                    [label("0", size=36, color=WHITE, bold=True, wrap=False)]),
            ]),
        ]))
    return children


# ---- an armed item: cover, explanation, overlay

def play_area_panels():
    """playAreaPanel: each item's overlay on the box while it is armed or running."""
    tints = ["#ff9fb426", "#ffcf5a26", "#c9a7ff26", "#8fd3ff26"]
    return [obj(f"playAreaPanel{n}", cover_rect(), [image(color=tints[n - 1], raycast=False)], active=False)
            for n in range(1, 5)]


def cover_rect():
    # The box between the play header and the item bar: the bar stays free for the second tap that cancels.
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
            "offsetMin": [0, 260], "offsetMax": [0, -300]}


def cover_panels():
    panels = []
    for n in range(1, 4):
        panels.append(obj(f"item{n}CoverPanel", cover_rect(), [image(color="#00000001")], [
            obj(f"item{n}CoverButton", fill(), [image(color="#ffffff01"), button(f"Item{n}CoverButton", "GameController")], [
                obj(f"item{n}CoverHint", rect(pos=(0, -420), size=(900, 120)),
                    [image(color="#ffffffd9", cornerRadius=60, raycast=False)], [
                    obj(f"item{n}CoverHintIcon", rect(pos=(-380, 0), size=(90, 90)), [image("ui/icons/check.svg", INK, raycast=False)]),
                    obj(f"item{n}CoverHintText", rect(pos=(50, 0), size=(740, 100)),
                        [label(term=f"Item{n}_Guide", size=40, color=INK, bold=True)]),
                ]),
            ], active=False),
        ], active=False))
    levels = []
    for i in range(5):
        x = -400 + 200 * i
        levels.append(obj(f"item4CoverButton{i + 1}", rect(pos=(x, 0), size=(180, 180)),
                          [image(color="#ffffffe6", cornerRadius=90),
                           button("Item4CoverButton", "GameController", i, interactable=False)], [
            obj(f"item4CoverButton{i + 1}Cat", rect(size=(150, 150)),
                [image(f"art/cats/cat{i + 1:02d}_preview.svg", raycast=False)]),
        ]))
    panels.append(obj("item4CoverPanel", cover_rect(), [image(color="#00000001")], [
        obj("item4LevelRow", rect(pos=(0, 120), size=(1040, 220)), [image(color="#ffffffb3", cornerRadius=110, raycast=False)],
            levels),
    ], active=False))
    return panels


def description_panels():
    panels = []
    for n in range(1, 5):
        panels.append(obj(f"item{n}DescriptionPanel", rect(pos=(0, PARKED_Y), size=(960, 250)),
                          [image("ui/panel_small.svg", raycast=False)], [
            obj(f"item{n}DescriptionIcon", rect(pos=(-350, 0), size=(170, 170)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"item{n}DescriptionName", rect(pos=(90, 62), size=(700, 70)),
                [label(term=f"Item{n}_Name", size=50, color=INK, bold=True, align="middleLeft", wrap=False)]),
            obj(f"item{n}DescriptionText", rect(pos=(100, 0), size=(720, 60)),
                [label(term=f"Item{n}_Description", size=31, color=INK_SOFT, align="middleLeft")]),
            obj(f"item{n}DescriptionHint", rect(pos=(90, -62), size=(700, 50)),
                [label(term="Item_CancelHint", size=30, color=PINK, align="middleLeft", bold=True)]),
        ]))
    return panels


def lock_notice():
    """The short sliding notice of a refused action, with its colour panel behind the text."""
    # The notice slides from 30 below its holder to 30 above it, over the lower part of the box.
    return obj("LockButtonEffectHolder", rect(pos=(0, -420), size=(900, 160)), children=[
        obj("LockButtonEffectPanel", rect(pos=(0, 30), size=(900, 160)), [group(raycast_off=True)], [
            obj("LockButtonEffectColorPanel", rect(size=(900, 160)), [image("ui/notice.svg", raycast=False)]),
            obj("LockButtonEffectDescription", rect(pos=(60, 0), size=(700, 120)),
                [label(term="LockButtonEffect_Description1", size=38, color=INK)]),
        ], active=False)])


def group(raycast_off=False):
    return {"type": "CanvasGroup", "alpha": 1.0, "interactable": True, "blocksRaycasts": not raycast_off}


# ---- the offer of one item (in a game and out of it)

def offer_panel(n, prefix):
    """An item's offer: picture, name, owned count, three packs, close control and the confirmation."""
    ingame = prefix == ""
    p = f"item{n}" if ingame else f"outGameItem{n}"
    buy = f"Item{n}BuyButton" if ingame else f"OutGameItem{n}BuyButton"
    packs = []
    for i, (q, price) in enumerate(zip(PACKS, PRICES[n])):
        x = -280 + 280 * i
        packs.append(obj(f"{p}ShopBuyButton{q}", rect(pos=(x, -130), size=(250, 300)),
                         [image(color=ITEM_COLOURS[n - 1], cornerRadius=40), button(buy, "GameController", q)], [
            obj(f"{p}ShopBuyButton{q}Icon", rect(pos=(0, 50), size=(130, 130)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"{p}ShopBuyButton{q}Count", rect(pos=(0, -40), size=(200, 60)),
                [label(f"x{q}", size=48, color=INK, bold=True, wrap=False)]),
            fish_price(f"{p}ShopBuyButton{q}Price", price, (0, -110), size=(210, 62), font=38),
        ]))
    finish = (f"Item{n}BuyFinishButton", "GameController") if ingame else (f"OutGameItem{n}BuyFinishButton", "GameController")
    return obj(f"{p}ShopPanel", rect(pos=(0, PARKED_Y), size=(960, 900)), [image("ui/panel_medium.svg")], [
        obj(f"{p}ShopRibbon", rect(pos=(0, 420), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
            [obj(f"{p}ShopRibbonText", rect(pos=(0, 12), size=(520, 90)),
                 [label(term=f"Item{n}_Name", size=56, color=WHITE, bold=True, wrap=False)])]),
        obj(f"{p}ShopIcon", rect(pos=(-290, 230), size=(190, 190)), [image(f"ui/item{n}.svg", raycast=False)]),
        obj(f"{p}ShopDescription", rect(pos=(110, 260), size=(580, 130)),
            [label(term=f"Item{n}_Description", size=38, color=INK_SOFT, align="middleLeft")]),
        obj(f"{p}ShopOwned", rect(pos=(110, 170), size=(300, 64)), [image(color="#fff4e8", cornerRadius=32, raycast=False)], [
            obj(f"{p}ShopOwnedIcon", rect(pos=(-110, 0), size=(56, 56)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"{p}ShopCountText", rect(pos=(30, 2), size=(200, 60)),
                [label("0", size=40, color=INK, bold=True, wrap=False)]),
        ]),
        *packs,
        obj(f"{p}ShopCloseButton", rect(pos=(0, -370), size=(400, 120)),
            [image("ui/button_grey.svg"), button(finish[0], finish[1], False) if ingame
             else button("OutGameItemShopCloseButton", "GameController")], [
            obj(f"{p}ShopCloseText", rect(pos=(0, 4), size=(360, 90)),
                [label(term="Basic_Close", size=48, color=INK, bold=True, wrap=False)])]),
        # In a game the confirmation goes by the name the back key asks for.
        obj(f"purchaseSuccessPanel{n}" if ingame else f"{p}ShopPurchasePanel", rect(pos=(0, -60), size=(960, 900)), [image("ui/panel_medium.svg")], [
            obj(f"{p}ShopPurchaseIcon", rect(pos=(0, 170), size=(260, 260)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"{p}ShopPurchaseCheck", rect(pos=(110, 80), size=(110, 110)),
                [image(color="#9be59b", cornerRadius=55, raycast=False)],
                [obj(f"{p}ShopPurchaseCheckIcon", rect(size=(80, 80)), [image("ui/icons/check.svg", WHITE, raycast=False)])]),
            obj(f"{p}ShopPurchaseText", rect(pos=(0, -60), size=(820, 120)),
                [label(term="Shop_PurchaseComplete", size=44, color=INK, bold=True)]),
            obj(f"{p}ShopPurchaseButton", rect(pos=(0, -250), size=(440, 130)),
                [image("ui/button_green.svg"),
                 button(finish[0], finish[1], True) if ingame else button(finish[0], finish[1])], [
                obj(f"{p}ShopPurchaseButtonText", rect(pos=(0, 4), size=(400, 100)),
                    [label(term="Shop_UseNow" if ingame else "Basic_OK", size=50, color=INK, bold=True, wrap=False)])]),
        ], active=False),
    ], active=False, scale=[0.8, 0.8, 0])


def caution_panel(name, ingame):
    buttons = [*wide_button_local(name + "OkButton", "grey" if ingame else "yellow", (-210 if ingame else 0, -170),
                                  "Basic_OK", "Hide", name, size=(380, 120), font=44)]
    if ingame:
        buttons += wide_button_local(name + "ShopButton", "yellow", (210, -170), "Shop_Caution_GoShop",
                                     "InGameShopPanelButton", "GameController", size=(400, 120), font=40)
    return obj(name, fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj(name + "Card", rect(pos=(0, 0), size=(900, 560)), [image("ui/panel_small.svg")], [
            obj(name + "Icon", rect(pos=(0, 175), size=(120, 120)), [image("ui/caution.svg", raycast=False)]),
            obj(name + "Title", rect(pos=(0, 70), size=(800, 80)),
                [label(term="Shop_Caution_Title", size=50, color=INK, bold=True)]),
            obj(name + "Text", rect(pos=(0, -20), size=(800, 90)),
                [label(term="Shop_Caution_Description", size=40, color=INK_SOFT), {"type": "CautionTextController"}]),
            *buttons,
        ]),
    ], active=False)


def wide_button_local(name, colour, pos, term, method, target="", arg=None, size=(440, 140), font=50):
    return [
        obj(name + "Shadow", rect(pos=(pos[0], pos[1] - 10), size=size), [image("ui/button_shadow.svg", raycast=False)]),
        obj(name, rect(pos=pos, size=size), [image(f"ui/button_{colour}.svg"), button(method, target, arg)],
            [obj(name + "Text", rect(pos=(0, 4), size=(size[0] - 40, size[1] - 30)),
                 [label(term=term, size=font, color=INK, bold=True, wrap=False)])]),
    ]


# ---- the in-game shop

def ingame_shop_panel():
    """The slide-in shop over the play screen: special offers and, under "more", the four items owned."""
    rows = []
    for n, x in enumerate(ITEM_X, start=1):
        rows.append(obj(f"ingameShopItem{n}", rect(pos=(x, -10), size=(220, 230)),
                        [image(color=ITEM_COLOURS[n - 1], cornerRadius=36, raycast=False)], [
            obj(f"ingameShopItem{n}Icon", rect(pos=(0, 30), size=(140, 140)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"ingameShopItem{n}CountText", rect(pos=(0, -75), size=(200, 56)),
                [label("0", size=42, color=INK, bold=True, wrap=False)]),
        ]))
    return obj("inGameShopPanel", fill(), [image(color=DIM)], [
        obj("ingameShopInnerPanel", rect(pos=(0, PARKED_Y), size=(1000, 1000)), [image("ui/panel_large.svg")], [
            obj("ingameShopRibbon", rect(pos=(0, 470), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
                [obj("ingameShopRibbonText", rect(pos=(0, 12), size=(520, 90)),
                     [label(term="Shop_Title", size=56, color=WHITE, bold=True)])]),
            obj("ingameSpecialItemPanel", rect(pos=(0, 200), size=(900, 360)),
                [image(color="#fff4e8", cornerRadius=40, raycast=False)], [
                obj("ingameSpecialItemTitle", rect(pos=(0, 135), size=(800, 70)),
                    [label(term="Shop_Special_Title", size=44, color=INK, bold=True)]),
                # The coin advert's block moves here (at 0.9) while this shop is open.
                obj("ingameSpecialItemContent", rect(pos=(0, -40), size=(846, 270))),
            ]),
            obj("ingameShopMorePanel", rect(pos=(0, -110), size=(900, 160)), children=[
                *wide_button_local("ingameShopMoreButton", "blue", (0, 0), "Shop_More", "InGameShopMoreButton",
                                   "GameController", size=(380, 120)),
            ]),
            obj("ingameShopItemPanel", rect(pos=(0, -160), size=(900, 340)),
                [image(color="#fff4e8", cornerRadius=40, raycast=False)], [
                obj("ingameShopItemTitle", rect(pos=(0, 130), size=(800, 60)),
                    [label(term="Shop_Item_Title", size=40, color=INK, bold=True)]),
                *[dict(r, rect=rect(pos=(-330 + 220 * i, -30), size=(190, 230))) for i, r in enumerate(rows)],
            ], active=False),
            *wide_button_local("ingameShopCloseButton", "green", (0, -400), "Basic_Close", "InGameShopCloseButton",
                               "GameController", size=(400, 130)),
        ]),
    ], active=False)


def item_shop_panel():
    """The dimmed frame of the in-game item offers."""
    return obj("itemShopPanel", fill(), [image(color=DIM)], [offer_panel(n, "") for n in range(1, 5)], active=False)


def ingame_panels():
    """Everything the items and the in-game shop add to the shell's canvas, in drawing order."""
    return [*play_area_panels(), *cover_panels(), *description_panels(), item_shop_panel(),
            ingame_shop_panel(), caution_panel("inGameCautionPanel", True)]


# ---- the shop out of a game

def shop_block(name, title_term, height, children, width=1000):
    return obj(name, rect(size=(width, height)), [image(color="#ffffffe6", cornerRadius=48, raycast=False)], [
        obj(name + "Title", rect(pos=(0, height / 2 - 55), size=(800, 70)),
            [label(term=title_term, size=46, color=INK, bold=True)]),
        *children,
    ])


def shop_panel():
    """The shop reached from the footer: a scroll list of blocks (special offers, items, backgrounds)."""
    entries = []
    for n in range(1, 5):
        y = 230 - 190 * (n - 1)
        entries.append(obj(f"outGameItem{n}Entry", rect(pos=(0, y), size=(920, 170)),
                           [image(color=ITEM_COLOURS[n - 1], cornerRadius=40, raycast=False)], [
            obj(f"outGameItem{n}Icon", rect(pos=(-370, 0), size=(140, 140)), [image(f"ui/item{n}.svg", raycast=False)]),
            obj(f"outGameItem{n}Name", rect(pos=(-80, 32), size=(420, 60)),
                [label(term=f"Item{n}_Name", size=42, color=INK, bold=True, align="middleLeft", wrap=False)]),
            obj(f"outGameItem{n}Description", rect(pos=(-80, -36), size=(420, 96)),
                [label(term=f"Item{n}_Description", size=28, color=INK_SOFT, align="middleLeft")]),
            obj(f"outGameItem{n}Owned", rect(pos=(200, 0), size=(110, 64)),
                [image(color="#ffffffcc", cornerRadius=32, raycast=False)], [
                obj(f"outGameItem{n}CountText", rect(pos=(0, 2), size=(100, 56)),
                    [label("0", size=38, color=INK, bold=True, wrap=False)])]),
            obj(f"outGameItem{n}Button", rect(pos=(355, 0), size=(190, 110)),
                [image("ui/button_yellow.svg"), button(f"OutGameItem{n}Button", "GameController")], [
                obj(f"outGameItem{n}ButtonText", rect(pos=(0, 4), size=(170, 80)),
                    [label(term="Basic_Buy", size=36, color=INK, bold=True, wrap=False)])]),
        ]))
    content = obj("shopContentPanel", rect(pos=(0, 0), size=(1080, 0), anchor=(0.5, 1), pivot=(0.5, 1)), [
        {"type": "LayoutGroup", "direction": "vertical", "spacing": 40, "padding": [40, 40, 40, 60], "fitContent": True},
    ], [
        # The special offers: the coin advert block (it visits the in-game shop while that is open).
        shop_block("specialItemPanel", "Shop_Special_Title", 420, [
            obj("specialItemContent", rect(pos=(0, -40), size=(940, 300)), children=[ad_panels.ad_coin_block()]),
        ]),
        shop_block("shopItemPanel", "Shop_Item_Title", 900, entries),
        shop_block("backgroundPosition", "Shop_Background_Title", 420, [
            obj("backgroundItemContent", rect(pos=(0, -40), size=(940, 300))),
        ]),
    ])
    # The panel covers the screen; its list runs between the header and the footer.
    between_bars = {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                    "offsetMin": [0, 350], "offsetMax": [0, -200]}
    return obj("shopPanel", fill(),
               [image("backgrounds/bg00_paws.svg", "#fff4e8"), {"type": "ShopPanelController"}, {"type": "PanelSwitch"}], [
        obj("shopScrollView", between_bars, [{"type": "ScrollRect", "content": "shopContentPanel", "horizontal": False,
                                        "vertical": True, "movementType": "elastic"}, {"type": "RectMask"},
                                       image(color="#ffffff01")], [content]),
    ], active=False)


def outgame_panels():
    """The shop's item offers, above the footer."""
    # The caution out of a game is the one the decoration panel shares (outGameCautionPanel).
    return [obj("outGameItemShopPanel", fill(), [image(color=DIM)], [offer_panel(n, "outGame") for n in range(1, 5)],
                active=False)]


# ---- the ways into the shop

def direct_go(section):
    """A shortcut into the shop's list: it opens the shop through the footer's shop button and glides there."""
    return {"type": "ShopDirectGoButton", "shopItemName": section, "shopButton": "footerShopButton",
            "shopPanel": "shopPanel", "shopScrollView": "shopScrollView", "shopContentPanel": "shopContentPanel",
            "backgroundPosition": "backgroundPosition", "specialItemPosition": "specialItemPanel"}


def coin_plus_button(round_button):
    """The "+" beside the main header's coins: straight to the shop's special offers. (The one beside the
    game's coins during play is catfishPlusButton, play_coin_plus_button.)"""
    shadow, plus = round_button("headerCatfishPlusButton", "plus", "green", (-100, 0), "ClickDirectGoButton",
                                "headerCatfishPlusButton", size=80)
    plus["components"].append(direct_go("specialItem"))
    # Once the shop has opened on the special offers, the coin advert's button pops to show the way.
    for c in plus["components"]:
        if c["type"] == "Button":
            c["onClick"].append({"method": "PopADCoinButton", "target": "GameController"})
    return [shadow, plus]


def play_coin_plus_button(round_button, pos):
    """The "+" beside the game's coins during play: the in-game shop slides in over the box. The game hides it
    while the main header's coin total is up over play, and shows it again when that goes."""
    return round_button("catfishPlusButton", "plus", "green", pos, "InGameShopPanelButton", "GameController",
                        size=64)
