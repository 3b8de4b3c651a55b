#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/io/preference_storage.hpp"
#include "platform/io/save_writer.hpp"

namespace tolvaro {

using PreferenceValue = std::variant<int, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

/// The player's saved progress as keys holding an int or a string. Reads and writes touch
/// memory only; save() puts everything into storage in one piece. Storage trouble never throws
/// and never stops the game: it is logged and the values stay in memory.
class PreferenceStore final {
  public:
    /// Loads from the storage at once. An unreadable or damaged save is logged, moved aside by
    /// the storage, and the store starts empty.
    PreferenceStore(std::unique_ptr<PreferenceStorage> storage, Log& log);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool hasKey(const std::string& key) const;
    /// defaultValue when the key is missing or holds a string.
    int getInt(const std::string& key, int defaultValue = 0) const;
    /// defaultValue when the key is missing or holds an int.
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    /// Replaces any earlier value of the key, whichever its type.
    void setInt(const std::string& key, int value);
    /// Strings are stored as UTF-8; bytes that are not valid UTF-8 are saved as U+FFFD.
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);

    /// Writes every value to storage. False on failure: the values stay in memory, the earlier
    /// save stays intact, and the first failure in a row is logged as an error. With a writer
    /// the save only queues (true) and its failure is logged when the writer reports it.
    bool save();
    /// The last save that finished failed (a full disk, a folder that cannot be written).
    bool saveFailing() const { return status_->failing; }
    /// Saves through this writer from now on; it must outlive the store or be flushed first.
    void setWriter(SaveWriter* writer) { writer_ = writer; }

    /// All values sorted by key.
    std::vector<std::pair<std::string, PreferenceValue>> entries() const;

  private:
    struct SaveStatus final : SaveReporter {
        SaveStatus(Log& l, std::string where) : log(l), location(std::move(where)) {}
        Log& log;
        std::string location;
        // Set after a failed save, so only the first failure and the recovery get logged.
        bool failing = false;
        bool report(bool ok, const std::string& error) override;
    };

    void load();

    std::shared_ptr<PreferenceStorage> storage_;
    Log& log_;
    PreferenceMap values_;
    SaveWriter* writer_ = nullptr;
    // Shared with queued saves' outcomes, which may arrive after the store is gone.
    std::shared_ptr<SaveStatus> status_;
};

}  // namespace tolvaro
