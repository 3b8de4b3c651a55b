#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

class MeshRenderer;

/// Scrolls the texture of its object's mesh sideways while a run is going on.
class background_layer final : public ComponentOf<background_layer> {
  public:
    /// Texture widths per second; the rope control sets it from the player's distance.
    float speed = 0.1f;
    /// Accumulated horizontal texture offset.
    float offset = 0;
    MeshRenderer* rendHead = nullptr;

    static void describe(FieldSet<background_layer>& f) {
        f.field("speed", &background_layer::speed).field("offset", &background_layer::offset);
    }

    background_layer() = default;

    void start() override;
    void update() override;
};

}  // namespace tolvaro
