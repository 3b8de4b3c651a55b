/*
 * Flattens the scene tree into a sorted list of things to draw. collect() empties the list, sends
 * each root through visit(), which walks depth-first and appends an item per enabled drawable
 * component, and then sorts the result. Items hold bare component pointers, so a list is usable
 * only while those components live.
 */
#include "platform/render/draw_list.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/screen_overlay.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"

namespace tolvaro {

void DrawList::collect(const Scene& scene) {
    items_.clear();
    sequence_ = 0;
    for (const auto& root : scene.roots()) visit(*root, false);
    // Components of one object share a sequence number, so the stable sort is what keeps them in
    // component order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        // Overlays run by ascending z, the reverse of the depth rule below, and those with equal z
        // stay in visiting order.
        if (a.layer == Layer::Overlay) return a.depth < b.depth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

void DrawList::visit(const GameObject& object, bool interface) {
    // Returning here drops the whole subtree, so an active child of an inactive parent is left out
    // too.
    if (!object.activeSelf() || object.isDestroyed()) return;
    // The flag is passed down, so everything below a Canvas lands in the interface layer.
    if (!interface && object.getComponent<Canvas>()) interface = true;
    const Layer layer = interface ? Layer::Interface : Layer::World;
    bool haveDepth = false;
    float depth = 0;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        const Component* comp = c.get();
        Kind kind;
        int order = 0;
        if (auto* m = dynamic_cast<const MeshRenderer*>(comp)) {
            kind = Kind::Mesh, order = m->sortingOrder;
        } else if (auto* s = dynamic_cast<const SpriteRenderer*>(comp)) {
            kind = Kind::Sprite, order = s->sortingOrder;
        } else if (auto* l = dynamic_cast<const LineRenderer*>(comp)) {
            kind = Kind::Line, order = l->sortingOrder;
        } else if (auto* t = dynamic_cast<const TextLabel*>(comp)) {
            kind = Kind::Text, order = t->sortingOrder;
        } else if (auto* p = dynamic_cast<const ParticleSystem*>(comp)) {
            kind = Kind::Particles, order = p->sortingOrder;
        } else if (auto* o = dynamic_cast<const ScreenOverlay*>(comp)) {
            if (!o->visible) continue;
            kind = Kind::Overlay;
        } else {
            continue;
        }
        // The position is read at most once per object, and not at all when nothing on it is
        // drawn.
        if (!haveDepth) {
            depth = object.position().z;
            haveDepth = true;
        }
        items_.push_back(
            {kind, kind == Kind::Overlay ? Layer::Overlay : layer, order, depth, sequence_, comp});
    }
    // Raised after the object's own items and before its children, so a parent precedes its
    // children when order and depth tie.
    ++sequence_;
    for (const auto& child : object.children()) visit(*child, interface);
}

}  // namespace tolvaro
