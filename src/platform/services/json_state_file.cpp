#include "platform/services/json_state_file.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"

namespace tolvaro {

JsonStateFile::JsonStateFile(std::string path, Log& log)
    : path_(std::move(path)), storage_(path_), log_(log) {}

nlohmann::json JsonStateFile::load() {
    std::string error;
    const auto text = storage_.read(error);
    if (!text) {
        if (!error.empty()) log_.warning("cannot read " + path_ + ": " + error);
        return nlohmann::json::object();
    }
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) return parsed;

    const auto movedTo = storage_.quarantine(error);
    log_.warning(
        path_ + " is damaged; starting afresh" +
        (movedTo ? " (kept as " + *movedTo + ")" : " (could not set it aside: " + error + ")"));
    return nlohmann::json::object();
}

bool JsonStateFile::save(const nlohmann::json& state) {
    std::string error;
    if (storage_.write(state.dump(2) + "\n", error)) {
        if (saveFailing_) log_.info("saving " + path_ + " works again");
        saveFailing_ = false;
        return true;
    }
    // One line per run of failures: on a full disk every game over saves again.
    if (!saveFailing_) log_.error("cannot save " + path_ + ": " + error);
    saveFailing_ = true;
    return false;
}

}  // namespace tolvaro
