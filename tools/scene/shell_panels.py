"""The frame around the game: the settings panel, the language choice, the exit question, the loading
notice and the profile panel, with the places in the settings panel where later switches and buttons go.
main_scene.py puts them on its canvas."""
from scenelib import *
import ad_panels
from outreach_panels import setting_links_row

LANGUAGES = [("en", "Language_English"), ("ko", "Language_Korean"), ("ja", "Language_Japanese"),
             ("zh-tw", "Language_ChineseTraditional"), ("zh-sc", "Language_ChineseSimplified"),
             ("es", "Language_Spanish"), ("pt", "Language_Portuguese")]

BACKGROUND = image("backgrounds/bg00_paws.svg", "#fff4e8")


def calls(*pairs):
    """A button with several calls: (method, target[, arg]) each."""
    on_click = []
    for p in pairs:
        c = {"method": p[0], "target": p[1]}
        if len(p) > 2:
            c["arg"] = p[2]
        on_click.append(c)
    return {"type": "Button", "onClick": on_click}


def ribbon(name, term, y, width=640):
    return obj(name, rect(pos=(0, y), size=(width, 150)), [image("ui/panel_header.svg", raycast=False)],
               [obj(name + "Text", rect(pos=(0, 12), size=(width - 140, 90)),
                    [label(term=term, size=54, color=WHITE, bold=True, wrap=False)])])


def wide(name, colour, pos, term, click, size=(420, 130), font=50):
    return [
        obj(name + "Shadow", rect(pos=(pos[0], pos[1] - 10), size=size), [image("ui/button_shadow.svg", raycast=False)]),
        obj(name, rect(pos=pos, size=size), [image(f"ui/button_{colour}.svg"), click],
            [obj(name + "Text", rect(pos=(0, 4), size=(size[0] - 40, size[1] - 30)),
                 [label(term=term, size=font, color=INK, bold=True, wrap=False)])]),
    ]


def toggle(name, icon, caption, method, mark, x, size=132):
    """A round switch with its crossed-out "off" mark and a caption below."""
    return obj(name + "Holder", rect(size=(180, 250)), children=[
        obj(name + "Shadow", rect(pos=(0, 40), size=(size, size)), [image("ui/button_round_shadow.svg", raycast=False)]),
        obj(name, rect(pos=(0, 50), size=(size, size)), [image("ui/button_round_blue.svg"),
                                                         calls((method, "GameController"))], [
            obj(name + "Icon", rect(size=(size * 0.55, size * 0.55)), [image("ui/icons/" + icon + ".svg", INK,
                                                                             raycast=False)]),
            obj(mark, rect(size=(size * 0.62, size * 0.62)), [image("ui/icons/cross.svg", raycast=False)], active=False),
        ]),
        obj(name + "Caption", rect(pos=(0, -58), size=(180, 84)),
            [label(term=caption, size=30, color=INK_SOFT, bold=True)]),
    ])


def place(name, height, slots):
    """An empty, hidden row where a later part of the game puts its buttons; the layout skips it until then."""
    return obj(name, rect(size=(0, height)), children=[obj(s, rect(pos=(x, 0), size=(w, height - 20)))
                                                       for s, x, w in slots], active=False)


def setting_panel():
    toggles = [
        toggle("soundButton", "music", "Setting_Music", "SoundOnOffButton", "soundButtonXImage", -360),
        toggle("effectButton", "sound", "Setting_Effect", "EffectOnOffButton", "effectButtonXImage", -180),
        toggle("catsoundButton", "voice", "Setting_CatSound", "CatsoundOnOffButton", "catsoundButtonXImage", 0),
        toggle("vibrationButton", "vibration", "Setting_Vibration", "VibarationButton", "vibrationButtonXImage", 180),
        toggle("guidelineButton", "guideline", "Setting_Guideline", "GuidelineButton", "guidelineButtonXImage", 360),
    ]
    rows = [
        # The ribbon rides across the card's top edge.
        obj("settingTopRow", rect(size=(0, 60)), children=[ribbon("settingTitleRibbon", "Setting_Title", 40)]),
        obj("settingToggleRow", rect(size=(0, 240)), children=[
            obj("settingToggles", rect(size=(900, 250)),
                [{"type": "LayoutGroup", "direction": "horizontal", "stretchChildren": False, "fitContent": True}],
                toggles)]),
        obj("settingLanguageRow", rect(size=(0, 150)), children=[
            obj("settingLanguageCaption", rect(pos=(-215, 0), size=(330, 90)),
                [label(term="Setting_Language", size=44, color=INK, bold=True, align="middleLeft")]),
            obj("settingLanguageButtonShadow", rect(pos=(170, -10), size=(440, 120)),
                [image("ui/button_shadow.svg", raycast=False)]),
            obj("settingLanguageButton", rect(pos=(170, 0), size=(440, 120)),
                [image("ui/button_yellow.svg"), calls(("Show", "languagePanel"))], [
                    obj("settingLanguageValueText", rect(pos=(0, 4), size=(400, 90)),
                        [label(term="Language_English", size=46, color=INK, bold=True, wrap=False)])]),
        ]),
        # Places for the cloud save, the rating and outside links, the advert consent and the two
        # accessibility switches; their parts of the game fill and show them.
        place("cloudSaveLoadPlace", 150, [("cloudSaveButtonPlace", -215, 400), ("cloudLoadButtonPlace", 215, 400)]),
        setting_links_row(),
        obj("adConsentPlace", rect(size=(0, 130)), children=[
            obj("adConsentButtonPlace", rect(size=(840, 110)), children=ad_panels.setting_consent_button())]),
        # Seeing the cats: level marks for players who tell colours apart with difficulty, and calmer effects.
        obj("accessibilityPlace", rect(size=(0, 230)), children=[
            obj("settingAccessibilityToggles", rect(size=(900, 250)),
                [{"type": "LayoutGroup", "direction": "horizontal", "stretchChildren": False, "fitContent": True}], [
                    toggle("showLevelsButton", "levels", "Setting_ShowLevels", "ShowLevelsButton",
                           "showLevelsButtonXImage", -100),
                    toggle("reduceMotionButton", "motion", "Setting_ReduceMotion", "ReduceMotionButton",
                           "reduceMotionButtonXImage", 100),
                ])]),
        # The version sits beside the quit button, so the whole card stays above the footer.
        obj("settingQuitRow", rect(size=(0, 150)), children=[
            *wide("settingQuitButton", "grey", (0, 0), "Basic_Quit", calls(("Show", "exitPanel")), size=(400, 120)),
            obj("versionText", rect(pos=(330, -30), size=(180, 44)),
                [label("v", size=28, color=INK_SOFT, align="middleRight", wrap=False)])]),
    ]
    inner = obj("settingInnerPanel", rect(pos=(0, 30), size=(960, 800)), [
        image("ui/panel_medium.svg"),
        {"type": "LayoutGroup", "direction": "vertical", "padding": [0, 0, 24, 24], "fitContent": True}], rows)
    return obj("settingPanel", fill(), [BACKGROUND], [inner], active=False)


def modal(name, card_size, children, card_pos=(0, 60)):
    return obj(name, fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj(name + "Card", rect(pos=card_pos, size=card_size), [image("ui/panel_medium.svg")], children),
    ], active=False)


def exit_panel():
    return modal("exitPanel", (900, 720), [
        ribbon("exitTitleRibbon", "Exit_Title", 340, width=700),
        obj("exitCat", rect(pos=(0, 130), size=(220, 220)), [image("ui/result_cat2_3.svg", raycast=False)]),
        obj("exitDescriptionText", rect(pos=(0, -50), size=(780, 130)),
            [label(term="Exit_Description", size=40, color=INK)]),
        *wide("exitCancelButton", "yellow", (-200, -230), "Basic_Cancel", calls(("Hide", "exitPanel")),
              size=(360, 120), font=46),
        *wide("exitQuitButton", "grey", (200, -230), "Basic_Quit", calls(("QuitButton", "GameController")),
              size=(360, 120), font=46),
    ])


def language_panel():
    buttons = []
    for i, (code, term) in enumerate(LANGUAGES):
        y = 330 - i * 118
        name = "languageButton_" + code
        buttons += [
            obj(name + "Shadow", rect(pos=(0, y - 8), size=(620, 100)), [image("ui/button_shadow.svg", raycast=False)]),
            obj(name, rect(pos=(0, y), size=(620, 100)),
                [image("ui/button_blue.svg"),
                 calls(("LanguageChangeButton", "GameController", code), ("Hide", "languagePanel"))], [
                    obj(name + "Text", rect(pos=(0, 3), size=(460, 80)),
                        [label(term=term, size=44, color=INK, bold=True, wrap=False)]),
                    obj("languageMark_" + code, rect(pos=(-250, 2), size=(64, 64)),
                        [image("ui/icons/check.svg", INK, raycast=False)], active=False),
                ]),
        ]
    return modal("languagePanel", (900, 1260), [
        ribbon("languageTitleRibbon", "Setting_Language", 610),
        *buttons,
        *wide("languageCloseButton", "grey", (0, -530), "Basic_Close", calls(("Hide", "languagePanel")),
              size=(360, 110), font=44),
    ])


def loading_panel():
    return obj("loadingPanel", fill(), [image(color=DIM), {"type": "LoadingPanelController"}], [
        obj("loadingCard", rect(pos=(0, 0), size=(700, 260)), [image("ui/panel_small.svg")], [
            obj("loadingCat", rect(pos=(-230, 0), size=(150, 150)), [image("ui/title_cat2.svg", raycast=False)]),
            obj("loadingText", rect(pos=(70, 0), size=(440, 100)),
                [label(term="A_LoadingPanel_Description", size=46, color=INK, bold=True, align="middleLeft",
                       wrap=False)]),
        ]),
    ], active=False)


# ---- the profile

PROFILE_MODES = [  # block, suffix, title term, rows (label name, caption term)
    ("normalModePanel", "n", "Basic_NormalMode_Title",
     [("playNumber", "Profile_PlayNumber"), ("topScore", "Profile_TopScore"), ("averScore", "Profile_AverageScore"),
      ("lastScore", "Profile_LastScore"), ("averPlayTime", "Profile_AveragePlayTime")]),
    ("hardModePanel", "h", "Basic_SpeedMode_Title",
     [("playNumber", "Profile_PlayNumber"), ("topScore", "Profile_TopScore"), ("averScore", "Profile_AverageScore"),
      ("lastScore", "Profile_LastScore"), ("averPlayTime", "Profile_AveragePlayTime")]),
    ("minModePanel", "m", "Basic_MinMode_Title",
     [("playNumber", "Profile_PlayNumber"), ("topScore", "Profile_TopScore"), ("averScore", "Profile_AverageScore"),
      ("lastScore", "Profile_LastScore")]),
    ("scoreModePanel", "s", "Basic_ScoreMode_Title",
     [("playNumber", "Profile_PlayNumber"), ("topScore", "Profile_TopTime"), ("averPlayTime", "Profile_AveragePlayTime"),
      ("lastScore", "Profile_LastTime")]),
]
MODE_PICTURES = {"n": "mode_normal.svg", "h": "mode_speed.svg", "m": "mode_min.svg", "s": "mode_score.svg"}
ROW = 74


def profile_block(block, suffix, title, rows):
    height = 150 + ROW * len(rows) + 110
    top = height / 2
    children = [
        obj(f"profileModeIcon_{suffix}", rect(pos=(-360, top - 80), size=(100, 100)),
            [image("ui/" + MODE_PICTURES[suffix], raycast=False)]),
        obj(f"profileModeTitle_{suffix}", rect(pos=(40, top - 80), size=(640, 80)),
            [label(term=title, size=50, color=INK, bold=True, align="middleLeft", wrap=False)]),
    ]
    for i, (name, caption) in enumerate(rows):
        y = top - 165 - i * ROW
        children += [
            obj(f"profileRow_{name}_{suffix}", rect(pos=(0, y), size=(840, ROW - 8)),
                [image(color="#fff4e8", cornerRadius=30, raycast=False)]),
            obj(f"profileCaption_{name}_{suffix}", rect(pos=(-150, y), size=(500, 60)),
                [label(term=caption, size=36, color=INK_SOFT, align="middleLeft", wrap=False)]),
            obj(f"{name}_{suffix}", rect(pos=(250, y), size=(300, 60)),
                [label("0", size=40, color=INK, bold=True, align="middleRight", wrap=False)]),
        ]
    y = -top + 70
    children += [
        obj(f"rankText_{suffix}", rect(pos=(-60, y), size=(600, 70)),
            [label(term="Profile_NoRank", size=38, color=PINK, bold=True, align="middleLeft", wrap=False)]),
        obj(f"RankButton_Android_{suffix}", rect(pos=(340, y), size=(100, 100)),
            [image("ui/button_round_yellow.svg"), calls(("ButtonSound", "GameController"))],
            [obj(f"RankButtonIcon_{suffix}", rect(size=(56, 56)), [image("ui/icons/trophy.svg", INK, raycast=False)])],
            active=False),
        obj(f"RankButton_iOS_{suffix}", rect(pos=(340, y), size=(100, 100)), active=False),
    ]
    return obj(block, rect(size=(920, height)), [image("ui/panel_small.svg")], children)


def profile_panel():
    blocks = [profile_block(*m) for m in PROFILE_MODES]
    content = obj("profileContentPanel", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                          "anchoredPosition": [0, 0], "size": [0, 2000]},
                  [{"type": "LayoutGroup", "direction": "vertical", "spacing": 36, "padding": [40, 40, 30, 60],
                    "fitContent": True}], blocks)
    return obj("profilePanel", fill(), [BACKGROUND, {"type": "ProfilePanelController"}], [
        obj("profileScrollView", rect(pos=(0, -25), size=(1000, 1210)),
            [{"type": "RectMask"}, {"type": "ScrollRect", "content": "profileContentPanel", "movementType": "elastic"},
             image(color="#ffffff01")], [content]),
        ribbon("profileTitleRibbon", "Profile_Title", 640),
        *profile_shortcut_hosts(),
    ])


SHORTCUT_MODES = ["normal", "speed", "min", "score"]


def profile_shortcuts(mode_x):
    """Invisible buttons over the start panel's best labels that open the profile at their mode. The
    shortcut itself lives on the profile panel, which is on show while it glides."""
    out = []
    for mode, x in zip(SHORTCUT_MODES, mode_x):
        out.append(obj(f"{mode}ProfileGoButton", rect(pos=(x, -205), size=(250, 60)),
                       [image(color="#ffffff01"), calls(("ClickDirectGoButton", f"{mode}ProfileGo"))]))
    return out


def profile_shortcut_hosts():
    return [obj(f"{mode}ProfileGo", components=[{"type": "ProfileDirectGoButton", "profileItemName": mode}])
            for mode in SHORTCUT_MODES]
