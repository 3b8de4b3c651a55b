CUT = "Unlit/Transparent Cutout"
NOSLOT = {"center": [0, 0], "size": [0, 0]}

def sprite(tex, ppu=24, pivot=(0.5, 0.5), color=None, order=0):
    c = {"type": "SpriteRenderer", "texture": tex, "pixelsPerUnit": ppu, "pivot": list(pivot), "sortingOrder": order}
    if color: c["color"] = color
    return c

def label(text, size, color="#ffffff", align="center", order=110):
    return {"type": "TextLabel", "text": text, "size": size, "color": color, "align": align, "sortingOrder": order}

def mesh(slots, materials, order=0, wrap=False):
    return {"type": "MeshRenderer", "slots": slots, "materials": materials, "sortingOrder": order, "wrap": wrap}

def box(size, offset=(0, 0), trigger=False, group=0, mask=None):
    c = {"type": "BoxCollider2D", "size": list(size), "offset": list(offset), "isTrigger": trigger}
    if group: c["groupIndex"] = group
    if mask is not None: c["maskBits"] = mask
    return c

def circle(r, offset=(0, 0), trigger=False, group=0):
    c = {"type": "CircleCollider2D", "radius": r, "offset": list(offset), "isTrigger": trigger}
    if group: c["groupIndex"] = group
    return c

def touch(size):
    # Receives presses only: never part of the physics.
    return box(size, trigger=True, mask=0)

def unlock(skin, nick, price):
    return {"type": "UnlockScript", "SkinCharacter": skin, "NickNameCharacter": nick, "CoinsValue": price}

def figure(name, pos, scale, skin="none", nick="", price=0, order=150, touchable=False, animator=True, head_children=()):
    """A standing character made of pieces that dress themselves from the character's atlas."""
    u = unlock(skin, nick, price)
    def part(pname, ppos, slots, mats, o, size):
        comps = [mesh(slots, mats, o), dict(u)]
        if touchable: comps.append(touch(size))
        return {"name": pname, "position": list(ppos), "components": comps}
    head = part("Head_" + name, (0, 1.3, 0), [{"center": [0, 0], "size": [1.4, 1.2]}], [{"shader": CUT}], order + 2, (1.4, 1.2))
    if touchable:
        # The keys reach a figure by its head; the outline goes round the whole figure.
        head["components"].append(focus(size=(2.6, 5.0), offset=(0, -2.0)))
    if head_children: head["children"] = list(head_children)
    pieces = [
        part("Body_" + name, (0, -0.2, 0.02), [{"center": [0, 0], "size": [1.4, 1.8]}], [{"shader": CUT}], order, (1.4, 1.8)),
        head,
        part("Arm_l", (-0.95, -0.25, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.55, 1.6]}], [{"shader": CUT}, {"shader": CUT}], order - 1, (0.55, 1.6)),
        part("Arm_r", (0.95, -0.25, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.55, 1.6]}], [{"shader": CUT}, {"shader": CUT}], order - 1, (0.55, 1.6)),
        part("Leg_l", (-0.35, -1.95, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.65, 1.5]}], [{"shader": CUT}, {"shader": CUT}], order - 2, (0.65, 1.5)),
        part("Leg_r", (0.35, -1.95, 0.03), [NOSLOT, {"center": [0, 0], "size": [0.65, 1.5]}], [{"shader": CUT}, {"shader": CUT}], order - 2, (0.65, 1.5)),
    ]
    comps = []
    if animator:
        comps.append({"type": "Animator", "states": [{"name": "Animation_Intro", "rotation": [
            {"time": 0, "value": 0}, {"time": 0.12, "value": -9}, {"time": 0.3, "value": 7}, {"time": 0.45, "value": -3}, {"time": 0.6, "value": 0}],
            "scale": [{"time": 0, "value": [scale, scale, 1]}, {"time": 0.12, "value": [scale * 1.08, scale * 0.9, 1]},
                      {"time": 0.3, "value": [scale * 0.96, scale * 1.06, 1]}, {"time": 0.6, "value": [scale, scale, 1]}]}]})
    return {"name": name, "position": list(pos), "scale": [scale, scale, 1], "components": comps, "children": pieces}

# Interface layout in pixels of the 288-pixel-high picture. A Canvas is 480 reference units high
# at every shape (640 wide at 4:3, 853 at 16:9), so a pixel is 480/288 reference units.
PX = 480 / 288
INK = "#181425"

def px(v):
    return v * PX

def at(x, y, z=0):
    """A position given in pixels."""
    return [px(x), px(y), z]

def focus(layer=0, default=False, size=None, offset=None):
    """Lets the arrows and a gamepad reach the object; the highest layer on screen wins."""
    c = {"type": "Focusable", "layer": layer, "isDefault": default}
    if size: c["size"] = list(size)
    if offset: c["offset"] = list(offset)
    return c

def text(content, scale, color="#ffffff", align="center", order=110, **extra):
    """A label whose capitals are 7 * scale pixels high."""
    c = label(content, 7 * scale * PX + 0.5, color, align, order)
    c.update(extra)
    return c

def native(tex, scale=1, obj_scale=1, pivot=(0.5, 0.5), order=110):
    """A picture at `scale` pixels a texel, on an object whose scale in reference units is
    `obj_scale`."""
    return sprite(tex, obj_scale / PX / scale, pivot, order=order)

def anchor(edge, offset_px=0):
    return {"type": "ScreenAnchor", "edge": edge, "offset": px(offset_px)}

def row(spacing_px):
    return {"type": "RowLayout", "spacing": px(spacing_px)}

# The art tools' nine-sliced pictures: size and borders [left, top, right, bottom] in texels.
SLICED = {
    "sprites/panel": (48, 48, (8, 8, 8, 8)),
    "sprites/button": (48, 24, (6, 6, 6, 6)),
    "sprites/dialog_bubble": (24, 24, (4, 4, 4, 4)),
}

def sliced(tex, w, h, order, unit=(1, 1), color=None, center=(0, 0)):
    """A MeshRenderer showing `tex` as a w x h pixel box, its borders at one pixel a texel and
    its middle stretched. `unit` is the reference units per local unit of the object, per axis;
    `center` is in pixels."""
    tw, th, (bl, bt, br, bb) = SLICED[tex]
    cols = [(0, bl, bl), (bl, tw - bl - br, w - bl - br), (tw - br, br, br)]   # texel start, texels, pixels
    rows = [(0, bb, bb), (bb, th - bb - bt, h - bb - bt), (th - bt, bt, bt)]   # from the bottom
    slots, mats = [], []
    y = -h / 2
    for (v0, dv, hp) in rows:
        x = -w / 2
        for (u0, du, wp) in cols:
            cx, cy = center[0] + x + wp / 2, center[1] + y + hp / 2
            slots.append({"center": [px(cx) / unit[0], px(cy) / unit[1]], "size": [px(wp) / unit[0], px(hp) / unit[1]]})
            m = {"shader": CUT, "mainTexture": tex, "mainTextureOffset": [u0 / tw, v0 / th], "mainTextureScale": [du / tw, dv / th]}
            if color: m["color"] = color
            mats.append(m)
            x += wp
        y += hp
    return mesh(slots, mats, order)

def chunky_button(name, x, y, w, h, caption, icon=None, unit=(1, 1), extra=(), caption_scale=2, order=142):
    """A button of w x h pixels at (x, y) (reference units per local unit `unit`): its icon and
    caption side by side on its face, which stands a pixel above the middle, over the lip."""
    iw = 24 if icon else 0
    gap = 4 if icon else 0
    cw = 6 * caption_scale * len(caption)
    left = -(iw + gap + cw) / 2
    inv = [1 / unit[0], 1 / unit[1], 1]
    kids = [{"name": name + "_face", "position": [0, 0, 0.1], "components": [sliced("sprites/button", w, h, order, unit)]}]
    if icon:
        kids.append({"name": name + "_icon", "position": [px(left + iw / 2) / unit[0], px(1) / unit[1], -0.1], "scale": inv,
                     "components": [native(icon, order=order + 4)]})
    kids.append({"name": name + "_label", "position": [px(left + iw + gap) / unit[0], px(1) / unit[1], -0.1], "scale": inv,
                 "components": [text(caption, caption_scale, align="left", order=order + 5)]})
    return {"name": name, "position": [px(x), px(y), 0], "components": [
        box((px(w) / unit[0], px(h) / unit[1]), trigger=True, mask=0)] + list(extra), "children": kids}

def icon_button(name, tex, caption=None, layer=0):
    """A 24-pixel icon that takes presses, its caption under it; a RowLayout places it."""
    o = {"name": name, "position": [0, 0, 0], "components": [
        native(tex, order=142), box((px(24), px(24)), trigger=True, mask=0), {"type": "ButtonsScript"}, focus(layer)]}
    if caption:
        o["children"] = [{"name": name + "_caption", "position": at(0, -20), "components": [text(caption, 1, order=143)]}]
    return o

def dimmer(name, order):
    """Darkens what is behind a dialog and takes every press that misses the dialog's buttons."""
    big = 4000
    return {"name": name, "position": [0, 0, 0.6], "components": [
        mesh([{"center": [0, 0], "size": [big, big]}], [{"color": INK + "C0"}], order), touch((big, big))]}

def menu_button(name, x, y, w, h, action, caption, icon=None, layer=0, default=False, caption_scale=2, order=142):
    """A chunky button of the desktop's own menus that does `action` (see MenuAction)."""
    return chunky_button(name, x, y, w, h, caption, icon, caption_scale=caption_scale, order=order,
                         extra=[{"type": "MenuAction", "action": action}, focus(layer, default)])

def sound_toggle(name, x, y, layer=0, order=142):
    """The speaker: sound off or on, showing which."""
    icons = [{"name": "on", "position": [0, 0, -0.1], "components": [native("sprites/icon_sound_on", order=order + 2)]},
             {"name": "off", "position": [0, 0, -0.1], "active": False, "components": [native("sprites/icon_sound_off", order=order + 2)]}]
    return {"name": name, "position": at(x, y), "components": [
        box((px(24), px(24)), trigger=True, mask=0), {"type": "MenuAction", "action": "sound"}, focus(layer)], "children": icons}

def volume_control(name, x, y, layer=0, order=160):
    """Quieter, the ten steps of the volume, louder."""
    pips = [{"center": [px(-31.5 + 7 * i), 0], "size": [px(5), px(10)]} for i in range(10)]
    return {"name": name, "position": at(x, y), "children": [
        menu_button(name + "Down", -52, 0, 20, 20, "volumeDown", "-", layer=layer, caption_scale=1, order=order),
        {"name": name + "Meter", "position": [0, 0, 0], "components": [
            mesh(pips, [{"color": "#ffffff"} for _ in range(10)], order + 1),
            {"type": "VolumeMeter", "lit": "#fee761", "dim": "#3a4466"}]},
        menu_button(name + "Up", 52, 0, 20, 20, "volumeUp", "+", layer=layer, caption_scale=1, order=order),
    ]}

# The sky's scale, a whole number so its texels stay square: it fills the tallest and widest
# picture (336 pixels high at 16:9).
SKY_SCALE = 3
# The hills' strip, wide enough for that picture.
HILLS_WIDTH = 28

def hills_strip(order=-90):
    return mesh([{"center": [0, 0], "size": [HILLS_WIDTH, 8]}],
                [{"shader": "Unlit/Texture", "mainTexture": "backgrounds/layer_hills", "mainTextureScale": [HILLS_WIDTH / 24, 1]}], order, True)

def fill_strip(name, pos, width, tex, order, unit=1, depth=2, away=0):
    """Two world units of stone (or plate) beyond the laid-out picture, seen only on a taller
    one: above the ceiling, below the floor. `unit` is the local units of a world unit; `depth`
    units reach farther out, `away` (1 up, -1 down) from the two next to the picture."""
    return {"name": name, "position": list(pos), "components": [
        mesh([{"center": [0, away * (depth - 2) / 2 * unit if away else 0], "size": [width * unit, depth * unit]}],
             [{"shader": "Unlit/Texture", "mainTexture": tex, "mainTextureScale": [1, depth]}], order, True),
        {"type": "TiledStrip", "tileWidth": 4}]}
