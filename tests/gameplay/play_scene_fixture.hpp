#pragma once

#include <functional>
#include <string>

#include "platform/core/math.hpp"
#include "support/test_support.hpp"

namespace tolvaro {
class GameObject;
class LocalGameServices;
class PlayerScript;
}  // namespace tolvaro

namespace tolvaro::test {

/// The whole program on the play scene "Main", with the steps a player takes and the things a
/// player sees on screen.
class PlaySceneFixture : public AppFixture {
  public:
    explicit PlaySceneFixture(const std::string& configJson = "", std::uint64_t seed = 1,
                              const std::string& dataDir = "");

    /// Taps PLAY on the start panel, lets it slide away and presses the play field: the run is
    /// on and the rope holds.
    void startRun();
    /// What a label shows ("" and a test failure when it is missing).
    std::string text(const std::string& name);
    void setText(const std::string& name, const std::string& text);
    /// The tint of a sprite in HTML notation ("#RRGGBBAA"), the notation the sky colours are
    /// written in.
    std::string tint(const std::string& name);
    void setTint(const std::string& name, Color color);
    PlayerScript& player();
    /// A 2D collision of the player's root body with a new object of this name.
    void collideWith(const std::string& otherName);
    /// The object of this name or path, active or not; a test failure when missing.
    GameObject& object(const std::string& name);
    /// The local game services the app runs with (its kept scores, events and achievements).
    LocalGameServices& gameServices();
    /// Whether the log holds a line exactly like this one (trailing blanks count).
    bool logged(const std::string& exactLine);
    /// Carries the frozen figure along the level to `x`, half a metre a frame (the level grows
    /// ahead and clears behind as in a run), passing the milestones on the way as the body
    /// would and keeping all lives; `eachFrame` runs after every frame.
    void carryTo(float x, const std::function<void()>& eachFrame = {});
    /// The carried figure goes on by itself from where it is.
    void letGo();
    /// Steps until `done` holds, waiting on the network between frames; false after maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
};

}  // namespace tolvaro::test
