#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/swing_planner.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

class Engine;
class GameObject;
class GameScript;

/// Plays the play scene by itself, through the same presses a player makes. It reads where the
/// figure is and how it moves, where the hazards stand and where the falling rocks go, and each
/// frame lets the SwingPlanner say whether to press or let go now. On the game-over panel it
/// takes a revive when one is offered, else plays again. Used by the play command without a
/// display, by benchmarks and by long soak runs.
class Bot {
  public:
    /// Where the bot presses, in viewport terms: the open playfield, clear of the interface.
    static constexpr Vec2 kPressPoint{0.62f, 0.45f};

    Bot() = default;
    /// A bot that plays each run only this far and then lets the figure fall to its end: for
    /// long sessions that must go through many game overs.
    explicit Bot(float runMetres) : runMetres_(runMetres) {}

    /// Looks at the scene and queues this frame's presses into the engine.
    void think(Engine& engine);
    bool holding() const { return holding_; }
    /// What the bot sees of the play scene now, as the planner takes it; false when there is
    /// no figure in play. Call once a frame: falling rocks are followed from frame to frame.
    bool look(Engine& engine, SwingPlanner::Figure& figure, SwingPlanner::Rope& rope,
              SwingPlanner::World& world);
    /// Taps on the revive button so far (one per game over at most, while a video is ready).
    int revivesTapped() const { return revivesTapped_; }

  private:
    struct SeenRock {
        std::uint64_t id;
        Vec2 offset;  // from the camera
        Vec3 local;
    };
    /// Follows the rocks from frame to frame: those falling, with their speed, in `falling_`,
    /// and those still waiting for their turn along the fall their warning sign stands for.
    void readRocks(Engine& engine, Vec3 camera);
    GameScript* gameScript(Engine& engine);
    void press(Engine& engine, std::int64_t frame);
    void release(Engine& engine, std::int64_t frame);

    bool holding_ = false;
    std::int64_t switchedAt_ = -1000;
    std::int64_t clickedAt_ = -1000;
    std::int64_t plannedAt_ = -1000;
    std::int64_t switchAt_ = -1000;
    std::int64_t thenAt_ = -1000;  // the switch the plan makes after that one
    float bestX_ = 0;              // the farthest the figure got since headway was last made
    std::int64_t progressAt_ = 0;
    int lives_ = 0;
    std::int64_t hurtAt_ = -1000;  // when the figure last lost a life
    bool reviveTapped_ = false;
    int revivesTapped_ = 0;
    float runMetres_ = std::numeric_limits<float>::infinity();
    std::vector<SeenRock> rocks_;
    std::vector<SwingPlanner::Rock> falling_;
    std::int64_t rocksReadAt_ = -1;
    std::weak_ptr<GameObject> gameScriptOwner_;
};

}  // namespace tolvaro
