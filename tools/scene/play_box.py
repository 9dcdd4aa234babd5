"""The box and the cats of the play screen: floor and walls, the eleven ball templates with their faces
and accessory layers, the guide line, the next-ball preview, the combo banner, the new-cat panel and the
fish of the coin pops. play_scene.py puts these into play.json.

World units: x -540..540 is the visible width, balls wait at (0, 800), a template is drawn at scale 100."""
from scenelib import *

# Collider radius of each level in world units. Chosen by playing: a game lasts minutes, the box holds
# about a dozen mid-sized cats, and the eleventh cat (half the box wide) is rare but reachable.
BALL_RADII = [42, 55, 70, 86, 106, 128, 152, 178, 205, 235, 270]
# The art draws the body circle 200 units wide in a 512 frame: the picture is 2.56 radii wide.
PICTURE_PER_RADIUS = 2.56
FLOOR_TOP = -700
BALL_LAYER = 9
# Draw order on a ball, lowest first: cat, neck, eyes, head, side pieces.
FACE_ORDER = 10
ACCESSORY_ORDER = {"Acc2": 11, "Acc4": 12, "Acc1": 13, "Acc3L": 14, "Acc3R": 15}


def ball_template(level):
    # Cats turn as bodies do, so a pile rolls into its gaps instead of sliding and wedging; the face and the
    # accessory layers are children and turn with the cat. The waiting cat is kinematic and stays upright.
    r = BALL_RADII[level - 1] / 100.0
    size = round(PICTURE_PER_RADIUS * r, 4)
    faces = [f"art/cats/cat{level:02d}_face{i}.svg" for i in range(4)]
    layers = [obj(name, components=[{"type": "SpriteRenderer", "size": [size, size], "sortingOrder": order}])
              for name, order in ACCESSORY_ORDER.items()]
    return obj(f"ballPrefab{level}", tag=f"Ball{level}", layer=BALL_LAYER, scale=100, components=[
        {"type": "SpriteRenderer", "picture": faces[0], "size": [size, size], "sortingOrder": FACE_ORDER},
        {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 400, "useAutoMass": True,
         "angularDamping": 0.5},
        {"type": "CircleCollider2D", "radius": r, "friction": 0.35, "bounciness": 0.05},
        {"type": "BallController", "ballImages": faces},
    ], children=layers)


def guide_line_template():
    return obj("guideLine_Original", components=[
        {"type": "SpriteRenderer", "picture": "art/ui/guide_line.svg", "color": "#ffffffb0", "size": [1, 1],
         "sortingOrder": 1}])


def fish_template():
    return obj("fish_Image", rect(size=(84, 54)), [image("ui/fish.svg", raycast=False)])


def templates():
    return [ball_template(level) for level in range(1, 12)] + [guide_line_template(), fish_template()]


def box():
    """The floor and the two walls ("Ground"); the walls' inner faces are the screen's edges, x = +-540."""
    floor_y = FLOOR_TOP - 70
    wall = lambda side: obj(f"wall{'Left' if side < 0 else 'Right'}", tag="Ground",
                            position=[side * 600, 0, 0],
                            components=[{"type": "BoxCollider2D", "size": [120, 4000], "friction": 0.2}])
    rim = lambda side: obj(f"wallRim{'Left' if side < 0 else 'Right'}", position=[side * 534, -40, 0],
                           components=[{"type": "SpriteRenderer", "picture": "art/ui/box_wall.svg",
                                        "size": [12, 1360], "sortingOrder": 1, "color": "#ffffffcc"}])
    return obj("box", children=[
        # The wood goes on down to the screen's edge, over the end of the guide line.
        obj("floorBase", position=[0, floor_y - 60 - 600, 0], components=[
            {"type": "SpriteRenderer", "color": "#c99a6c", "size": [1200, 1200], "sortingOrder": 2}]),
        obj("floor", tag="Ground", position=[0, floor_y, 0], components=[
            {"type": "SpriteRenderer", "picture": "art/ui/box_floor.svg", "size": [1200, 140], "sortingOrder": 3},
            {"type": "BoxCollider2D", "size": [1200, 140], "friction": 0.5}]),
        wall(-1), wall(1), rim(-1), rim(1),
    ])


def next_ball_panel(anchor):
    """The preview of the next cat, in the header's right column (the game places it by mode): the frame
    hangs from the position the game gives, its title in the strip above it."""
    return obj("nextCatBallPanel", rect(pos=(-130, -35), size=(100, 100), anchor=anchor, pivot=(0.5, 1)), children=[
        obj("nextCatBallTitle", rect(pos=(0, 67), size=(160, 34)),
            [label(term="Play_NextCatBall", size=26, color=INK, bold=True, wrap=False)]),
        obj("nextCatBallFrame", rect(pos=(0, 0), size=(100, 100)), [image("ui/next_frame.svg", raycast=False)]),
        obj("nextCatBall", rect(pos=(0, 0), size=(260, 260)), [image("art/cats/cat01_preview.svg", raycast=False)],
            scale=0.3),
    ], active=False)


def combo_panel():
    return obj("comboPanel", rect(pos=(0, 4000), size=(620, 170), anchor=(0.5, 0.72)), children=[
        obj("comboBanner", rect(size=(620, 170)), [image("ui/combo_banner.svg", raycast=False)]),
        obj("comboText", rect(pos=(0, 6), size=(600, 150)),
            [label("1 Combo", size=104, color=WHITE, bold=True, wrap=False, raycastTarget=False)]),
    ])


def discover_panel():
    return obj("ballDiscoverPanel", fill(), [image(color=DIM)], [
        obj("ballDiscoverInnerPanel", rect(pos=(0, 40), size=(960, 900)), [image("ui/panel_medium.svg")], [
            obj("ballDiscoverHeader", rect(pos=(0, 380), size=(720, 170)), [image("ui/panel_header.svg")], [
                obj("ballDiscoverTitle", rect(pos=(0, 10), size=(640, 110)),
                    [label(term="Play_NewCat_Title", size=64, color=WHITE, bold=True, wrap=False)]),
            ]),
            obj("newBallImage", rect(pos=(0, 70), size=(440, 440)), [image("art/cats/cat06_portrait.svg")]),
            # The controller's catNameText_Text; the decoration panel has its own catNameText.
            obj("ballDiscoverCatNameText", rect(pos=(0, -190), size=(800, 90)),
                [label(term="CatBall01_Name", size=60, color=INK, bold=True, wrap=False)]),
            obj("ballDiscoverDescription", rect(pos=(0, -270), size=(800, 70)),
                [label(term="Play_NewCat_Description", size=38, color=INK_SOFT)]),
            obj("ballDiscoverButton", rect(pos=(0, -380), size=(420, 130)),
                [image("ui/button_yellow.svg"), button("DiscoverNewBallComplete", "GameController")], [
                    obj("ballDiscoverButtonText", rect(size=(380, 110)),
                        [label(term="Basic_OK", size=52, color=INK, bold=True, raycastTarget=False)]),
                ]),
        ]),
    ], active=False)


def fish_panel():
    """Where the coin pops' fish fly, above the pops and below the panels."""
    return obj("FishImagePanel", fill())
