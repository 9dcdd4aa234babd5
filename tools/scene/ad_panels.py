"""The rewarded adverts' screens: the house advert showcase with its countdown and close control, the
overlay shown while an advert plays, the first-run consent question, the reward panel, the start panel's coin-advert shortcut, the play-again offer's two ways to accept, and the shop's
coin-advert block (ad_coin_block, placed in the shop's special-offers container)."""
from scenelib import *

CONTROLLER = "GameController"
PURPLE_INK = "#5b3f86"

# The house network's showcases: a cat, an accessory, a mode to try.
SHOWCASES = [
    ("art/cats/cat07_portrait.svg", "HouseAd_Cat_Title", "HouseAd_Cat_Description"),
    ("art/acc/icons/acc1_05.svg", "HouseAd_Acc_Title", "HouseAd_Acc_Description"),
    ("art/ui/mode_speed.svg", "HouseAd_Mode_Title", "HouseAd_Mode_Description"),
]


def _wide(name, colour, pos, size, children, method, arg=None, target=CONTROLLER):
    return [
        obj(name + "Shadow", rect(pos=(pos[0], pos[1] - 10), size=size), [image("ui/button_shadow.svg", raycast=False)]),
        obj(name, rect(pos=pos, size=size), [image(f"ui/button_{colour}.svg"), button(method, target, arg)], children),
    ]


def _caption(name, term="", text="", size=(300, 80), pos=(0, 4), font=44, color=INK):
    return obj(name, rect(pos=pos, size=size), [label(text, term, font, color, bold=True, wrap=False)])


def controllers():
    """The advert and clock controllers, on the game controller's object."""
    return [{"type": "AdController"}, {"type": "TimeController"}]


def house_ad_panel():
    """Drawn over everything while a house advert shows; the showcase component hides it at start."""
    return obj("houseAdPanel", fill(), [
        image("backgrounds/bg02_yarn.svg", "#fff0f4"),
        {"type": "HouseAdShowcase", "pictures": [p for p, _, _ in SHOWCASES],
         "titles": [t for _, t, _ in SHOWCASES], "descriptions": [d for _, _, d in SHOWCASES]},
    ], [
        obj("houseAdTopBar", band("top", 190), [image(color="#ffffffcc")], [
            obj("houseAdSponsorText", rect(pos=(0, -95), size=(680, 70), anchor=(0.5, 1)),
                [label(term="HouseAd_Sponsored", size=36, color=INK_SOFT, bold=True, wrap=False)]),
            obj("houseAdCountdown", rect(pos=(110, -95), size=(130, 130), anchor=(0, 1)), children=[
                obj("houseAdCountdownBack", rect(size=(124, 124)), [image("ui/clock_back.svg", raycast=False)]),
                obj("houseAdCountdownImage", rect(size=(110, 110)),
                    [image("ui/clock_fill.svg", GOLD, raycast=False, imageType="filled", fillAmount=1)]),
                obj("houseAdCountdownFrame", rect(size=(124, 124)), [image("ui/clock_frame.svg", raycast=False)]),
                obj("houseAdCountdownText", rect(size=(110, 80)), [label("5", size=56, color=INK, bold=True)]),
            ]),
            obj("houseAdCloseButton", rect(pos=(-110, -95), size=(120, 120), anchor=(1, 1)),
                [image("ui/ad_close.svg"), button("HouseAdCloseButton", "houseAdPanel")]),
        ]),
        obj("houseAdCard", rect(pos=(0, 60), size=(940, 1300)), [image("ui/panel_large.svg")], [
            obj("houseAdPictureBack", rect(pos=(0, 230), size=(660, 660)),
                [image(color="#ffe3ec", cornerRadius=330, raycast=False)]),
            obj("houseAdPicture", rect(pos=(0, 230), size=(560, 560)),
                [image(SHOWCASES[0][0], raycast=False, preserveAspect=True)]),
            obj("houseAdTitleText", rect(pos=(0, -180), size=(860, 150)),
                [label(term=SHOWCASES[0][1], size=52, color=INK, bold=True)]),
            obj("houseAdDescriptionText", rect(pos=(0, -350), size=(820, 160)),
                [label(term=SHOWCASES[0][2], size=42, color=INK_SOFT)]),
            obj("houseAdRewardPill", rect(pos=(0, -510), size=(800, 110)),
                [image(color=PURPLE_INK, cornerRadius=55, raycast=False)], [
                    obj("houseAdRewardText", rect(size=(760, 80)), [label("", size=34, color=WHITE, bold=True, wrap=False)]),
                ]),
        ]),
    ])


def ad_playing_panel():
    return obj("adPlayingPanel", fill(), [image(color=DIM), {"type": "AdPlayingController"}], [
        obj("adPlayingIcon", rect(pos=(0, 160), size=(200, 200)), [image("ui/ad_icon.svg", raycast=False)]),
        obj("adPlayingText", rect(pos=(0, 0), size=(800, 90)), [label(term="Ad_Playing", size=52, color=WHITE, bold=True)]),
        obj("closeCallbackText", rect(pos=(0, -320), size=(700, 50)), [label("clsoe callback : X", size=30, color="#ffffffaa")]),
        obj("rewardCallbackText", rect(pos=(0, -370), size=(700, 50)), [label("reward callback: X", size=30, color="#ffffffaa")]),
    ], active=False)


def ad_playing_close_button():
    """The overlay's own way out (AdPlayingController shows it 3 s into an advert): drawn over the showcase,
    exactly on its close control, so a player whose advert stalls can always leave it. It closes the showcase
    if one is up, and takes the advert as closed (a reward earned is paid once)."""
    close = button("HouseAdCloseButton", "houseAdPanel")
    close["onClick"].append({"method": "ADPlayingPanelCloseButton", "target": CONTROLLER})
    return obj("adPlayingCloseButton", rect(pos=(-110, -95), size=(120, 120), anchor=(1, 1)),
               [image("ui/ad_close.svg"), close], active=False)


def ad_consent_panel():
    return obj("adConsentPanel", fill(), [image(color=DIM)], [
        obj("adConsentCard", rect(pos=(0, 0), size=(960, 1080)), [image("ui/panel_medium.svg")], [
            obj("adConsentRibbon", rect(pos=(0, 510), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
                [obj("adConsentRibbonText", rect(pos=(0, 12), size=(560, 90)),
                     [label(term="AdConsent_Title", size=38, color=WHITE, bold=True, wrap=False)])]),
            obj("adConsentIcon", rect(pos=(0, 300), size=(180, 180)), [image("ui/ad_icon.svg", raycast=False)]),
            obj("adConsentDescription", rect(pos=(0, 75), size=(820, 250)),
                [label(term="AdConsent_Description", size=35, color=INK)]),
            *_wide("adConsentPersonalisedButton", "green", (0, -140), (640, 130),
                   [_caption("adConsentPersonalisedText", "AdConsent_Personalised", size=(600, 90), font=42)],
                   "ConsentPersonalisedButton"),
            *_wide("adConsentNonPersonalisedButton", "blue", (0, -310), (640, 130),
                   [_caption("adConsentNonPersonalisedText", "AdConsent_NonPersonalised", size=(600, 90), font=42)],
                   "ConsentNonPersonalisedButton"),
            obj("adConsentNote", rect(pos=(0, -440), size=(820, 70)),
                [label(term="AdConsent_Note", size=30, color=INK_SOFT)]),
        ]),
    ], active=False)


def purchase_success_panel():
    """The reward panel; entry 0 is the coin advert's 40 fish."""
    entries = [obj("purchasedItemPanel0", rect(pos=(0, 60), size=(700, 420)), children=[
        obj("purchasedItemPopPanel0", rect(pos=(0, 40), size=(120, 120)), children=[
            obj("purchasedItemGlow0", rect(size=(120, 120)), [image(color="#fff1c4", cornerRadius=60, raycast=False)]),
            obj("purchasedItemImage0", rect(pos=(0, 6), size=(84, 84)), [image("ui/fish_coin.svg", raycast=False)]),
        ]),
        obj("purchasedItemText0", rect(pos=(0, -180), size=(500, 90)),
            [label("+40", size=72, color=INK, bold=True, wrap=False)]),
    ])]
    return obj("purchaseSuccessPanel", fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj("purchaseSuccessCard", rect(pos=(0, 40), size=(900, 900)), [image("ui/panel_medium.svg")], [
            obj("purchaseSuccessRibbon", rect(pos=(0, 420), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
                [obj("purchaseSuccessTitle", rect(pos=(0, 12), size=(560, 90)),
                     [label(term="Shop_Reward_Title", size=44, color=WHITE, bold=True, wrap=False)])]),
            *entries,
            obj("purchaseSuccessOKButtonHolder", rect(pos=(0, -300), size=(400, 140)), children=[
                *wide_ok("purchaseSuccessOKButton", "purchaseSuccessPanel")]),
        ]),
    ], active=False)


def wide_ok(name, panel):
    return [obj(name, rect(size=(380, 130)), [image("ui/button_yellow.svg"), button("Hide", panel)], [
        _caption(name + "Text", "Basic_OK", size=(340, 90), font=50)])]


def start_shortcuts():
    """The start panel's coin-advert shortcut (a radial count of today's adverts) and the hidden second one."""
    return [
        obj("shortcutAdCoinButton", rect(pos=(455, 760), size=(130, 130)),
            [image("ui/button_round_purple.svg"), button("ShowAd", CONTROLLER, 100)], [
                obj("shortcutAdCoinButtonRing", rect(size=(112, 112)), [image(color="#ffffff55", cornerRadius=56, raycast=False)]),
                obj("shortcutAdCoinButtonFill", rect(size=(112, 112)),
                    [image("ui/clock_fill.svg", GOLD, raycast=False, imageType="filled", fillAmount=0.02)]),
                obj("shortcutAdCoinButtonIcon", rect(pos=(0, 4), size=(74, 74)), [image("ui/fish_coin.svg", raycast=False)]),
                obj("shortcutAdCoinButtonBadge", rect(pos=(0, -76), size=(120, 52)),
                    [image(color=PURPLE_INK, cornerRadius=26, raycast=False)], [
                        obj("shortcutAdCoinButtonText", rect(size=(110, 46)),
                            [label("5/5", size=32, color=WHITE, bold=True, wrap=False)])]),
                obj("shortcutAdCoinButtonAd", rect(pos=(-46, 44), size=(56, 56)), [image("ui/ad_icon.svg", raycast=False)]),
            ], active=False),
        obj("shortcutAdNextCatBallButton", rect(pos=(455, 600), size=(130, 130)),
            [image("ui/button_round_purple.svg", raycast=False)], active=False),
    ]


def play_again_buttons():
    """The play-again offer's two ways to accept: 900 fish, or an advert."""
    return [
        *_wide("playAgainCoinButton", "yellow", (-215, -205), (390, 140), [
            obj("playAgainCoinIcon", rect(pos=(-105, 4), size=(90, 90)), [image("ui/fish_coin.svg", raycast=False)]),
            _caption("playAgainCoinText", text="900", size=(200, 90), pos=(40, 4), font=58)],
            "PlayAgainCoinButton"),
        obj("playAgainADButton", rect(pos=(215, -205), size=(390, 140)),
            [image("ui/button_purple.svg"), button("PlayAgainADStartButton", CONTROLLER)], [
                obj("playAgainADIcon", rect(pos=(-120, 4), size=(84, 84)), [image("ui/ad_icon.svg", raycast=False)]),
                _caption("playAgainADText", "Basic_WatchAd", size=(240, 90), pos=(40, 4), font=44, color=WHITE)],
            active=False),
    ]


def gameover_ad_button():
    """The results panel's coin advert (purpose 200)."""
    # It rests at 1.25 and pulses to 1.75: sized so that even the pulse stays between the rank and the buttons.
    return obj("gameoverADButton1", rect(size=(580, 80)),
               [image("ui/button_purple.svg"), button("ShowAd", CONTROLLER, 200)], [
                   obj("gameoverADIcon", rect(pos=(-240, 2), size=(54, 54)), [image("ui/ad_icon.svg", raycast=False)]),
                   # One line in its one-line pill, clear of the icon.
                   obj("gameoverADText", rect(pos=(32, 3), size=(460, 64)),
                       [label(term="GameOver_AdOffer", size=24, color=WHITE, bold=True, wrap=False)])])


def setting_consent_button():
    """The settings panel's way back to the consent question; its label names the current choice."""
    return [
        obj("adConsentButtonShadow", rect(pos=(0, -10), size=(560, 116)), [image("ui/button_shadow.svg", raycast=False)]),
        obj("adConsentButton", rect(size=(560, 116)),
            [image("ui/button_blue.svg"), button("AdConsentSettingButton", CONTROLLER)], [
                obj("adConsentButtonIcon", rect(pos=(-215, 2), size=(54, 54)), [image("ui/ad_icon.svg", raycast=False)]),
                # Right of the icon, never over it; a long choice takes two lines.
                obj("adConsentButtonText", rect(pos=(38, 4), size=(432, 92)),
                    [label(term="Setting_AdConsent", size=30, color=INK, bold=True)])]),
    ]


def ad_coin_block():
    """The shop's coin advert: 40 fish, five a day; when they are used up the countdown to midnight."""
    return obj("adCoinBlock", rect(size=(940, 300)), [image("ui/panel_small.svg")], [
        obj("adCoinBlockIcon", rect(pos=(-340, 0), size=(170, 170)), [image("ui/fish_coin.svg", raycast=False)]),
        obj("adCoinBlockTitle", rect(pos=(40, 100), size=(560, 64)),
            [label(term="Shop_Special1_Title", size=46, color=INK, bold=True, align="middleLeft", wrap=False)]),
        obj("adCoinBlockDescription", rect(pos=(40, 38), size=(560, 76)),
            [label(term="Shop_Special1_Description", size=27, color=INK_SOFT, align="middleLeft")]),
        obj("adCoinNumberText", rect(pos=(40, -25), size=(560, 44)),
            [label("", size=32, color=PURPLE_INK, bold=True, align="middleLeft", wrap=False)]),
        obj("adCoinTimeCountText", rect(pos=(40, -25), size=(560, 44)),
            [label("", size=32, color=PURPLE_INK, bold=True, align="middleLeft", wrap=False)], active=False),
        obj("ADCoinButton", rect(pos=(120, -88), size=(400, 86)),
            [image("ui/button_purple.svg"), button("ShowAd", CONTROLLER, 100)], [
                _caption("ADCoinButtonText", "Basic_WatchAd", size=(360, 70), font=36, color=WHITE)]),
        obj("adCoinFinished", rect(pos=(120, -88), size=(420, 96)),
            [image(color="#f4efe9f0", cornerRadius=50)], [
                _caption("adCoinFinishedText", "Shop_Special1_Finished", size=(400, 80), font=36, color=INK_SOFT)],
            active=False),
    ])


def canvas_panels():
    """The advert panels of the main canvas, in drawing order (the showcase on top, and the overlay's close
    control over it)."""
    return [purchase_success_panel(), ad_consent_panel(), ad_playing_panel(), house_ad_panel(),
            ad_playing_close_button()]
