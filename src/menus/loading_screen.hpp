#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

class ScreenOverlay;

/// A picture over everything while a scene loads. The first one lives for the whole run of the
/// program (and starts the rewarded video service); copies in later scenes remove themselves.
class LoadingScreen final : public ComponentOf<LoadingScreen> {
  public:
    TextureRef texture;

    static void describe(FieldSet<LoadingScreen>& f) {
        f.field("texture", &LoadingScreen::texture);
    }

    LoadingScreen() = default;

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void show();
    static void hide();
    /// The live instance, if any.
    static LoadingScreen* current() { return instance_; }

  private:
    static bool InstanceExists() { return instance_ != nullptr; }

    static inline LoadingScreen* instance_ = nullptr;
    ScreenOverlay* overlay_ = nullptr;
};

}  // namespace tolvaro
