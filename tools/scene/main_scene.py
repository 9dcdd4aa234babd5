#!/usr/bin/env python3
"""Writes assets/scene/main.json: the camera, the controllers and the shell around a game - logo, title,
start panel with the four mode buttons, the main header and footer, the settings panel and the notices.
The play screen is assets/scene/play.json (play_scene.py); the app loads both as one scene."""
from scenelib import *
import ad_panels
from deco_panels import caution_panel, deco_panel
from shell_panels import exit_panel, language_panel, loading_panel, profile_panel, profile_shortcuts, setting_panel
from shop_panels import shop_panel
from services_panels import services_panels, with_cloud_buttons, with_leaderboard_buttons, with_result_leaderboard_button
from outreach_panels import links_panel, promotion_icons, rating_panel, share_notice
import shop_panels

SOUNDS = {
    "mainBackgroundMusic": ["music/bgm0_start.ogg", "music/bgm1_normal.ogg", "music/bgm2_speed.ogg",
                            "music/bgm3_min.ogg", "music/bgm4_score.ogg"],
    "logoSound": "sounds/logo.wav",
    "catSound": ["sounds/cat_kitten.wav", "sounds/cat_grumpy.wav", "sounds/cat_sleepy.wav",
                 "sounds/cat_chirpy.wav", "sounds/cat_big.wav", "sounds/cat_kitten_double.wav",
                 "sounds/cat_chirpy_trill.wav"],
    "catFishSound": "sounds/catfish.wav",
    "popSound": "sounds/pop.wav",
    "boomSound": "sounds/boom.wav",
    "buttonSound": "sounds/button.wav",
    "panelDropSound": "sounds/paneldrop.wav",
    "warningSound": "sounds/warning.wav",
    "surpriseSound": "sounds/surprise.wav",
    "bestscoreSound": "sounds/bestscore.wav",
    "gameoverSound": "sounds/gameover.wav",
    "uhohSound": "sounds/uhoh.wav",
}

MODES = [  # name, picture, title term, description term, lock term
    ("normal", "mode_normal.svg", "Basic_NormalMode_Title", "Basic_NormalMode_Description", None),
    ("speed", "mode_speed.svg", "Basic_SpeedMode_Title", "Basic_SpeedMode_Description", "Basic_SpeedMode_Lock"),
    ("min", "mode_min.svg", "Basic_MinMode_Title", "Basic_MinMode_Description", "Basic_MinMode_Lock"),
    ("score", "mode_score.svg", "Basic_ScoreMode_Title", "Basic_ScoreMode_Description", "Basic_ScoreMode_Lock"),
]
MODE_X = [-390, -130, 130, 390]


def controllers():
    return obj("GameController", components=[
        {"type": "MainController"},
        {"type": "PhysicsLayers", "apart": [[ZONE_LAYER, l] for l in range(32) if l != SETTLED_LAYER]},
        {"type": "BackButtonController"},
        {"type": "AnalyticsController"},
        {"type": "MainFooterButtonController",
         "mainPanel": ["shopPanel", "decoPanel", "startPanel", "profilePanel", "settingPanel"],
         "mainText": ["footerShopSelected", "footerDecoSelected", "footerHomeSelected", "footerProfileSelected",
                      "footerSettingSelected"]},
        {"type": "ScreenSafeAreaController", "mainCanvas": ["Canvas", "PlayCanvas", "DiscoverCanvas"],
         "mainCamera": "Main Camera", "wall_L": "wallRimLeft", "wall_R": "wallRimRight",
         "panel": ["gameoverSafeAreaPanel"]},
        {"type": "BlinkController", "blinkDuration": 0.25},
        dict({"type": "SoundManager"}, **SOUNDS),
        dict({"type": "ResourceController",
              "catBallImage_Default": [f"art/cats/cat{i:02d}_preview.svg" for i in range(1, 12)]},
             **shop_panels.item_labels()),
        *ad_panels.controllers(),
    ])


def round_button(name, icon, colour, pos, method, target="", arg=None, size=150, mark=None, caption=None):
    children = [obj(name + "Icon", rect(size=(size * 0.55, size * 0.55)),
                    [image("ui/icons/" + icon + ".svg", INK, raycast=False)])]
    if mark:
        children.append(obj(mark, rect(size=(size * 0.62, size * 0.62)),
                            [image("ui/icons/cross.svg", raycast=False)], active=False))
    if caption:
        children.append(obj(name + "Caption", rect(pos=(0, -size * 0.5 - 34), size=(260, 56)),
                            [label(term=caption, size=36, color=INK_SOFT, bold=True)]))
    return [
        obj(name + "Shadow", rect(pos=(pos[0], pos[1] - 10), size=(size, size)),
            [image("ui/button_round_shadow.svg", raycast=False)]),
        obj(name, rect(pos=pos, size=(size, size)),
            [image(f"ui/button_round_{colour}.svg"), button(method, target, arg)], children),
    ]


def wide_button(name, colour, pos, term, method, target="", arg=None, size=(440, 140), font=54):
    return [
        obj(name + "Shadow", rect(pos=(pos[0], pos[1] - 10), size=size), [image("ui/button_shadow.svg", raycast=False)]),
        obj(name, rect(pos=pos, size=size), [image(f"ui/button_{colour}.svg"), button(method, target, arg)],
            [obj(name + "Text", rect(pos=(0, 4), size=(size[0] - 40, size[1] - 30)),
                 [label(term=term, size=font, color=INK, bold=True, wrap=False)])]),
    ]


ZONE_LAYER = 10
SETTLED_LAYER = 8
# The start line runs just below the biggest waiting cat (MainController::WAITING_Y 670, level 5 reaching
# down to 564), so a pile never meets a cat that waits; with cats that roll, this keeps a game about as
# long as it was with cats that slid.
START_LINE_Y = 550
DANGER_TOP = 550
DANGER_HEIGHT = 260


def zones():
    """The two trigger zones at the top of the box; they meet only settled balls."""
    return [
        obj("startLine", layer=ZONE_LAYER, position=[0, START_LINE_Y, 0], active=False, components=[
            {"type": "SpriteRenderer", "picture": "art/ui/start_line.svg", "size": [1080, 28], "sortingOrder": 30,
             "color": "#ffffff00"},
            {"type": "BoxCollider2D", "size": [1080, 24], "isTrigger": True},
            {"type": "StartLineController"}]),
        obj("dangerousArea", layer=ZONE_LAYER, position=[0, DANGER_TOP - DANGER_HEIGHT / 2, 0], active=False,
            components=[{"type": "BoxCollider2D", "size": [1080, DANGER_HEIGHT], "isTrigger": True},
                        {"type": "DangerousAreaController"}]),
        obj("ceiling", tag="Ground", position=[0, 1100, 0], active=False,
            components=[{"type": "BoxCollider2D", "size": [1400, 120]}]),
    ]


def confetti():
    systems = []
    for i, (x, angle, picture) in enumerate([(-420, [55, 85], 0), (0, [75, 105], 2), (420, [95, 125], 4)], start=1):
        systems.append(obj(f"groundParticle{i}", position=[x, -960, 0], components=[{
            "type": "ParticleSystem", "picture": f"art/ui/confetti_{picture}.svg", "burstCount": 40,
            "emissionRate": 18, "duration": 2.5, "loop": True, "lifetime": [2.0, 3.2], "speed": [1300, 1900],
            "angle": angle, "size": [34, 56], "spin": [-360, 360], "gravity": -900, "sortingOrder": 60,
            "colors": ["#ff9fb4", "#ffcf5a", "#8fd3ff", "#9be59b", "#c9a7ff"]}]))
    return systems


def pause_button():
    # Within the play header's top 150 pixels, clear of the waiting cat.
    return obj("pauseButtonHolder", rect(pos=(-82, -72), size=(120, 120), anchor=(1, 1)), children=[
        *round_button("pauseButton", "pause", "yellow", (0, 0), "PauseGame", "GameController", size=112)],
        active=False)


def default_focus(objects):
    """The keyboard focus lands on this button first when its panel opens (the button is the last object)."""
    for c in objects[-1]["components"]:
        if c["type"] == "Button":
            c["defaultFocus"] = True
    return objects


def pause_panel():
    toggles = []
    # Each switch says what it switches, as on the settings panel.
    for i, (name, icon, method, mark, caption) in enumerate([
            ("PsoundButton", "music", "SoundOnOffButton", "PsoundButtonXImage", "Setting_Music"),
            ("PeffectButton", "sound", "EffectOnOffButton", "PeffectButtonXImage", "Setting_Effect"),
            ("PcatsoundButton", "voice", "CatsoundOnOffButton", "PcatsoundButtonXImage", "Setting_CatSound"),
            ("PvibrationButton", "vibration", "VibarationButton", "PvibraionButtonXImage", "Setting_Vibration"),
            ("PguidelineButton", "guideline", "GuidelineButton", "PguidelineButtonXImage", "Setting_Guideline")]):
        toggles.append(obj(name + "Holder", rect(size=(170, 150)), children=[
            *round_button(name, icon, "blue", (0, 10), method, "GameController", mark=mark, size=116),
            obj(name + "Caption", rect(pos=(0, -84), size=(170, 60)),
                [label(term=caption, size=24, color=INK_SOFT, bold=True)])]))
    return obj("pausePanel", fill(), [image(color=DIM)], [
        obj("pauseInnerPanel", rect(pos=(0, 40), size=(960, 1000)), [image("ui/panel_medium.svg")], [
            obj("pauseRibbon", rect(pos=(0, 470), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
                [obj("pauseRibbonText", rect(pos=(0, 12), size=(520, 90)),
                     [label(term="Pause_Title", size=56, color=WHITE, bold=True)])]),
            obj("pauseGameModeTitleText", rect(pos=(0, 300), size=(820, 90)), [label("", size=58, color=INK, bold=True)]),
            obj("pauseGameModeDescriptionText", rect(pos=(0, 170), size=(800, 150)),
                [label("", size=38, color=INK_SOFT)]),
            # A switch the device cannot use (vibration without rumble) leaves the row closed up.
            obj("pauseToggles", rect(pos=(0, -10), size=(850, 150)),
                [{"type": "LayoutGroup", "direction": "horizontal", "stretchChildren": False, "fitContent": True}],
                toggles),
            *default_focus(wide_button("pauseResumeButton", "yellow", (0, -220), "Basic_Resume", "ResumeGame",
                                       "GameController")),
            *wide_button("pauseQuitButton", "grey", (0, -380), "Pause_QuitGame", "RetryGame", "GameController"),
        ]),
    ], active=False)


def tutorial_panel():
    pages = []
    for n in range(1, 6):
        last = n == 5
        pages.append(obj(f"tutorialPanel{n}", rect(pos=(0, 60), size=(900, 1200)),
                         [image(f"tutorial/page{n}.svg")], [
            obj(f"tutorialTitle{n}", rect(pos=(0, -345), size=(820, 80)),
                [label(term=f"Tutorial_Page{n}_Title", size=54, color=INK, bold=True)]),
            obj(f"tutorialDescription{n}", rect(pos=(0, -450), size=(820, 130)),
                # Page 1 says how to aim with what the player uses (the game picks the words).
                [label(term="Tutorial_Page1_Description_Mouse" if n == 1 else f"Tutorial_Page{n}_Description",
                       size=36, color=INK_SOFT)]),
            *wide_button(f"tutorialNextButton{n}", "green" if last else "yellow", (0, -720),
                         "Tutorial_Start" if last else "Basic_Next",
                         "ShowTutorialComplete" if last else "ShowTutorialMiddle", "GameController",
                         None if last else n, size=(420, 130)),
        ], scale=0))
    return obj("tutorialPanel", fill(), [image(color=DIM)], pages, active=False)


def play_start_panel():
    return obj("playStartPanel", fill(), [image(color="#3b2f3a55")], [
        *label_pair("playStartCountText", (0, 220), (900, 260), 200, front=GOLD, depth=10, text=""),
    ], active=False)


def result_panel():
    cats = []
    for i, (x, y) in enumerate([(-300, -60), (0, -20), (300, -60)], start=1):
        cats.append(obj(f"gameoverCatImage{i}", rect(pos=(x, y), size=(300, 300)),
                        [image(f"ui/result_cat{i}_0.svg", raycast=False)], scale=0))
    mode_titles = [obj(f"gameover{Mode}Text", rect(pos=(0, 470), size=(800, 80)),
                       [label(term=term, size=50, color=INK_SOFT, bold=True)], active=False)
                   for Mode, term in [("Normal", "Basic_NormalMode_Title"), ("Speed", "Basic_SpeedMode_Title"),
                                      ("Min", "Basic_MinMode_Title"), ("Score", "Basic_ScoreMode_Title")]]
    return obj("gameoverPanel", fill(), children=[
        obj("gameoverBackgroundPanel", fill(), [image("backgrounds/bg00_paws.svg", "#fff4e8")], active=False),
        obj("gameoverSafeAreaPanel", fill(), children=[
            obj("gameoverTitleImage", rect(pos=(0, 640), size=(720, 170)), [image("ui/panel_header.svg", raycast=False)],
                [obj("gameoverTitleText", rect(pos=(0, 14), size=(600, 100)),
                     [label(term="GameOver_Title", size=62, color=WHITE, bold=True)])], scale=0),
            *mode_titles,
            *label_pair("gameoverScoreText", (0, 300), (1000, 190), 160, front="#ffff8c", depth=8, text="0"),
            *label_pair("gameoverTopScoreText", (0, 170), (800, 70), 50, front="#fff3c4", depth=4, text="TOP 0"),
            *cats,
            obj("gameoverCoinRow", rect(pos=(0, -290), size=(420, 110)), [image(color="#ffffffe6", cornerRadius=55)], [
                obj("gameoverCoinIcon", rect(pos=(-140, 0), size=(96, 96)), [image("ui/fish_coin.svg", raycast=False)]),
                *label_pair("gameoverCoinText", (40, 2), (240, 80), 60, front=GOLD, depth=4, text="0"),
                obj("gameoverDoubleCoinPanel", rect(pos=(250, 30), size=(130, 90)),
                    [image(color=PINK, cornerRadius=45, raycast=False)],
                    [obj("gameoverDoubleCoinText", rect(size=(120, 80)), [label("x2", size=50, color=WHITE, bold=True)])],
                    active=False),
            ]),
            obj("gameoverRankPanel", rect(pos=(0, -430), size=(800, 130)), [image(color="#ffffffcc", cornerRadius=40)], [
                obj("gameoverRankText1", rect(pos=(0, 25), size=(760, 60)), [label(".", size=36, color=INK)]),
                obj("gameoverRankText2", rect(pos=(0, -30), size=(760, 50)), [label(".", size=32, color=INK_SOFT)]),
            ], active=False),
            obj("gameoverADPanel1", rect(pos=(0, -565), size=(600, 120)), children=[ad_panels.gameover_ad_button()],
                active=False),
            obj("gameoverADPanel2", rect(pos=(0, -560), size=(600, 120)), active=False),
            obj("skipButtonHolder", rect(pos=(-230, -700), size=(440, 140)), children=[
                *wide_button("skipButton", "yellow", (0, 0), "Basic_Home", "ReturnToStartPanel", "GameController",
                             size=(420, 130))]),
            obj("shareButtonHolder", rect(pos=(230, -700), size=(440, 140)), children=[
                *wide_button("shareButton", "blue", (0, 0), "Basic_Share", "RecordShareButton", "GameController",
                             size=(420, 130))]),
        ]),
    ], active=False)


def new_record_panel():
    return obj("newRecordPanel", fill(), [image(color="#3b2f3a40")], [
        obj("newRecordText", rect(pos=(0, 260), size=(900, 520)), [image("ui/new_record.svg", raycast=False)], [
            obj("newRecordTitle", rect(pos=(0, -150), size=(640, 90)),
                [label(term="GameOver_NewRecord_Title_OneLine", size=54, color=WHITE, bold=True, wrap=False)])]),
        # The rank lines sit on a dark plate: the dimmed box behind them is pale.
        obj("newRankPlate", rect(pos=(0, -170), size=(700, 220)),
            [image(color="#3b2f3ad9", cornerRadius=50, raycast=False)]),
        *label_pair("newRankText", (0, -120), (900, 80), 48, front=WHITE, depth=4, text=""),
        *label_pair("newRecordText", (0, -220), (900, 70), 40, front="#fff3c4", depth=4, text=""),
        *wide_button("newRecordSkipButton", "yellow", (0, -520), "Basic_Next", "NewRecordSkipButton",
                     "GameController", size=(420, 130)),
    ], active=False)


def logo_panel():
    return obj("logoPanel", fill(), [image(color=CREAM)], [
        obj("logoIcon", rect(pos=(0, 80), size=(420, 420)), [image("icon/purrfall.svg", raycast=False)]),
        obj("logoCaption", rect(pos=(0, -220), size=(900, 90)),
            [label(term="App_Name", size=64, color=INK_SOFT, bold=True)]),
    ])


def title_panel():
    cats = []
    for i, (x, y, s) in enumerate([(-300, -180, 300), (0, -130, 340), (300, -180, 300)], start=1):
        cats.append(obj(f"titleCatImage{i}", rect(pos=(x, y), size=(s, s)),
                        [image(f"ui/title_cat{i}.svg", raycast=False)], scale=0))
    return obj("titlePanel", fill(), [image("backgrounds/bg00_paws.svg", "#fff4e8")], [
        obj("titleLogo", rect(pos=(0, 380), size=(900, 319)), [image("ui/logo.svg", raycast=False)]),
        *cats,
    ])


def pulsing(parts):
    """The button of a wide button (not its shadow) swells gently while it shows."""
    for part in parts:
        if any(c.get("type") == "Button" for c in part.get("components", [])):
            part["components"].append({"type": "ButtonEffectController"})
    return parts


def start_panel():
    cats, effects = [], []
    for i, (x, y, s) in enumerate([(-310, 330, 240), (0, 370, 270), (310, 330, 240)], start=1):
        effects.append(obj(f"startTitleCatEffect{i}", rect(pos=(x, y), size=(60, 60)),
                           [image("ui/title_effect.svg", raycast=False)], active=False))
        cats.append(obj(f"startTitleCatImage{i}", rect(pos=(x, y), size=(s, s)),
                        [image(f"ui/title_cat{i}.svg", raycast=False)], scale=0))

    buttons = []
    for (mode, picture, title, _, _), x in zip(MODES, MODE_X):
        buttons.append(obj(f"{mode}ShadowButton", rect(pos=(x, -12), size=(220, 220)),
                           [image("ui/mode_shadow.svg", raycast=False)]))
    for number, ((mode, picture, title, _, _), x) in enumerate(zip(MODES, MODE_X), start=1):
        children = []
        if mode != "normal":
            children.append(obj(f"{mode}NewImage", rect(pos=(82, 82), size=(96, 96)),
                                [image("ui/badge_new.svg", raycast=False)], active=False))
        buttons.append(obj(f"{mode}Button", rect(pos=(x, 0), size=(220, 220)),
                           [image("ui/" + picture), button("PlayModeButton", "GameController", number)], children))
        buttons.append(obj(f"{mode}ModeName", rect(pos=(x, -148), size=(260, 56)),
                           [label(term=title, size=32, color=INK, bold=True, wrap=False)]))
        buttons.extend(label_pair(f"{mode}TopScoreText", (x, -205), (250, 56), 36, front=GOLD, depth=4,
                                  text="TOP 0"))
    buttons.extend(profile_shortcuts(MODE_X))

    inner = []
    for number, (mode, picture, title, description, lock) in enumerate(MODES, start=1):
        inner.append(obj(f"{mode}ModeInnerPanel", rect(pos=(0, -440), size=(960, 400)),
                         [image("ui/panel_small.svg")], [
                             obj(f"{mode}ModeTitle", rect(pos=(0, 130), size=(800, 80)),
                                 [label(term=title, size=58, color=INK, bold=True)]),
                             obj(f"{mode}ModeDescription", rect(pos=(0, 20), size=(780, 130)),
                                 [label(term=description, size=38, color=INK_SOFT)]),
                             *pulsing(wide_button(f"{mode}PlayButton", "yellow", (0, -120), "Basic_Play",
                                                  "ResetGame", "GameController", number, size=(420, 130))),
                         ], active=number == 1))
        if lock:
            inner.append(obj(f"{mode}ModeLockPanel", rect(pos=(0, -440), size=(960, 400)),
                             [image("ui/panel_small.svg", "#f4efe9")], [
                                 obj(f"{mode}LockIcon", rect(pos=(0, 120), size=(110, 110)),
                                     [image("ui/lock.svg", raycast=False)]),
                                 obj(f"{mode}LockDescription", rect(pos=(0, 10), size=(800, 110)),
                                     [label(term=lock, size=38, color=INK_SOFT)]),
                                 obj(f"{mode}ModeLockConditionText", rect(pos=(0, -110), size=(600, 90)),
                                     [label("0/0", size=64, color=INK, bold=True)]),
                             ], active=False))

    return obj("startPanel", fill(), [image("backgrounds/bg00_paws.svg", "#fff4e8")], [
        obj("startTitleImage", rect(pos=(0, 640), size=(820, 290)), [image("ui/logo.svg", raycast=False)], scale=0),
        *effects, *cats,
        obj("startButtonPanel", rect(pos=(0, 60), size=(1080, 520)), components=[], children=buttons + inner,
            active=False),
        *promotion_icons(),
        *ad_panels.start_shortcuts(),
    ])


def main_header():
    return obj("mainHeaderPanel", band("top", 200), children=[
        obj("mainHeaderInfoPanel", rect(pos=(0, 0), size=(1080, 200)), children=[
            *shop_panels.coin_plus_button(round_button),
            obj("headerCoinPill", rect(pos=(-330, 0), size=(340, 100)),
                [image(color="#ffffffe6", cornerRadius=50)], [
                    obj("headerCoinIcon", rect(pos=(-130, 0), size=(96, 96)), [image("ui/fish_coin.svg", raycast=False)]),
                    obj("headerCoinText", rect(pos=(30, 2), size=(230, 80)),
                        [label("0", size=56, color=INK, bold=True, wrap=False)]),
                ]),
        ]),
    ], active=False)


def main_footer():
    """The five main panels' buttons; the one on show is yellow and captioned (its "Selected" group)."""
    buttons = []
    specs = [("footerShopButton", "shop", "Main_Footer_Shop", [("ChangePanel", 0), ("ShopPanelButton", None)]),
             ("footerDecoButton", "deco", "Main_Footer_Deco", [("ChangePanel", 1)]),
             # Home shows today's coin adverts on its shortcut as they are now (the shop may have used one).
             ("footerHomeButton", "home", "Main_Footer_Home", [("ChangePanel", 2), ("ShortcutAdButtons", None)]),
             ("footerProfileButton", "profile", "Main_Footer_Profile", [("ChangePanel", 3), ("ProfilePanelButton", None)]),
             ("footerSettingButton", "settings", "Main_Footer_Setting", [("ChangePanel", 4), ("SettingPanelButton", None)])]
    for i, (name, icon, caption, calls) in enumerate(specs):
        x, size = -400 + 200 * i, 140
        on_click = [{"method": "ButtonSound", "target": "GameController"}]
        for method, arg in calls:
            call = {"method": method, "target": "profilePanel" if method == "ProfilePanelButton" else "GameController"}
            if arg is not None:
                call["arg"] = arg
            on_click.append(call)
        selected = name.replace("Button", "Selected")
        buttons += [
            obj(name + "Shadow", rect(pos=(x, 20), size=(size, size)), [image("ui/button_round_shadow.svg", raycast=False)]),
            obj(name, rect(pos=(x, 30), size=(size, size)), [image("ui/button_round_grey.svg"),
                                                            {"type": "Button", "onClick": on_click}], [
                obj(selected, rect(size=(size, size)), children=[
                    obj(selected + "Face", rect(size=(size, size)), [image("ui/button_round_yellow.svg", raycast=False)]),
                    obj(selected + "Caption", rect(pos=(0, -size * 0.5 - 34), size=(250, 56)),
                        [label(term=caption, size=34, color=INK, bold=True, wrap=False)]),
                ], active=False),
                obj(name + "Icon", rect(size=(size * 0.55, size * 0.55)), [image("ui/icons/" + icon + ".svg", INK,
                                                                                 raycast=False)]),
            ]),
        ]
    return obj("mainFooterPanel", band("bottom", 350), children=[
        obj("mainFooterInfoPanel", rect(pos=(0, -175), size=(1080, 300), anchor=(0.5, 1)),
            [image(color="#ffffffcc", cornerRadius=60)], buttons),
    ], active=False)


def notice(name, term, method="Hide"):
    return obj(name, fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj(name + "Card", rect(pos=(0, 0), size=(840, 580)), [image("ui/panel_small.svg")], [
            obj(name + "Caution", rect(pos=(0, 190), size=(120, 120)), [image("ui/caution.svg", raycast=False)]),
            obj(name + "Text", rect(pos=(0, 25), size=(740, 210)), [label(term=term, size=42, color=INK)]),
            *wide_button(name + "OkButton", "yellow", (0, -195), "Basic_OK", method, name, size=(360, 120)),
        ]),
    ], active=False)


def lock_notice():
    return obj("LockButtonEffectPanel", rect(pos=(0, 560), size=(900, 160)), [image("ui/notice.svg", raycast=False)], [
        obj("LockButtonEffectText", rect(pos=(60, 0), size=(700, 120)),
            [label(term="LockButtonEffect_Description1", size=38, color=INK)]),
    ], active=False)


def scene():
    canvas = obj("Canvas", components=[
        {"type": "Canvas"},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
    ], children=[
        start_panel(),
        pause_button(),
        # The score and coin pops of merges float over the box, under every panel that covers the game.
        obj("coinEffectPanel", fill()),
        obj("scoreEffectPanel", fill()),
        obj("playCoverPanel", fill(), [image(color="#00000001")], active=False),
        tutorial_panel(),
        new_record_panel(),
        with_result_leaderboard_button(result_panel()),
        play_start_panel(),
        pause_panel(),
        shop_panel(),
        *shop_panels.ingame_panels(),
        deco_panel(),
        with_leaderboard_buttons(profile_panel()),
        with_cloud_buttons(setting_panel()),
        main_header(),
        main_footer(),
        *shop_panels.outgame_panels(),
        links_panel(),
        rating_panel(),
        share_notice(),
        caution_panel(),
        title_panel(),
        logo_panel(),
        shop_panels.lock_notice(),
        notice("diskFullPanel", "Notice_DiskFull"),
        language_panel(),
        exit_panel(),
        *services_panels(),
        loading_panel(),
        *ad_panels.canvas_panels(),
        obj("transitionPanel", fill(), [image(color="#fdf3e700", raycast=False)]),
    ])
    # The play screen's canvas (play.json) draws below this one.
    canvas["components"][0]["sortingOrder"] = 10
    return {"objects": [
        obj("Main Camera", position=[0, 0, -10], tag="MainCamera",
            components=[{"type": "Camera", "orthographicSize": 960, "backgroundColor": CREAM}]),
        controllers(),
        *zones(),
        *confetti(),
        canvas,
    ]}


if __name__ == "__main__":
    write("main.json", scene())
