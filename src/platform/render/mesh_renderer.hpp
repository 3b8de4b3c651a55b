#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/render/material.hpp"

namespace tolvaro {

/// One part of a mesh: a rectangle in the object's local space whose texture coordinates run
/// from (0, 0) at its lower left to (1, 1) at its upper right. Slot i is drawn with material i.
struct MeshSlot {
    Vec2 center{0, 0};
    Vec2 size{1, 1};

    static void describe(FieldSet<MeshSlot>& f) {
        f.field("center", &MeshSlot::center).field("size", &MeshSlot::size);
    }
};

/// A mesh of one or more rectangular slots, each with its own material (its own copy: changing
/// one piece's material never changes another's).
class MeshRenderer final : public ComponentOf<MeshRenderer> {
  public:
    std::vector<MeshSlot> slots{MeshSlot{}};
    std::vector<Material> materials{Material{}};
    int sortingOrder = 0;
    /// Texture coordinates repeat outside 0..1 (scrolling backgrounds) instead of clamping.
    bool wrap = false;

    static void describe(FieldSet<MeshRenderer>& f) {
        f.field("slots", &MeshRenderer::slots)
            .field("materials", &MeshRenderer::materials)
            .field("sortingOrder", &MeshRenderer::sortingOrder)
            .field("wrap", &MeshRenderer::wrap);
    }

    Material* material(std::size_t slot) {
        return slot < materials.size() ? &materials[slot] : nullptr;
    }
};

}  // namespace tolvaro
