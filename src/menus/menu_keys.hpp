#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// What escape, pause, the window going out of sight and mute do on a screen. Escape goes back
/// one level: a run pauses, the pause panel leaves for the title, a panel or the shop goes to
/// `backScene`, and the title asks before the program ends. M turns the sound off or on
/// everywhere.
class MenuKeys final : public ComponentOf<MenuKeys> {
  public:
    /// Where escape leads from this screen's panels; empty: nowhere (the title asks instead).
    std::string backScene;

    static void describe(FieldSet<MenuKeys>& f) { f.field("backScene", &MenuKeys::backScene); }

    bool onCommand(Command command) override;
    bool runsWhilePaused() const override { return true; }

  private:
    bool back();
};

}  // namespace tolvaro
