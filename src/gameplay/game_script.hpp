#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/object_ref.hpp"
#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

class LineRenderer;
class DistanceJoint2D;

/// The touch area: a press attaches the rope to the ceiling ahead of the player and reels it
/// in while held; a release lets go. Every frame it keeps the camera and the floor with the
/// player, shows the distance and drives the background's speed.
class GameScript final : public ComponentOf<GameScript> {
  public:
    bool mouseDown = false;
    AudioClipRef soundClick;
    ObjectRef Player;
    ObjectRef Roof;
    /// Rope shortening per frame before the distance factor, in world units.
    float RopeVelocity = 0;

    static void describe(FieldSet<GameScript>& f) {
        f.field("mouseDown", &GameScript::mouseDown)
            .field("soundClick", &GameScript::soundClick)
            .field("RopeVelocity", &GameScript::RopeVelocity);
    }

    GameScript() = default;

    void awake() override;
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    /// Loads the local player's leaderboard entry into the session best.
    void LoadPlayerInfo();
    /// The rope's reel-in factor for the last milestone passed.
    static float distanceFactor(int currentDistance);
    /// The per-frame rope shortening for a frame rate, or `current` below 10 frames a second.
    static float ropeVelocityFor(float framesPerSecond, float current);

  private:
    DistanceJoint2D* rope() const;
    float playerX() const;

    LineRenderer* line_ = nullptr;
    // rope() is asked several times a frame: the joint found on the object with this id.
    mutable std::uint64_t ropeOwner_ = 0;
    mutable DistanceJoint2D* rope_ = nullptr;
};

}  // namespace tolvaro
