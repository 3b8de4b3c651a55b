/*
 * Builds the widgets of the drawn service screens under one shared root object and tracks which
 * screens are open. A screen usually starts with makeScreen, which fetches or rebuilds the root,
 * and is then filled by the other builders; these funnel through makeChild, so positions are given
 * in pixels and become canvas units in one place. Visible parts and press areas are separate
 * components on the same object, sized from the same pixel values. The open list is independent of
 * the objects: screens report themselves through opened and closed, and closeTop only calls the
 * stored function.
 */
#include "platform/services/service_overlay.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/focusable.hpp"
#include "platform/input/press_dispatcher.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/pixel_layout.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/services/overlay_button.hpp"

namespace tolvaro {

namespace {

// Wider and taller than any view, so the dimmer covers every aspect.
constexpr float kDimmerPixels = 4096;
// Both borders serve as texels in the art and as pixels on the target, so corners are drawn one to
// one. They have to match the frame drawn in the textures.
constexpr int kPanelBorder = 8;
constexpr int kButtonBorder = 6;
// The button's face sits above its lip; the held face is this much lower.
constexpr float kButtonFaceLift = 2;
constexpr float kButtonHeldDrop = 2;
// Native pixel size on the canvas: a sprite at scale 1 shows 1 texel per target pixel.
constexpr float kNativePixelsPerUnit = 1.0f / ServiceOverlay::kUnitsPerPixel;

// The canvas follows the camera in its late step, which may run before the camera's own: after
// every late step, follow again so the screens never trail the view by a frame.
Routine followCamera(std::weak_ptr<GameObject> root) {
    // The loop holds only a weak handle between frames. The strong one is dropped before co_await,
    // because a local of a coroutine survives suspension and would otherwise keep a destroyed root
    // alive. Once the root is gone the lock fails and the routine ends by itself.
    for (;;) {
        auto o = root.lock();
        if (!o) co_return;
        if (auto* canvas = o->getComponent<Canvas>()) canvas->lateUpdate();
        o.reset();
        co_await nextFrame();
    }
}

// Gives null when the context has no resource store; addNineSlice answers that with a flat box.
TextureRef textureOf(Context& ctx, const std::string& path) {
    return ctx.resourcesPtr ? ctx.resources().texture(path) : nullptr;
}

}  // namespace

Vec2 ServiceOverlay::viewPixels() const {
    return Camera::viewPixels(ctx_.time());
}

// An object marked destroyed can still be held by someone, so a successful lock is not enough. The
// result is a bare pointer that keeps nothing alive: use it at once and do not store it.
GameObject* ServiceOverlay::existingRoot() const {
    auto root = root_.lock();
    return root && !root->isDestroyed() ? root.get() : nullptr;
}

GameObject& ServiceOverlay::root() {
    if (GameObject* existing = existingRoot()) return *existing;
    // root_ must be set before the routine starts, since followCamera receives its own copy of
    // that handle. A rebuilt root gets a new routine, while the one for the old root ends when its
    // handle expires. Without a scheduler the canvas simply gets no extra follow step.
    Scene& scene = ctx_.scene();
    GameObject& root = scene.createObject(kRootName);
    auto canvas = std::make_unique<Canvas>();
    canvas->planeDistance = kPlaneDistance;
    root.addComponent(std::move(canvas));
    scene.keepAlive(root);
    root_ = root.weak_from_this();
    if (ctx_.schedulerPtr) ctx_.scheduler().start(root, followCamera(root_));
    return root;
}

void ServiceOverlay::opened(const void* screen, std::function<void()> close) {
    // Removing an earlier entry first keeps one entry per screen and moves a reopened screen to
    // the top: with A and B open, opening A again leaves B, A.
    closed(screen);
    open_.push_back({screen, std::move(close)});
}

// Screens are matched by address alone, and an address that is not in the list changes nothing, so
// calling this twice is harmless.
void ServiceOverlay::closed(const void* screen) {
    open_.erase(std::remove_if(open_.begin(), open_.end(),
                               [&](const OpenScreen& s) { return s.screen == screen; }),
                open_.end());
}

bool ServiceOverlay::closeTop() {
    if (open_.empty()) return false;
    // The entry is moved out and popped before its function runs, because that function may call
    // closed() or opened() and so change the list. It also means each call takes exactly one entry
    // off, even one with an empty close function.
    OpenScreen top = std::move(open_.back());
    open_.pop_back();
    if (top.close) top.close();
    return true;
}

// The transform is set in full, so a child starts unrotated and at scale 1 relative to its parent.
// Pixels become units here: {0, 144}, the top edge of a 288-pixel view, becomes y = 240.
GameObject& ServiceOverlay::makeChild(GameObject& parent, const std::string& name, Vec2 at) {
    GameObject& o = ctx_.scene().createObject(name, &parent);
    o.setLocalPosition(unitsAt(at));
    o.setLocalRotation(Quat::identity());
    o.setLocalScale({1, 1, 1});
    return o;
}

GameObject& ServiceOverlay::makeScreen(const std::string& name) {
    GameObject& parent = root();
    // The old screen goes immediately, not at some later point, so that the name belongs to the
    // new one alone when children are looked up. References into the old screen are invalid from
    // here on.
    if (GameObject* old = parent.findChild(name)) ctx_.scene().destroyImmediate(*old);
    return makeChild(parent, name);
}

MeshRenderer& ServiceOverlay::makeRect(GameObject& parent, const std::string& name, Vec2 at,
                                       Vec2 size, Color color, int order) {
    GameObject& o = makeChild(parent, name, at);
    auto mesh = std::make_unique<MeshRenderer>();
    // The slot is centred on the child's own origin; the child's position already carries `at`, so
    // adding it here would shift the rectangle twice.
    mesh->slots = {MeshSlot{{0, 0}, {units(size.x), units(size.y)}}};
    Material m;
    m.color = color;
    mesh->materials = {m};
    mesh->sortingOrder = order;
    return *static_cast<MeshRenderer*>(o.addComponent(std::move(mesh)));
}

// The size is in pixels like that of the drawn part, so the press area and the picture agree as
// long as callers pass the same value to both.
void ServiceOverlay::addTrigger(GameObject& o, Vec2 size) {
    auto box = std::make_unique<BoxCollider2D>();
    box->setSize({units(size.x), units(size.y)});
    box->setTrigger(true);
    box->setMaskBits(0);  // found by the picker, felt by nothing in the world
    o.addComponent(std::move(box));
}

OverlayButton& ServiceOverlay::makeDimmer(GameObject& screen, int order) {
    makeRect(screen, "Dimmer", {}, {kDimmerPixels, kDimmerPixels}, kDim, order);
    // makeRect returns the renderer, so the object is looked up again by the name just given; the
    // two strings must stay the same.
    GameObject& o = *screen.findChild("Dimmer");
    addTrigger(o, {kDimmerPixels, kDimmerPixels});
    // The action key presses this target, which does nothing, instead of the play field's.
    makeChild(o, "KeyGuard").addComponent<KeyboardPressTarget>()->priority = 1;
    return *o.addComponent<OverlayButton>();
}

// Cuts the texture into a 3 by 3 grid: corners keep their size, edges stretch along one axis and
// the middle along both. Slots and materials are pushed in pairs, so a piece's material has the
// same index as its slot.
MeshRenderer& ServiceOverlay::addNineSlice(GameObject& o, const std::string& texture, Vec2 size,
                                           int border, Color fallback, int order) {
    TextureRef tex = textureOf(ctx_, texture);
    auto mesh = std::make_unique<MeshRenderer>();
    mesh->sortingOrder = order;
    mesh->slots.clear();
    mesh->materials.clear();
    // The texture must be larger than two borders in both directions or no middle is left: with a
    // border of 8, a 16-texel width falls back and a 24-texel width leaves a middle of 8.
    if (!tex || tex->width() <= 2 * border || tex->height() <= 2 * border) {
        // Without the art a flat box keeps the screen readable.
        mesh->slots.push_back({{0, 0}, {units(size.x), units(size.y)}});
        Material m;
        m.color = fallback;
        mesh->materials.push_back(m);
        return *static_cast<MeshRenderer*>(o.addComponent(std::move(mesh)));
    }
    const float b = static_cast<float>(border);
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Columns and rows as (start, length) in pixels: left to right, bottom to top.
    const float xs[3][2] = {{0, b}, {b, size.x - 2 * b}, {size.x - b, b}};
    // The xs and ys tables measure the drawn size, us and vs the texture. For a width of 100 and a
    // border of 8 the columns are (0, 8), (8, 84) and (92, 8).
    const float ys[3][2] = {{0, b}, {b, size.y - 2 * b}, {size.y - b, b}};
    const float us[3][2] = {{0, b}, {b, tw - 2 * b}, {tw - b, b}};
    const float vs[3][2] = {{0, b}, {b, th - 2 * b}, {th - b, b}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A size of exactly two borders has no middle, and a smaller one gives it a negative
            // length; such pieces are left out.
            if (xs[col][1] <= 0 || ys[row][1] <= 0) continue;
            // Table positions count from the lower left corner, while slots are placed by their
            // centre around the object's origin. The right column above lands at 92 + 4 - 50 = 46.
            const Vec2 centre{xs[col][0] + xs[col][1] * 0.5f - size.x * 0.5f,
                              ys[row][0] + ys[row][1] * 0.5f - size.y * 0.5f};
            mesh->slots.push_back(
                {{units(centre.x), units(centre.y)}, {units(xs[col][1]), units(ys[row][1])}});
            Material m;
            m.shader = "Unlit/Transparent Cutout";
            m.mainTexture = tex;
            m.mainTextureOffset = {us[col][0] / tw, vs[row][0] / th};
            m.mainTextureScale = {us[col][1] / tw, vs[row][1] / th};
            mesh->materials.push_back(m);
        }
    }
    return *static_cast<MeshRenderer*>(o.addComponent(std::move(mesh)));
}

MeshRenderer& ServiceOverlay::makePanel(GameObject& parent, const std::string& name, Vec2 at,
                                        Vec2 size, int order, bool takesPresses) {
    GameObject& o = makeChild(parent, name, at);
    MeshRenderer& mesh = addNineSlice(o, "sprites/panel", size, kPanelBorder, kDusk, order);
    // Without the trigger the panel is only a picture, and a press on it goes to whatever lies
    // behind, such as the dimmer.
    if (takesPresses) addTrigger(o, size);
    return mesh;
}

TextLabel& ServiceOverlay::makeLabel(GameObject& parent, const std::string& name,
                                     const std::string& text, Vec2 at, int scale, Color color,
                                     int order, const std::string& align) {
    GameObject& o = makeChild(parent, name, at);
    auto label = std::make_unique<TextLabel>();
    label->text = text;
    label->color = color;
    label->outline = kInk;
    // The font is 7 pixels high per scale step, so scale 2 gives 14 pixels, or about 23.3 units.
    // Zero and negative scales count as 1.
    label->size = units(static_cast<float>(7 * std::max(scale, 1)));
    label->align = align;
    label->sortingOrder = order;
    return *static_cast<TextLabel*>(o.addComponent(std::move(label)));
}

SpriteRenderer& ServiceOverlay::makeSprite(GameObject& parent, const std::string& name,
                                           const std::string& texture, Vec2 at, int scale,
                                           int order) {
    GameObject& o = makeChild(parent, name, at);
    auto sprite = std::make_unique<SpriteRenderer>();
    sprite->texture = textureOf(ctx_, texture);
    // Fewer texels per unit means a larger picture: the native value is 0.6, and scale 2 halves it
    // to 0.3, so each texel covers two target pixels. The lower limit of 1 also prevents a
    // division by zero.
    sprite->pixelsPerUnit = kNativePixelsPerUnit / static_cast<float>(std::max(scale, 1));
    sprite->sortingOrder = order;
    return *static_cast<SpriteRenderer*>(o.addComponent(std::move(sprite)));
}

OverlayButton& ServiceOverlay::makeButton(GameObject& parent, const std::string& name,
                                          const std::string& text, Vec2 at, Vec2 size,
                                          int textScale, int order) {
    GameObject& o = makeChild(parent, name, at);
    addNineSlice(o, "sprites/button", size, kButtonBorder, kBlue, order);
    addTrigger(o, size);
    // The label is one order above the face so it is drawn over it, which means a button takes up
    // two orders in its screen's band.
    TextLabel& label =
        makeLabel(o, "Label", text, {0, kButtonFaceLift}, textScale, kWhite, order + 1);
    // The keys and a pad reach it, above everything of the game's own screens.
    o.addComponent<Focusable>()->layer = kFocusLayer;
    auto* button = o.addComponent<OverlayButton>();
    // The button gets a weak handle to the label's object, so it does not keep the label alive.
    // The drop is converted to units because it moves an object, not texels.
    button->setFace(textureOf(ctx_, "sprites/button"), textureOf(ctx_, "sprites/button_pressed"),
                    label.gameObject().weak_from_this(), units(kButtonHeldDrop));
    return *button;
}

}  // namespace tolvaro
