#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

class TextLabel;

/// The HUD's word on what is being played, on a text label: a blinking "REPLAY" while a shared
/// run plays back, "DAILY" and the date on the course of the day, nothing otherwise.
class RunMark final : public ComponentOf<RunMark> {
  public:
    Color replayColor{1, 0, 0.267f, 1};
    Color dailyColor{0.388f, 0.78f, 0.302f, 1};

    static void describe(FieldSet<RunMark>& f) {
        f.field("replayColor", &RunMark::replayColor).field("dailyColor", &RunMark::dailyColor);
    }

    void start() override;
    void update() override;

  private:
    TextLabel* label_ = nullptr;
    bool replay_ = false;
};

}  // namespace tolvaro
