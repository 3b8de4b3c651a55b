/*
 * Checks which data folders and settings file DataLocation::find picks for a program folder and a
 * list of --assets folders. The table test builds a small folder tree per case, runs the search on
 * it and compares the kind, the ordered asset roots, the settings path and the description. The
 * last test runs the same search on the real folder of the running test program.
 */
#include "app/data_location.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the text is on disk before the search reads it.
void touch(const fs::path& file, const std::string& text = "{}") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A folder tree made of the pieces a case asks for: an installed prefix (bin/ and
// share/tolvaro/), a build folder's list, an --assets folder with or without settings.
struct Layout {
    bool installed = false;
    bool buildTree = false;
    bool assetsWithConfig = false;
};

TEST(DataLocationTest, FindsTheDataBesideTheProgramThenTheBuildFolderThenAssets) {
    using Kind = DataLocation::Kind;
    const struct {
        const char* name;
        // Filled by position: installed, buildTree, assetsWithConfig, so {false, true, true} is a
        // build folder's list plus an --assets folder with settings.
        Layout layout;
        Kind kind;
    } cases[] = {
        {"installed", {true, false, false}, Kind::Installed},
        {"installed wins over a build folder", {true, true, true}, Kind::Installed},
        {"build folder", {false, true, false}, Kind::BuildTree},
        {"build folder wins over --assets", {false, true, true}, Kind::BuildTree},
        {"--assets holding the settings", {false, false, true}, Kind::AssetsOption},
        {"nothing", {false, false, false}, Kind::Missing},
    };
    for (const auto& c : cases) {
        // The root is taken inside the loop so that an installed case's files cannot win in a
        // later case.
        const fs::path root = makeTempDir();
        const fs::path program = root / "prefix" / "bin";
        fs::create_directories(program);
        const fs::path share = root / "prefix" / "share" / "tolvaro";
        if (c.layout.installed) touch(share / "config" / "default.json");
        // The blanks in the name check that a path in the list runs to the end of its line.
        const fs::path source = root / "source with blanks";
        if (c.layout.buildTree) {
            touch(source / "config" / "default.json");
            // Only source/config is created here, yet both assets folders are expected back, in
            // the order listed: a root need not exist to be reported.
            touch(program / DataLocation::kBuildTreeFile,
                  "# a comment\nassets " + (program / "assets").string() + "\nassets " +
                      (source / "assets").string() + "\nconfig " +
                      (source / "config" / "default.json").string() + "\n");
        }
        const fs::path given = root / "given";
        fs::create_directories(given);
        if (c.layout.assetsWithConfig) touch(given / "config" / "default.json");

        const DataLocation found = DataLocation::find({given.string()}, program.string());
        EXPECT_EQ(found.kind, c.kind) << c.name;
        // Stops here on an empty list, since front() on one is undefined.
        ASSERT_FALSE(found.assetRoots.empty()) << c.name;
        EXPECT_EQ(found.assetRoots.front(), given.string()) << c.name << ": --assets come first";
        std::vector<std::string> expectedRoots{given.string()};
        std::string expectedConfig;
        switch (c.kind) {
            case Kind::Installed:
                expectedRoots.push_back(share.string());
                expectedConfig = (share / "config" / "default.json").string();
                break;
            case Kind::BuildTree:
                expectedRoots.push_back((program / "assets").string());
                expectedRoots.push_back((source / "assets").string());
                expectedConfig = (source / "config" / "default.json").string();
                break;
            case Kind::AssetsOption:
                expectedConfig = (given / "config" / "default.json").string();
                break;
            case Kind::Missing:
                // Nothing is added: the given folder stays the only root and the settings path is
                // empty.
                break;
        }
        EXPECT_EQ(found.assetRoots, expectedRoots) << c.name;
        EXPECT_EQ(found.defaultConfig, expectedConfig) << c.name;
        // --help names the folder in use, or where it was looked for.
        const std::string folder = c.kind == Kind::BuildTree      ? program.string()
                                   : c.kind == Kind::AssetsOption ? given.string()
                                                                  : share.string();
        EXPECT_NE(found.describe().find(folder), std::string::npos) << found.describe();
    }
}

TEST(DataLocationTest, TheProgramFolderIsTheOneTheRunningFileIsIn) {
    // The tests run from the build folder, which holds its list of data folders.
    const std::string folder = DataLocation::programFolder();
    // Compares the folders on disk, so a different spelling of the same path passes.
    EXPECT_TRUE(fs::equivalent(folder, fs::path(binaryPath(""))));
    // With no --assets folders passed, the result rests on the program folder alone.
    EXPECT_EQ(DataLocation::find({}, folder).kind, DataLocation::Kind::BuildTree);
}

}  // namespace
}  // namespace tolvaro::test
