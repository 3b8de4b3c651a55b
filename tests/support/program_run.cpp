#include "support/program_run.hpp"

#include <sys/wait.h>

#include <cstdio>

#include "support/test_support.hpp"

namespace tolvaro::test {

ProgramRun runProgram(const std::string& args, const std::string& dataDir) {
    const std::string dir = dataDir.empty() ? makeTempDir() : dataDir;
    // Its log file goes to a state folder of its own, not the user's.
    const std::string command = "XDG_STATE_HOME='" + makeTempDir() + "' '" + TOLVARO_EXE +
                                "' --headless --data-dir '" + dir + "' " + args + " 2>&1";
    ProgramRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace tolvaro::test
