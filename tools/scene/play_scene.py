#!/usr/bin/env python3
"""Writes assets/scene/play.json: the play screen - the world behind the box, the box and the cats
(play_box.py), the play header with the score, best and coin labels and the mode clock, the next-ball
preview, the item bar, the combo banner, the new-cat panel, the play-again offer, and the templates of the
pooled pops. Loaded together with main.json as one scene."""
from scenelib import *
import ad_panels
import play_box
import shop_panels


# The score sits at the top centre above the waiting cat; best, coins and the score-mode progress go down
# the left; the next cat and the mode clock on the right, left of the pause button.
# The game moves the coin panel and the next-ball panel between modes; these anchors give its positions.
RIGHT_COLUMN = (0.912, 1)


def top_left(pos, size):
    return rect(pos=pos, size=size, anchor=(0, 1), pivot=(0, 1))


def play_header():
    clock = obj("leftTimePanel", rect(pos=(-135, -45), size=(100, 100), anchor=RIGHT_COLUMN, pivot=(0.5, 1)),
                children=[
        obj("countBack", rect(size=(100, 100)), [image("ui/clock_back.svg", raycast=False)]),
        obj("countImage", rect(size=(88, 88)),
            [image("ui/clock_fill.svg", "#ffa0a0", raycast=False, imageType="filled", fillAmount=1)]),
        obj("countFrame", rect(size=(100, 100)), [image("ui/clock_frame.svg", raycast=False)]),
        obj("leftTimeText2", rect(pos=(0, 0), size=(90, 70)), [label("3", size=52, color=INK, bold=True, wrap=False)]),
        obj("leftTimeText3", rect(pos=(0, -2), size=(100, 50)), [label("", size=30, color=INK, bold=True, wrap=False)]),
    ], active=False)
    coins = obj("coinPanel", top_left((-40, -80), (300, 86)), [image(color="#ffffffd9", cornerRadius=43)], [
        obj("coinFish", rect(pos=(-50, 0), size=(72, 72)), [image("ui/fish_coin.svg", raycast=False)]),
        *label_pair("ingameCoinText", (60, 2), (150, 64), 46, front=GOLD, depth=4, text="0"),
    ])
    return obj("playHeaderPanel", band("top", 300), children=[
        obj("playHeaderInfoPanel", rect(pos=(0, 0), size=(1080, 300)), children=[
            *[dict(o, rect=top_left((40, o["rect"]["anchoredPosition"][1]), (220, 54)))
              for o in label_pair("ingameTopScoreText", (0, -22), (220, 54), 36, front="#fff3c4", depth=4,
                                  text="TOP 0", align="middleLeft")],
            *[dict(o, active=False, rect=top_left((40, o["rect"]["anchoredPosition"][1]), (300, 60)))
              for o in label_pair("ingameScoreScoreText", (0, -186), (300, 60), 42, front=WHITE, depth=4,
                                  text="0/1000", align="middleLeft")],
            *[dict(o, rect=rect(pos=o["rect"]["anchoredPosition"], size=(460, 110), anchor=(0.5, 1)))
              for o in label_pair("ingameScoreText", (0, -55), (460, 110), 92, front="#ffff8c", depth=7, text="0")],
            coins,
            clock,
            play_box.next_ball_panel(RIGHT_COLUMN),
        ]),
    ], active=False)


def play_footer():
    return obj("playFooterPanel", band("bottom", 260), children=[
        obj("playFooterInfoPanel", rect(pos=(0, -600), size=(1080, 240)), [image(color="#ffffffb3", cornerRadius=60)],
            shop_panels.item_bar()),
    ], active=False)


def play_again_panel():
    return obj("playAgainPanel", fill(), [image(color=DIM)], [
        obj("playAgainCard", rect(pos=(0, 60), size=(960, 900)), [image("ui/panel_medium.svg")], [
            obj("playAgainTitle", rect(pos=(0, 330), size=(800, 100)),
                [label(term="PlayAgain_Title", size=64, color=INK, bold=True)]),
            obj("playAgainDescription", rect(pos=(0, 220), size=(800, 110)),
                [label(term="PlayAgain_Description", size=38, color=INK_SOFT)]),
            obj("playAgainClock", rect(pos=(0, 10), size=(260, 260)), children=[
                obj("playAgainCountBack", rect(size=(240, 240)), [image("ui/clock_back.svg", raycast=False)]),
                obj("playAgainCountImage", rect(size=(212, 212)),
                    [image("ui/clock_fill.svg", "#ffcf5a", raycast=False, imageType="filled", fillAmount=1)]),
                obj("playAgainCountFrame", rect(size=(240, 240)), [image("ui/clock_frame.svg", raycast=False)]),
                obj("playAgainCountText", rect(size=(200, 140)), [label("6", size=110, color=INK, bold=True)]),
            ]),
            *ad_panels.play_again_buttons(),
            obj("playAgainCloseButton", rect(pos=(0, -330), size=(420, 80)),
                [image(color="#ffffff01"), label(term="PlayAgain_NoThanks", size=40, color=INK_SOFT),
                 button("PlayAgainCloseButton", "GameController")]),
        ]),
    ], active=False)


def templates():
    effect = obj("effect_pop_Prefab", position=[0, 4000, 0], scale=100, components=[
        {"type": "SpriteRenderer", "picture": "art/ui/merge_ring.svg", "size": [2.2, 2.2], "sortingOrder": 50,
         "color": "#ffffff00"},
        {"type": "Animator", "clips": {"Start": {
            "length": 0.35,
            "tracks": [{"property": "scale", "keys": [[0, 0.4], [0.35, 1.3]]},
                       {"property": "alpha", "keys": [[0, 1], [0.35, 0]]}],
            "events": [{"time": 0.35, "method": "MoveOrigin"}]}}},
        {"type": "EffectPopAnimationController"},
    ])
    coin = obj("coinText_pop_Prefab", rect(pos=(0, 4000), size=(200, 110)), children=[
        obj("Image", rect(pos=(0, 90), size=(200, 110)), [image("ui/coin_pop.svg", raycast=False)]),
        obj("CoinText", rect(pos=(30, 90), size=(130, 90)), [label("+1", size=56, color=INK, bold=True, wrap=False)]),
    ])
    # The pop shows itself, floats up a little and parks again; its fish fly on their own.
    coin["components"] = [
        {"type": "CoinEffectController"},
        {"type": "CoinPopAnimationController"},
        {"type": "Animator", "clips": {"Start": {
            "length": 0.9,
            "tracks": [{"path": "Image", "property": "alpha", "keys": [[0, 0], [0.08, 1], [0.7, 1], [0.9, 0]]},
                       {"path": "CoinText", "property": "alpha", "keys": [[0, 0], [0.08, 1], [0.7, 1], [0.9, 0]]},
                       {"property": "position", "keys": [[0, [0, 0]], [0.9, [0, 50]]]}],
            "events": [{"time": 0.9, "method": "MoveOrigin"}]}}},
    ]
    score = obj("scoreText_pop_Prefab", rect(pos=(0, 4000), size=(240, 110)), children=[
        obj("ScoreText", rect(size=(240, 110)), [label("", size=60, color=WHITE, bold=True, wrap=False,
                                                       raycastTarget=False)]),
    ])
    return [effect, coin, score] + play_box.templates()


def scene():
    return {
        "objects": [
            obj("backgroundImage", position=[0, 0, 5], components=[
                {"type": "SpriteRenderer", "color": CREAM, "size": [1080, 2400], "sortingOrder": -100}]),
            obj("PlayCanvas", components=[
                {"type": "Canvas", "sortingOrder": 0},
                {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
            ], children=[play_header(), play_footer(), play_box.combo_panel(),
                         play_box.fish_panel(), play_again_panel()]),
            # Above the shell's canvas too: the new-cat panel covers the pause button while it shows.
            obj("DiscoverCanvas", components=[
                {"type": "Canvas", "sortingOrder": 11},
                {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
            ], children=[play_box.discover_panel()]),
            play_box.box(),
        ],
        "templates": templates(),
    }


if __name__ == "__main__":
    write("play.json", scene())
