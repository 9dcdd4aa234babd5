#!/usr/bin/env python3
"""Writes assets/scene/play.json: the play screen - the world behind the box, the box and the cats
(play_box.py), the play header with the score, best and coin labels and the mode clock, the next-ball
preview, the item bar, the combo banner, the new-cat panel, the play-again offer, and the templates of the
pooled pops. Loaded together with main.json as one scene."""
from scenelib import *
import ad_panels
import play_box
import shop_panels
from main_scene import round_button


# The score sits at the top centre; best, coins and the score-mode progress go down the left; the next cat
# and the mode clock on the right, left of the pause button. The game moves the coin panel and the
# next-ball panel between modes; these anchors and pivots give its positions. Everything of the header
# stays within the top 150 pixels, above the biggest waiting cat (MainController::WAITING_Y).
#
# The labels' faces are pale (the score takes the mode's colour), so each sits on an opaque dark plate: they read
# at 5:1 or better over any background and any cat behind them (tests/game/HeaderTest.cpp).
RIGHT_COLUMN = (0.912, 1)
PLATE = "#5a4656"


def top_left(pos, size, pivot=(0, 1)):
    return rect(pos=pos, size=size, anchor=(0, 1), pivot=pivot)


def plate(name, r):
    return obj(name, r, [image(color=PLATE, raycast=False, cornerRadius=min(r["size"]) / 2)])


def score_progress():
    """The score-mode progress: the game shows ingameScoreScoreText1 alone, so the plate and the face label
    come with it (the plate drawn first, then the outline text, then the face above it)."""
    size = (236, 36)
    return obj("ingameScoreScoreText1", top_left((22, -116), size),
               [image(color=PLATE, raycast=False, cornerRadius=18),
                label("0/1000", size=28, color=INK, bold=True, wrap=False)], [
        obj("ingameScoreScoreText2", rect(pos=(0, 3), size=size),
            [label("0/1000", size=28, color=WHITE, bold=True, wrap=False)]),
    ], active=False)


def play_header():
    clock = obj("leftTimePanel", rect(pos=(-135, -40), size=(100, 100), anchor=RIGHT_COLUMN, pivot=(0.5, 1)),
                children=[
        obj("countBack", rect(size=(100, 100)), [image("ui/clock_back.svg", raycast=False)]),
        obj("countImage", rect(size=(88, 88)),
            [image("ui/clock_fill.svg", "#ffa0a0", raycast=False, imageType="filled", fillAmount=1)]),
        obj("countFrame", rect(size=(100, 100)), [image("ui/clock_frame.svg", raycast=False)]),
        obj("leftTimeText2", rect(pos=(0, 0), size=(90, 70)), [label("3", size=52, color=INK, bold=True, wrap=False)]),
        obj("leftTimeText3", rect(pos=(0, -2), size=(100, 50)), [label("", size=30, color=INK, bold=True, wrap=False)]),
    ], active=False)
    # Centred on the position the game gives it (-80 below the top, -110 in the timed modes).
    coins = obj("coinPanel", top_left((-40, -80), (300, 64), pivot=(0, 0.5)),
                [image(color=PLATE, cornerRadius=32)], [
        obj("coinFish", rect(pos=(-40, 0), size=(56, 56)), [image("ui/fish_coin.svg", raycast=False)]),
        *label_pair("ingameCoinText", (60, 2), (150, 56), 40, front=GOLD, depth=3, text="0"),
        # Just past the pill's right end, so it follows the coins wherever the mode puts them.
        *shop_panels.play_coin_plus_button(round_button, (196, 0)),
    ])
    return obj("playHeaderPanel", band("top", 300), children=[
        obj("playHeaderInfoPanel", rect(pos=(0, 0), size=(1080, 300)), children=[
            # The top score, the score-mode progress and the game's coins sit where the main header's coin
            # total appears over a game (the play-again offer, the in-game shop); they step aside for it.
            obj("ingameTopLeftPanel", rect(pos=(0, 0), size=(1080, 300)), children=[
                plate("ingameTopScorePlate", top_left((22, -6), (236, 40))),
                *[dict(o, rect=top_left((40, o["rect"]["anchoredPosition"][1]), (220, 40)))
                  for o in label_pair("ingameTopScoreText", (0, -6), (220, 40), 30, front="#fff3c4", depth=3,
                                      text="TOP 0", align="middleLeft")],
                score_progress(),
                coins,
            ]),
            # Narrow enough that the timed modes' next cat (moved left for the clock) stays clear of it.
            plate("ingameScorePlate", rect(pos=(0, -58), size=(300, 100), anchor=(0.5, 1))),
            *[dict(o, rect=rect(pos=o["rect"]["anchoredPosition"], size=(460, 110), anchor=(0.5, 1)))
              for o in label_pair("ingameScoreText", (0, -55), (460, 110), 84, front="#ffff8c", depth=5, text="0")],
            clock,
            play_box.next_ball_panel(RIGHT_COLUMN),
        ]),
    ], active=False)


def play_footer():
    return obj("playFooterPanel", band("bottom", 260), children=[
        obj("playFooterInfoPanel", rect(pos=(0, -600), size=(1080, 240)), [image(color="#ffffffb3", cornerRadius=60)],
            shop_panels.item_bar()),
    ], active=False)


def no_thanks_button():
    """Declining the offer reports it (0: the player said no) and then closes it."""
    c = button("PlayAgainCloseClickCheck", "GameController")
    c["onClick"].append({"method": "PlayAgainCloseButton", "target": "GameController"})
    return c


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
                 no_thanks_button()]),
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
    # White points over a dark copy a little below: readable over the palest cats and the cream box.
    score = obj("scoreText_pop_Prefab", rect(pos=(0, 4000), size=(240, 110)), children=[
        obj("ScoreTextBack", rect(pos=(0, -5), size=(240, 110)), [label("", size=60, color=INK, bold=True,
                                                                         wrap=False, raycastTarget=False)]),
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
