#pragma once

namespace tolvaro {

class Context;

/// Puts the ragdoll, the lives display and the hold-to-start state back for a new run inside
/// the running play scene.
class RagdollReset {
  public:
    /// Head goes back to (headX, 2, 0); the level's root to its start; the ragdoll hangs frozen.
    static void resetRagdoll(Context& ctx, float headX);
};

}  // namespace tolvaro
