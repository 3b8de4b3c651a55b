import json
from common import *

def hinge(connected, anchor, connected_anchor, lo, hi):
    return {"type": "HingeJoint2D", "connectedBody": connected, "anchor": list(anchor), "connectedAnchor": list(connected_anchor),
            "useLimits": True, "lowerAngle": lo, "upperAngle": hi}

ATLAS = "misc/character_cool"

def piece(name, pos, slot_size, slot_center=(0, 0), order=10, children=(), extra=(), mass=1.0, velocity=None):
    body = {"type": "RigidBody2D", "mass": mass, "angularDamping": 0.4, "linearDamping": 0.08}
    if velocity: body["initialVelocity"] = list(velocity)
    comps = [body, mesh([NOSLOT, {"center": list(slot_center), "size": list(slot_size)}],
                        [{"shader": CUT, "mainTexture": ATLAS}, {"shader": CUT, "mainTexture": ATLAS}], order)]
    comps.extend(extra)
    o = {"name": name, "position": list(pos), "components": comps}
    if children: o["children"] = list(children)
    return o

# The player's ragdoll hangs from its rope beside the title, swaying.
ROPE_TOP = (-7.0, 5.0)
ragdoll = {
    "name": "Head", "position": [-7.3, 1.2, 0], "scale": [0.55, 0.55, 1],
    "components": [
        {"type": "RigidBody2D", "mass": 0.6, "angularDamping": 0.6, "linearDamping": 0.08, "initialVelocity": [1.0, 0]},
        mesh([NOSLOT, {"center": [0, 0], "size": [1.2, 1.2]}], [{"shader": CUT, "mainTexture": ATLAS}, {"shader": CUT, "mainTexture": ATLAS}], 14),
        hinge("Body", (0, -0.55), (0, 0.05), -35, 35),
    ],
    "children": [
        {"name": "face", "position": [0, 0, -0.05], "components": [
            mesh([{"center": [0, 0.02], "size": [1.36, 1.18]}], [{"shader": CUT, "mainTexture": ATLAS}], 15)]},
        piece("Body", (0, -0.6, 0.02), (1.2, 1.9), (0, -0.95), order=12, mass=1.4, velocity=(1.0, 0), children=[
            piece("Player", (0.35, 0.55, 0.03), (0.75, 1.7), order=13, mass=0.5, velocity=(1.0, 0),
                  extra=[hinge("Body", (0, -0.75), (0.15, -0.2), -170, 170),
                         {"type": "DistanceJoint2D", "connectedAnchor": list(ROPE_TOP), "anchor": [0, 0.8], "distance": 3.6, "maxDistanceOnly": True},
                         {"type": "PlayerScript", "soundHit1": "hit1", "soundHit2": "hit2", "soundHit3": "hit3", "soundWow": "wow"}]),
            piece("Arm2", (0, -1.2, 0.4), (0.75, 1.7), order=8, mass=0.4, extra=[hinge("Body", (0, 0.75), (0, -0.45), -150, 150)]),
            piece("Leg1", (0, -2.54, 0.24999), (0.85, 1.35), order=9, mass=0.5, extra=[hinge("Body", (0, 0.6), (0, -1.9), -100, 100)]),
            piece("Leg2", (0, -2.54, 0.24999), (0.85, 1.35), order=9, mass=0.5, extra=[hinge("Body", (0, 0.6), (0, -1.9), -100, 100)]),
        ]),
    ],
}

FIGURES = [("Glam", "music/character_glam"), ("Country", "music/character_country"), ("Punk", "music/character_punk"),
           ("Grunge", "music/character_grunge"), ("Grim", "monsters/character_grimreeper"),
           ("Vampire", "monsters/character_vampiregirl"), ("HeavyMetal", "music/character_heavymetal")]

# The title, laid out in pixels (see common.py): the logo under the ceiling, the tagline, PLAY and
# a row of buttons with captions; at the bottom the banner on the left and, on the right, a stage
# the seven figures land on. The figures are drawn behind everything else of the interface, so
# they fall behind the logo and the buttons. Their own local y is the game's to move (-120 on the
# stage, -720 gone); the line-up places them.
FIGURE_SCALE = 18
FIGURE_PITCH = 34
STAGE_W = 240
figures = [figure(n, (px((i - 3) * FIGURE_PITCH), 420, 0), FIGURE_SCALE, skin=s, order=60 + i * 8) for i, (n, s) in enumerate(FIGURES)]
# Right of the banner: against the right side at 4:3, nearer the middle on wider screens.
line_up = {"name": "lineUp", "position": at(0, -9), "components": [anchor(0.0625, 52)], "children": [
    # The figures' feet, at 120 below the line-up less 2.7 figure units, stand on its top; it is
    # drawn in front of them, so those that leave sink behind it.
    {"name": "stage", "position": at(0, -106), "components": [sliced("sprites/panel", STAGE_W, 10, 118)]},
] + figures}

# The course of the day: the same for everyone all day (its seed comes from the date, UTC).
daily_button = icon_button("daily", "sprites/icon_daily", "DAILY")
daily_button["components"] = [{"type": "DailyChoice"} if c["type"] == "ButtonsScript" else c for c in daily_button["components"]]

# Escape on the title asks before the program ends (QuitPrompt).
QUIT_LAYER = 30
quit_prompt = {
    "name": "QuitPrompt", "position": [0, 0, -1], "components": [{"type": "QuitPrompt"}],
    "children": [{"name": "QuitPanel", "active": False, "children": [
        dimmer("quitDim", 300),
        {"name": "quitBack", "position": [0, 0, 0.5], "components": [sliced("sprites/panel", 184, 84, 301), touch((px(184), px(84)))]},
        {"name": "quitTitle", "position": at(0, 18), "components": [text("QUIT TOLVARO?", 2, "#fee761", order=305)]},
        menu_button("quitYes", -40, -16, 64, 28, "quitGame", "YES", layer=QUIT_LAYER, order=310),
        menu_button("quitNo", 40, -16, 64, 28, "stay", "NO", layer=QUIT_LAYER, default=True, order=310),
    ]}],
}

canvas = {
    "name": "Canvas", "position": [0, 0, -9], "components": [{"type": "Canvas"}],
    "children": [
        {"name": "textTitle", "position": at(0, 84), "components": [native("sprites/title", order=120)]},
        {"name": "subtitle", "position": at(0, 42), "components": [text("SWING. FLY. DON'T LET GO.", 1, "#3a4466", order=121, drawOutline=False)]},
        chunky_button("restart", 0, 14, 104, 36, "PLAY", "sprites/icon_play", extra=[{"type": "ButtonsScript"}, focus(default=True)]),
        # A row that closes up when a button is taken away.
        {"name": "titleIcons", "position": at(0, -24), "components": [row(40)], "children": [
            icon_button("icon_character", "sprites/icon_character", "SHOP"),
            daily_button,
            icon_button("leaderboard", "sprites/icon_leaderboard", "BEST"),
            icon_button("review", "sprites/icon_review", "RATE"),
            icon_button("facebook-share", "sprites/icon_social", "POST"),
            icon_button("icon_share", "sprites/icon_share", "SHARE")]},
        # Which build this is, small in the bottom right corner, over the floor.
        {"name": "versionSlot", "components": [anchor(1, -4)], "children": [
            {"name": "version", "position": at(0, -136), "components": [
                text("", 1, "#c0cbdc", align="right", order=122), {"type": "VersionLabel"}]}]},
        {"name": "txtloading", "position": [20, -600, 0], "components": [label("LOADING...", 24, "#fee761", order=200)]},
        # Downloaded banners come at 100 pixels a unit: this scale shows them at their own size.
        {"name": "bannerSlot", "position": at(0, -124), "components": [anchor(-1, 68)], "children": [
            {"name": "banner", "scale": [500 / 3, 500 / 3, 1], "components": [
                sprite("sprites/banner_default", 100, order=125), touch((1.28, 0.32)), {"type": "CustomBannerScript"}, focus()]}]},
        # The speaker in the top right corner, under the ceiling.
        {"name": "soundSlot", "components": [anchor(1, -18)], "children": [sound_toggle("soundToggle", 0, 124)]},
        line_up,
        quit_prompt,
    ],
}

scene = {
    "objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.1, "backgroundColor": "#262b44"}],
         "children": [
             {"name": "Background", "position": [0, 0, 40], "scale": [SKY_SCALE, SKY_SCALE, 1], "components": [sprite("backgrounds/sky", 24, color="#BCDDFFFF", order=-100)]},
             {"name": "background_layer", "position": [0, -2.2, 35], "components": [hills_strip(), {"type": "background_layer", "speed": 0.02}]},
             fill_strip("ceilingFill", (0, 7.1, 1), 26, "sprites/roof_fill", 20),
             fill_strip("groundFill", (0, -7.12, 1), 26, "sprites/floor_fill", 20),
             {"name": "ceiling", "position": [0, 5.6, 1], "components": [
                 mesh([{"center": [0, 0], "size": [26, 1]}], [{"shader": CUT, "mainTexture": "sprites/roof"}], 20, True),
                 {"type": "TiledStrip", "tileWidth": 4}]},
             {"name": "ground", "position": [0, -5.62, 1], "components": [
                 mesh([{"center": [0, 0], "size": [26, 1]}], [{"shader": CUT, "mainTexture": "sprites/floor"}], 20, True),
                 {"type": "TiledStrip", "tileWidth": 4}]},
         ]},
        {"name": "Roof", "position": [ROPE_TOP[0], ROPE_TOP[1], 0]},
        {"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "Analytics"}, {"type": "MenuKeys"}]},
        {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "texture": "sprites/loading"}]},
        canvas,
        ragdoll,
    ]
}
print(json.dumps(scene, indent=1))
