#pragma once

#include <optional>
#include <string>

#include "platform/io/preference_storage.hpp"

namespace tolvaro {

/// Preferences in the browser's persistent storage (localStorage), under one key. Replacing a
/// value there is all or nothing, so a closed tab leaves the old or the new save. Where the
/// browser refuses its storage (a private window, storage switched off, no room) the game goes
/// on with what it has in memory, and the page tells the player once that progress is not kept.
class WebPreferenceStorage final : public PreferenceStorage {
  public:
    static constexpr const char* kDefaultKey = "tolvaro.preferences";
    /// What the page shows the first time the storage refuses.
    static constexpr const char* kNotKeptNotice =
        "This browser window does not keep saved progress.";

    explicit WebPreferenceStorage(std::string key = kDefaultKey);

    std::optional<std::string> read(std::string& errorOut) override;
    bool write(const std::string& contents, std::string& errorOut) override;
    /// Copies the contents to `<key>.corrupt-N` (the first N not yet taken) and removes them.
    std::optional<std::string> quarantine(std::string& errorOut) override;
    std::string location() const override { return "localStorage:" + key_; }

    /// The storage took a test write when the game started.
    bool available() const { return available_; }

  private:
    /// Tells the player, the first time only, that nothing will be kept.
    void refused();

    std::string key_;
    bool available_ = false;
    bool told_ = false;
};

}  // namespace tolvaro
