#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// The title's "daily" choice: plays the course of the day, the one whose seed comes from
/// today's date (UTC), the same for every player all day.
class DailyChoice final : public ComponentOf<DailyChoice> {
  public:
    static void describe(FieldSet<DailyChoice>&) {}

    void onPointerDown() override;
};

}  // namespace tolvaro
