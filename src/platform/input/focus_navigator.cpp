/*
 * Keeps one focus for keyboard and gamepad, and works out again on each request which objects may
 * hold it. Navigation, the action target, the focus query and a visible outline all start from the
 * same two steps: candidates() collects what can take the focus now, and current() settles the
 * focus on one of those. The focus is a weak reference, so it never keeps an object alive. Whether
 * the outline shows is separate state, so the focus can be settled while nothing is drawn.
 */
#include "platform/input/focus_navigator.hpp"

#include <array>
#include <cmath>

#include "platform/core/engine_systems.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"

namespace tolvaro {

namespace {

// A candidate straight ahead wins over a nearer one off to the side.
constexpr float kSidewaysWeight = 1.0f;
// How far off to the side a candidate may lie for each step ahead: first within a narrow cone,
// else a wide one; one further aside is not in that direction at all.
constexpr float kNarrowCone = 2.0f;
constexpr float kWideCone = 6.0f;
// Closer than this along the direction counts as beside, not ahead.
constexpr float kAhead = 0.01f;

Vec2 directionOf(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::NavigateUp:
            return {0, 1};
        case InputEvent::Type::NavigateDown:
            return {0, -1};
        case InputEvent::Type::NavigateLeft:
            return {-1, 0};
        case InputEvent::Type::NavigateRight:
            return {1, 0};
        default:
            return {0, 0};
    }
}

// Only x and y count, by absolute value, so a mirrored object with a negative scale still takes
// the focus.
bool shrunk(const GameObject& o) {
    const Vec3 s = o.lossyScale();
    return std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f;
}

}  // namespace

std::vector<FocusNavigator::Candidate> FocusNavigator::candidates(const Scene& scene) {
    std::vector<Candidate> out;
    const Camera* camera = Camera::main(scene);
    if (!camera) return out;
    const float aspect = camera->aspect();
    int top = 0;
    for (Focusable* f : focusables_.of(scene)) {
        GameObject& o = f->gameObject();
        if (!f->enabled() || !o.activeInHierarchy() || shrunk(o)) continue;
        // The layer is compared only once something has been accepted, so negative layers work
        // too. Layers met in the order 0, 2, 1 leave only the 2: it clears the 0, and the 1 is
        // skipped here.
        if (!out.empty() && f->layer < top) continue;
        const Vec3 v =
            camera->worldToViewportPoint(o.transformPoint({f->offset.x, f->offset.y, 0}));
        // Parked out of view: not there for the player.
        if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
        if (out.empty() || f->layer > top) {
            out.clear();
            top = f->layer;
        }
        // Scaling x by the aspect puts both axes in units of view height, so distances across and
        // up compare fairly in navigate().
        out.push_back({&o, f, {v.x * aspect, v.y}});
    }
    return out;
}

// Keeps the held object while it is still a candidate, else stores the first default one, or the
// first of all. An empty list leaves the stored focus alone, so it can be found again later.
GameObject* FocusNavigator::current(const std::vector<Candidate>& all) {
    if (all.empty()) return nullptr;
    if (auto held = focused_.lock())
        for (const Candidate& c : all)
            if (c.object == held.get()) return c.object;
    const Candidate* pick = &all.front();
    for (const Candidate& c : all)
        if (c.focusable->isDefault) {
            pick = &c;
            break;
        }
    focused_ = pick->object->weak_from_this();
    return pick->object;
}

void FocusNavigator::navigate(Scene& scene, InputEvent::Type direction) {
    const std::vector<Candidate> all = candidates(scene);
    GameObject* from = current(all);
    // The first key shows where the focus is before it moves it.
    const bool wasVisible = visible_;
    visible_ = true;
    // An event type that is no direction gives a zero vector, so nothing counts as ahead and the
    // focus stays.
    if (!from || !wasVisible) return;
    const Vec2 dir = directionOf(direction);
    Vec2 origin{};
    for (const Candidate& c : all)
        if (c.object == from) origin = c.at;
    // The wide cone is tried only if the narrow one finds nothing. Going up, a candidate at (0,
    // 0.9) scores 0.9 and one at (0.5, 0.1) scores 0.6, yet the first wins: 0.5 aside exceeds 2 *
    // 0.1.
    for (const float cone : {kNarrowCone, kWideCone}) {
        const Candidate* best = nullptr;
        float bestScore = 0;
        for (const Candidate& c : all) {
            if (c.object == from) continue;
            const Vec2 d = c.at - origin;
            const float ahead = d.x * dir.x + d.y * dir.y;
            const float sideways = std::fabs(d.x * dir.y - d.y * dir.x);
            if (ahead <= kAhead || sideways > cone * ahead) continue;
            const float score = ahead + kSidewaysWeight * sideways;
            // On equal scores the earlier candidate stays.
            if (!best || score < bestScore) {
                best = &c;
                bestScore = score;
            }
        }
        if (best) {
            focused_ = best->object->weak_from_this();
            return;
        }
    }
}

GameObject* FocusNavigator::actionTarget(Scene& scene) {
    GameObject* target = current(candidates(scene));
    if (target) visible_ = true;
    return target;
}

void FocusNavigator::focus(GameObject& object) {
    focused_ = object.weak_from_this();
}

// Asking can also move the focus, since current() replaces one that is no longer a candidate.
GameObject* FocusNavigator::focused(Scene& scene) {
    return current(candidates(scene));
}

void FocusNavigator::publish(Scene& scene) {
    if (!visible_) {
        scene.setFocusOutline(std::nullopt);
        return;
    }
    const std::vector<Candidate> all = candidates(scene);
    GameObject* target = current(all);
    if (!target) {
        scene.setFocusOutline(std::nullopt);
        return;
    }
    const Focusable* f = target->getComponent<Focusable>();
    LocalRect area{f->offset, f->size};
    // The picker is asked only when the component gives no usable size; without an answer a unit
    // square around the offset is drawn.
    if ((f->size.x <= 0 || f->size.y <= 0) && !(picker_ && picker_->pressArea(*target, area)))
        area = {f->offset, {1, 1}};
    const Vec2 h = area.size * 0.5f;
    const Vec2 c = area.center;
    // The corners run round the rectangle from lower left, each transformed by itself so the
    // outline turns and scales with the object.
    scene.setFocusOutline(std::array<Vec3, 4>{target->transformPoint({c.x - h.x, c.y - h.y, 0}),
                                              target->transformPoint({c.x + h.x, c.y - h.y, 0}),
                                              target->transformPoint({c.x + h.x, c.y + h.y, 0}),
                                              target->transformPoint({c.x - h.x, c.y + h.y, 0})});
}

}  // namespace tolvaro
