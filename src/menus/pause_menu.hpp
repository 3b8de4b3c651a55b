#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

class GameObject;

/// The play scene's pause: its child "PausePanel" (Resume, Sound, Quit to title) shows over
/// the run while the engine stands still. It also shows the HUD's "pauseButton" only while a
/// run can be paused.
class PauseMenu final : public ComponentOf<PauseMenu> {
  public:
    static constexpr const char* kPanel = "PausePanel";
    static constexpr const char* kHudButton = "pauseButton";

    void start() override;
    void update() override;

    bool isOpen() const;
    /// Pauses the run and shows the panel; false (and nothing happens) when no run is on.
    bool open();
    /// Hides the panel and lets the run go on.
    void close();
    /// Leaves the run for the title, banking it as a game over would.
    void quitToTitle();

    /// The scene's pause menu, if it has one.
    static PauseMenu* of(Context& ctx);

  private:
    GameObject* panel() const;
};

}  // namespace tolvaro
