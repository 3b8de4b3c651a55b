#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/render/animation_state.hpp"

namespace tolvaro {

/// Plays named states that drive its object's local transform (and the sprite of a
/// SpriteRenderer on the same object). A state that does not loop holds its last key.
class Animator final : public ComponentOf<Animator> {
  public:
    std::vector<AnimationState> states;
    /// Played when the object starts; none when empty.
    std::string defaultState;
    /// Time multiplier.
    float speed = 1;

    static void describe(FieldSet<Animator>& f) {
        f.field("states", &Animator::states)
            .field("defaultState", &Animator::defaultState)
            .field("speed", &Animator::speed);
    }

    Animator() = default;

    void start() override;
    void update() override;

    /// Starts a state from its beginning; an unknown name logs an error and changes nothing.
    void play(const std::string& state);
    void stop() { current_ = -1; }
    /// A state is running (a finished one that does not loop is not).
    bool isPlaying() const;
    /// The state last played, or "".
    std::string currentState() const;
    /// Seconds into the current state.
    float stateTime() const { return time_; }

  private:
    void apply();

    int current_ = -1;
    float time_ = 0;
};

}  // namespace tolvaro
