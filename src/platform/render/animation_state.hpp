#pragma once

#include <string>
#include <vector>

#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// A value at a time (seconds from the start of the state).
struct Vec3Key {
    float time = 0;
    Vec3 value;

    static void describe(FieldSet<Vec3Key>& f) {
        f.field("time", &Vec3Key::time).field("value", &Vec3Key::value);
    }
};

struct AngleKey {
    float time = 0;
    /// Degrees about z.
    float value = 0;

    static void describe(FieldSet<AngleKey>& f) {
        f.field("time", &AngleKey::time).field("value", &AngleKey::value);
    }
};

/// From this time on, the object's sprite shows this texture.
struct SpriteKey {
    float time = 0;
    TextureRef texture;

    static void describe(FieldSet<SpriteKey>& f) {
        f.field("time", &SpriteKey::time).field("texture", &SpriteKey::texture);
    }
};

/// One named motion of an Animator: keyed tracks of the local position, rotation and scale
/// (eased linearly between keys) and of sprite frames (held until the next key). A track
/// without keys leaves its property alone.
struct AnimationState {
    std::string name;
    bool loop = false;
    std::vector<Vec3Key> position;
    std::vector<AngleKey> rotation;
    std::vector<Vec3Key> scale;
    std::vector<SpriteKey> sprite;

    static void describe(FieldSet<AnimationState>& f) {
        f.field("name", &AnimationState::name)
            .field("loop", &AnimationState::loop)
            .field("position", &AnimationState::position)
            .field("rotation", &AnimationState::rotation)
            .field("scale", &AnimationState::scale)
            .field("sprite", &AnimationState::sprite)
            .check([](const AnimationState& s) { return s.problem(); });
    }

    /// The time of its last key.
    float length() const;
    /// Why the keys cannot be played (times going back or negative), or "".
    std::string problem() const;
};

}  // namespace tolvaro
