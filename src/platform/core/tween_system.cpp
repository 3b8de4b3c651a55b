/*
 * Runs timed moves and scalings of objects. Requests are queued by add() and wait out their delay
 * in step(), which calls begin() to fix the start and end values and then apply() to write the
 * blend each frame. Objects are held weakly, so a tween ends once its object is gone. Finished
 * tweens are only marked, and leave the list at the end of step(), which keeps indices steady
 * while callbacks run.
 */
#include "platform/core/tween_system.hpp"

#include <cmath>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

namespace {

// Does nothing for an empty operation or a target that has expired or been destroyed; otherwise
// the message goes through the context of the target's own scene.
void call(const TweenCallback& cb) {
    if (!cb) return;
    auto target = cb.target.lock();
    if (!target || target->isDestroyed()) return;
    target->scene().context().sendMessage(*target, cb.operation, cb.param);
}

// With a base of (1, 2, 3) and only y set to 5 this gives (1, 5, 3).
Vec3 withAxes(Vec3 base, const TweenParams& p) {
    return {p.x.value_or(base.x), p.y.value_or(base.y), p.z.value_or(base.z)};
}

Vec3 offset(const TweenParams& p) {
    return {p.x.value_or(0), p.y.value_or(0), p.z.value_or(0)};
}

}  // namespace

float TweenSystem::eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Spring: {
            // The clamp keeps the base of pow from going negative, which would give NaN. The curve
            // overshoots: v = 0.5 gives about 1.05, and v = 1 gives 1.
            const float v = clamp01(t);
            return (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
                   (1.0f + 1.2f * (1.0f - v));
        }
        case Ease::EaseInOutQuad:
            // Both halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::EaseOutExpo:
            break;
    }
    // Reaches only about 0.999 at t = 1, so step() applies a plain 1 when a tween ends.
    return 1.0f - std::pow(2.0f, -10.0f * t);
}

void TweenSystem::add(GameObject& object, Kind kind, TweenParams params) {
    Tween t;
    if (params.ease == "linear") {
        t.ease = Ease::Linear;
    } else if (params.ease == "spring") {
        t.ease = Ease::Spring;
    } else if (params.ease == "easeInOutQuad") {
        t.ease = Ease::EaseInOutQuad;
    } else if (params.ease != "easeOutExpo") {
        // The tween's default ease already is EaseOutExpo, so no assignment to t.ease is needed
        // here.
        log_.warning("unknown ease '" + params.ease + "', using easeOutExpo");
        params.ease = "easeOutExpo";
    }
    t.pingPong = params.loopType == "pingPong";
    t.object = object.weak_from_this();
    t.kind = kind;
    t.params = std::move(params);
    t.order = nextOrder_++;
    tweens_.push_back(std::move(t));
}

void TweenSystem::moveTo(GameObject& object, TweenParams params) {
    add(object, Kind::MoveTo, std::move(params));
}
void TweenSystem::moveBy(GameObject& object, TweenParams params) {
    add(object, Kind::MoveBy, std::move(params));
}
void TweenSystem::scaleTo(GameObject& object, TweenParams params) {
    add(object, Kind::ScaleTo, std::move(params));
}
void TweenSystem::scaleAdd(GameObject& object, TweenParams params) {
    add(object, Kind::ScaleAdd, std::move(params));
}

// Marks rather than erases, because a callback may call this while step() is walking the list by
// index.
void TweenSystem::stop(GameObject& object) {
    for (auto& t : tweens_)
        if (t.object.lock().get() == &object) t.finished = true;
}

void TweenSystem::begin(Tween& tween, GameObject& object) {
    const Property prop = propertyOf(tween.kind);
    // Only running tweens of the same property are ended. Those still in their delay stay, and
    // take over when they begin.
    for (auto& other : tweens_) {
        if (&other != &tween && other.started && !other.finished &&
            propertyOf(other.kind) == prop && other.object.lock().get() == &object)
            other.finished = true;
    }
    tween.started = true;
    const TweenParams& p = tween.params;
    switch (tween.kind) {
        case Kind::MoveTo:
            tween.from = p.isLocal ? object.localPosition() : object.position();
            tween.to = withAxes(tween.from, p);
            break;
        case Kind::MoveBy:
            tween.from = object.localPosition();
            tween.to = tween.from + offset(p);
            break;
        case Kind::ScaleTo:
            tween.from = object.localScale();
            tween.to = withAxes(tween.from, p);
            break;
        case Kind::ScaleAdd:
            tween.from = object.localScale();
            tween.to = tween.from + offset(p);
            break;
    }
}

void TweenSystem::apply(Tween& tween, GameObject& object, float fraction) {
    // All three axes are written, so an unset axis is put back to its start value each step. The
    // fraction may exceed 1 with the spring ease.
    const Vec3 v = tween.from + (tween.to - tween.from) * fraction;
    switch (tween.kind) {
        case Kind::MoveTo:
            if (tween.params.isLocal) {
                object.setLocalPosition(v);
            } else {
                object.setPosition(v);
            }
            break;
        case Kind::MoveBy:
            object.setLocalPosition(v);
            break;
        case Kind::ScaleTo:
        case Kind::ScaleAdd:
            object.setLocalScale(v);
            break;
    }
}

void TweenSystem::step(float deltaTime) {
    // Tweens added by callbacks during this pass lie beyond count and first advance in the next
    // step.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens_[i].finished) continue;
        auto object = tweens_[i].object.lock();
        if (!object || object->isDestroyed()) {
            tweens_[i].finished = true;
            continue;
        }
        tweens_[i].elapsed += deltaTime;
        if (!tweens_[i].started) {
            if (tweens_[i].elapsed < tweens_[i].params.delay) continue;
            begin(tweens_[i], *object);
            // Copied because a tween added by the callback can reallocate the vector that holds
            // the original.
            const TweenCallback onStart = tweens_[i].params.onStart;
            call(onStart);  // may add tweens: index again afterwards
            // The callback may have stopped this very tween.
            if (tweens_[i].finished) continue;
        }
        Tween& t = tweens_[i];
        const float duration = t.params.time;
        // Elapsed time includes the delay: delay 0.5, time 2 and elapsed 1.5 give 0.5. A zero
        // duration counts as done at once.
        const float progress = duration > 0 ? (t.elapsed - t.params.delay) / duration : 1.0f;
        if (t.pingPong) {
            // Progress 1.25 folds back to 0.75. This branch never sets finished, so onComplete is
            // not called.
            const float phase = std::fmod(std::max(progress, 0.0f), 2.0f);
            apply(t, *object, eased(t.ease, phase <= 1.0f ? phase : 2.0f - phase));
        } else if (progress >= 1.0f) {
            apply(t, *object, 1.0f);
            t.finished = true;
            const TweenCallback onComplete = t.params.onComplete;
            call(onComplete);
        } else {
            apply(t, *object, eased(t.ease, progress));
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.finished; });
}

}  // namespace tolvaro
