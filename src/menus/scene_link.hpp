#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// A button that leads to another scene (the way back from the character scene).
class SceneLink final : public ComponentOf<SceneLink> {
  public:
    std::string scene;

    static void describe(FieldSet<SceneLink>& f) { f.field("scene", &SceneLink::scene); }

    void onPointerDown() override;
};

}  // namespace tolvaro
