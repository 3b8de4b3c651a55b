import json
from common import *

SHOP = [
    ("misc/character_cool", "COOL", 0), ("misc/character_ninja", "NINJA", 30), ("misc/character_robot", "ROBOT", 60),
    ("misc/character_pirate", "PIRATE", 90), ("misc/character_astronaut", "ASTRO", 120), ("monsters/character_zombie", "ZOMBIE", 150),
    ("music/character_glam", "GLAM", 200), ("music/character_punk", "PUNK", 250),
    ("monsters/character_vampiregirl", "VAMPIRE", 300), ("music/character_heavymetal", "METAL", 400),
]

def head_labels():
    # Under the head piece (scale 20): labels carry the inverse scale to keep their size.
    inv = 1 / 20
    return [
        {"name": "character_name", "position": [0, 1.55, -0.1], "scale": [inv, inv, 1], "components": [label("", 13, "#ffffff", order=180)]},
        {"name": "character_price", "position": [0.35, -6.1, -0.1], "scale": [inv, inv, 1], "components": [label("OWNED", 14, "#fee761", "left", order=180)],
         "children": [{"name": "coin", "position": [-12, 0, 0], "scale": [10, 10, 1], "components": [sprite("sprites/coin_icon", 6, order=180)]}]},
    ]

figures = []
for i, (skin, nick, price) in enumerate(SHOP):
    col, row = i % 5, i // 5
    x, y = -280 + col * 140, 70 - row * 190
    f = figure("Figure%d" % (i + 1), (x, y, 0), 20, skin=skin, nick=nick, price=price, order=150 + i * 8, touchable=True,
               animator=False, head_children=head_labels())
    figures.append({"name": "Stand%d" % (i + 1), "position": [x, y - 75, 0.5], "scale": [1.6, 0.95, 1],
                    "components": [sprite("sprites/panel", 0.6, order=140)]})
    figures.append(f)

canvas = {
    "name": "Canvas", "position": [0, 0, -9], "components": [{"type": "Canvas"}],
    "children": [
        {"name": "shopTitle", "position": [0, 205, 0], "components": [label("CHARACTERS", 28, "#fee761", order=170)]},
        {"name": "shopHint", "position": [0, 178, 0], "components": [label("TAP ONE TO PLAY - BUY WITH YOUR COINS", 11, "#ffffff", order=170)]},
        {"name": "coinIcon", "position": [290, 207, 0], "scale": [15, 15, 1], "components": [sprite("sprites/coin_icon", 9, order=170)]},
        {"name": "textGameCoins", "position": [312, 205, 0], "components": [label("0", 26, "#fee761", "left", order=170), unlock("none", "", 10)]},
        {"name": "back", "position": [-360, 205, 0], "components": [
            sprite("sprites/icon_back", 0.6, order=170), touch((40, 40)), {"type": "SceneLink", "scene": "scene_intro"}]},
    ] + figures,
}

scene = {"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.1, "backgroundColor": "#262b44"}],
     "children": [
         {"name": "Background", "position": [0, 0, 40], "scale": [2.2, 2.2, 1], "components": [sprite("backgrounds/sky", 24, color="#A3A2BFFF", order=-100)]},
         {"name": "background_layer", "position": [0, -2.2, 35], "components": [
             mesh([{"center": [0, 0], "size": [24, 8]}], [{"shader": "Unlit/Texture", "mainTexture": "backgrounds/layer_hills"}], -90, True),
             {"type": "background_layer", "speed": 0.01}]},
     ]},
    {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "texture": "sprites/loading"}]},
    canvas,
]}
print(json.dumps(scene, indent=1))
