/*
 * Keeps int and string preferences in a sorted map and turns that map into one JSON document and
 * back. The constructor loads through the storage, parse() accepts a text whole or not at all, and
 * a rejected text is quarantined while the map starts empty. Getters and setters touch only the
 * map until save() serialises it and hands the bytes to SaveWriter, to be queued or written at
 * once. The result comes back through the shared SaveStatus, possibly after save() has returned.
 */
#include "platform/io/preference_store.hpp"

#include <exception>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/json_value.hpp"
#include "platform/io/save_writer.hpp"

namespace tolvaro {

namespace {

using Json = nlohmann::json;

// Written into each save and compared for equality on load. Raising it makes parse() reject
// existing saves, which load() then quarantines, unless the older number is accepted there as
// well.
constexpr int kFormatVersion = 1;
// Keys are not limited below the file's own size limit: a save must never be refused for
// holding much.
constexpr JsonLimits kSaveJsonLimits{64, std::size_t(-1), std::size_t(-1)};

/// Pretty JSON with sorted keys: identical values always give identical bytes.
std::string serialize(const PreferenceMap& values) {
    // The group a key sits in tells its type: coins = 5 and lang = "en" become "ints": {"coins":
    // 5} and "strings": {"lang": "en"}. Both start as objects because a default Json is null, and
    // parse() would reject an empty group written that way.
    Json ints = Json::object();
    Json strings = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            ints[key] = *number;
        } else {
            strings[key] = std::get<std::string>(value);
        }
    }
    const Json document = {{"version", kFormatVersion}, {"ints", ints}, {"strings", strings}};
    // With the default strict handler dump() throws on a string that is not valid UTF-8, so a
    // single bad value would fail the whole save.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

/// The values in a saved text, or nullopt with the reason it was rejected.
std::optional<PreferenceMap> parse(const std::string& text, std::string& errorOut) {
    errorOut.clear();
    if (text.empty()) {
        errorOut = "the file is empty";
        return std::nullopt;
    }
    Json document;
    try {
        // The format is two levels deep: deep nesting is damage, and would only use up memory.
        document = parseUnorderedJsonWithin(text, kSaveJsonLimits);
    } catch (const std::runtime_error& e) {
        errorOut = e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        errorOut = "the top level is not an object";
        return std::nullopt;
    }
    // Checked before the groups, so a text in another format is reported by its version and not as
    // a missing group.
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        errorOut = "no format version";
        return std::nullopt;
    }
    if (version->get<long long>() != kFormatVersion) {
        errorOut = "unknown format version " + version->dump();
        return std::nullopt;
    }
    const auto ints = document.find("ints");
    const auto strings = document.find("strings");
    if (ints == document.end() || !ints->is_object()) {
        errorOut = "\"ints\" is missing or not an object";
        return std::nullopt;
    }
    if (strings == document.end() || !strings->is_object()) {
        errorOut = "\"strings\" is missing or not an object";
        return std::nullopt;
    }

    // Filled locally and returned only after both groups have passed, so one bad entry rejects the
    // whole text and no half-read map reaches the store.
    PreferenceMap values;
    for (const auto& [key, value] : ints->items()) {
        if (!value.is_number_integer()) {
            errorOut = "int \"" + key + "\" holds " + value.type_name();
            return std::nullopt;
        }
        // Unsigned JSON numbers above the int range read back as large values; check both ways.
        const bool fits = value.is_number_unsigned()
                              ? value.get<unsigned long long>() <=
                                    static_cast<unsigned long long>(std::numeric_limits<int>::max())
                              : value.get<long long>() >= std::numeric_limits<int>::min() &&
                                    value.get<long long>() <= std::numeric_limits<int>::max();
        // Must come before the narrowing cast below. 2147483648 is compared as unsigned and fails
        // the upper bound, -2147483649 is compared as signed and fails the lower one; unchecked,
        // 4294967297 would wrap to 1.
        if (!fits) {
            errorOut = "int \"" + key + "\" is out of range";
            return std::nullopt;
        }
        values.emplace(key, static_cast<int>(value.get<long long>()));
    }
    for (const auto& [key, value] : strings->items()) {
        if (!value.is_string()) {
            errorOut = "string \"" + key + "\" holds " + value.type_name();
            return std::nullopt;
        }
        // emplace leaves an existing key alone and returns false, so a name already taken by an
        // int is caught here and neither value silently wins.
        if (!values.emplace(key, value.get<std::string>()).second) {
            errorOut = "\"" + key + "\" is both an int and a string";
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace

// The storage must not be null: its location is read while the members are set up, before the try
// block. status_ can use storage_ here only because storage_ is declared earlier in the class.
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceStorage> storage, Log& log)
    : storage_(std::move(storage)),
      log_(log),
      status_(std::make_shared<SaveStatus>(log, storage_->location())) {
    try {
        load();
    } catch (const std::exception& e) {
        // An exception that escapes load() ends here, so the constructor still succeeds and the
        // map is certain to be empty.
        values_.clear();
        log_.error("could not load preferences from " + storage_->location() + ": " + e.what() +
                   "; starting with empty preferences");
    }
}

// Leaves values_ untouched unless the whole text parses. A saved but empty text differs from
// nothing saved: it goes to parse(), is rejected and then quarantined.
void PreferenceStore::load() {
    std::string error;
    std::optional<std::string> text = storage_->read(error);
    if (!text && error.empty()) return;  // Nothing saved yet.

    std::string problem;
    if (text) {
        auto parsed = parse(*text, error);
        if (parsed) {
            values_ = std::move(*parsed);
            return;
        }
        problem = "preferences file " + storage_->location() + " is damaged (" + error + ")";
    } else {
        problem = "could not read preferences file " + storage_->location() + " (" + error + ")";
    }

    // Keep the bad save beside so it can still be rescued by hand; the next save must not
    // replace it.
    std::string quarantineError;
    const std::optional<std::string> keptAt = storage_->quarantine(quarantineError);
    if (keptAt) {
        log_.error(problem + "; it was kept as " + *keptAt +
                   " and the game starts with empty preferences");
    } else {
        log_.error(problem + "; it could not be moved aside (" + quarantineError +
                   ") and the game starts with empty preferences");
    }
}

// True for a value of either type, so getInt() or getString() can still return its default for a
// key that is present.
bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the other type is held, where std::get would throw.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::getString(const std::string& key,
                                       const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    values_[key] = value;
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
}

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::entries() const {
    return {values_.begin(), values_.end()};
}

// Logs only changes of state: failure, failure, success, success gives one error and then one info
// line. The flag is updated on both paths because saveFailing() reads it.
bool PreferenceStore::SaveStatus::report(bool ok, const std::string& error) {
    if (!ok) {
        // One line per run of failures: a save after every coin must not flood the log.
        if (!failing) {
            log.error("could not save preferences to " + location + ": " + error +
                      "; progress is kept in memory only");
        }
        failing = true;
        return false;
    }
    if (failing) log.info("saving preferences to " + location + " works again");
    failing = false;
    return true;
}

bool PreferenceStore::save() {
    std::string contents;
    try {
        contents = serialize(values_);
    } catch (const std::exception& e) {
        // Goes through the same status as a storage failure, so both kinds count as one run in the
        // log; the storage has not been touched at this point.
        return status_->report(false, e.what());
    }
    // The text is a snapshot of the map, so setters called while it waits in a queue affect only a
    // later save.
    return SaveWriter::save(writer_, storage_, std::move(contents), status_);
}

}  // namespace tolvaro
