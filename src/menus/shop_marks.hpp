#pragma once

#include "platform/core/component.hpp"

namespace tolvaro {

class GameObject;
class UnlockScript;

/// One character's place in the shop, marked to be read at a glance: the one worn stands on a
/// bright stand under "WORN", one owned shows "OWNED", one on sale its price, in red while the
/// coins do not reach it. A tap that cannot pay says so: the figure shakes and "NEED n MORE"
/// shows under the stand for a moment. Its children: the figure (pieces with UnlockScript),
/// "stand", "standWorn", "badge" and "shortfall".
class ShopMarks final : public ComponentOf<ShopMarks> {
  public:
    static constexpr float kShortfallSeconds = 1.5f;
    static constexpr float kShakeSeconds = 0.3f;

    void start() override;
    void update() override;

    /// A tap on the figure came `missing` coins short.
    void refuse(int missing);
    /// The marks of the place a figure's piece stands in, if any.
    static ShopMarks* of(GameObject& piece);

  private:
    UnlockScript* character() const;
    GameObject* figure() const;

    float restX_ = 0;
    double shaking_ = -1;
    double shortfallLeft_ = 0;
};

}  // namespace tolvaro
