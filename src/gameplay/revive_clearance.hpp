#pragma once

namespace tolvaro {

class Context;

/// Gives a revived player a real second chance: the figure comes back where it fell, so what
/// hit it (or stands just ahead) would hit it again as soon as the swing starts.
class ReviveClearance {
  public:
    /// How far behind and ahead of the revive point placed hazards are taken away, in metres:
    /// the first two seconds of a swing from there stay within this stretch.
    static constexpr float kBehind = 4;
    static constexpr float kAhead = 16;

    /// Returns to the level's pool every placed object within the stretch around headX that
    /// would cost a life on contact; coins, potions and scenery stay.
    static void clearAround(Context& ctx, float headX);
};

}  // namespace tolvaro
