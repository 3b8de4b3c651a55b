#pragma once

#include <optional>
#include <string>

namespace tolvaro {

/// The folder for saves and logs: the --data-dir override when given, else
/// $XDG_DATA_HOME/tolvaro when that is an absolute path, else $HOME/.local/share/tolvaro.
/// Only computes the path; the folder is created by whoever first writes into it.
std::string resolveDataFolder(const std::optional<std::string>& overrideDir);

/// The folder for the session's log: $XDG_STATE_HOME/tolvaro when that is an absolute path,
/// else $HOME/.local/state/tolvaro. Only computes the path.
std::string resolveStateFolder();

}  // namespace tolvaro
