#pragma once

#include <string>

namespace tolvaro::test {

/// What the real program said and how it ended.
struct ProgramRun {
    int code = -1;
    std::string output;
};

/// Runs the real program headless with these arguments (quoted as a shell would take them) in
/// its own empty data folder, or in `dataDir`; standard output and errors together.
ProgramRun runProgram(const std::string& args, const std::string& dataDir = "");

}  // namespace tolvaro::test
