#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/build_info.hpp"
#include "app/options.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

// Runs the real program, headless, with its own empty data folder.
RunResult runGame(const std::string& args) {
    const std::string dataDir = makeTempDir();
    const std::string command = std::string("'") + TOLVARO_EXE + "' --headless --data-dir '" +
                                dataDir + "' " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

nlohmann::json dumpOf(const std::string& args) {
    const std::string dir = makeTempDir();
    const std::string dump = dir + "/out.json";
    const RunResult r = runGame(args + " --dump '" + dump + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(CommandLineTest, DumpShowsTheSessionRecordAndTheBackgroundStandingBeforeARun) {
    const auto d = dumpOf("--scene Main --frames 120 --watch background_layer,Nobody");
    EXPECT_EQ(d["frames"], 120);
    EXPECT_EQ(d["scene"], "Main");
    const auto& g = d["General"];
    EXPECT_EQ(g.size(), 16u);
    EXPECT_EQ(g["Lives"], 3);
    EXPECT_EQ(g["ActualCharacter"], "misc/character_cool");
    EXPECT_EQ(g["CharacterDaemon"], "music/character_heavymetal");
    EXPECT_EQ(g["HoldToStart"], true);
    EXPECT_EQ(g["GameOver"], true);  // the start panel is up until the first press
    const auto& bg = d["watch"]["background_layer"];
    EXPECT_EQ(bg["found"], true);
    EXPECT_EQ(bg["components"]["background_layer"]["offset"].get<double>(), 0.0);
    EXPECT_EQ(d["watch"]["Nobody"]["found"], false);
}

TEST(CommandLineTest, TheBackgroundScrollsOnceTheRunHasStarted) {
    const std::string dir = makeTempDir();
    // On the play field at the left, beside the start panel.
    const std::string script = writeFile(dir, "press.txt", "5 down 0.2 0.5\n");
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
    std::filesystem::create_directories(badScenes);
    writeFile(
        badScenes, "Broken.json",
        R"({"objects": [{"name": "Karnwell", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})");
    writeFile(
        badScenes, "Endless.json",
        R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera",)"
        R"( "orthographicSize": 1e30}]}]})");
    const std::string fifo = dir + "/settings.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string manyKeys = "{";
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
        const RunResult r = runGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(CommandLineTest, HelpListsTheOptions) {
    const RunResult r = runGame("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--scene", "--seed", "--data-dir", "--frames", "--input", "--dump",
                             "--watch", "--watch-all", "--log", "--config", "--version"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
    EXPECT_NE(r.output.find("Data folder: the build folder"), std::string::npos) << r.output;
}

TEST(CommandLineTest, VersionNamesTheProjectsVersionAndTheCommit) {
    const RunResult r = runGame("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, BuildInfo::versionLine() + "\n");
    EXPECT_EQ(BuildInfo::version(), TOLVARO_PROJECT_VERSION);
    EXPECT_TRUE(std::regex_match(std::string(BuildInfo::commit()),
                                 std::regex("[0-9a-f]{12}(-dirty)?|unknown")))
        << BuildInfo::commit();
    EXPECT_EQ(BuildInfo::versionLine(), "tolvaro " + std::string(TOLVARO_PROJECT_VERSION) +
                                            " (commit " + std::string(BuildInfo::commit()) + ")");
}

TEST(CommandLineTest, OptionsParseNameLists) {
    const Options o = Options::parse({"--watch", "a,CharacterDaemon/Dialog/character_name",
                                      "--watch-all", "coin", "--seed", "42", "--frames", "9"});
    EXPECT_EQ(o.watch, (std::vector<std::string>{"a", "CharacterDaemon/Dialog/character_name"}));
    EXPECT_EQ(o.watchAll, (std::vector<std::string>{"coin"}));
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 9);
    EXPECT_EQ(o.scene, "scene_intro");
}

}  // namespace
}  // namespace tolvaro::test
