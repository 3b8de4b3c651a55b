/*
 * Runs one state's clock and writes the sampled tracks to the object. play() picks a state by
 * index and rewinds the time, update() advances it and then wraps or clamps it, and both end in
 * apply(), which does the sampling. A negative current_ means no state is selected; apply() does
 * not check for that, so its callers must.
 */
#include "platform/render/animator.hpp"

#include <cmath>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace tolvaro {

namespace {

// Index of the last key at or before t (0 before the first).
template <class Key>
std::size_t keyAt(const std::vector<Key>& keys, float t) {
    // Among keys sharing a time the last one wins. Keys at 0, 1 and 2 with t = 1.5 give index 1.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    return i;
}

Vec3 sampleVec3(const std::vector<Vec3Key>& keys, float t) {
    const std::size_t i = keyAt(keys, t);
    // Outside the keyed span there is nothing to blend, so the nearest key holds. The track must
    // not be empty, as a key is read in either case.
    if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    const float span = keys[i + 1].time - keys[i].time;
    // Keys at 1 and 3 with t = 1.5 give f = 0.25.
    const float f = span > 0 ? (t - keys[i].time) / span : 1;
    return lerp(keys[i].value, keys[i + 1].value, f);
}

float sampleAngle(const std::vector<AngleKey>& keys, float t) {
    const std::size_t i = keyAt(keys, t);
    if (i + 1 >= keys.size() || t <= keys[i].time) return keys[i].value;
    const float span = keys[i + 1].time - keys[i].time;
    const float f = span > 0 ? (t - keys[i].time) / span : 1;
    // Angles blend as plain numbers, not the short way round: 350 to 10 passes through 180.
    return lerp(keys[i].value, keys[i + 1].value, f);
}

}  // namespace

void Animator::start() {
    // A state chosen by an earlier play() is kept.
    if (!defaultState.empty() && current_ < 0) play(defaultState);
}

void Animator::play(const std::string& state) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != state) continue;
        current_ = static_cast<int>(i);
        time_ = 0;
        apply();
        return;
    }
    ctx().log().error("'" + gameObject().name() + "' has no animation state '" + state + "'");
}

bool Animator::isPlaying() const {
    if (current_ < 0) return false;
    const AnimationState& s = states[static_cast<std::size_t>(current_)];
    return s.loop || time_ < s.length();
}

std::string Animator::currentState() const {
    return current_ < 0 ? std::string() : states[static_cast<std::size_t>(current_)].name;
}

void Animator::update() {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return;
    const AnimationState& s = states[static_cast<std::size_t>(current_)];
    const float length = s.length();
    time_ += ctx().time().deltaTime * speed;
    if (s.loop && length > 0) {
        // Keeps the overshoot: with length 2, a time of 2.5 becomes 0.5. The length check above
        // avoids fmod by zero, which gives NaN.
        time_ = std::fmod(time_, length);
    } else if (time_ > length) {
        // Stopping exactly at the length is what makes isPlaying() turn false.
        time_ = length;
    }
    apply();
}

void Animator::apply() {
    const AnimationState& s = states[static_cast<std::size_t>(current_)];
    GameObject& o = gameObject();
    if (!s.position.empty()) o.setLocalPosition(sampleVec3(s.position, time_));
    if (!s.rotation.empty()) o.setLocalRotation(Quat::eulerZ(sampleAngle(s.rotation, time_)));
    if (!s.scale.empty()) o.setLocalScale(sampleVec3(s.scale, time_));
    if (!s.sprite.empty())
        if (auto* sprite = o.getComponent<SpriteRenderer>())
            sprite->texture = s.sprite[keyAt(s.sprite, time_)].texture;
}

}  // namespace tolvaro
