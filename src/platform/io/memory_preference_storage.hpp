#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/io/preference_storage.hpp"

namespace tolvaro {

/// Preference storage that lives in memory only: for tests, and for builds with nowhere to save.
/// Failures can be switched on to exercise the store's error handling.
class MemoryPreferenceStorage final : public PreferenceStorage {
  public:
    MemoryPreferenceStorage() = default;
    explicit MemoryPreferenceStorage(std::string initialContents)
        : contents_(std::move(initialContents)) {}

    std::optional<std::string> read(std::string& errorOut) override;
    bool write(const std::string& contents, std::string& errorOut) override;
    std::optional<std::string> quarantine(std::string& errorOut) override;
    std::string location() const override { return "memory"; }

    /// While set, every write fails with this reason and leaves the contents unchanged.
    void setWriteFailure(std::optional<std::string> reason) { writeFailure_ = std::move(reason); }
    /// While set, read fails with this reason.
    void setReadFailure(std::optional<std::string> reason) { readFailure_ = std::move(reason); }

    const std::optional<std::string>& contents() const { return contents_; }
    /// Contents moved aside by quarantine, oldest first.
    const std::vector<std::string>& quarantined() const { return quarantined_; }
    int writeCount() const { return writeCount_; }

  private:
    std::optional<std::string> contents_;
    std::optional<std::string> writeFailure_;
    std::optional<std::string> readFailure_;
    std::vector<std::string> quarantined_;
    int writeCount_ = 0;
};

}  // namespace tolvaro
