#pragma once

namespace tolvaro {

class Context;

/// Operations on the player's six ragdoll pieces as a whole.
class Ragdoll {
  public:
    /// Switches the physics of "Head", "Leg1", "Leg2", "Arm2", "Body" and "Player" on or off,
    /// in that order; false (with an error logged) when a piece is missing.
    static bool setSimulated(Context& ctx, bool simulated);
    /// Re-enables the limbs' hinge joints and puts the limbs back at their joint positions.
    static bool reattachLimbs(Context& ctx);
};

}  // namespace tolvaro
