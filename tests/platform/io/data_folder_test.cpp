/*
 * Checks which folder is chosen for saved data and for the log from an override, the XDG variables
 * and HOME. The environment belongs to the whole process, so each change is made through a guard
 * that puts the old value back when its scope ends.
 */
#include "platform/io/data_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tolvaro {
namespace {

/// Sets or clears an environment variable for one scope.
class ScopedEnv final {
  public:
    // Copies the old value before changing anything, because the pointer from getenv may not
    // survive setenv. No value clears the variable, while an empty string sets it to empty; the
    // tables below use both.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again rather than left empty.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, PicksOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The override is returned exactly as given, even when relative, while an XDG path must be
    // absolute and has "tolvaro" appended.
    const Case cases[] = {
        {"override wins", "/games/save", "/xdg", "/games/save"},
        {"relative override kept as given", "saves", "/xdg", "saves"},
        {"empty override ignored", "", "/xdg", "/xdg/tolvaro"},
        {"absolute xdg", std::nullopt, "/xdg/data", "/xdg/data/tolvaro"},
        {"xdg trailing slash", std::nullopt, "/xdg/data/", "/xdg/data/tolvaro"},
        {"relative xdg ignored", std::nullopt, "xdg/data", "/home/player/.local/share/tolvaro"},
        {"empty xdg ignored", std::nullopt, "", "/home/player/.local/share/tolvaro"},
        {"no xdg", std::nullopt, std::nullopt, "/home/player/.local/share/tolvaro"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so each case starts from the environment the test found.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(resolveDataFolder(c.overrideDir), c.expected);
    }
}

TEST(DataFolder, TheLogGoesToTheXdgStateFolder) {
    const struct {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {"/xdg/state", "/xdg/state/tolvaro"},
        {"relative", "/home/player/.local/state/tolvaro"},
        {std::nullopt, "/home/player/.local/state/tolvaro"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_STATE_HOME", c.xdg);
        EXPECT_EQ(resolveStateFolder(), c.expected);
    }
}

TEST(DataFolder, DoesNotCreateTheFolder) {
    std::string base = (std::filesystem::temp_directory_path() / "tolvaro-df-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so base holds the real path
    // from here on.
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", base);
    const std::string folder = resolveDataFolder(std::nullopt);
    EXPECT_EQ(folder, base + "/tolvaro");
    // A check that lets the test go on when it fails, so the temporary folder is still removed
    // below.
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace tolvaro
