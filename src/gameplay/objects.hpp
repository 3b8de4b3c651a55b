#pragma once

#include "platform/core/component.hpp"

namespace tolvaro {

/// Coins, heart potions and asteroids: what happens when the player's head, body or root piece
/// enters the trigger is chosen by the exact name of the object.
class Objects final : public ComponentOf<Objects> {
  public:
    void onTriggerEnter2D(GameObject& other) override;

  private:
    void asteroid();
    void coin();
    void potion();
};

/// Hands its object back to the terrain generator's pool on a 3D trigger contact.
class CoinPickup final : public ComponentOf<CoinPickup> {
  public:
    void onTriggerEnter3D(GameObject& other) override;
};

}  // namespace tolvaro
