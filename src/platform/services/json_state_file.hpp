#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/io/file_preference_storage.hpp"
#include "platform/io/save_writer.hpp"

namespace tolvaro {

class Log;

/// A local service's saved state: one JSON object in a file of the data folder, replaced
/// atomically on each save so a crash leaves the old or the new state, never half of one.
class JsonStateFile final {
  public:
    JsonStateFile(std::string path, Log& log);

    /// The saved object, or an empty object when nothing was saved. A damaged file is moved
    /// aside (and reported) so the service starts afresh instead of failing every run.
    nlohmann::json load();
    /// False when the file cannot be written; the first failure in a row is logged, and so is
    /// the save that works again. With a writer the save only queues, and is logged later.
    bool save(const nlohmann::json& state);
    /// Saves through this writer from now on; it must outlive the file or be flushed first.
    void setWriter(SaveWriter* writer) { writer_ = writer; }
    const std::string& path() const { return path_; }

  private:
    struct SaveStatus final : SaveReporter {
        SaveStatus(Log& l, std::string where) : log(l), path(std::move(where)) {}
        Log& log;
        std::string path;
        bool failing = false;
        bool report(bool ok, const std::string& error) override;
    };

    std::string path_;
    std::shared_ptr<FilePreferenceStorage> storage_;
    Log& log_;
    SaveWriter* writer_ = nullptr;
    std::shared_ptr<SaveStatus> status_;
};

}  // namespace tolvaro
