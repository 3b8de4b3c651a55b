/*
 * Measures a state's keyed tracks and checks the order of their times, which the last-key lookup
 * here and the key search during playback depend on.
 */
#include "platform/render/animation_state.hpp"

#include <algorithm>

namespace tolvaro {

namespace {

template <class Key>
float lastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

template <class Key>
bool ordered(const std::vector<Key>& keys) {
    // Equal times pass, so two keys at one time can make a sudden jump.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time < 0 || (i > 0 && keys[i].time < keys[i - 1].time)) return false;
    return true;
}

}  // namespace

float AnimationState::length() const {
    // The longest track decides: last keys at 1, 0.5, 0 and 2 seconds give 2.
    return std::max({lastTime(position), lastTime(rotation), lastTime(scale), lastTime(sprite)});
}

std::string AnimationState::problem() const {
    if (name.empty()) return "an animation state needs a name";
    if (!ordered(position) || !ordered(rotation) || !ordered(scale) || !ordered(sprite))
        return "keys of state '" + name + "' must have times from 0 up, in order";
    return "";
}

}  // namespace tolvaro
