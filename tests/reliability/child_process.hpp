#pragma once

#include <functional>
#include <string>

namespace tolvaro::test {

/// Runs a piece of a test in a forked child, for faults that must not reach the test process
/// itself: a lowered file size limit, a private read-only mount, a kill.
class ChildProcess final {
  public:
    ChildProcess() = delete;

    /// Runs `body` in a child and returns what it reported: empty when all went well, else
    /// what went wrong. A child that throws, crashes or exits otherwise reports that too.
    static std::string run(const std::function<std::string()>& body);
};

}  // namespace tolvaro::test
