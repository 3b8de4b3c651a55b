import json
from common import *

SHOP = [
    ("misc/character_cool", "COOL", 0), ("misc/character_ninja", "NINJA", 30), ("misc/character_robot", "ROBOT", 60),
    ("misc/character_pirate", "PIRATE", 90), ("misc/character_astronaut", "ASTRO", 120), ("monsters/character_zombie", "ZOMBIE", 150),
    ("music/character_glam", "GLAM", 200), ("music/character_punk", "PUNK", 250),
    ("monsters/character_vampiregirl", "VAMPIRE", 300), ("music/character_heavymetal", "METAL", 400),
]

# The shop, laid out in pixels (see common.py): a top bar (back, title and hint, coins), then two
# rows of five characters, each on a stand that shows its price or its mark (ShopMarks).
PITCH_X, ROW_Y = 72, (64, -54)   # the figures' middles
FIGURE = 20
STAND_W, STAND_H = 64, 24
STAND_Y = -44                     # the stand's middle below the figure's: under the feet
BAR_Y = 130
SKY_RAISE = 6 * SKY_SCALE / 24   # six of the sky's texels (24 to a unit), in world units

def head_labels():
    # Under the head piece (at 1.3 figure units, scale 20): labels carry the inverse scale.
    inv = 1 / FIGURE
    head_y = 1.3 * FIGURE / PX    # the head's middle above the figure's, in pixels
    return [
        {"name": "character_name", "position": [0, px(30 - head_y) / FIGURE, -0.1], "scale": [inv, inv, 1],
         "components": [text("", 1, order=180)]},
        # The price beside its coin; an owned one shows no text (its place is the mark's).
        {"name": "character_price", "position": [px(4) / FIGURE, px(STAND_Y - head_y) / FIGURE, -0.1], "scale": [inv, inv, 1],
         "components": [text("", 1, "#fee761", "left", order=180)],
         "children": [{"name": "coin", "position": at(-12, 0), "scale": [10, 10, 1], "components": [native("sprites/coin_icon", obj_scale=10, order=180)]}]},
    ]

slots = []
for i, (skin, nick, price) in enumerate(SHOP):
    col, rw = i % 5, i // 5
    f = figure("Figure%d" % (i + 1), (0, 0, 0), FIGURE, skin=skin, nick=nick, price=price, order=150 + i * 8, touchable=True,
               animator=False, head_children=head_labels())
    slots.append({"name": "Slot%d" % (i + 1), "position": at((col - 2) * PITCH_X, ROW_Y[rw]), "components": [{"type": "ShopMarks"}], "children": [
        {"name": "stand", "position": at(0, STAND_Y, 0.5), "components": [sliced("sprites/panel", STAND_W, STAND_H, 140)]},
        {"name": "standWorn", "position": at(0, STAND_Y, 0.4), "active": False, "components": [sliced("sprites/button", STAND_W, STAND_H, 141)]},
        {"name": "badge", "position": at(0, STAND_Y + 1), "components": [text("", 1, order=180)]},
        {"name": "shortfall", "position": at(0, STAND_Y - STAND_H / 2 - 8), "components": [text("", 1, order=181)]},
        f]})

canvas = {
    "name": "Canvas", "position": [0, 0, -9], "components": [{"type": "Canvas"}],
    "children": [
        {"name": "shopTitle", "position": at(0, BAR_Y), "components": [text("CHARACTERS", 2, "#fee761", order=170)]},
        {"name": "shopHint", "position": at(0, 110), "components": [text("TAP ONE TO PLAY - BUY WITH YOUR COINS", 1, order=170)]},
        {"name": "coinCounter", "components": [anchor(1)], "children": [
            {"name": "coinIcon", "position": at(-72, BAR_Y), "scale": [15, 15, 1], "components": [native("sprites/coin_icon", obj_scale=15, order=170)]},
            {"name": "textGameCoins", "position": at(-60, BAR_Y), "components": [text("0", 2, "#fee761", "left", order=170), unlock("none", "", 10)]}]},
        {"name": "backSlot", "components": [anchor(-1)], "children": [
            {"name": "back", "position": at(18, BAR_Y), "components": [
                native("sprites/icon_back", order=170), touch((px(24), px(24))), {"type": "SceneLink", "scene": "scene_intro"}, focus()]}]},
    ] + slots,
}

scene = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.1, "backgroundColor": "#262b44"}],
     "children": [
         # The shop has no ceiling over its sky: raised six of its texels, the two clouds at the
         # sky's top stay above the picture however tall (288 to 336), instead of showing clipped
         # in its corners.
         {"name": "Background", "position": [0, SKY_RAISE, 40], "scale": [SKY_SCALE, SKY_SCALE, 1], "components": [sprite("backgrounds/sky", 24, color="#A3A2BFFF", order=-100)]},
         {"name": "background_layer", "position": [0, -2.2, 35], "components": [hills_strip(), {"type": "background_layer", "speed": 0.01}]},
         fill_strip("groundFill", (0, -7.12, 1), 26, "sprites/floor_fill", 20),
     ]},
    {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "texture": "sprites/loading"}]},
    {"name": "GameManager", "components": [{"type": "MenuKeys", "backScene": "scene_intro"}]},
    canvas,
]}
print(json.dumps(scene, indent=1))
