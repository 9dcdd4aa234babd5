"""The panels that send the player out of the game: the rating prompt's four pages, the share notice, the
outside links and the two promotion icons of the start panel."""
from scenelib import *


def _button(name, colour, pos, term, method, target, size=(380, 120), font=46):
    return [
        obj(name + "Shadow", rect(pos=(pos[0], pos[1] - 10), size=size), [image("ui/button_shadow.svg", raycast=False)]),
        obj(name, rect(pos=pos, size=size), [image(f"ui/button_{colour}.svg"), button(method, target)],
            [obj(name + "Text", rect(pos=(0, 4), size=(size[0] - 40, size[1] - 30)),
                 [label(term=term, size=font, color=INK, bold=True, wrap=False)])]),
    ]


def rating_panel():
    """ratingPanel with its four pages; RatingController turns them."""
    pages = []
    spec = [  # page, description, yes term, no term, picture
        (1, "Rating_Page1_Description", "Basic_Yes", "Basic_No", "ui/title_cat2.svg"),
        (2, "Rating_Page2_Description", "Basic_Yes", "Rating_Later", "ui/title_cat1.svg"),
        (3, "Rating_Page3_Description", "Rating_RateNow", "Rating_Later", "ui/title_cat3.svg"),
        (4, "Rating_Page4_Description", "Rating_SendMail", "Basic_Close", "ui/title_cat2.svg"),
    ]
    for page, description, yes, no, picture in spec:
        name = f"ratingPanel{page}"
        pages.append(obj(name, rect(pos=(0, 40), size=(900, 820)), [image("ui/panel_medium.svg")], [
            obj(name + "Cat", rect(pos=(0, 230), size=(260, 260)), [image(picture, raycast=False)]),
            obj(name + "Text", rect(pos=(0, 10), size=(760, 200)), [label(term=description, size=44, color=INK)]),
            *_button(name + "OkButton", "green", (0, -170), yes, f"Panel{page}OkButton", "ratingPanel",
                     size=(520, 120)),
            *_button(name + "CancelButton", "grey", (0, -310), no, f"Panel{page}CancelButton", "ratingPanel",
                     size=(420, 100), font=40),
        ], active=page == 1))
    return obj("ratingPanel", fill(), [image(color=DIM), {"type": "RatingController"}], pages, active=False)


def share_notice():
    """What the desktop's share did: where the picture went, or why it could not be saved."""
    return obj("shareNoticePanel", fill(), [image(color=DIM)], [
        obj("shareNoticeCard", rect(pos=(0, 0), size=(880, 600)), [image("ui/panel_small.svg")], [
            obj("shareNoticeIcon", rect(pos=(0, 190), size=(130, 130)), [image("ui/icons/share.svg", INK, raycast=False)]),
            obj("shareNoticeText", rect(pos=(0, 10), size=(780, 220)), [label("", size=36, color=INK)]),
            *_button("shareNoticeOkButton", "yellow", (0, -200), "Basic_OK", "ShareNoticeCloseButton",
                     "GameController", size=(360, 120)),
        ]),
    ], active=False)


def links_panel():
    """The settings panel's outside links: rating, feedback, privacy, the maker's pages and other games."""
    rows = [
        ("linksRateButton", "green", "Setting_Rate", "RatingOkButton"),
        ("linksBugReportButton", "blue", "Setting_BugReport", "BugReportButton"),
        ("linksPrivacyPolicyButton", "grey", "Setting_PrivacyPolicy", "PrivacyPolicyButton"),
        ("linksStickerButton", "pink", "Main_Promotion_Sticker", "LineStickerButton"),
    ]
    children = [
        obj("linksTitleRibbon", rect(pos=(0, 560), size=(640, 150)), [image("ui/panel_header.svg", raycast=False)],
            [obj("linksTitleText", rect(pos=(0, 12), size=(520, 90)),
                 [label(term="Setting_FollowUs", size=56, color=WHITE, bold=True)])]),
    ]
    for i, (name, colour, term, method) in enumerate(rows):
        children += _button(name, colour, (0, 380 - 150 * i), term, method, "GameController", size=(640, 120))
    socials = [("linksFacebookButton", "FacebookPageButton", "f"), ("linksInstagramButton", "InstagramPageButton", "ig"),
               ("linksTwitterButton", "TwitterPageButton", "x")]
    for i, (name, method, text) in enumerate(socials):
        x = -220 + 220 * i
        children += [
            obj(name + "Shadow", rect(pos=(x, -230), size=(150, 150)), [image("ui/button_round_shadow.svg", raycast=False)]),
            obj(name, rect(pos=(x, -220), size=(150, 150)), [image("ui/button_round_blue.svg"), button(method, "GameController")],
                [obj(name + "Text", rect(size=(120, 100)), [label(text, size=56, color=WHITE, bold=True, wrap=False)])]),
        ]
    games = [("linksOrloSpringButton", "OrloSpringButton", "Orlo Spring"),
             ("linksOrloSummerButton", "OrloSummerButton", "Orlo Summer"),
             ("linksQuillberryButton", "QuillberryButton", "Quillberry")]
    children.append(obj("linksMoreGamesText", rect(pos=(0, -360), size=(700, 60)),
                        [label(term="Main_Promotion_MoreGames", size=40, color=INK_SOFT, bold=True)]))
    for i, (name, method, title) in enumerate(games):
        x = -300 + 300 * i
        children.append(obj(name, rect(pos=(x, -450), size=(270, 100)), [image("ui/button_yellow.svg"), button(method, "GameController")],
                            [obj(name + "Text", rect(pos=(0, 3), size=(240, 70)), [label(title, size=32, color=INK, bold=True, wrap=False)])]))
    children += _button("linksCloseButton", "yellow", (0, -610), "Basic_Close", "Hide", "linksPanel", size=(400, 120))
    return obj("linksPanel", fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj("linksInnerPanel", rect(pos=(0, 0), size=(960, 1400)), [image("ui/panel_large.svg")], children),
    ], active=False)


def promotion_icons():
    """The start panel's two promotion icons (shown by the plays; see LineStickerIconButtonActive)."""
    icons = [("promotionLINEStickerIconButton", (-455, 560), "LineStickerIconButton", "Main_Promotion_Sticker", "pink"),
             ("promotionQBYIconButton", (455, 560), "QBYIconButton", "Main_Promotion_MoreGames", "purple")]
    out = []
    for name, pos, method, caption, colour in icons:
        out.append(obj(name, rect(pos=pos, size=(130, 130)),
                       [image(f"ui/button_round_{colour}.svg"), button(method, "GameController")], [
                           obj(name + "Icon", rect(size=(74, 74)), [image("ui/icons/star.svg", WHITE, raycast=False)]),
                           obj(name + "Caption", rect(pos=(0, -88), size=(200, 44)),
                               [label(term=caption, size=26, color=INK, bold=True)]),
                       ], active=False))
    return out


def setting_links_row():
    """The settings panel's row of the rating and the outside links (the links open in their own panel)."""
    return obj("ratingLinksPlace", rect(size=(0, 150)), children=[
        *_button("settingRateButton", "green", (-215, 0), "Setting_Rate", "RatingOkButton", "GameController",
                 size=(400, 120), font=44),
        *_button("settingLinksButton", "pink", (215, 0), "Setting_FollowUs", "Show", "linksPanel",
                 size=(400, 120), font=44),
    ])
