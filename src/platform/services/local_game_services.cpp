/*
 * Plays the part of an online game service on one machine. The constructor loads the kept state,
 * makes a player id if there is none, then reads preset rivals and achievement names from the
 * settings. Reports pass a shared gate, update in-memory maps and rewrite the whole state file
 * when something changed. Board requests merge presets with the local player's best at the moment
 * of asking. Callbacks are posted to the main thread queue, not run inside the call, so the queue
 * must be polled for answers to arrive.
 */
#include "platform/services/local_game_services.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/io/config.hpp"
#include "platform/services/main_thread_queue.hpp"
#include "platform/services/random_id.hpp"

namespace tolvaro {

namespace {

constexpr const char* kPrefix = "game services: ";
// Doubles hold every integer up to 2^53 exactly; larger scores must come as text.
constexpr double kMaxExactDouble = 9007199254740992.0;

// Reads a whole number from text or from a numeric setting, and gives nullopt for anything else.
// Text must be used up entirely: "12.5" stops at the point and " 12" fails at the space, so both
// are refused, as is a value too large for 64 bits.
std::optional<std::int64_t> parseScore(const Value& value) {
    if (value.isString()) {
        const std::string& text = value.asString();
        std::int64_t out = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, out);
        if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
        return out;
    }
    if (value.isNumber()) {
        const double d = value.asNumber();
        // The finite and range checks must pass before the cast, because casting a double that
        // does not fit in the integer type is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > kMaxExactDouble) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

}  // namespace

LocalGameServices::LocalGameServices(const Config& config, const std::string& dataDir,
                                     MainThreadQueue& queue, Log& log)
    : queue_(queue), log_(log), file_((std::filesystem::path(dataDir) / kFileName).string(), log) {
    authenticated_ = config.boolean("gameServices.signedIn", true);
    signInSucceeds_ = config.boolean("gameServices.signInSucceeds", true);
    reportSucceeds_ = config.boolean("gameServices.reportSucceeds", true);
    hasEvents_ = config.boolean("gameServices.eventsClient", true);
    // Loading comes before the id check, since saveState writes the whole file: saving first would
    // replace the kept scores, progress and totals with empty maps.
    loadState();
    if (userId_.empty()) {
        userId_ = "local-" + randomHex(8);
        saveState();
    }
    // A fixed id from the settings wins for this run only; the kept id stays as it was.
    if (const std::string fixed = config.string("gameServices.localUserId"); !fixed.empty()) {
        userId_ = fixed;
    }
    readPresets(config);
    readAchievementNames(config);
}

// Takes each section only if it has the expected type and skips single entries that do not, so one
// bad value does not cost the rest. Missing sections leave their maps empty.
void LocalGameServices::loadState() {
    const nlohmann::json state = file_.load();
    if (auto it = state.find("localUserId"); it != state.end() && it->is_string()) {
        userId_ = it->get<std::string>();
    }
    if (auto it = state.find("leaderboards"); it != state.end() && it->is_object()) {
        for (const auto& [board, best] : it->items()) {
            if (best.is_number_integer()) best_[board] = best.get<std::int64_t>();
        }
    }
    if (auto it = state.find("achievements"); it != state.end() && it->is_object()) {
        for (const auto& [id, progress] : it->items()) {
            // Progress is a percentage whatever the file says.
            if (progress.is_number())
                achievements_[id] = std::clamp(progress.get<double>(), 0.0, 100.0);
        }
    }
    if (auto it = state.find("events"); it != state.end() && it->is_object()) {
        for (const auto& [id, total] : it->items()) {
            // Totals only grow from zero, so a negative or fractional number in the file is
            // ignored.
            if (total.is_number_unsigned()) eventTotals_[id] = total.get<std::uint64_t>();
        }
    }
}

void LocalGameServices::saveState() {
    nlohmann::json state = nlohmann::json::object();
    state["localUserId"] = userId_;
    state["leaderboards"] = best_;
    state["achievements"] = achievements_;
    state["events"] = eventTotals_;
    file_.save(state);
}

// Accepts two shapes: an object gives a list for each board id, and anything else is treated as
// one list stored under the "" board. A faulty entry is logged and skipped while the others in its
// list are kept.
void LocalGameServices::readPresets(const Config& config) {
    const Value* preset = config.find("gameServices.leaderboard");
    if (!preset || preset->isNull()) return;
    auto readList = [&](const std::string& board, const Value& list) {
        if (!list.isArray()) {
            log_.warning(std::string(kPrefix) + "preset leaderboard entries must be a list");
            return;
        }
        for (const Value& item : list.asArray()) {
            const Value* user = item.find("userId");
            const Value* value = item.find("value");
            const auto score = value ? parseScore(*value) : std::nullopt;
            if (!user || !user->isString() || !score) {
                log_.warning(std::string(kPrefix) +
                             "a preset leaderboard entry needs a userId and a whole-number value");
                continue;
            }
            presets_[board].push_back({user->asString(), *score});
        }
    };
    if (preset->isObject()) {
        for (const auto& [board, list] : preset->asObject()) readList(board, list);
    } else {
        readList("", *preset);
    }
}

void LocalGameServices::readAchievementNames(const Config& config) {
    const Value* names = config.find("gameServices.achievementNames");
    if (!names || names->isNull()) return;
    if (!names->isObject()) {
        log_.warning(std::string(kPrefix) + "achievement names must be an object of names by id");
        return;
    }
    for (const auto& [id, name] : names->asObject()) {
        // An entry that is not text is passed over, and achievementName then builds a name from
        // the id.
        if (name.isString()) achievementNames_[id] = name.asString();
    }
}

void LocalGameServices::answer(DoneCallback onDone, bool success) {
    if (!onDone) return;
    queue_.post([onDone = std::move(onDone), success] { onDone(success); });
}

// The common gate for score and progress reports. It logs the first reason to refuse, in the order
// missing id, signed out, refused by the settings. The caller still has to answer its callback
// with false.
bool LocalGameServices::mayReport(const std::string& what, const std::string& id) {
    if (id.empty()) {
        log_.warning(std::string(kPrefix) + what + " without an id");
        return false;
    }
    if (!authenticated_) {
        log_.warning(std::string(kPrefix) + what + " " + id + " while signed out");
        return false;
    }
    if (!reportSucceeds_) {
        log_.info(std::string(kPrefix) + what + " " + id +
                  " refused (gameServices.reportSucceeds)");
        return false;
    }
    return true;
}

void LocalGameServices::activate() {
    log_.info(std::string(kPrefix) + "active, local player " + userId_);
}

void LocalGameServices::authenticate(DoneCallback onDone) {
    // A player who is already signed in succeeds even when signInSucceeds is false; that setting
    // matters only from the signed-out state. The outcome is fixed here, but authenticated_
    // changes only when the queued task runs, so isAuthenticated() right after this call still
    // gives the old state. The task uses this object, which must still exist by then.
    const bool success = authenticated_ || signInSucceeds_;
    // Signing in takes a moment elsewhere too: the state changes when the answer arrives.
    queue_.post([this, success, onDone = std::move(onDone)] {
        if (success) authenticated_ = true;
        log_.info(std::string(kPrefix) + (success ? "signed in" : "sign-in failed"));
        if (onDone) onDone(success);
    });
}

std::vector<LeaderboardEntry> LocalGameServices::entriesOf(const std::string& leaderboardId) const {
    std::vector<LeaderboardEntry> entries;
    if (!authenticated_) return entries;
    std::vector<PresetEntry> rows;
    // The shared "" presets go in before the board's own, which decides their order when scores
    // tie.
    for (const std::string& board : {std::string(), leaderboardId}) {
        if (auto it = presets_.find(board); it != presets_.end()) {
            rows.insert(rows.end(), it->second.begin(), it->second.end());
        }
    }
    if (auto best = bestScore(leaderboardId)) {
        // If a preset already uses the local player's id, that row is raised to the better of the
        // two values instead of adding a second row for the same player.
        auto mine = std::find_if(rows.begin(), rows.end(),
                                 [&](const PresetEntry& e) { return e.userId == userId_; });
        if (mine == rows.end()) {
            rows.push_back({userId_, *best});
        } else {
            mine->value = std::max(mine->value, *best);
        }
    }
    // The sort is stable, so equal scores keep the order they were added in and a newly added
    // local row comes after presets it ties with. Shared preset 50, board preset 30 and a local
    // best of 40 give 50, 40, 30.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PresetEntry& a, const PresetEntry& b) { return a.value > b.value; });
    entries.reserve(rows.size());
    for (const auto& row : rows) entries.push_back({row.userId, std::to_string(row.value)});
    return entries;
}

void LocalGameServices::loadScores(const std::string& leaderboardId, ScoresCallback onLoaded) {
    if (!authenticated_) {
        log_.warning(std::string(kPrefix) + "load scores of " + leaderboardId +
                     " while signed out");
    }
    // The entries are a snapshot taken now; a score reported before the queue is polled does not
    // appear in this answer. While signed out the list is empty, but the callback is still
    // answered.
    std::vector<LeaderboardEntry> entries = entriesOf(leaderboardId);
    if (!onLoaded) return;
    queue_.post(
        [onLoaded = std::move(onLoaded), entries = std::move(entries)] { onLoaded(entries); });
}

void LocalGameServices::reportScore(std::int64_t score, const std::string& leaderboardId,
                                    DoneCallback onDone) {
    if (!mayReport("report score to", leaderboardId)) return answer(std::move(onDone), false);
    const auto it = best_.find(leaderboardId);
    // Only a first score or a higher one is stored and saved. With 40 kept, a report of 30 changes
    // nothing yet still answers true, since true means accepted, not a new record.
    if (it == best_.end() || score > it->second) {
        best_[leaderboardId] = score;
        saveState();
    }
    answer(std::move(onDone), true);
}

void LocalGameServices::reportProgress(const std::string& achievementId, double progress,
                                       DoneCallback onDone) {
    // This has to come before the clamp, which would let a NaN through because its comparisons are
    // all false.
    if (!std::isfinite(progress)) {
        log_.warning(std::string(kPrefix) + "progress of " + achievementId + " is not a number");
        return answer(std::move(onDone), false);
    }
    if (!mayReport("report progress of", achievementId)) return answer(std::move(onDone), false);
    progress = std::clamp(progress, 0.0, 100.0);
    auto it = achievements_.find(achievementId);
    // The old value is read before the map is updated, so the notice below can tell when 100 is
    // first reached.
    const double before = it == achievements_.end() ? 0.0 : it->second;
    if (it == achievements_.end() || progress > it->second) {
        achievements_[achievementId] = progress;
        saveState();
    }
    // The notice appears only on crossing to 100. From 80, a report of 120 is clamped to 100,
    // saved and announced; a further 100 finds before at 100 and stays quiet. Lower reports never
    // reduce the kept progress.
    if (progress >= 100.0 && before < 100.0 && noticePresenter_) {
        noticePresenter_->showAchievement(achievementName(achievementId));
    }
    answer(std::move(onDone), true);
}

void LocalGameServices::showLeaderboardUI(const std::string& leaderboardId) {
    // The line shows the game asked for a board, also when no screen can show it.
    log_.info(std::string(kPrefix) + "show leaderboard " + leaderboardId);
    if (!leaderboardPresenter_) return;
    if (!authenticated_) {
        log_.warning(std::string(kPrefix) + "leaderboard " + leaderboardId +
                     " shown while signed out");
    }
    // While signed out the screen still opens, with an empty list. Without a page source it gets
    // no extra pages.
    leaderboardPresenter_->show(leaderboardId, entriesOf(leaderboardId), userId_,
                                boardPages_ ? boardPages_() : std::vector<BoardPage>{});
}

void LocalGameServices::signOut() {
    authenticated_ = false;
    log_.info(std::string(kPrefix) + "signed out");
}

// Adds to an event's total and saves at once. Unlike reports, events do not pass through
// mayReport, so they count while signed out too.
void LocalGameServices::increment(const std::string& eventId, std::uint32_t count) {
    if (eventId.empty()) {
        log_.warning(std::string(kPrefix) + "event without an id");
        return;
    }
    if (count == 0) return;
    std::uint64_t& total = eventTotals_[eventId];
    // The test subtracts from the maximum because total + count could wrap round to a small
    // number. With total at the maximum minus 2 and a count of 5, the result stays at the maximum.
    total = total > std::numeric_limits<std::uint64_t>::max() - count
                ? std::numeric_limits<std::uint64_t>::max()
                : total + count;
    saveState();
}

// Takes the higher of the kept score and the game's own saved best, when that source is set.
// Nothing is written back, so best_ may stay lower than what is shown; nullopt means neither has a
// score.
std::optional<std::int64_t> LocalGameServices::bestScore(const std::string& leaderboardId) const {
    std::optional<std::int64_t> best;
    if (auto it = best_.find(leaderboardId); it != best_.end()) best = it->second;
    if (savedBest_) {
        if (const auto saved = savedBest_(leaderboardId); saved && (!best || *saved > *best)) {
            best = saved;
        }
    }
    return best;
}

double LocalGameServices::achievementProgress(const std::string& achievementId) const {
    auto it = achievements_.find(achievementId);
    return it == achievements_.end() ? 0.0 : it->second;
}

std::uint64_t LocalGameServices::eventCount(const std::string& eventId) const {
    auto it = eventTotals_.find(eventId);
    return it == eventTotals_.end() ? 0 : it->second;
}

std::string LocalGameServices::achievementName(const std::string& achievementId) const {
    if (auto it = achievementNames_.find(achievementId); it != achievementNames_.end()) {
        return it->second;
    }
    // Ids read "kind.what.detail": the kind says nothing to the player.
    const std::size_t dot = achievementId.find('.');
    // Drops the text up to the first dot, unless there is no dot or nothing follows it, so that
    // the name does not come out empty: "ach.best_run.50" becomes "BEST RUN 50", while "ach."
    // keeps its letters.
    std::string words = dot == std::string::npos || dot + 1 == achievementId.size()
                            ? achievementId
                            : achievementId.substr(dot + 1);
    for (char& c : words) {
        if (c == '.' || c == '_' || c == '-') c = ' ';
        // toupper needs a value in the unsigned char range; a plain char may be negative for bytes
        // beyond ASCII.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return words;
}

// A null presenter turns the screen off, leaving showLeaderboardUI with just its log line.
void LocalGameServices::setLeaderboardPresenter(std::unique_ptr<LeaderboardPresenter> presenter) {
    leaderboardPresenter_ = std::move(presenter);
}

void LocalGameServices::setNoticePresenter(std::shared_ptr<NoticePresenter> presenter) {
    noticePresenter_ = std::move(presenter);
}

}  // namespace tolvaro
