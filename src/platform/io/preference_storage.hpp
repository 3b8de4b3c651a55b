#pragma once

#include <optional>
#include <string>

namespace tolvaro {

/// Where the preference store keeps its single blob of text (a file on desktop, the browser's
/// persistent storage on the web). Implementations never throw; failures come back as false or
/// nullopt with a short human-readable reason in errorOut.
class PreferenceStorage {
  public:
    virtual ~PreferenceStorage() = default;

    /// The stored contents. nullopt with an empty errorOut means nothing was ever saved;
    /// nullopt with a reason means something is there but could not be read.
    virtual std::optional<std::string> read(std::string& errorOut) = 0;

    /// Replaces the stored contents as a whole: whatever happens (including the process being
    /// killed), the storage afterwards holds either the old or the new contents, never a mix.
    virtual bool write(const std::string& contents, std::string& errorOut) = 0;

    /// Moves the current (unreadable) contents aside so a later write cannot destroy them.
    /// Returns where they were kept, for the log; never replaces an earlier quarantined copy.
    virtual std::optional<std::string> quarantine(std::string& errorOut) = 0;

    /// Where the contents live, for log lines (e.g. a file path).
    virtual std::string location() const = 0;
};

}  // namespace tolvaro
