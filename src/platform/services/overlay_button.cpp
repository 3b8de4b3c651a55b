/*
 * Turns a pointer down and up into a held look and one run of the action, provided the guard still
 * lives at release.
 */
#include "platform/services/overlay_button.hpp"

#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace tolvaro {

void OverlayButton::setAction(std::weak_ptr<const void> guard, Action action) {
    guard_ = std::move(guard);
    action_ = std::move(action);
}

void OverlayButton::setFace(TextureRef normal, TextureRef held, std::weak_ptr<GameObject> label,
                            float drop) {
    normal_ = std::move(normal);
    pressed_ = std::move(held);
    label_ = std::move(label);
    drop_ = drop;
}

void OverlayButton::showHeld(bool held) {
    // The label moves by an offset, so repeating a state would shift it again: with drop 4, y 10
    // would go to 6 and then 2.
    if (held == held_) return;
    held_ = held;
    if (normal_ && pressed_) {
        if (auto* mesh = gameObject().getComponent<MeshRenderer>()) {
            for (Material& m : mesh->materials) m.mainTexture = held ? pressed_ : normal_;
        }
    }
    if (auto label = label_.lock()) {
        Vec3 p = label->localPosition();
        p.y += held ? -drop_ : drop_;
        label->setLocalPosition(p);
    }
}

void OverlayButton::click() {
    // A default guard counts as expired, so a button without setAction does nothing.
    if (guard_.expired() || !action_) return;
    // The action may destroy this button's screen: run a copy.
    Action action = action_;
    action();
}

void OverlayButton::onPointerDown() {
    showHeld(true);
}

void OverlayButton::onPointerUp() {
    // An up with no down before it must not click.
    if (!held_) return;
    // Comes before click(), whose action may destroy this button.
    showHeld(false);
    click();
}

}  // namespace tolvaro
