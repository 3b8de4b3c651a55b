/*
 * Keeps the player's best runs in the preference store: two JSON lists of results, and two whole
 * runs as run codes. The reading methods parse the store afresh and skip entries of the wrong
 * shape, and note builds on them to decide what a finished run replaces. A value that cannot be
 * read therefore acts like one never saved, and the next fitting run overwrites it.
 */
#include "state/run_history.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/io/preference_store.hpp"
#include "state/run_code.hpp"
#include "state/saved_keys.hpp"

namespace tolvaro {

namespace {

using nlohmann::json;

// The kept list as JSON, or an empty array when the value is missing or unreadable.
json keptArray(const PreferenceStore& prefs, const char* key) {
    // With exceptions turned off, broken text gives a discarded value, which is no array and so
    // becomes the empty list.
    json v = json::parse(prefs.getString(key, "[]"), nullptr, false);
    return v.is_array() ? v : json::array();
}

std::optional<RunRecord> keptRun(const PreferenceStore& prefs, const char* key) {
    const std::string code = prefs.getString(key);
    if (code.empty()) return std::nullopt;
    try {
        return RunCode::decode(code);
    } catch (const RunCodeError&) {
        // A code from another version lands here as well, so its run simply counts as absent.
        return std::nullopt;
    }
}

bool isInt(const json& v) {
    return v.is_number_integer();
}

}  // namespace

std::vector<TopRun> RunHistory::topRuns() const {
    std::vector<TopRun> out;
    for (const json& e : keptArray(prefs_, SavedKeys::TopRuns)) {
        // The object test comes first because value() throws on other types; a missing key yields
        // null and fails the type test.
        if (!e.is_object() || !isInt(e.value("distance", json())) ||
            !isInt(e.value("day", json())) || !e.value("character", json()).is_string())
            continue;
        TopRun r;
        r.distance = e["distance"].get<int>();
        r.day = e["day"].get<std::int64_t>();
        r.character = e["character"].get<std::string>();
        r.daily = e.value("daily", false);
        out.push_back(std::move(r));
    }
    // A stable sort leaves equal distances in their saved order, so the earlier run keeps the
    // higher place.
    std::stable_sort(out.begin(), out.end(),
                     [](const TopRun& a, const TopRun& b) { return a.distance > b.distance; });
    if (out.size() > kTopRuns) out.resize(kTopRuns);
    return out;
}

std::vector<std::pair<std::int64_t, int>> RunHistory::dailyBests() const {
    std::vector<std::pair<std::int64_t, int>> out;
    for (const json& e : keptArray(prefs_, SavedKeys::DailyBests)) {
        if (!e.is_array() || e.size() != 2 || !isInt(e[0]) || !isInt(e[1])) continue;
        const auto day = e[0].get<std::int64_t>();
        const int best = e[1].get<int>();
        auto same = std::find_if(out.begin(), out.end(), [&](auto& p) { return p.first == day; });
        if (same == out.end()) {
            out.emplace_back(day, best);
        } else {
            // If a day is listed twice, its larger distance counts.
            same->second = std::max(same->second, best);
        }
    }
    // Newest day first, so the cut below drops the oldest days.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (out.size() > static_cast<std::size_t>(kDaysKept)) out.resize(kDaysKept);
    return out;
}

std::optional<int> RunHistory::dailyBest(std::int64_t day) const {
    for (const auto& [d, best] : dailyBests())
        if (d == day) return best;
    return std::nullopt;
}

std::optional<RunRecord> RunHistory::bestRun() const {
    return keptRun(prefs_, SavedKeys::BestRun);
}

std::optional<RunRecord> RunHistory::dailyBestRun(std::int64_t day) const {
    std::optional<RunRecord> run = keptRun(prefs_, SavedKeys::DailyBestRun);
    // Only one daily run is stored; one of another day, or without a day, does not answer the
    // question.
    if (run && run->day != day) return std::nullopt;
    return run;
}

void RunHistory::keepTopRuns(const std::vector<TopRun>& top) {
    json list = json::array();
    for (const TopRun& r : top)
        list.push_back({{"distance", r.distance},
                        {"day", r.day},
                        {"character", r.character},
                        {"daily", r.daily}});
    prefs_.setString(SavedKeys::TopRuns, list.dump());
}

// Removes a single matching entry and writes nothing when there is none; the saved best runs stay
// untouched.
void RunHistory::forget(const TopRun& entry) {
    std::vector<TopRun> top = topRuns();
    const auto at = std::find(top.begin(), top.end(), entry);
    if (at == top.end()) return;
    top.erase(at);
    keepTopRuns(top);
}

// Pass the code that encodes this very run: later calls decode the saved code to learn the
// distance to beat.
RunHistory::Noted RunHistory::note(const RunRecord& run, const std::string& code,
                                   std::int64_t localDay) {
    Noted noted;
    std::vector<TopRun> top = topRuns();
    // Finds the first strictly shorter run, so a tie goes behind its equals: 40 enters 50, 40, 40,
    // 30 at index 3. In a full list with nothing shorter, the index equals kTopRuns and the run is
    // left out.
    const auto at = std::find_if(top.begin(), top.end(),
                                 [&](const TopRun& r) { return r.distance < run.distance; });
    if (static_cast<std::size_t>(at - top.begin()) < kTopRuns) {
        const TopRun entry{run.distance, localDay, run.entry.ActualCharacter, run.day.has_value()};
        top.insert(at, entry);
        if (top.size() > kTopRuns) top.resize(kTopRuns);
        keepTopRuns(top);
        noted.topRun = true;
        noted.kept = entry;
    }

    if (run.day) {
        const std::optional<int> before = dailyBest(*run.day);
        if (!before || run.distance > *before) {
            std::vector<std::pair<std::int64_t, int>> days = dailyBests();
            // Removes the day's old result first, so each day stays in the list once.
            std::erase_if(days, [&](auto& p) { return p.first == *run.day; });
            days.emplace_back(*run.day, run.distance);
            std::sort(days.begin(), days.end(), [](auto& a, auto& b) { return a.first > b.first; });
            if (days.size() > static_cast<std::size_t>(kDaysKept)) days.resize(kDaysKept);
            json list = json::array();
            for (const auto& [d, best] : days) list.push_back({d, best});
            prefs_.setString(SavedKeys::DailyBests, list.dump());
            noted.dayBest = true;
            // The ghost of the course of the day: the best of the latest day played.
            const std::optional<RunRecord> kept = keptRun(prefs_, SavedKeys::DailyBestRun);
            // A run of an earlier day's course can improve that day's result but does not displace
            // the ghost of a later day.
            if (!kept || !kept->day || *kept->day <= *run.day)
                prefs_.setString(SavedKeys::DailyBestRun, code);
        }
    }

    // A tie keeps the older run; a missing or unreadable one is replaced whatever the distance.
    const std::optional<RunRecord> best = bestRun();
    if (!best || run.distance > best->distance) {
        prefs_.setString(SavedKeys::BestRun, code);
        noted.bestRun = true;
    }
    return noted;
}

}  // namespace tolvaro
