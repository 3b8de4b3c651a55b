/*
 * Runs the built program as a child process and judges it from outside by its exit code, its
 * output and the files it leaves; a few checks call Options and BuildInfo directly. runGame
 * launches it headless with fresh folders unless the caller passes some, and dumpOf builds on that
 * to return the dumped state as JSON. The display and termination tests launch the program
 * themselves, because runGame always passes --headless and returns only once the program has
 * ended.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/build_info.hpp"
#include "app/options.hpp"
#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

using RunResult = ProgramRun;

// Runs the real program, headless, with its own empty data folder (and log folder).
RunResult runGame(const std::string& args, const std::string& dataDir = makeTempDir(),
                  const std::string& stateDir = makeTempDir()) {
    // The paths are quoted for the shell, while args goes in as it is so that it can hold several
    // options; callers quote their own paths. Standard error is merged in, so r.output holds both
    // streams.
    const std::string command = "XDG_STATE_HOME='" + stateDir + "' '" + TOLVARO_EXE +
                                "' --headless --data-dir '" + dataDir + "' " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    // pclose waits for the program and returns a wait status, not an exit code. An abnormal end
    // becomes -1, which no real exit code from 0 to 255 can equal.
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a program is started on it.
    std::ofstream(path) << text;
    return path;
}

nlohmann::json dumpOf(const std::string& args) {
    const std::string dir = makeTempDir();
    const std::string dump = dir + "/out.json";
    const RunResult r = runGame(args + " --dump '" + dump + "'");
    // An ASSERT macro cannot be used here, because it returns without a value and this function
    // has to return one.
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    // With exceptions turned off, a missing or broken dump gives a discarded value instead of a
    // throw.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(CommandLineTest, DumpShowsTheSessionRecordAndTheBackgroundStandingBeforeARun) {
    // Nobody matches no object, which lets the test see how a failed watch is reported.
    const auto d = dumpOf("--scene Main --frames 120 --watch background_layer,Nobody");
    EXPECT_EQ(d["frames"], 120);
    EXPECT_EQ(d["scene"], "Main");
    const auto& g = d["General"];
    // The exact count makes this test fail when a field is added to or dropped from the record.
    EXPECT_EQ(g.size(), 16u);
    EXPECT_EQ(g["Lives"], 3);
    EXPECT_EQ(g["ActualCharacter"], "misc/character_cool");
    EXPECT_EQ(g["CharacterDaemon"], "music/character_heavymetal");
    EXPECT_EQ(g["HoldToStart"], true);
    EXPECT_EQ(g["GameOver"], true);  // the start panel is up until the first press
    const auto& bg = d["watch"]["background_layer"];
    EXPECT_EQ(bg["found"], true);
    // Still at zero after 120 frames: the background must not move while GameOver is set.
    EXPECT_EQ(bg["components"]["background_layer"]["offset"].get<double>(), 0.0);
    EXPECT_EQ(d["watch"]["Nobody"]["found"], false);
}

TEST(CommandLineTest, TheBackgroundScrollsOnceTheRunHasStarted) {
    const std::string dir = makeTempDir();
    // On the play field at the left, beside the start panel.
    const std::string script = writeFile(dir, "press.txt", "5 down 0.2 0.5\n");
    // Each call is a new process that replays the same press, so the two offsets come from
    // separate runs and only their order is compared.
    auto offsetAfter = [&](int frames) {
        const auto d = dumpOf("--scene Main --frames " + std::to_string(frames) + " --input '" +
                              script + "' --watch background_layer");
        EXPECT_EQ(d["General"]["GameOver"], false);
        return d["watch"]["background_layer"]["components"]["background_layer"]["offset"]
            .get<double>();
    };
    const double early = offsetAfter(60), late = offsetAfter(120);
    EXPECT_GT(early, 0.0);
    EXPECT_GT(late, early);
}

TEST(CommandLineTest, BadArgumentsAndInputExitWithCodeTwo) {
    const std::string dir = makeTempDir();
    const std::string badScript = writeFile(dir, "bad.txt", "1 down 0.5 0.5\n2 wiggle\n");
    const std::string badScenes = dir + "/assets/scenes";
    // The program looks for scenes below the folder given by --assets, so the broken ones need
    // this layout.
    std::filesystem::create_directories(badScenes);
    writeFile(
        badScenes, "Broken.json",
        R"({"objects": [{"name": "Karnwell", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})");
    // Unlike the string in Broken.json, 1e30 is a well-formed number, so this case is about the
    // value and not its type.
    writeFile(badScenes, "Endless.json",
              R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera",)"
              R"( "orthographicSize": 1e30}]}]})");
    const std::string fifo = dir + "/settings.fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, so a program that opened
    // it without looking would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string manyKeys = "{";
    // 2000 keys lie well above the limit of 1024. The comma goes before every key but the first,
    // giving {"k0": 1,"k1": 1 and so on.
    for (int i = 0; i < 2000; ++i) manyKeys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": 1";
    const std::string wideConfig = writeFile(dir, "wide.json", manyKeys + "}");
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        // Nothing but a regular file is read, and nothing is waited on.
        {"--config /dev/zero", "cannot read config file /dev/zero: it is not a regular file"},
        {"--config '" + fifo + "'", "it is not a regular file"},
        {"--input /dev/zero", "cannot read input script /dev/zero: it is not a regular file"},
        {"--config '" + wideConfig + "'", "wide.json: an object has more than 1024 keys"},
        {"--assets '" + dir + "/assets' --scene Endless --frames 5",
         "Endless.json: object 'Main Camera', component 'Camera', field 'orthographicSize': "
         "number"},
        {"--frames", "--frames needs a value"},
        {"--frames -3", "--frames takes a whole number"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--scene Main --frames 5 --input '" + badScript + "'", "input script line 2"},
        {"--scene Nowhere --frames 5", "no scene named 'Nowhere'"},
        {"--assets '" + dir + "/assets' --scene Broken --frames 5",
         "Broken.json: object 'Karnwell', component 'Camera', field 'orthographicSize': expected a "
         "number"},
    };
    for (const auto& c : cases) {
        // All cases share exit code 2, so only the message shows that the run failed for the
        // intended reason.
        const RunResult r = runGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A file that cannot be opened reads as an empty string, so a test for absent text needs another
// check showing that the file was there.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where a scene's first coins lie: the course the seed laid out.
std::string coinsOf(const nlohmann::json& dump) {
    std::string out;
    for (const auto& coin : dump["watchAll"]["coin"]) out += coin["position"].dump() + " ";
    return out;
}

TEST(CommandLineTest, EverySessionLaysOutANewCourseUnlessASeedIsGiven) {
    const std::string args = "--scene Main --frames 20 --watch-all coin";
    const auto first = dumpOf(args), second = dumpOf(args);
    // Without any coins the comparisons of courses below would have nothing to compare.
    ASSERT_FALSE(coinsOf(first).empty());
    EXPECT_NE(coinsOf(first), coinsOf(second));
    const auto five = dumpOf(args + " --seed 5"), fiveAgain = dumpOf(args + " --seed 5");
    EXPECT_EQ(coinsOf(five), coinsOf(fiveAgain));
    EXPECT_NE(coinsOf(five), coinsOf(first));

    // The log names the seed, a recording keeps it and its replay lays out the same course.
    const std::string dir = makeTempDir();
    // No seed is passed, so the one the program chose is known only from its output, where the
    // pattern captures the digits.
    const RunResult recorded = runGame(args + " --record '" + dir + "/run.txt'");
    std::smatch seed;
    ASSERT_TRUE(std::regex_search(recorded.output, seed, std::regex("seed ([0-9]+)")))
        << recorded.output;
    // The newline ends the number: a recorded seed of 123 must not pass for 12.
    EXPECT_NE(readFile(dir + "/run.txt").find("seed " + seed[1].str() + "\n"), std::string::npos);
    // The replay gets no --seed; matching a run that is given the seed shows that the script alone
    // carries it.
    EXPECT_EQ(coinsOf(dumpOf(args + " --input '" + dir + "/run.txt'")),
              coinsOf(dumpOf(args + " --seed " + seed[1].str())));
}

TEST(CommandLineTest, TheLogFileStartsWithTheSessionAndTimesEveryLine) {
    const std::string dataDir = makeTempDir(), stateDir = makeTempDir();
    // runGame passes stateDir as XDG_STATE_HOME, and the default log lies in a tolvaro folder
    // below it. Both sessions share the folder so that the second finds the first one's log.
    const std::string logFile = stateDir + "/tolvaro/tolvaro.log";
    ASSERT_EQ(runGame("--frames 5 --seed 77", dataDir, stateDir).code, 0);
    const std::string first = readFile(logFile);
    const std::regex firstLine(
        "^[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} tolvaro [0-9.]+ \\(commit [0-9a-z-]+\\), seed 77, "
        "renderer none \\(headless\\), data folder " +
        dataDir + "\n");
    EXPECT_TRUE(std::regex_search(first, firstLine)) << first;
    std::istringstream lines(first);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(std::regex_search(line, std::regex("^[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} ")))
            << line;
    // Keeps the loop above from passing on an empty or nearly empty log.
    EXPECT_GT(count, 2);

    // The next session starts its own log and keeps the last one; --log starts afresh too.
    ASSERT_EQ(runGame("--frames 5 --seed 78", dataDir, stateDir).code, 0);
    // Finding seed 78 first proves the log was read, which gives the check for the missing seed 77
    // its meaning.
    EXPECT_NE(readFile(logFile).find("seed 78"), std::string::npos);
    EXPECT_EQ(readFile(logFile).find("seed 77"), std::string::npos);
    // The previous log must equal the first session's text byte for byte.
    EXPECT_EQ(readFile(stateDir + "/tolvaro/tolvaro.previous.log"), first);
    const std::string own = stateDir + "/own.log";
    // These runs get fresh folders of their own; the file named by --log is all they share.
    for (const char* seed : {"1", "2"})
        ASSERT_EQ(runGame(std::string("--frames 5 --seed ") + seed + " --log '" + own + "'").code,
                  0);
    // The comma keeps a longer number such as 12 from counting as seed 1.
    EXPECT_EQ(readFile(own).find("seed 1,"), std::string::npos);
    EXPECT_NE(readFile(own).find("seed 2,"), std::string::npos);
}

TEST(CommandLineTest, WithoutADisplayAWindowedRunSaysSoAndFails) {
    // The display variables are removed so that the test gives the same result on a desktop, where
    // they would otherwise be inherited.
    const std::string command = std::string(
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                    "XDG_STATE_HOME='") +
                                makeTempDir() + "' '" + TOLVARO_EXE + "' --data-dir '" +
                                makeTempDir() + "' --frames 5 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    // The expected code is 1, not the 2 used for bad arguments, and the message has to point the
    // user to --headless.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(CommandLineTest, ATerminatedRunKeepsTheCoinsInHand) {
    const std::string dataDir = makeTempDir();
    int pipeEnds[2];
    // The pipe has to exist before the fork so that both processes hold its ends.
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program's standard error becomes the pipe, where the parent waits for the milestone
        // line.
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        const std::string stateDir = makeTempDir();
        setenv("XDG_STATE_HOME", stateDir.c_str(), 1);
        execl(TOLVARO_EXE, TOLVARO_EXE, "--headless", "--scene", "Main", "--bot", "--frames",
              "1000000", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // While the parent held the writing end open, fgets would never see the end of the stream and
    // the loop below would not finish.
    close(pipeEnds[1]);
    FILE* err = fdopen(pipeEnds[0], "r");
    std::string output;
    char line[4096];
    bool signalled = false;
    // Past the first milestone the run is on: end it from outside, as a desktop's logout would.
    while (std::fgets(line, sizeof line, err)) {
        // Reading goes on after the signal: the closing message is still to come, and a full pipe
        // would block the program before it could exit.
        output += line;
        if (!signalled && std::string(line).find("achievement 50 ft") != std::string::npos) {
            kill(child, SIGTERM);
            // The flag limits it to one signal and later shows that the milestone was reached at
            // all.
            signalled = true;
        }
    }
    std::fclose(err);
    int status = 0;
    // Collects the exit status of the child and leaves no zombie process behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(signalled) << output;
    // An unhandled SIGTERM would end the process by signal and make WIFEXITED false, so this shows
    // that the program shut down in its own way.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::smatch banked;
    ASSERT_TRUE(std::regex_search(output, banked,
                                  std::regex("run quit at ([0-9]+) m: ([0-9]+) coins banked")))
        << output;
    const std::string saved = readFile(dataDir + "/preferences.json");
    const auto save = nlohmann::json::parse(saved, nullptr, false);
    ASSERT_FALSE(save.is_discarded()) << saved;
    // The data folder was empty at the start, so the saved total must equal the coins of this
    // single run.
    EXPECT_EQ(save["ints"]["TotalCoinsCollected"].get<int>(), std::stoi(banked[2].str()));
    EXPECT_GE(save["ints"]["HighScore"].get<int>(), std::stoi(banked[1].str()));
    EXPECT_GE(std::stoi(banked[1].str()), 40);  // about where the milestone is
}

TEST(CommandLineTest, HelpListsTheOptions) {
    const RunResult r = runGame("--help");
    // Asking for help counts as success.
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--scene", "--seed", "--data-dir", "--frames", "--input", "--dump",
                             "--watch", "--watch-all", "--log", "--config", "--version"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
    EXPECT_NE(r.output.find("Data folder: the build folder"), std::string::npos) << r.output;
}

// The installed manual describes the same command line as --help.
TEST(CommandLineTest, TheManualDescribesEveryOptionOfTheHelp) {
    std::ifstream in(sourcePath("packaging/tolvaro.6.in"));
    std::stringstream manual;
    manual << in.rdbuf();
    // An unreadable manual should stop the test here, not be reported as one missing option after
    // another.
    ASSERT_FALSE(manual.str().empty());
    // Held in a variable because the regex iterators point into the string; a temporary would be
    // gone before the loop used them.
    const std::string usage = Options::usage();
    // Takes only flags that open a line after two spaces, so a flag mentioned inside a description
    // is not counted as an option.
    const std::regex option(R"(\n  (--[a-z-]+))");
    int options = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it, ++options) {
        // The manual writes each minus of a flag as \-.
        std::string written;
        // For example, --log becomes \-\-log before the search.
        for (char c : (*it)[1].str()) written += c == '-' ? std::string("\\-") : std::string(1, c);
        // Whole: "\-\-watch" is no mention of --watch-all.
        bool found = false;
        for (std::size_t at = manual.str().find(written); at != std::string::npos && !found;
             at = manual.str().find(written, at + 1)) {
            // A backslash or lowercase letter here means a longer flag, so the search moves on to
            // the next hit. At the very end of the text this reads the string's terminating null,
            // which counts as a whole match.
            const char next = manual.str()[at + written.size()];
            found = next != '\\' && (next < 'a' || next > 'z');
        }
        EXPECT_TRUE(found) << (*it)[1].str();
    }
    // If the help's layout changed and the pattern matched nothing, the loop would pass without
    // checking anything; this count catches that.
    EXPECT_GT(options, 10);
}

TEST(CommandLineTest, VersionNamesTheProjectsVersionAndTheCommit) {
    const RunResult r = runGame("--version");
    EXPECT_EQ(r.code, 0);
    // Exact equality, with both streams merged, means that nothing but the version line may be
    // printed.
    EXPECT_EQ(r.output, BuildInfo::versionLine() + "\n");
    EXPECT_EQ(BuildInfo::version(), TOLVARO_PROJECT_VERSION);
    // The whole string has to match: twelve hex digits, optionally followed by -dirty, or the word
    // unknown.
    EXPECT_TRUE(std::regex_match(std::string(BuildInfo::commit()),
                                 std::regex("[0-9a-f]{12}(-dirty)?|unknown")))
        << BuildInfo::commit();
    EXPECT_EQ(BuildInfo::versionLine(), "tolvaro " + std::string(TOLVARO_PROJECT_VERSION) +
                                            " (commit " + std::string(BuildInfo::commit()) + ")");
}

TEST(CommandLineTest, OptionsParseNameLists) {
    const Options o = Options::parse({"--watch", "a,CharacterDaemon/Dialog/character_name",
                                      "--watch-all", "coin", "--seed", "42", "--frames", "9"});
    // The comma separates names, while slashes stay part of a name.
    EXPECT_EQ(o.watch, (std::vector<std::string>{"a", "CharacterDaemon/Dialog/character_name"}));
    EXPECT_EQ(o.watchAll, (std::vector<std::string>{"coin"}));
    EXPECT_EQ(o.seed, std::optional<std::uint64_t>(42));
    // A seed that was not given stays empty, which keeps it distinct from any number, 0 included.
    EXPECT_FALSE(Options::parse({}).seed.has_value());
    EXPECT_EQ(o.frames, 9);
    // No --scene was passed, so this is the default.
    EXPECT_EQ(o.scene, "scene_intro");
}

}  // namespace
}  // namespace tolvaro::test
