#pragma once

namespace tolvaro {

/// Termination signals (SIGTERM, SIGINT, SIGHUP) turned into a flag the frame loop reads, so a
/// signalled game ends as a closed window does: the run banked, the save written.
class QuitSignal {
  public:
    /// Installs the handlers (once per process) and tells SDL to leave the signals alone.
    static void install();
    static bool received();
};

}  // namespace tolvaro
