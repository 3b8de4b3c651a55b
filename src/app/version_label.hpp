#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// Shows the program's version ("v0.9.0") in the text label of its object: the title screen's
/// corner says which build a player has.
class VersionLabel final : public ComponentOf<VersionLabel> {
  public:
    static void describe(FieldSet<VersionLabel>&) {}

    void awake() override;
};

}  // namespace tolvaro
