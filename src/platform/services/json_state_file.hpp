#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/io/file_preference_storage.hpp"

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
    /// the save that works again.
    bool save(const nlohmann::json& state);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    FilePreferenceStorage storage_;
    Log& log_;
    bool saveFailing_ = false;
};

}  // namespace tolvaro
