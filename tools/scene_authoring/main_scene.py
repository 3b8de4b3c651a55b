import json

from common import CUT, NOSLOT, box, circle, label, mesh, sprite

# Writes assets/scenes/Main.json (python3 main_scene.py > ../../assets/scenes/Main.json).

GROUP = -1  # ragdoll pieces never hit each other

def piece(name, pos, slot_size, slot_center=(0, 0), order=10, collider=None, children=(), extra=(), mass=1.0, simulated=False):
    comps = [
        {"type": "RigidBody2D", "mass": mass, "simulated": simulated, "angularDamping": 0.4, "linearDamping": 0.05},
        mesh([NOSLOT, {"center": list(slot_center), "size": list(slot_size)}],
             [{"shader": CUT, "mainTexture": "misc/character_cool"}, {"shader": CUT, "mainTexture": "misc/character_cool"}], order),
    ]
    if collider: comps.append(collider)
    comps.extend(extra)
    o = {"name": name, "position": list(pos), "components": comps}
    if children: o["children"] = list(children)
    return o

def hinge(connected, anchor, connected_anchor, lo, hi):
    return {"type": "HingeJoint2D", "connectedBody": connected, "anchor": list(anchor), "connectedAnchor": list(connected_anchor),
            "useLimits": True, "lowerAngle": lo, "upperAngle": hi}

# The ragdoll: Head is the root; the rest hangs from the body at the neck.
ragdoll = {
    "name": "Head", "position": [0, 2, 0], "scale": [0.55, 0.55, 1],
    "components": [
        {"type": "RigidBody2D", "mass": 0.6, "simulated": False, "angularDamping": 0.6, "linearDamping": 0.05},
        mesh([NOSLOT, {"center": [0, 0], "size": [1.2, 1.2]}],
             [{"shader": CUT, "mainTexture": "misc/character_cool"}, {"shader": CUT, "mainTexture": "misc/character_cool"}], 14),
        circle(0.58, group=GROUP),
        hinge("Body", (0, -0.55), (0, 0.05), -35, 35),
    ],
    "children": [
        {"name": "face", "position": [0, 0, -0.05], "components": [
            mesh([{"center": [0, 0.02], "size": [1.36, 1.18]}], [{"shader": CUT, "mainTexture": "misc/character_cool"}], 15)]},
        piece("Body", (0, -0.6, 0.02), (1.2, 1.9), (0, -0.95), order=12, mass=1.4,
              collider=box((1.1, 1.8), (0, -0.95), group=GROUP),
              children=[
                  piece("Player", (0.35, 0.55, 0.03), (0.75, 1.7), order=13, mass=0.5,
                        collider=box((0.7, 1.6), group=GROUP),
                        extra=[hinge("Body", (0, -0.75), (0.15, -0.2), -170, 170),
                               {"type": "DistanceJoint2D", "anchor": [0, 0.8], "distance": 3, "maxDistanceOnly": True},
                               {"type": "PlayerScript", "soundHit1": "hit1", "soundHit2": "hit2", "soundHit3": "hit3", "soundWow": "wow"}]),
                  piece("Arm2", (0, -1.2, 0.4), (0.75, 1.7), order=8, mass=0.4,
                        extra=[hinge("Body", (0, 0.75), (0, -0.45), -150, 150)]),
                  piece("Leg1", (0, -2.54, 0.24999), (0.85, 1.35), order=9, mass=0.5,
                        extra=[hinge("Body", (0, 0.6), (0, -1.9), -100, 100)]),
                  piece("Leg2", (0, -2.54, 0.24999), (0.85, 1.35), order=9, mass=0.5,
                        extra=[hinge("Body", (0, 0.6), (0, -1.9), -100, 100)]),
                  {"name": "ParticleInjure", "position": [0, -0.9, -0.2], "components": [
                      {"type": "ParticleSystem", "rateOverTime": 0, "duration": 1, "loop": True, "maxParticles": 60,
                       "startLifetime": [0.4, 0.8], "startSpeed": [0.5, 1.5], "startSize": [0.08, 0.16], "gravity": -6,
                       "startColor": "#e43b44", "endColor": "#a22633", "shapeRadius": 0.3, "shapeAngle": 180,
                       "playOnAwake": True, "sortingOrder": 18}]},
              ]),
    ],
}

def pickup(name, tex, ppu, r, pos):
    return {"name": name, "position": list(pos), "components": [
        sprite(tex, ppu, order=5), circle(r, trigger=True), {"type": "Objects"}]}

def obstacle(name, tex, size_px, collider, pos, ppu=24, pivot=(0.5, 0.5)):
    return {"name": name, "position": list(pos), "components": [sprite(tex, ppu, pivot, order=6), collider]}

def scenery(tex, pos, pivot=(0.5, 0), z=6):
    return {"name": "xxx", "position": [pos[0], pos[1], z], "components": [sprite(tex, 24, pivot, color="#c0cbdc", order=-20)]}

TEMPLATE_PARK = [-400, -60, 0]  # templates wait far off, under the level

templates_holder = {
    "name": "Templates", "position": TEMPLATE_PARK, "children": [
        pickup("coin", "sprites/coin", 24, 0.4, (0, 0, 0)),
        pickup("potion_heart", "sprites/potion_heart", 24, 0.45, (3, 0, 0)),
        obstacle("saw", "sprites/obstacle_saw", (48, 48), circle(0.9), (6, 0, 0)),
        obstacle("spikes", "sprites/obstacle_spikes", (36, 36), box((1.3, 1.3)), (9, 0, 0)),
        obstacle("spike_column", "sprites/obstacle_spike_column", (24, 96), box((0.8, 3.8), (0, -1.95)), (12, 0, 0), pivot=(0.5, 1)),
        obstacle("block", "sprites/obstacle_block", (36, 72), box((1.4, 2.9)), (15, 0, 0)),
        {"name": "xxx", "position": [18, 0, 6], "components": [sprite("sprites/scenery_bush", 24, (0.5, 0), color="#8b9bb4", order=-20)]},
    ]}

def button(name, pos, tex, label_text=None, icon=None):
    # 0.3 texels a reference unit: the button shows at twice its pixel size.
    children = []
    if icon:
        children.append({"name": name + "_icon", "position": [-40, 3, -0.1], "components": [sprite(icon, 0.6, order=146)]})
    if label_text:
        children.append({"name": name + "_label", "position": [14, 3, -0.1], "components": [label(label_text, 22, "#ffffff", order=147)]})
    o = {"name": name, "position": [pos[0], pos[1], 0], "components": [
        sprite(tex, 0.3, order=142), box((160, 80), trigger=True, mask=0), {"type": "ButtonsScript"}]}
    if children: o["children"] = children
    return o

def icon_button(name, pos, tex):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [
        sprite(tex, 0.6, order=142), box((40, 40), trigger=True, mask=0), {"type": "ButtonsScript"}]}

def prefab_rule(tmpl, rmin, rmax, gmin=1, gmax=1, smin=1, smax=1, offset=(0, 0, 0), min_distance=None, slope=(-60, 60)):
    r = {"PrefabToClone": "Templates/" + tmpl, "Offset": list(offset), "MinRepeatDistance": rmin, "MaxRepeatDistance": rmax,
         "MinGroupSize": gmin, "MaxGroupSize": gmax, "MinGroupSpacing": smin, "MaxGroupSpacing": smax,
         "MinSlope": slope[0], "MaxSlope": slope[1], "MatchGroundAngle": False}
    if min_distance is not None:
        r["UseMinDistance"] = True
        r["MinDistance"] = min_distance
    return r

ALL = [{"Name": n, "Index": i, "Allowed": True} for i, n in enumerate(["coins", "potions", "obstacles", "scenery", "columns", "blocks"])]

karnwell = {
    "name": "Karnwell", "position": [-45.7, -4.8, 0], "components": [{
        "type": "TerrainDisplayer", "MainPlaneHeight": 2, "TopPlaneHeight": 1, "CornerMeshWidth": 1,
        "Rules": [
            {"SelectedTerrainStyle": "Random", "SelectedTerrainLength": "Fixed", "MinimumKeyVertexHeight": 0,
             "MaximumKeyVertexHeight": 1.2, "MinimumKeyVertexSpacing": 3, "MaximumKeyVertexSpacing": 6,
             "CalculatedVertexSpacing": 1, "RuleLength": 160, "MeshLength": 20, "Angle": 0, "AllowedPrefabs": ALL},
            {"SelectedTerrainStyle": "Repeated", "SelectedTerrainLength": "Fixed", "MinimumKeyVertexHeight": 0,
             "MaximumKeyVertexHeight": 1.5, "MinimumKeyVertexSpacing": 5, "MaximumKeyVertexSpacing": 5,
             "CalculatedVertexSpacing": 1, "RuleLength": 80, "MeshLength": 20, "Angle": 0, "AllowedPrefabs": ALL},
        ],
        "PrefabRules": [
            # 0: coins in arcs above the ground line
            prefab_rule("coin", 14, 30, 3, 7, 1.1, 1.4, (0, 5.3, 0)),
            # 1: heart potions now and then
            prefab_rule("potion_heart", 60, 120, offset=(0, 6.2, 0)),
            # 2: saws; held far above until the first milestone brings them down
            prefab_rule("saw", 16, 34, offset=(0, 50, 0)),
            # 3: scenery on the ground behind the spikes
            prefab_rule("xxx", 6, 14, offset=(0, -0.4, 0)),
            # 4: spike columns hanging from the ceiling, from 120 m on
            prefab_rule("spike_column", 40, 80, offset=(0, 9.8, 0), min_distance=120),
            # 5: striped blocks standing on the floor, from 250 m on
            prefab_rule("block", 45, 90, offset=(0, 1.0, 0), min_distance=250),
        ],
    }],
}

heart_x = [-370, -342, -314]
canvas = {
    "name": "Canvas", "position": [5, 0, -9], "components": [{"type": "Canvas", "planeDistance": 1}],
    "children": [
        {"name": "textScore", "position": [0, 205, 0], "components": [label("0", 34, "#fee761")]},
        {"name": "scoreUnit", "position": [0, 180, 0], "components": [label("METRES", 14, "#c0cbdc")]},
        {"name": "coinGame", "position": [300, 207, 0], "scale": [15, 15, 1], "components": [sprite("sprites/coin_icon", 9, order=110)]},
        {"name": "textGameCoins", "position": [322, 205, 0], "components": [label("0", 26, "#fee761", "left")]},
    ] + [
        {"name": "hearts_%d" % (i + 1), "position": [heart_x[i], 207, 0], "scale": [5, 5, 1], "components": [sprite("sprites/heart", 3, order=110)]}
        for i in range(3)
    ] + [
        {"name": "txtDistance", "position": [0, 90, 0], "scale": [0, 0, 1], "components": [label("", 64, "#fee761", order=160)],
         "children": [{"name": "txtDistanceUnit", "position": [0, -46, 0], "components": [label("METRES!", 20, "#ffffff", order=160)]}]},
        {"name": "textCoinsRewards", "position": [0, 100, -200], "scale": [0, 0, 1], "components": [label("+25", 36, "#fee761", order=170)]},
        {"name": "Asteroid", "position": [0, 1200, 0], "scale": [30, 30, 2], "components": [
            sprite("sprites/asteroid", 9, (0.34, 0.34), order=40), circle(1.3, (0.6, 0.6), trigger=True), {"type": "Objects"}]},
        {"name": "hand", "position": [-110, 10, 0], "scale": [30, 30, 1], "components": [sprite("sprites/hand", 9, (0.5, 1), order=120)],
         "children": [{"name": "holdText", "position": [0, -5.5, 0], "scale": [1 / 30, 1 / 30, 1], "components": [label("HOLD TO SWING", 18, "#ffffff")]}]},
        {"name": "GameOver", "position": [0, 500, 0], "children": [
            {"name": "panelBack", "position": [0, 0, 0.5], "scale": [7.9, 6.6, 1], "components": [sprite("sprites/panel", 1, order=130)]},
            {"name": "titleGameOver", "position": [0, 126, 0], "components": [label("DISTANCE", 18, "#c0cbdc", order=140)]},
            {"name": "textGameOverScore", "position": [0, 90, 0], "components": [label("0", 44, "#fee761", order=140)]},
            {"name": "textGameOverHighScore", "position": [0, 52, 0], "components": [label("", 18, "#63c74d", order=140)]},
            {"name": "bestTitle", "position": [-8, 22, 0], "components": [label("BEST", 16, "#c0cbdc", "right", order=140)]},
            {"name": "textHighScoreValue", "position": [8, 22, 0], "components": [label("0", 20, "#ffffff", "left", order=140)]},
            button("textStart", (-88, -38), "sprites/button", label_text="PLAY", icon="sprites/icon_play"),
        {"name": "videoCoins", "position": [160, 130, 0], "scale": [0, 0, 1], "components": [
            sprite("sprites/icon_video", 12, order=142), box((24 / 12, 24 / 12), trigger=True, mask=0), {"type": "RewardedAds"}],
         "children": [{"name": "videoCoinsText", "position": [0, -1.6, -0.1], "scale": [0.05, 0.05, 1], "components": [label("+25", 18, "#fee761", order=145)]}]},
        ] + [icon_button(n, (x, -118), tex) for n, x, tex in [
            ("restart", -150, "sprites/icon_restart"), ("icon_character", -90, "sprites/icon_character"),
            ("leaderboard", -30, "sprites/icon_leaderboard"), ("review", 30, "sprites/icon_review"),
            ("facebook-share", 90, "sprites/icon_social"), ("icon_share", 150, "sprites/icon_share")]] + [
            {"name": "reviveHolder", "position": [94, -38, 0], "scale": [100, 100, 1], "children": [
                {"name": "ExtraLive", "position": [0, 0, 0], "scale": [0, 0, 1], "components": [
                    sprite("sprites/button", 2.4, order=142), box((48 / 2.4, 24 / 2.4), trigger=True, mask=0), {"type": "RewardedAds"}],
                 "children": [
                     {"name": "reviveIcon", "position": [-5.5, 0.4, -0.1], "scale": [0.5, 0.5, 1], "components": [sprite("sprites/icon_video", 1.2, order=144)]},
                     {"name": "reviveText", "position": [2.5, 0, -0.1], "scale": [0.125, 0.125, 1], "components": [label("REVIVE", 18, "#ffffff", order=145)]}]}]},
        ]},
        {"name": "CharacterDaemon", "position": [-330, 420, 0], "scale": [26, 26, 1], "components": [
            {"type": "Animator", "states": [{"name": "Animation_Intro", "rotation": [{"time": 0, "value": -8}, {"time": 0.25, "value": 8}, {"time": 0.5, "value": 0}]}]}],
         "children": [
            {"name": "Body_d", "position": [0, -0.2, 0.02], "components": [
                mesh([{"center": [0, 0], "size": [1.4, 1.8]}], [{"shader": CUT}], 150), {"type": "UnlockScript", "CoinsValue": 0}]},
            {"name": "Head_d", "position": [0, 1.3, 0], "components": [
                mesh([{"center": [0, 0], "size": [1.4, 1.2]}], [{"shader": CUT}], 152), {"type": "UnlockScript", "CoinsValue": 0}]},
            {"name": "Arm_l", "position": [-0.95, -0.25, 0.03], "components": [
                mesh([NOSLOT, {"center": [0, 0], "size": [0.55, 1.6]}], [{"shader": CUT}, {"shader": CUT}], 149), {"type": "UnlockScript", "CoinsValue": 0}]},
            {"name": "Arm_r", "position": [0.95, -0.25, 0.03], "components": [
                mesh([NOSLOT, {"center": [0, 0], "size": [0.55, 1.6]}], [{"shader": CUT}, {"shader": CUT}], 149), {"type": "UnlockScript", "CoinsValue": 0}]},
            {"name": "Leg_l", "position": [-0.35, -1.95, 0.03], "components": [
                mesh([NOSLOT, {"center": [0, 0], "size": [0.65, 1.5]}], [{"shader": CUT}, {"shader": CUT}], 148), {"type": "UnlockScript", "CoinsValue": 0}]},
            {"name": "Leg_r", "position": [0.35, -1.95, 0.03], "components": [
                mesh([NOSLOT, {"center": [0, 0], "size": [0.65, 1.5]}], [{"shader": CUT}, {"shader": CUT}], 148), {"type": "UnlockScript", "CoinsValue": 0}]},
            {"name": "Dialog", "position": [1.6, 5.2, 0], "scale": [1 / 26, 1 / 26, 1], "children": [
                {"name": "bubble", "position": [40, -4, 0.1], "scale": [2.7, 1.5, 1], "components": [sprite("sprites/dialog_bubble", 1, (0.5, 0.5), order=150)]},
                {"name": "character_name", "position": [40, 6, 0], "components": [dict(label("", 12, "#181425", order=155), wrapColumns=22, drawOutline=False)]},
            ]},
        ]},
    ],
}

scene = {
    "objects": [
        {"name": "Main Camera", "position": [5, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.1, "backgroundColor": "#262b44"}],
         "children": [
             {"name": "Background", "position": [0, 0, 40], "scale": [2.2, 2.2, 1], "components": [sprite("backgrounds/sky", 24, order=-100)]},
             {"name": "background_layer", "position": [0, -2.2, 35], "components": [
                 mesh([{"center": [0, 0], "size": [24, 8]}], [{"shader": "Unlit/Texture", "mainTexture": "backgrounds/layer_hills"}], -90, True),
                 {"type": "background_layer"}]},
             {"name": "ceiling", "position": [0, 5.6, 1], "components": [
                 mesh([{"center": [0, 0], "size": [26, 1]}], [{"shader": CUT, "mainTexture": "sprites/roof"}], 20, True),
                 {"type": "TiledStrip", "tileWidth": 4}]},
             {"name": "TouchArea", "position": [0, 0, 5], "components": [
                 box((40, 16), trigger=True, mask=0), {"type": "GameScript", "soundClick": "click"}, {"type": "KeyboardPressTarget"}]},
         ]},
        {"name": "Roof", "position": [5, 5, 0], "components": [box((60, 1), (0, 0.9))]},
        {"name": "Floor", "position": [5, -5.2, 0], "components": [
            box((60, 1), (0, -0.5)),
            mesh([{"center": [0, -0.42], "size": [30, 1]}], [{"shader": CUT, "mainTexture": "sprites/floor"}], 20, True),
            {"type": "TiledStrip", "tileWidth": 4}]},
        karnwell,
        templates_holder,
        {"name": "ParticleHit", "position": [0, -60, 0], "components": [
            {"type": "ParticleSystem", "rateOverTime": 70, "duration": 0.6, "loop": False, "maxParticles": 40,
             "startLifetime": [0.3, 0.6], "startSpeed": [2, 5], "startSize": [0.1, 0.22], "gravity": -9,
             "startColor": "#ffffff", "endColor": "#f77622", "shapeRadius": 0.2, "shapeAngle": 180,
             "playOnAwake": False, "sortingOrder": 30}]},
        {"name": "ParticleCoins", "position": [0, -70, 0], "components": [
            {"type": "ParticleSystem", "rateOverTime": 50, "duration": 0.5, "loop": False, "maxParticles": 24,
             "startLifetime": [0.3, 0.5], "startSpeed": [1.5, 3], "startSize": [0.08, 0.16], "gravity": -4,
             "startColor": "#fee761", "endColor": "#feae34", "shapeRadius": 0.2, "shapeAngle": 180,
             "playOnAwake": False, "sortingOrder": 30}]},
        {"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "Analytics"}]},
        {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "texture": "sprites/loading"}]},
    ] + [
        {"name": "LinearQuest%d" % d, "position": [d, 0, 0], "components": [box((1, 30), trigger=True), {"type": "Quest"}]}
        for d in (50, 100, 200, 400, 600)
    ] + [
        canvas,
        ragdoll,
    ]
}

print(json.dumps(scene, indent=1))
