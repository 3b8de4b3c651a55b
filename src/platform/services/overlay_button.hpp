#pragma once

#include <functional>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// A press target of the service screens. Its object carries a 2D trigger that touches no
/// physics; the button acts when the press that began on it is released. With a face (the
/// nine-slice mesh on the same object) it shows the pressed picture while held and lowers its
/// label with the face.
class OverlayButton final : public ComponentOf<OverlayButton> {
  public:
    using Action = std::function<void()>;

    OverlayButton() = default;
    /// A copy carries no action and no face: both point at the screen that made the original.
    OverlayButton(const OverlayButton& other) : ComponentOf<OverlayButton>(other) {}

    /// `action` runs on release only while `guard` lives (the screen that owns the button).
    void setAction(std::weak_ptr<const void> guard, Action action);
    /// Pictures of the face at rest and held; `label` drops by `drop` reference units when held.
    void setFace(TextureRef normal, TextureRef held, std::weak_ptr<GameObject> label, float drop);
    bool held() const { return held_; }
    /// Acts as a release over the button would.
    void click();

    void onPointerDown() override;
    void onPointerUp() override;

  private:
    void showHeld(bool held);

    std::weak_ptr<const void> guard_;
    Action action_;
    TextureRef normal_;
    TextureRef pressed_;
    std::weak_ptr<GameObject> label_;
    float drop_ = 0;
    bool held_ = false;
};

}  // namespace tolvaro
