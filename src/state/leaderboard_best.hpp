#pragma once

namespace tolvaro {

class Context;

/// The local player's own leaderboard entry as the session best.
class LeaderboardBest {
  public:
    /// When signed in, asks for the distance leaderboard; the local player's entries, read as
    /// 16-bit decimal numbers, replace `General::HighScore` (higher or lower, not saved). An
    /// entry that does not read as such leaves it as it is.
    static void loadLocalBest(Context& ctx);
};

}  // namespace tolvaro
