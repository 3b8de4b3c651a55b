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
    "name": "Head", "position": [-7.6, 1.2, 0], "scale": [0.55, 0.55, 1],
    "components": [
        {"type": "RigidBody2D", "mass": 0.6, "angularDamping": 0.6, "linearDamping": 0.08, "initialVelocity": [2.2, 0]},
        mesh([NOSLOT, {"center": [0, 0], "size": [1.2, 1.2]}], [{"shader": CUT, "mainTexture": ATLAS}, {"shader": CUT, "mainTexture": ATLAS}], 14),
        hinge("Body", (0, -0.55), (0, 0.05), -35, 35),
    ],
    "children": [
        {"name": "face", "position": [0, 0, -0.05], "components": [
            mesh([{"center": [0, 0.02], "size": [1.36, 1.18]}], [{"shader": CUT, "mainTexture": ATLAS}], 15)]},
        piece("Body", (0, -0.6, 0.02), (1.2, 1.9), (0, -0.95), order=12, mass=1.4, velocity=(2.2, 0), children=[
            piece("Player", (0.35, 0.55, 0.03), (0.75, 1.7), order=13, mass=0.5, velocity=(2.2, 0),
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
figures = [figure(n, (-170 + i * 70, 420, 0), 22, skin=s, order=150 + i * 8) for i, (n, s) in enumerate(FIGURES)]

canvas = {
    "name": "Canvas", "position": [0, 0, -9], "components": [{"type": "Canvas"}],
    "children": [
        {"name": "textTitle", "position": [40, 170, 0], "scale": [1.0, 1.0, 1], "components": [sprite("sprites/title", 0.4, order=120)]},
        {"name": "subtitle", "position": [40, 118, 0], "components": [label("SWING. FLY. DON'T LET GO.", 13, "#3a4466", order=121)]},
        big_button("restart", (40, 58), "PLAY", "sprites/icon_play"),
        icon_button("icon_character", (-80, -8), "sprites/icon_character", "SHOP"),
        icon_button("leaderboard", (-20, -8), "sprites/icon_leaderboard", "BEST"),
        icon_button("review", (40, -8), "sprites/icon_review", "RATE"),
        icon_button("facebook-share", (100, -8), "sprites/icon_social", "POST"),
        icon_button("icon_share", (160, -8), "sprites/icon_share", "SHARE"),
        # Which build this is, small in the corner.
        {"name": "version", "position": [394, -194, 0], "components": [
            label("", 12, "#c0cbdc", align="right", order=122), {"type": "VersionLabel"}]},
        {"name": "txtloading", "position": [20, -600, 0], "components": [label("LOADING...", 24, "#fee761", order=200)]},
        # Downloaded banners come at 100 pixels a unit: this scale shows them at their own size.
        {"name": "banner", "position": [-300, -212, 0], "scale": [500 / 3, 500 / 3, 1], "components": [
            sprite("sprites/banner_default", 100, order=125), touch((1.28, 0.32)), {"type": "CustomBannerScript"}]},
    ] + figures,
}

scene = {
    "objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.1, "backgroundColor": "#262b44"}],
         "children": [
             {"name": "Background", "position": [0, 0, 40], "scale": [2.2, 2.2, 1], "components": [sprite("backgrounds/sky", 24, color="#BCDDFFFF", order=-100)]},
             {"name": "background_layer", "position": [0, -2.2, 35], "components": [
                 mesh([{"center": [0, 0], "size": [24, 8]}], [{"shader": "Unlit/Texture", "mainTexture": "backgrounds/layer_hills"}], -90, True),
                 {"type": "background_layer", "speed": 0.02}]},
             {"name": "ceiling", "position": [0, 5.6, 1], "components": [
                 mesh([{"center": [0, 0], "size": [26, 1]}], [{"shader": CUT, "mainTexture": "sprites/roof"}], 20, True),
                 {"type": "TiledStrip", "tileWidth": 4}]},
             {"name": "ground", "position": [0, -5.62, 1], "components": [
                 mesh([{"center": [0, 0], "size": [26, 1]}], [{"shader": CUT, "mainTexture": "sprites/floor"}], 20, True),
                 {"type": "TiledStrip", "tileWidth": 4}]},
         ]},
        {"name": "Roof", "position": [ROPE_TOP[0], ROPE_TOP[1], 0]},
        {"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "Analytics"}]},
        {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "texture": "sprites/loading"}]},
        canvas,
        ragdoll,
    ]
}
print(json.dumps(scene, indent=1))
