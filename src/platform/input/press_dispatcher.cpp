/*
 * Turns input events into a press on one object and a later release on that same object. Each
 * event type only differs in how it chooses the target; press() and release() then do the
 * delivery, telling the observer before the components. At most one press is held at a time,
 * through a weak reference.
 */
#include "platform/input/press_dispatcher.hpp"

#include <vector>

#include "platform/core/context.hpp"
#include "platform/core/engine_systems.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"

namespace tolvaro {

namespace {
// The list is taken before any callback runs, so a component enabled by a callback is not called
// for the same event.
std::vector<Component*> enabledComponents(GameObject& o) {
    std::vector<Component*> out;
    for (const auto& c : o.components())
        if (c->enabled()) out.push_back(c.get());
    return out;
}
}  // namespace

void PressDispatcher::press(GameObject* target) {
    if (pressed()) release();  // a new press ends a press that never saw its release
    if (!target || !target->activeInHierarchy()) return;
    pressed_ = target->weak_from_this();
    if (observer_) observer_(*target, true);
    for (Component* c : enabledComponents(*target)) c->onPointerDown();
}

// The held press is cleared before the callbacks, so a callback that cancels does not release
// twice. An object that has become inactive since the press still gets its release.
void PressDispatcher::release() {
    auto target = pressed_.lock();
    pressed_.reset();
    if (!target || target->isDestroyed()) return;
    if (observer_) observer_(*target, false);
    for (Component* c : enabledComponents(*target)) c->onPointerUp();
}

void PressDispatcher::handle(Scene& scene, const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            // With no picker the target is null, which still ends a held press.
            press(picker_ ? picker_->pick(scene, event.position) : nullptr);
            break;
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::ActionUp:
            release();
            break;
        case InputEvent::Type::ActionDown: {
            GameObject* target = nullptr;
            int best = 0;
            scene.visitActive([&](GameObject& o) {
                const auto* key = o.getComponent<KeyboardPressTarget>();
                // The strict comparison keeps the first of equals: priorities 0, 5, 5 choose the
                // second object visited.
                if (key && (!target || key->priority > best)) {
                    target = &o;
                    best = key->priority;
                }
                return true;
            });
            press(target);
            break;
        }
        case InputEvent::Type::PressObject:
            press(scene.find(event.objectName));
            break;
        case InputEvent::Type::ClickObject: {
            GameObject* named = scene.find(event.objectName);
            if (!named) {
                if (scene.context().logPtr)
                    scene.context().log().error("input script: no active object named '" +
                                                event.objectName + "' to click");
                break;
            }
            GameObject* target = named;
            if (picker_) {
                if (Camera* cam = Camera::main(scene)) {
                    const Vec3 v = cam->worldToViewportPoint(named->position());
                    // Whatever the picker finds at the named object's position takes the press, as
                    // with a real pointer; the named object is the fallback.
                    if (GameObject* picked = picker_->pick(scene, {v.x, v.y})) target = picked;
                }
            }
            press(target);
            break;
        }
        default:
            break;
    }
}

}  // namespace tolvaro
