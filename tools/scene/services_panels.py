"""The game services on screen: the cloud save and load buttons of the settings panel with their
confirmations and notices, the leaderboard panel, and the leaderboard buttons of the profile and of the
result panel's rank block. main_scene.py puts the panels on its canvas and passes the settings, profile and
result panels through the with_* functions."""
from scenelib import *
from shell_panels import calls, modal, ribbon, wide

LEADERBOARD_ROWS = 18
PROFILE_MODES = {"n": 1, "h": 2, "m": 3, "s": 4}


def find(tree, name):
    if tree.get("name") == name:
        return tree
    for child in tree.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def cloud_button(name, term, icon, click, x):
    return obj(name + "Holder", rect(pos=(x, 0), size=(420, 130)), children=[
        obj(name + "Shadow", rect(pos=(0, -10), size=(400, 120)), [image("ui/button_shadow.svg", raycast=False)]),
        obj(name, rect(size=(400, 120)), [image("ui/button_blue.svg"), click], [
            obj(name + "Icon", rect(pos=(-150, 2), size=(60, 60)), [image("ui/icons/" + icon + ".svg", INK,
                                                                           raycast=False)]),
            obj(name + "Text", rect(pos=(32, 4), size=(296, 100)),
                [label(term=term, size=31, color=INK, bold=True)]),
        ]),
    ])


def with_cloud_buttons(setting):
    """The settings panel's cloud row: save (by hand, with its confirmation) and load."""
    row = find(setting, "cloudSaveLoadPlace")
    row.pop("active", None)
    row["children"] = [
        cloud_button("cloudSaveButton", "Setting_CloudSave", "cloud",
                     calls(("ButtonSound", "GameController"), ("SaveDataToCloudManual", "GameController"),
                           ("ClickSaveData", "GameController")), -215),
        cloud_button("cloudLoadButton", "Setting_CloudLoad", "cloud",
                     calls(("ButtonSound", "GameController"), ("ClickLoadData", "GameController")), 215),
    ]
    return setting


def with_leaderboard_buttons(profile):
    """The profile's trophy buttons open their mode's leaderboard."""
    for suffix, mode in PROFILE_MODES.items():
        find(profile, f"RankButton_Android_{suffix}")["components"][1] = calls(
            ("ButtonSound", "GameController"), ("ShowLeaderBoardUI", "GameController", mode))
    return profile


def with_result_leaderboard_button(result):
    """The result panel's rank block opens the board of the game just played."""
    block = find(result, "gameoverRankPanel")
    block["children"].append(
        obj("gameoverLeaderboardButton", rect(pos=(330, 0), size=(100, 100)),
            [image("ui/button_round_yellow.svg"),
             calls(("ButtonSound", "GameController"), ("ShowLeaderBoardUI", "GameController", 0))],
            [obj("gameoverLeaderboardIcon", rect(size=(56, 56)), [image("ui/icons/trophy.svg", INK, raycast=False)])]))
    for text in ("gameoverRankText1", "gameoverRankText2"):
        find(block, text)["rect"]["size"][0] = 560
        find(block, text)["rect"]["anchoredPosition"][0] = -40
    return result


def cloud_notice(name, term, ok_click):
    return obj(name, fill(), [image(color=DIM), {"type": "PanelSwitch"}], [
        obj(name + "Card", rect(size=(840, 560)), [image("ui/panel_small.svg")], [
            obj(name + "Icon", rect(pos=(0, 180), size=(120, 120)), [image("ui/icons/cloud.svg", "#7cb8e8",
                                                                           raycast=False)]),
            obj(name + "Text", rect(pos=(0, 25), size=(740, 190)), [label(term=term, size=42, color=INK)]),
            *wide(name + "OkButton", "yellow", (0, -185), "Basic_OK", ok_click, size=(360, 120), font=46),
        ]),
    ], active=False)


def confirmation(name, title, description, last_text, cancel_name, cancel_click, ok_name, ok_term, ok_click):
    return modal(name, (900, 900), [
        ribbon(name + "TitleRibbon", title, 420, width=800),
        obj(name + "Icon", rect(pos=(0, 230), size=(150, 150)), [image("ui/icons/cloud.svg", "#7cb8e8",
                                                                       raycast=False)]),
        obj(name + "Description", rect(pos=(0, 55), size=(800, 190)), [label(term=description, size=38, color=INK)]),
        obj(name + "LastSaveRow", rect(pos=(0, -130), size=(760, 130)), [image(color="#fff4e8", cornerRadius=40,
                                                                              raycast=False)], [
            obj(name + "LastSaveCaption", rect(pos=(0, 32), size=(700, 50)),
                [label(term="Cloud_LastSave", size=32, color=INK_SOFT, bold=True, wrap=False)]),
            obj(last_text, rect(pos=(0, -22), size=(700, 60)), [label("", size=40, color=INK, bold=True, wrap=False)]),
        ]),
        *wide(cancel_name, "grey", (-200, -320), "Basic_Cancel", cancel_click, size=(360, 120), font=46),
        *wide(ok_name, "yellow", (200, -320), ok_term, ok_click, size=(360, 120), font=46),
    ])


def cloud_panels():
    hide = lambda name: calls(("ButtonSound", "GameController"), ("Hide", name))
    save = confirmation(
        "saveDataPanel", "Cloud_Save_Title", "Cloud_Save_Description", "lastSaveText1",
        "saveCancelButton", calls(("ButtonSound", "GameController"), ("SaveDataToCloudCancel", "GameController")),
        "saveOkButton", "Basic_Save", calls(("ButtonSound", "GameController"), ("SaveDataToCloud", "GameController")))
    load = confirmation(
        "loadDataPanel", "Cloud_Load_Title", "Cloud_Load_Description", "lastSaveText2",
        "loadCancelButton", hide("loadDataPanel"),
        "loadOkButton", "Basic_Load", calls(("ButtonSound", "GameController"), ("LoadDataFromCloud", "GameController")))
    # The shadows go with their buttons (the load button hides when the slot is empty).
    for panel, button in ((load, "loadOkButton"), (load, "loadCancelButton")):
        card = panel["children"][0]
        shadow = next(c for c in card["children"] if c["name"] == button + "Shadow")
        card["children"].remove(shadow)
        shadow["rect"]["anchoredPosition"] = [0, -10]
        found = find(card, button)
        holder = obj(button + "Holder", rect(pos=found["rect"]["anchoredPosition"], size=found["rect"]["size"]),
                     children=[shadow, found])
        found["rect"] = dict(found["rect"], anchoredPosition=[0, 0])
        card["children"][card["children"].index(found)] = holder
    return [
        save, load,
        cloud_notice("saveSuccessPanel", "Cloud_SaveSuccess", hide("saveSuccessPanel")),
        cloud_notice("saveFailPanel", "Cloud_SaveFail", hide("saveFailPanel")),
        # The loaded save is read at the next launch: the notice closes the game.
        cloud_notice("loadSuccessPanel", "Cloud_LoadSuccess", calls(("QuitButton", "GameController"))),
        cloud_notice("loadFailPanel", "Cloud_LoadFail", hide("loadFailPanel")),
        cloud_notice("internetErrorPanel", "Notice_NoInternet", hide("internetErrorPanel")),
    ]


def leaderboard_panel():
    rows = []
    for i in range(1, LEADERBOARD_ROWS + 1):
        name = f"leaderboardRow{i}"
        y = 590 - (i - 1) * 64
        # A ranked row is a button: its game plays back (the play mark at its end says so).
        rows.append(obj(name, rect(pos=(0, y), size=(860, 56)), [
            image(color="#fff4e8", cornerRadius=28),
            calls(("ButtonSound", "GameController"), ("WatchButton", "leaderboardController", i))], [
            obj(name + "Rank", rect(pos=(-350, 0), size=(130, 50)),
                [label("", size=34, color=INK_SOFT, bold=True, align="middleRight", wrap=False)]),
            obj(name + "Name", rect(pos=(-40, 0), size=(420, 50)),
                [label("", size=34, color=INK, align="middleLeft", wrap=False)]),
            obj(name + "Score", rect(pos=(262, 0), size=(220, 50)),
                [label("", size=34, color=INK, bold=True, align="middleRight", wrap=False)]),
            obj(name + "Watch", rect(pos=(398, 0), size=(34, 34)),
                [image("ui/icons/play.svg", INK_SOFT, raycast=False)]),
        ], active=False))
    card = obj("leaderboardCard", rect(pos=(0, 10), size=(960, 1560)), [image("ui/panel_medium.svg")], [
        ribbon("leaderboardTitle", "Basic_NormalMode_Title", 760, width=720),
        obj("leaderboardCaption", rect(pos=(0, 650), size=(800, 60)),
            [label(term="GameOver_Ranking_Title", size=36, color=INK_SOFT, bold=True, wrap=False)]),
        *rows,
        obj("leaderboardStatusText", rect(pos=(0, 0), size=(800, 120)), [label("", size=42, color=INK_SOFT)]),
        *wide("leaderboardCloseButton", "grey", (0, -680), "Basic_Close", calls(("CloseButton", "leaderboardController")),
              size=(360, 110), font=44),
    ])
    return obj("leaderboardPanel", fill(), [image(color=DIM), {"type": "PanelSwitch"}], [card], active=False)


def services_panels():
    # The controller sits on an object of its own, awake while its panel is hidden.
    return [leaderboard_panel(), *cloud_panels(),
            obj("leaderboardController", components=[{"type": "LeaderboardPanelController"}])]
