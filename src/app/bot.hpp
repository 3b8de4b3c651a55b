#pragma once

#include <cstdint>

#include "platform/core/math.hpp"

namespace tolvaro {

class Engine;

/// Plays the play scene by itself, through the same presses a player makes: it shoots the rope
/// when the swing would carry it forward, lets go near the top of the swing, and grabs again
/// before it falls onto the floor; caught on something, it lets go. On the game-over panel it
/// takes a revive when one is offered, else plays again. Used by the play command without a
/// display, by benchmarks and by long soak runs.
class Bot {
  public:
    /// Where the bot presses, in viewport terms: the open playfield, clear of the interface.
    static constexpr Vec2 kPressPoint{0.62f, 0.45f};

    /// Looks at the scene and queues this frame's presses into the engine.
    void think(Engine& engine);
    bool holding() const { return holding_; }
    /// Taps on the revive button so far (one per game over at most, while a video is ready).
    int revivesTapped() const { return revivesTapped_; }

  private:
    bool holding_ = false;
    std::int64_t heldSince_ = 0;
    std::int64_t releasedAt_ = -1000;
    std::int64_t clickedAt_ = -1000;
    float bestX_ = 0;  // the farthest the player got since headway was last made
    std::int64_t progressAt_ = 0;
    bool reviveTapped_ = false;
    int revivesTapped_ = 0;
    Vec3 lastPosition_{};
    bool havePosition_ = false;
};

}  // namespace tolvaro
