#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tolvaro::test {

/// A long headless session: the bot plays the play scene through game overs, revives, play
/// again (in place, or a reload of the scene after a long run) and trips to the character shop
/// to buy what it can afford, while memory and object counts are sampled once a simulated minute.
class SoakRun final {
  public:
    struct Settings {
        std::int64_t frames = 216000;  ///< one simulated hour at 60 frames a second
        std::uint64_t seed = 1;
        int shopEveryGameOvers = 8;  ///< a visit to the shop after every this many game overs
        int startingCoins = 0;       ///< coins in the save the session starts from
    };

    /// One sample, taken while the play scene runs.
    struct Sample {
        double minutes = 0;  ///< simulated
        long residentKb = 0;
        std::size_t objects = 0;
        std::size_t tweens = 0;
        std::size_t routines = 0;
        std::size_t delayedCalls = 0;
        int bodies = 0;
        int joints = 0;
    };

    struct Report {
        std::int64_t frames = 0;
        double wallSeconds = 0;
        int gameOvers = 0;
        int reloads = 0;   ///< play again after a long run reloads the play scene
        int restarts = 0;  ///< play again in place
        int revives = 0;   ///< a watched video brought the player back
        int shopVisits = 0;
        int purchases = 0;
        int coinsSpent = 0;
        std::vector<Sample> samples;
        /// Taken on the first frame of every load of the play scene: the same scene built
        /// again must count the same.
        std::vector<Sample> afterLoads;
        /// Error lines, counted by text with numbers blanked out.
        std::map<std::string, int> errors;
        std::map<std::string, int> warnings;

        /// Least-squares growth per simulated hour after the first minutes: of resident memory
        /// over the minute samples, of objects over the samples after loads (which see the
        /// scene in the same state each time, so the fit is not lost in the noise of play).
        double residentKbPerHour() const;
        double objectsPerHour() const;
        /// A few lines for people.
        std::string text() const;
    };

    explicit SoakRun(Settings settings) : settings_(settings) {}
    Report run();

  private:
    Settings settings_;
};

}  // namespace tolvaro::test
