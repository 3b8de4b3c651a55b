#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// A button of the desktop's own menus, by what it does: "pause", "resume", "quitToTitle",
/// "sound" (off or on; its children "on" and "off" show which), "volumeDown", "volumeUp",
/// "quitGame" and "stay" (the title's question). Any other action does nothing.
class MenuAction final : public ComponentOf<MenuAction> {
  public:
    std::string action;

    static void describe(FieldSet<MenuAction>& f) { f.field("action", &MenuAction::action); }

    void start() override { update(); }
    void update() override;
    void onPointerDown() override;
    // The pause panel's buttons work while the run stands still.
    bool runsWhilePaused() const override { return true; }
};

}  // namespace tolvaro
