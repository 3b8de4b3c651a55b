#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/io/preference_storage.hpp"

namespace tolvaro {

/// Preferences in one file. Saves go to a temp file in the same folder that is flushed to disk
/// and renamed over the real one, so a crash or kill at any moment leaves the old or the new file.
class FilePreferenceStorage final : public PreferenceStorage {
  public:
    static constexpr const char* kFileName = "preferences.json";
    /// Files larger than this are taken as damaged rather than read into memory.
    static constexpr long long kMaxFileBytes = 64LL * 1024 * 1024;

    explicit FilePreferenceStorage(std::string filePath);
    /// Storage for `<folder>/preferences.json`.
    static std::unique_ptr<FilePreferenceStorage> inFolder(const std::string& folder);

    /// Also removes temp files left behind by a save that was interrupted.
    std::optional<std::string> read(std::string& errorOut) override;
    /// Creates the folder (and its parents) when missing.
    bool write(const std::string& contents, std::string& errorOut) override;
    /// Renames the file to `<file>.corrupt-N` with the first N not yet taken.
    std::optional<std::string> quarantine(std::string& errorOut) override;
    std::string location() const override { return path_; }

  private:
    void removeStaleTempFiles() const;
    std::string tempPrefix() const;

    std::string path_;
    std::string folder_;
    std::string fileName_;
    unsigned tempCounter_ = 0;
};

}  // namespace tolvaro
