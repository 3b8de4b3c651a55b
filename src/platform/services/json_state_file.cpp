/*
 * Keeps a service's state as JSON text in one file and turns read, parse and write problems into
 * log lines, so load hands back an object in each of those cases. Saving goes through SaveWriter,
 * with a shared status object that hears how each write went.
 */
#include "platform/services/json_state_file.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/json_value.hpp"
#include "platform/core/log.hpp"
#include "platform/io/save_writer.hpp"

namespace tolvaro {

JsonStateFile::JsonStateFile(std::string path, Log& log)
    : path_(std::move(path)),
      storage_(std::make_shared<FilePreferenceStorage>(path_)),
      log_(log),
      status_(std::make_shared<SaveStatus>(log, path_)) {}

nlohmann::json JsonStateFile::load() {
    std::string error;
    const auto text = storage_->read(error);
    if (!text) {
        // No text and no error means nothing has been saved yet, which is not worth a warning.
        if (!error.empty()) log_.warning("cannot read " + path_ + ": " + error);
        return nlohmann::json::object();
    }
    nlohmann::json parsed;
    try {
        // A service's state is a few levels deep: deep nesting is damage, not state.
        parsed = parseUnorderedJsonWithin(*text, JsonLimits{64, std::size_t(-1), std::size_t(-1)});
    } catch (const std::runtime_error&) {
        // Null fails the object test below, so unparsable text and valid JSON of another kind,
        // such as [1], are both set aside.
        parsed = nullptr;
    }
    if (parsed.is_object()) return parsed;

    const auto movedTo = storage_->quarantine(error);
    log_.warning(
        path_ + " is damaged; starting afresh" +
        (movedTo ? " (kept as " + *movedTo + ")" : " (could not set it aside: " + error + ")"));
    return nlohmann::json::object();
}

bool JsonStateFile::SaveStatus::report(bool ok, const std::string& error) {
    if (ok) {
        if (failing) log.info("saving " + path + " works again");
        failing = false;
        return true;
    }
    // One line per run of failures: on a full disk every game over saves again.
    if (!failing) log.error("cannot save " + path + ": " + error);
    failing = true;
    return false;
}

bool JsonStateFile::save(const nlohmann::json& state) {
    // The replace handler swaps invalid UTF-8 for the replacement character, where the default one
    // would throw.
    std::string contents =
        state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return SaveWriter::save(writer_, storage_, std::move(contents), status_);
}

}  // namespace tolvaro
