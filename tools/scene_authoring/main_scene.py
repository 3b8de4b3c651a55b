import json

from common import (SKY_SCALE, fill_strip, hills_strip, CUT, INK, NOSLOT, PX, anchor, at, box, chunky_button, circle, dimmer, focus, icon_button, label, menu_button,
                    mesh, native, px, row, sliced, sound_toggle, sprite, text, touch, volume_control)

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

# The ragdoll: Head is the root; the rest hangs from the body at the neck. "Player", whose
# contacts cost lives, is welded to the body and carries the figure's outline, head to feet,
# so whatever the figure lands on, drags its feet through or swings into meets it; it shows as
# the arm raised to the rope. Every piece also has a collider of its own (none passes through
# the floor or a block), and the pieces never hit each other. The legs and the head swing
# within the outline. Sizes are in the head's units (its scale 0.55 makes them metres), in the
# body's space unless said otherwise.
TORSO = (1.0, 1.7)
TORSO_CENTRE = (0, -0.95)
SHOULDER = (0.35, -0.2)  # where the raised arm meets the body
PLAYER_AT = (0.35, 0.55)  # the raised arm's centre
OUTLINE = [(-0.45, 1.2), (0.5, 1.2), (0.62, 0.2), (0.62, -1.85), (0.48, -3.2), (-0.48, -3.2), (-0.62, -1.85), (-0.64, 0.4)]

# The pieces besides "Player" keep what they touch: "Player" touching what the figure still
# rests on (toppling over on the spikes it landed on) is the same touch going on.
FIGURE_PIECE = {"type": "FigurePiece"}

def polygon(points, at, group=0):
    c = {"type": "PolygonCollider2D", "points": [[x - at[0], y - at[1]] for x, y in points]}
    if group: c["groupIndex"] = group
    return c

ragdoll = {
    "name": "Head", "position": [0, 2, 0], "scale": [0.55, 0.55, 1],
    "components": [
        {"type": "RigidBody2D", "mass": 0.6, "simulated": False, "angularDamping": 0.6, "linearDamping": 0.05},
        mesh([NOSLOT, {"center": [0, 0], "size": [1.2, 1.2]}],
             [{"shader": CUT, "mainTexture": "misc/character_cool"}, {"shader": CUT, "mainTexture": "misc/character_cool"}], 14),
        circle(0.58, group=GROUP),
        hinge("Body", (0, -0.55), (0, 0.05), -35, 35),
        FIGURE_PIECE,
    ],
    "children": [
        {"name": "face", "position": [0, 0, -0.05], "components": [
            mesh([{"center": [0, 0.02], "size": [1.36, 1.18]}], [{"shader": CUT, "mainTexture": "misc/character_cool"}], 15)]},
        piece("Body", (0, -0.6, 0.02), (1.2, 1.9), (0, -0.95), order=12, mass=0.4,
              collider=box(TORSO, TORSO_CENTRE, group=GROUP), extra=[FIGURE_PIECE],
              children=[
                  piece("Player", (PLAYER_AT[0], PLAYER_AT[1], 0.03), (0.75, 1.7), order=13, mass=1.4,
                        collider=polygon(OUTLINE, PLAYER_AT, group=GROUP),
                        extra=[hinge("Body", (SHOULDER[0] - PLAYER_AT[0], SHOULDER[1] - PLAYER_AT[1]), SHOULDER, 0, 0),
                               {"type": "DistanceJoint2D", "anchor": [0, 0.8], "distance": 3, "maxDistanceOnly": True},
                               {"type": "PlayerScript", "soundHit1": "hit1", "soundHit2": "hit2", "soundHit3": "hit3", "soundWow": "wow"}]),
                  piece("Arm2", (0, -1.2, 0.4), (0.75, 1.7), order=8, mass=0.4,
                        collider=box((0.6, 1.5), group=GROUP),
                        extra=[hinge("Body", (0, 0.75), (0, -0.45), -150, 150), FIGURE_PIECE]),
                  piece("Leg1", (0, -2.54, 0.24999), (0.85, 1.35), order=9, mass=0.5,
                        collider=box((0.7, 1.25), group=GROUP),
                        extra=[hinge("Body", (0, 0.6), (0, -1.94), -30, 30), FIGURE_PIECE]),
                  piece("Leg2", (0, -2.54, 0.24999), (0.85, 1.35), order=9, mass=0.5,
                        collider=box((0.7, 1.25), group=GROUP),
                        extra=[hinge("Body", (0, 0.6), (0, -1.94), -30, 30), FIGURE_PIECE]),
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

def prefab_rule(tmpl, rmin, rmax, gmin=1, gmax=1, smin=1, smax=1, offset=(0, 0, 0), min_distance=None, max_distance=None, slope=(-60, 60)):
    r = {"PrefabToClone": "Templates/" + tmpl, "Offset": list(offset), "MinRepeatDistance": rmin, "MaxRepeatDistance": rmax,
         "MinGroupSize": gmin, "MaxGroupSize": gmax, "MinGroupSpacing": smin, "MaxGroupSpacing": smax,
         "MinSlope": slope[0], "MaxSlope": slope[1], "MatchGroundAngle": False}
    if min_distance is not None:
        r["UseMinDistance"] = True
        r["MinDistance"] = min_distance
    if max_distance is not None:
        r["UseMaxDistance"] = True
        r["MaxDistance"] = max_distance
    return r

# The level's heights, in world units. The camera stays at y = 0 and shows 6.1 above and below;
# the spiked floor's top is at -5.2, and the HUD band (hearts, distance, coins, pause) takes the
# top of the view. Nothing placed reaches above PLAY_TOP, which stays clear of that band at every
# screen shape from 4:3 to 16:9.
LEVEL_Y = -4.8  # the terrain line starts here ("Karnwell")
HILL = 0.8      # the terrain line rolls between LEVEL_Y and LEVEL_Y + HILL, never drifting
PLAY_TOP = 3.4
FLOOR_TOP = -5.2

# Offsets above the terrain line.
COIN_UP = 2.4        # coin rows at -2.4 to -1.6: the low half of a swing, where the figure passes
POTION_UP = 3.0
SAW_UP = 5           # the third rule's milestone offset: saws at 0.2 to 1.0, the top of a swing
OPENING_UP = 3.6     # the first spiked blocks, at -1.2 to -0.4
PILLAR_UP = 1.2      # striped pillars standing in the floor's spikes, tops at -2.1 to -1.3
HIGH_UP = 6.3        # spiked blocks at 1.5 to 2.3 punish a swing flown too high

# Placement rules by index. Rules 0, 1 and 2 are the ones the rope control and the milestones
# retune while a run goes on: the coins' and potions' spacing at the start of a run, the third
# rule's offset (far above the level until the 50 m milestone brings it down) and, at 400 m and
# 600 m, its spacing, which only gets tighter.
COINS, POTIONS, SAWS, SCENERY, OPENING, PILLARS, HIGH = range(7)
PREFAB_RULES = [
    prefab_rule("coin", 20, 100, 4, 8, 1.1, 1.3, (0, COIN_UP, 0)),
    prefab_rule("potion_heart", 10, 200, offset=(0, POTION_UP, 0)),
    # Placed only where the 50 m milestone has brought the offset down: the level is laid out
    # up to about 120 m ahead of the player, so nothing before 200 m is ever placed out of view.
    prefab_rule("saw", 30, 70, offset=(0, 50, 0), min_distance=200),
    prefab_rule("xxx", 6, 14, offset=(0, -0.4, 0)),
    # The first hazards: the first 50 m stay free, and two or three stand between 55 and 80 m.
    prefab_rule("spikes", 8, 12, offset=(0, OPENING_UP, 0), min_distance=55, max_distance=80),
    prefab_rule("block", 40, 90, offset=(0, PILLAR_UP, 0), min_distance=85),
    prefab_rule("spikes", 50, 110, offset=(0, HIGH_UP, 0), min_distance=150),
]

def allowed(*indices):
    names = ["coins", "potions", "saws", "scenery", "opening", "pillars", "high"]
    return [{"Name": names[i], "Index": i, "Allowed": True} for i in indices]

# Sections that follow each other for good. A piece's heights are laid from the end of the one
# before, so each section returns to where it started: the rolling one alternates up and down a
# whole number of times, the flat ones stay level. Which rules may place is decided by the
# section at the far end of the level as it grows, so the opening's rule is allowed everywhere.
# Saws and pillars never share a section: a saw over a pillar leaves a gap lower than the figure
# is tall, and the ceiling above the saw is out of reach, so nothing gets past the pair.
EVERYWHERE = (COINS, SCENERY, OPENING)
def flat(length, spacing, *rules):
    return {"SelectedTerrainStyle": "Random", "SelectedTerrainLength": "Fixed", "MinimumKeyVertexHeight": 0,
            "MaximumKeyVertexHeight": 0, "MinimumKeyVertexSpacing": spacing[0], "MaximumKeyVertexSpacing": spacing[1],
            "CalculatedVertexSpacing": 1, "RuleLength": length, "MeshLength": 20, "Angle": 0,
            "AllowedPrefabs": allowed(*(EVERYWHERE + rules))}

TERRAIN_RULES = [
    # Ten pieces of three 5 m steps (low, high, low): each piece ends as high as it began.
    {"SelectedTerrainStyle": "Repeated", "SelectedTerrainLength": "Fixed", "MinimumKeyVertexHeight": 0,
     "MaximumKeyVertexHeight": HILL, "MinimumKeyVertexSpacing": 5, "MaximumKeyVertexSpacing": 5,
     "CalculatedVertexSpacing": 1, "RuleLength": 150, "MeshLength": 15, "Angle": 0,
     "AllowedPrefabs": allowed(*(EVERYWHERE + (PILLARS, HIGH)))},
    flat(100, (4, 6), SAWS, HIGH),
    # A short breather: a potion or two, coins, the saws of the milestones.
    flat(40, (3, 5), SAWS, POTIONS),
]

karnwell = {
    "name": "Karnwell", "position": [-45.7, LEVEL_Y, 0], "components": [{
        "type": "TerrainDisplayer", "MainPlaneHeight": 2, "TopPlaneHeight": 1, "CornerMeshWidth": 1,
        "Rules": TERRAIN_RULES, "PrefabRules": PREFAB_RULES}],
}

# The interface, laid out in pixels (see common.py). The HUD band is the top 24 pixels, over the
# ceiling: coins on the left (where the coin video's "+25" flies), the distance in the middle, the
# hearts on the right and beside them, in the corner, a free 20 x 20 slot kept for a pause button.
BAND_Y = 132
# The game over's shake rolls the view by up to 3 degrees and moves it 0.3 units: its corners
# then reach 13.3 units beside the middle of the tallest picture (336 pixels high, 16:9) and 2
# units past the laid-out top and bottom, so the ceiling and the floor's plate reach farther.
SHAKE_WIDTH = 30
SHAKE_DEPTH = 4
WORLD = 480 / (2 * 6.1)  # reference units a world unit: the camera shows 12.2 units top to bottom

# The game-over panel, which is also the start panel: right of the ragdoll's place so the hold
# hint beside it stays in view, below the HUD band. A press on it away from its buttons reaches
# the play field (the bot's press point, at 0.62 and 0.45 of the view, falls between its two
# rows of buttons). Its own position is the game's to move (0 shown, 500 parked above the view);
# its stage places it.
PANEL_W, PANEL_H = 248, 178
PANEL_AT = (49, 27)
# Keys and pads reach the panel's buttons, and the pause panel's above them.
PANEL_LAYER = 10
PAUSE_LAYER = 20
REVIVE = 50  # the revive button's holder: the button pops up to 0.08 x 0.07 of it
revive_unit = (REVIVE * 0.08, REVIVE * 0.07)
panel = {"name": "GameOver", "position": [0, 500, 0], "children": [
    {"name": "panelBack", "position": [0, 0, 0.5], "components": [sliced("sprites/panel", PANEL_W, PANEL_H, 130)]},
    {"name": "titleGameOver", "position": at(0, 73), "components": [text("DISTANCE", 1, "#c0cbdc", order=140)]},
    {"name": "textGameOverScore", "position": at(0, 54), "components": [text("0", 3, "#fee761", order=140)]},
    {"name": "textGameOverHighScore", "position": at(0, 35), "components": [text("", 1, "#63c74d", order=140)]},
    {"name": "bestTitle", "position": at(-4, 19), "components": [text("BEST", 1, "#c0cbdc", "right", order=140)]},
    {"name": "textHighScoreValue", "position": at(4, 19), "components": [text("0", 2, "#ffffff", "left", order=140)]},
    chunky_button("textStart", -64, -12, 96, 32, "PLAY", "sprites/icon_play", extra=[{"type": "ButtonsScript"}, focus(PANEL_LAYER, True)]),
    {"name": "reviveHolder", "position": at(52, -12), "scale": [REVIVE, REVIVE, 1], "children": [
        dict(chunky_button("ExtraLive", 0, 0, 120, 32, "REVIVE", "sprites/icon_video", revive_unit,
                          extra=[{"type": "RewardedAds"}, focus(PANEL_LAYER)]), position=[0, 0, 0], scale=[0, 0, 1])]},
    # The coin video in the top right corner; it pops up to 20 times its size.
    {"name": "videoCoins", "position": at(100, 65), "scale": [0, 0, 1], "components": [
        native("sprites/icon_video", obj_scale=20, order=142), box((px(24) / 20, px(24) / 20), trigger=True, mask=0), {"type": "RewardedAds"},
        focus(PANEL_LAYER)],
     "children": [{"name": "videoCoinsText", "position": [0, px(-17) / 20, -0.1], "scale": [1 / 20, 1 / 20, 1],
                   "components": [text("+25", 1, "#fee761", order=145)]}]},
    # A groove between the two rows of buttons.
    {"name": "panelGroove", "position": at(0, -40), "components": [mesh(
        [{"center": [0, px(0.5)], "size": [px(PANEL_W - 40), px(1)]}, {"center": [0, px(-0.5)], "size": [px(PANEL_W - 40), px(1)]}],
        [{"color": "#262b44"}, {"color": "#5a6988"}], 131)]},
    # A row that closes up when a button is taken away.
    {"name": "panelIcons", "position": at(0, -64), "components": [row(32)], "children": [
        icon_button(n, tex, layer=PANEL_LAYER) for n, tex in [
            ("restart", "sprites/icon_restart"), ("icon_character", "sprites/icon_character"),
            ("leaderboard", "sprites/icon_leaderboard"), ("review", "sprites/icon_review"),
            ("facebook-share", "sprites/icon_social"), ("icon_share", "sprites/icon_share")]]},
]}

# The commentator stands at the bottom left, in front of the floor; its speech bubble, beside
# its head under the panel, holds three lines of the longest remark. Its own local y is the
# game's to move (-120 in view, -500 parked below); it waits below, so it is never seen before
# its remark is set.
DAEMON = 26
def daemon_piece(name, pos, slot, order):
    return {"name": name, "position": list(pos), "components": [
        mesh(slot, [{"shader": CUT}] * len(slot), order), {"type": "UnlockScript", "CoinsValue": 0}]}
BUBBLE_W, BUBBLE_H = 146, 48
commentator = {"name": "commentatorStage", "position": at(0, -26), "components": [anchor(-1, 30)], "children": [
    {"name": "CharacterDaemon", "position": [0, -500, 0], "scale": [DAEMON, DAEMON, 1], "components": [
        # A small wiggle: the bubble turns with the figure and must stay clear of the panel.
        {"type": "Animator", "states": [{"name": "Animation_Intro", "rotation": [{"time": 0, "value": -4}, {"time": 0.25, "value": 4}, {"time": 0.5, "value": 0}]}]}],
     "children": [
        daemon_piece("Body_d", (0, -0.2, 0.02), [{"center": [0, 0], "size": [1.4, 1.8]}], 150),
        daemon_piece("Head_d", (0, 1.3, 0), [{"center": [0, 0], "size": [1.4, 1.2]}], 152),
        daemon_piece("Arm_l", (-0.95, -0.25, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.55, 1.6]}], 149),
        daemon_piece("Arm_r", (0.95, -0.25, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.55, 1.6]}], 149),
        daemon_piece("Leg_l", (-0.35, -1.95, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.65, 1.5]}], 148),
        daemon_piece("Leg_r", (0.35, -1.95, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.65, 1.5]}], 148),
        # The bubble's left middle, a little below the head, which its tail points at.
        {"name": "Dialog", "position": [px(28) / DAEMON, px(8) / DAEMON, 0], "scale": [1 / DAEMON, 1 / DAEMON, 1], "children": [
            {"name": "bubble", "position": [0, 0, 0.1], "components": [
                sliced("sprites/dialog_bubble", BUBBLE_W, BUBBLE_H, 153, center=(BUBBLE_W / 2, 0))]},
            {"name": "bubbleTail", "position": at(1, 12, 0.05), "components": [native("sprites/dialog_tail", pivot=(1, 0.5), order=154)]},
            {"name": "character_name", "position": at(BUBBLE_W / 2, 0), "components": [
                text("", 1, INK, order=155, wrapColumns=22, drawOutline=False)]},
        ]},
    ]}]}

# The pause panel, over everything of the run: the run stands still behind it (PauseMenu).
pause_menu = {
    "name": "PauseMenu", "position": [0, 0, -1], "components": [{"type": "PauseMenu"}],
    "children": [{"name": "PausePanel", "active": False, "children": [
        dimmer("pauseDim", 300),
        {"name": "pauseBack", "position": [0, 0, 0.5], "components": [sliced("sprites/panel", 200, 176, 301), touch((px(200), px(176)))]},
        {"name": "pauseTitle", "position": at(0, 66), "components": [text("PAUSED", 2, "#fee761", order=305)]},
        menu_button("pauseResume", 0, 34, 120, 28, "resume", "RESUME", "sprites/icon_play", layer=PAUSE_LAYER, default=True, order=310),
        sound_toggle("pauseSound", -70, -6, layer=PAUSE_LAYER, order=310),
        volume_control("pauseVolume", 22, -6, layer=PAUSE_LAYER, order=310),
        {"name": "pauseSoundCaption", "position": at(-70, -26), "components": [text("SOUND", 1, "#c0cbdc", order=305)]},
        {"name": "pauseVolumeCaption", "position": at(22, -26), "components": [text("VOLUME", 1, "#c0cbdc", order=305)]},
        menu_button("pauseQuit", 0, -58, 120, 28, "quitToTitle", "QUIT TO TITLE", layer=PAUSE_LAYER, caption_scale=1, order=310),
    ]}],
}

canvas = {
    "name": "Canvas", "position": [5, 0, -9], "components": [{"type": "Canvas", "planeDistance": 1}],
    "children": [
        # The ceiling is the HUD band's ground: drawn with the interface, over the asteroids that
        # fall in from above it (they come out from under it) and under the HUD.
        {"name": "ceiling", "position": [0, 5.6 * WORLD, 0], "components": [
            mesh([{"center": [0, 0], "size": [SHAKE_WIDTH * WORLD, WORLD]}], [{"shader": CUT, "mainTexture": "sprites/roof"}], 60, True),
            {"type": "TiledStrip", "tileWidth": 4}]},
        fill_strip("ceilingFill", (0, 7.1 * WORLD, 0), SHAKE_WIDTH, "sprites/roof_fill", 60, WORLD, SHAKE_DEPTH, 1),
        {"name": "hudLeft", "components": [anchor(-1)], "children": [
            {"name": "coinGame", "position": at(14, BAND_Y), "scale": [15, 15, 1], "components": [native("sprites/coin_icon", obj_scale=15)]},
            {"name": "textGameCoins", "position": at(26, BAND_Y), "components": [text("0", 2, "#fee761", "left")]},
        ]},
        # The distance a little left of the middle, so that at 4:3 five-digit coins, five-digit
        # metres and the run's mark all fit the band apart.
        {"name": "textScore", "position": at(-11, BAND_Y), "components": [text("0", 2, "#fee761", "right")]},
        {"name": "scoreUnit", "position": at(-7, BAND_Y), "components": [text("M", 2, "#c0cbdc", "left")]},
        {"name": "hudRight", "components": [anchor(1)], "children": [
            # What is played: a blinking REPLAY for a shared run, DAILY and the date on the
            # course of the day; between the distance and the hearts.
            {"name": "runMark", "position": at(-110, BAND_Y), "components": [
                text("", 1, "#ff0044", "right", outline=INK), {"type": "RunMark", "replayColor": "#ff0044", "dailyColor": "#63c74d"}]},
        ] + [
            {"name": "hearts_%d" % (i + 1), "position": at(-95 + 26 * i, BAND_Y), "scale": [5, 5, 1], "components": [native("sprites/heart", obj_scale=5)]}
            for i in range(3)
        ] + [
            # Shown while a run is on (PauseMenu); the keys pause with P, escape or a pad's start.
            {"name": "pauseSlot", "position": at(-14, BAND_Y), "children": [
                {"name": "pauseButton", "components": [
                    native("sprites/icon_pause", order=110), touch((px(20), px(20))), {"type": "MenuAction", "action": "pause"}]}]},
        ]},
        {"name": "txtDistance", "position": at(0, 40), "scale": [0, 0, 1], "components": [text("", 5, "#fee761", order=160)],
         "children": [{"name": "txtDistanceUnit", "position": at(0, -29), "components": [text("METRES!", 2, "#ffffff", order=160)]}]},
        # The coin video's "+25" grows here and flies to the coin counter, 380 left and 220 up.
        {"name": "rewardFlight", "components": [anchor(-1, 36 + 380 / PX)], "children": [
            {"name": "textCoinsRewards", "position": [0, 100, -200], "scale": [0, 0, 1], "components": [text("+25", 3, "#fee761", order=170)]}]},
        # What hurts is the rock, not its flame trail: the trigger is the ball as drawn (its 32
        # pixels at 9 a unit, the ball 7.2 pixels across the middle with its outline, 0.1 left of
        # and below the pivot), so a rock that misses the figure on screen misses it in play.
        {"name": "Asteroid", "position": [0, 1200, 0], "scale": [30, 30, 2], "components": [
            sprite("sprites/asteroid", 9, (0.34, 0.34), order=40), circle(0.8, (-0.1, -0.1), trigger=True), {"type": "Objects"}]},
        # Copied for each dropped asteroid: it stands over where the rock will come out from
        # under the ceiling, its 30 pixels just below the HUD band, until the rock shows.
        {"name": "AsteroidWarning", "position": [0, 1400, 0], "components": [
            native("sprites/asteroid_warning", order=115),
            {"type": "AsteroidWarning", "belowTop": px(144 - BAND_Y + 12 + 4 + 15), "hiddenBand": (6.1 - 5.1) * WORLD,
             "sideMargin": px(16), "blinkSeconds": 0.2, "sound": "asteroid_warning"}]},
        # The hint points up at the ragdoll hanging left of the middle, beside the start panel.
        {"name": "hand", "position": at(-120, -8), "scale": [30, 30, 1], "components": [native("sprites/hand", 2, obj_scale=30, pivot=(0.5, 1), order=120)],
         "children": [{"name": "holdText", "position": [0, px(-70) / 30, 0], "scale": [1 / 30, 1 / 30, 1], "components": [text("HOLD TO SWING", 1)]}]},
        {"name": "panelStage", "position": at(*PANEL_AT), "children": [panel]},
        commentator,
        pause_menu,
    ],
}

# The best run's ghost: pieces without bodies that the Ghost component dresses and poses from a
# replay of that run, and a marker where the run ended. All hidden until there is a ghost.
ghost = {
    "name": "Ghost", "components": [{"type": "Ghost", "opacity": 0.5, "tint": "#c0cbdc", "orderBelow": 20}],
    "children": [
        {"name": "GhostFigure", "active": False, "children": [
            {"name": n, "components": [{"type": "MeshRenderer", "slots": [], "materials": []}]}
            for n in ("GhostHead", "GhostFace", "GhostBody", "GhostPlayer", "GhostArm2", "GhostLeg1", "GhostLeg2")]},
        {"name": "GhostMarker", "active": False, "children": [
            {"name": "GhostPoleShade", "components": [
                {"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.2, "startColor": "#181425b0", "endColor": "#18142540", "sortingOrder": -8}]},
            {"name": "GhostPole", "components": [
                {"type": "LineRenderer", "startWidth": 0.08, "endWidth": 0.08, "startColor": "#c0cbdcb0", "endColor": "#c0cbdc40", "sortingOrder": -7}]},
            {"name": "GhostLabel", "components": [dict(label("BEST", 0.42, "#c0cbdc", order=-6), outline="#181425")]},
        ]},
    ],
}

scene = {
    "objects": [
        {"name": "Main Camera", "position": [5, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.1, "backgroundColor": "#262b44"}],
         "children": [
             {"name": "Background", "position": [0, 0, 40], "scale": [SKY_SCALE, SKY_SCALE, 1], "components": [sprite("backgrounds/sky", 24, order=-100)]},
             {"name": "background_layer", "position": [0, -2.2, 35], "components": [hills_strip(), {"type": "background_layer"}]},
             {"name": "TouchArea", "position": [0, 0, 5], "components": [
                 box((40, 16), trigger=True, mask=0), {"type": "GameScript", "soundClick": "click"}, {"type": "KeyboardPressTarget"}]},
         ]},
        {"name": "Roof", "position": [5, 5, 0], "components": [box((60, 1), (0, 0.9))]},
        {"name": "Floor", "position": [5, -5.2, 0], "components": [
            box((60, 1), (0, -0.5)),
            mesh([{"center": [0, -0.42], "size": [30, 1]}], [{"shader": CUT, "mainTexture": "sprites/floor"}], 20, True),
            {"type": "TiledStrip", "tileWidth": 4}],
         "children": [fill_strip("floorFill", (0, -1.92, 0), SHAKE_WIDTH, "sprites/floor_fill", 20, 1, SHAKE_DEPTH, -1)]},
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
        {"name": "GameManager", "components": [{"type": "MainScript"}, {"type": "Analytics"}, {"type": "MenuKeys", "backScene": "scene_intro"}]},
        {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "texture": "sprites/loading"}]},
    ] + [
        {"name": "LinearQuest%d" % d, "position": [d, 0, 0], "components": [box((1, 30), trigger=True), {"type": "Quest"}]}
        for d in (50, 100, 200, 400, 600)
    ] + [
        canvas,
        ragdoll,
        {"name": "Runs", "components": [{"type": "RunTracker"}]},
        ghost,
    ]
}

print(json.dumps(scene, indent=1))
