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

def icon_button(name, pos, tex, caption=None, extra=()):
    o = {"name": name, "position": [pos[0], pos[1], 0], "components": [
        sprite(tex, 0.6, order=142), touch((40, 40)), {"type": "ButtonsScript"}] + list(extra)}
    if caption:
        o["children"] = [{"name": name + "_caption", "position": [0, -30, 0], "components": [label(caption, 11, "#ffffff", order=143)]}]
    return o

def big_button(name, pos, text, icon, script=None):
    children = [
        {"name": name + "_icon", "position": [-40, 3, -0.1], "components": [sprite(icon, 0.6, order=146)]},
        {"name": name + "_label", "position": [14, 3, -0.1], "components": [label(text, 22, "#ffffff", order=147)]}]
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [
        sprite("sprites/button", 0.3, order=142), touch((160, 80)), script or {"type": "ButtonsScript"}], "children": children}
