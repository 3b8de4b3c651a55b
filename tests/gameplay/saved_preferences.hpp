#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.hpp"
#include "platform/io/file_preference_storage.hpp"
#include "platform/io/preference_store.hpp"

namespace tolvaro::test {

/// The preferences saved in a data folder, as the next start of the game would find them; also
/// for putting saved progress in place before a start.
class SavedPreferences {
  public:
    explicit SavedPreferences(const std::string& dataDir) {
        log_.setEchoToStderr(false);
        store_ = std::make_unique<PreferenceStore>(FilePreferenceStorage::inFolder(dataDir), log_);
    }

    /// nullopt when the key was never saved.
    std::optional<int> get(const std::string& key) const {
        if (!store_->hasKey(key)) return std::nullopt;
        return store_->getInt(key);
    }
    void set(const std::string& key, int value) {
        store_->setInt(key, value);
        store_->save();
    }

  private:
    Log log_;
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace tolvaro::test
