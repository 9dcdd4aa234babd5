"""The shop's panels. For now the shop opens from the footer as an empty, styled panel with its header;
the shop itself fills it."""
from scenelib import *


def shop_panel():
    return obj("shopPanel", fill(), [image("backgrounds/bg00_paws.svg", "#fff4e8")], [
        obj("shopTitleRibbon", rect(pos=(0, 640), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
            [obj("shopTitleText", rect(pos=(0, 12), size=(520, 90)),
                 [label(term="Shop_Title", size=56, color=WHITE, bold=True)])]),
    ], active=False)
