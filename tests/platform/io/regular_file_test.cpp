/*
 * Checks how RegularFile reads and appends when something other than a plain file may stand at the
 * path. Tables of set-up functions each put one kind of entry into a fresh temporary folder; a
 * loop then calls read or openAppend on it and compares the outcome with the table. The two calls
 * treat links differently: a read follows a link to a regular file, while an append refuses even
 * that. One test goes through FilePreferenceStorage to show that the refusal reaches its caller.
 */
#include "platform/io/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/file_preference_storage.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so compare against text that is not empty
// when the file has to exist.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text can be read back as soon
// as this returns.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// What can stand where a file of the data folder is expected.
struct Stand {
    const char* what;
    // Called while nothing stands at `path` yet; `dir` is its folder, for a case that needs a
    // second file.
    std::function<void(const std::string& path, const std::string& dir)> make;
    RegularFile::Status read;
};

const std::vector<Stand>& stands() {
    static const std::vector<Stand> all = {
        {"nothing", [](const std::string&, const std::string&) {}, RegularFile::Status::Missing},
        {"a regular file", [](const std::string& p, const std::string&) { writeFile(p, "{}"); },
         RegularFile::Status::Read},
        // Without a writer a blocking open would wait for ever.
        {"a FIFO",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         RegularFile::Status::Refused},
        {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); },
         RegularFile::Status::Refused},
        {"a link to an endless device",
         [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); },
         RegularFile::Status::Refused},
        {"a link to a file outside",
         [](const std::string& p, const std::string& dir) {
             // The target lies beside the link, so removing the folder clears both.
             writeFile(dir + "/outside", "{}");
             fs::create_symlink(dir + "/outside", p);
         },
         RegularFile::Status::Read},
        {"a file above the limit",
         [](const std::string& p, const std::string&) { writeFile(p, std::string(5000, ' ')); },
         RegularFile::Status::Refused},
    };
    return all;
}

TEST(RegularFileTest, ReadsOnlyRegularFilesWithinTheLimitAndNeverBlocks) {
    for (const Stand& stand : stands()) {
        SCOPED_TRACE(stand.what);
        const std::string dir = makeTempDir();
        const std::string path = dir + "/save.json";
        // A fatal assertion inside `make` leaves only the lambda, so the read below still runs.
        stand.make(path, dir);
        std::string text;
        std::string error;
        // The limit is 4096 bytes: the two bytes of "{}" fit, while the 5000 spaces are refused
        // rather than cut short.
        EXPECT_EQ(RegularFile::read(path, 4096, text, error), stand.read) << error;
        // A missing file leaves the error empty, just as a successful read does; only a refusal
        // has to give a reason.
        EXPECT_EQ(error.empty(), stand.read != RegularFile::Status::Refused) << error;
        if (stand.read != RegularFile::Status::Read) {
            EXPECT_EQ(text, "");
        }
        fs::remove_all(dir);
    }
}

TEST(RegularFileTest, ASaveThatIsNotARegularFileIsRefusedAtStartInsteadOfWaitedOn) {
    const std::string dir = makeTempDir();
    const std::string path = dir + "/" + FilePreferenceStorage::kFileName;
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    FilePreferenceStorage storage(path);
    std::string error;
    EXPECT_FALSE(storage.read(error));
    // The exact wording is compared, so a change to the message has to be made here too.
    EXPECT_EQ(error, "it is not a regular file");
    fs::remove_all(dir);
}

TEST(RegularFileTest, AppendsNeverGoThroughALinkOrIntoAFifo) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& outside)> make;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"nothing yet", [](const std::string&, const std::string&) {}, true},
        {"a regular file", [](const std::string& p, const std::string&) { writeFile(p, "a\n"); },
         true},
        {"a link to a file outside",
         [](const std::string& p, const std::string& outside) { fs::create_symlink(outside, p); },
         false},
        {"a dangling link",
         [](const std::string& p, const std::string& outside) {
             fs::create_symlink(outside + ".new", p);
         },
         false},
        {"a FIFO",
         [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = makeTempDir();
        // A second temporary folder, so the link leads out of the first one; it needs its own
        // removal at the end of the loop.
        const std::string outside = makeTempDir() + "/victim";
        writeFile(outside, "untouched");
        const std::string path = dir + "/events.jsonl";
        c.make(path, outside);
        std::string error;
        // On success the caller owns the descriptor and has to close it; a refusal gives a
        // negative number.
        const int fd = RegularFile::openAppend(path, error);
        EXPECT_EQ(fd >= 0, c.opens) << error;
        if (fd >= 0) {
            EXPECT_EQ(::write(fd, "b\n", 2), 2);
            ::close(fd);
        }
        EXPECT_EQ(contentsOf(outside), "untouched");
        // Opening a dangling link for creation would normally create its target, so the missing
        // file proves that the link was not followed.
        EXPECT_FALSE(fs::exists(outside + ".new"));
        fs::remove_all(dir);
        fs::remove_all(fs::path(outside).parent_path());
    }
}

}  // namespace
}  // namespace tolvaro::test
