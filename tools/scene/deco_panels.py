"""The dress-up panels. For now the dress-up panel opens from the footer as an empty, styled panel with its
header; the decoration side fills it."""
from scenelib import *


def deco_panel():
    return obj("decoPanel", fill(), [image("backgrounds/bg00_paws.svg", "#fff4e8")], [
        obj("decoTitleRibbon", rect(pos=(0, 640), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
            [obj("decoTitleText", rect(pos=(0, 12), size=(520, 90)),
                 [label(term="Deco_Title", size=56, color=WHITE, bold=True)])]),
    ], active=False)
