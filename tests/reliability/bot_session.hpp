#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/bot.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {

/// The whole game in-process with the bot at the controls, for tests that need real play:
/// game overs, saves, revives, network pings. The bot plays each run to kRunMetres and then lets
/// it end, so game overs come every minute or so however well it plays.
class BotSession final {
  public:
    /// As AppFixture: the first scene, settings laid over the defaults, a seed and a data folder
    /// (a fresh one when empty).
    explicit BotSession(const std::string& scene = "Main", const std::string& configJson = "",
                        std::uint64_t seed = 1, const std::string& dataDir = "");
    ~BotSession();
    static constexpr float kRunMetres = 250;
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    AppFixture& fx() { return fx_; }
    Bot& bot() { return bot_; }
    /// Frames with the bot thinking before each.
    void play(std::int64_t frames);
    /// Plays until `done` holds, waiting on the network between frames when transfers are in
    /// flight; false if it still does not after maxFrames.
    bool playUntil(const std::function<bool()>& done, std::int64_t maxFrames);
    /// Plays until this many more game overs have happened; false after maxFrames.
    bool playGameOvers(int count, std::int64_t maxFrames);
    /// Game overs so far (each one reports the score once).
    int gameOvers() const { return gameOvers_; }

  private:
    AppFixture fx_;
    Bot bot_{kRunMetres};
    int gameOvers_ = 0;
    int sink_ = -1;
};

}  // namespace tolvaro::test
