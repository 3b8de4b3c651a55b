#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// Moves its object to the right at a constant speed.
class ChaseCamera final : public ComponentOf<ChaseCamera> {
  public:
    /// World units per second.
    float speed = 20;

    static void describe(FieldSet<ChaseCamera>& f) { f.field("speed", &ChaseCamera::speed); }

    void update() override;
};

}  // namespace tolvaro
