#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services.hpp"
#include "platform/services/json_state_file.hpp"
#include "platform/services/leaderboard_presenter.hpp"
#include "platform/services/notice_presenter.hpp"

namespace tolvaro {

class Config;
class Log;
class MainThreadQueue;
class SaveWriter;

/// Game services that work offline: one local player whose id is made once and kept, and its
/// best scores, achievement progress and event totals, all in `game_services.json` of the data
/// folder. Knobs under "gameServices": signedIn, signInSucceeds, reportSucceeds, eventsClient,
/// localUserId (overrides the kept id), leaderboard (other players' entries to show: a list
/// used for every board, or an object of lists by board id; values as decimal text),
/// achievementNames (an object of names by achievement id for the unlock notice).
/// The board screen and the unlock notice are drawn by presenters when the run has them; a
/// headless run only logs the board request and shows no notice.
class LocalGameServices final : public GameServices, public EventsClient {
  public:
    static constexpr const char* kFileName = "game_services.json";

    LocalGameServices(const Config& config, const std::string& dataDir, MainThreadQueue& queue,
                      Log& log);

    void activate() override;
    void authenticate(DoneCallback onDone) override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string localUserId() const override { return userId_; }
    void loadScores(const std::string& leaderboardId, ScoresCallback onLoaded) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     DoneCallback onDone) override;
    void reportProgress(const std::string& achievementId, double progress,
                        DoneCallback onDone) override;
    EventsClient* events() override { return hasEvents_ ? this : nullptr; }
    void showLeaderboardUI(const std::string& leaderboardId) override;
    void signOut() override;

    void increment(const std::string& eventId, std::uint32_t count) override;

    /// A best the game keeps itself, by board id (nullopt: none).
    using SavedBest = std::function<std::optional<std::int64_t>(const std::string& leaderboardId)>;

    /// The local player's best on a board: the kept one, never below the game's saved best.
    std::optional<std::int64_t> bestScore(const std::string& leaderboardId) const;
    /// The board then never reports less than this for the local player: the two are saved
    /// apart, and a kill between the saves or a lost services file must not lower the best.
    void setSavedBest(SavedBest savedBest) { savedBest_ = std::move(savedBest); }
    /// Saves the state through this writer from now on.
    void setSaveWriter(SaveWriter* writer) { file_.setWriter(writer); }
    /// Kept progress in percent; 0 when never reported.
    double achievementProgress(const std::string& achievementId) const;
    std::uint64_t eventCount(const std::string& eventId) const;
    /// The name the unlock notice shows: the configured one, else one made from the id
    /// ("ach.distance.50" reads "DISTANCE 50").
    std::string achievementName(const std::string& achievementId) const;

    void setLeaderboardPresenter(std::unique_ptr<LeaderboardPresenter> presenter);
    /// The game's own pages shown with every board, asked for each time one is shown.
    void setBoardPages(std::function<std::vector<BoardPage>()> pages) {
        boardPages_ = std::move(pages);
    }
    void setNoticePresenter(std::shared_ptr<NoticePresenter> presenter);

  private:
    struct PresetEntry {
        std::string userId;
        std::int64_t value = 0;
    };

    void loadState();
    void saveState();
    void readPresets(const Config& config);
    void readAchievementNames(const Config& config);
    /// The board as shown: presets and the local best, best first; empty while signed out.
    std::vector<LeaderboardEntry> entriesOf(const std::string& leaderboardId) const;
    /// Queues the answer, or does nothing when nobody listens.
    void answer(DoneCallback onDone, bool success);
    bool mayReport(const std::string& what, const std::string& id);

    MainThreadQueue& queue_;
    Log& log_;
    JsonStateFile file_;
    bool authenticated_ = false;
    bool signInSucceeds_ = true;
    bool reportSucceeds_ = true;
    bool hasEvents_ = true;
    std::string userId_;
    std::map<std::string, std::int64_t> best_;
    std::map<std::string, double> achievements_;
    std::map<std::string, std::uint64_t> eventTotals_;
    /// Preset entries by board id; the "" board applies to every board.
    std::map<std::string, std::vector<PresetEntry>> presets_;
    std::map<std::string, std::string> achievementNames_;
    std::unique_ptr<LeaderboardPresenter> leaderboardPresenter_;
    std::function<std::vector<BoardPage>()> boardPages_;
    std::shared_ptr<NoticePresenter> noticePresenter_;
    SavedBest savedBest_;
};

}  // namespace tolvaro
