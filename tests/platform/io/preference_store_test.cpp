/*
 * Exercises a preference store that keeps int and string values by key and writes them out on
 * save, first over in-memory storage and then over real files. The helpers supply a private temp
 * folder and a captured log, so a test can check both what is on disk and how often something was
 * reported. The damaged-save and failing-save groups are driven by tables whose entries carry
 * their own set-up functions. Several file tests open a second store on the same path, since that
 * shows what a later run would read. The last test forks a child that saves in a loop, kills it at
 * a random moment and loads the file in the parent, which must find one complete save.
 */
#include "platform/io/preference_store.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/io/file_preference_storage.hpp"
#include "platform/io/memory_preference_storage.hpp"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

/// A fresh folder under the system temp folder, removed with everything in it afterwards.
class TempFolder final {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tolvaro-prefs-XXXXXX").string();
        // mkdtemp overwrites the X characters in this buffer with a unique suffix, so the string
        // must be writable and path_ can be taken from it only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may leave the folder read-only, and entries cannot be removed from a folder
        // without write permission, so the owner's rights are added back first. Both calls report
        // through the error code, because an exception leaving a destructor would end the program.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    std::string file(const std::string& name = FilePreferenceStorage::kFileName) const {
        return (path_ / name).string();
    }

  private:
    fs::path path_;
};

/// A log that stays quiet and remembers its lines.
class CapturedLog final {
  public:
    CapturedLog() {
        log.setEchoToStderr(false);
        // The sink captures this, so the object must stay at its address while the log can still
        // call it. Tests keep it as a local and hand out only a reference to its log.
        log.addSink([this](LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
    }

    // The empty default is found at position 0 of any text, so count(LogLevel::Error) counts each
    // error line whatever it says.
    int count(LogLevel level, const std::string& part = "") const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
            return line.level == level && line.text.find(part) != std::string::npos;
        }));
    }
    // Streamed into expectations so that a failure shows what was logged.
    std::string dump() const {
        std::string out;
        for (const Line& line : lines) out += Log::format(line.level, line.text) + "\n";
        return out;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    Log log;
    std::vector<Line> lines;
};

// A file that cannot be opened reads as an empty string, so this cannot tell a missing file from
// an empty one.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is flushed and closed on return, so a store opened next reads the full content.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted because the iteration order of a folder is unspecified and callers compare the result
// with fixed lists. Subfolders appear by name but are not entered.
std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Opening the same path again with this is how the tests imitate a restart of the program.
PreferenceStore openFileStore(const std::string& path, Log& log) {
    return PreferenceStore(std::make_unique<FilePreferenceStorage>(path), log);
}

// ---------------------------------------------------------------------------------------------
// Values in memory

TEST(PreferenceStore, GetSetHasAndDefaults) {
    CapturedLog log;
    auto storage = std::make_unique<MemoryPreferenceStorage>();
    // Taken before the storage is moved into the store. Moving a unique_ptr leaves the object it
    // points to where it is, so the reference still reaches it afterwards.
    MemoryPreferenceStorage& raw = *storage;
    PreferenceStore store(std::move(storage), log.log);

    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.getInt("coins"), 0);
    EXPECT_EQ(store.getInt("coins", 7), 7);
    EXPECT_EQ(store.getString("name"), "");
    EXPECT_EQ(store.getString("name", "guest"), "guest");

    store.setInt("coins", 42);
    store.setString("character", "fox");
    EXPECT_TRUE(store.hasKey("coins"));
    EXPECT_TRUE(store.hasKey("character"));
    EXPECT_EQ(store.getInt("coins", 7), 42);
    EXPECT_EQ(store.getString("character", "x"), "fox");

    // A key of the other type reads as the default but still exists.
    EXPECT_EQ(store.getInt("character", -5), -5);
    EXPECT_EQ(store.getString("coins", "none"), "none");

    // Setting a key with the other type replaces it rather than keeping both.
    store.setString("coins", "many");
    EXPECT_EQ(store.getInt("coins", 3), 3);
    EXPECT_EQ(store.getString("coins"), "many");
    store.setInt("coins", 5);
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_EQ(store.getString("coins", "gone"), "gone");

    store.setInt("best", 9);
    store.deleteKey("character");
    // Deleting a key that does not exist must be harmless and, as the last check shows, must not
    // log.
    store.deleteKey("never-there");
    EXPECT_FALSE(store.hasKey("character"));
    EXPECT_EQ(store.getString("character", "d"), "d");

    // In key order, with one entry for coins although it was set as an int, then a string, then an
    // int again.
    const std::vector<std::pair<std::string, PreferenceValue>> expected = {
        {"best", PreferenceValue(9)}, {"coins", PreferenceValue(5)}};
    EXPECT_EQ(store.entries(), expected);

    // None of that reached storage.
    EXPECT_EQ(raw.writeCount(), 0);
    EXPECT_FALSE(raw.contents().has_value());
    EXPECT_TRUE(log.lines.empty()) << log.dump();
}

TEST(PreferenceStore, SavedTextIsSortedVersionedJsonAndDeterministic) {
    CapturedLog log;
    auto firstStorage = std::make_unique<MemoryPreferenceStorage>();
    auto secondStorage = std::make_unique<MemoryPreferenceStorage>();
    const MemoryPreferenceStorage& first = *firstStorage;
    const MemoryPreferenceStorage& second = *secondStorage;
    PreferenceStore a(std::move(firstStorage), log.log);
    PreferenceStore b(std::move(secondStorage), log.log);

    // Both stores end with the same three values but receive them in opposite orders, so equal
    // text shows that the output depends on the content and not on the order of the calls.
    a.setInt("zeta", 1);
    a.setString("alpha", "x");
    a.setInt("mid", 2);
    b.setInt("mid", 99);  // Overwritten below: only the final value may count.
    b.setInt("mid", 2);
    b.setString("alpha", "x");
    b.setInt("zeta", 1);
    ASSERT_TRUE(a.save());
    ASSERT_TRUE(b.save());

    ASSERT_TRUE(first.contents().has_value());
    EXPECT_EQ(first.contents(), second.contents());
    const std::string& text = *first.contents();
    // The first and last newline differ only if there are at least two of them.
    EXPECT_NE(text.find('\n'), text.rfind('\n')) << "expected indented, multi-line output";
    // Both keys are ints and so sit in the same object; alpha is a string, so its position would
    // say nothing about the order of keys.
    EXPECT_LT(text.find("\"mid\""), text.find("\"zeta\""));

    // Comparing parsed values ignores whitespace and member order, which is why the layout is
    // checked separately above.
    const nlohmann::json parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed, nlohmann::json::parse(R"({"version":1,"ints":{"mid":2,"zeta":1},
                                               "strings":{"alpha":"x"}})"));
}

TEST(PreferenceStore, SaveFailuresAreLoggedOncePerRunAndValuesStayInMemory) {
    CapturedLog log;
    auto storage = std::make_unique<MemoryPreferenceStorage>();
    MemoryPreferenceStorage& raw = *storage;
    PreferenceStore store(std::move(storage), log.log);

    store.setInt("coins", 1);
    ASSERT_TRUE(store.save());
    const std::optional<std::string> saved = raw.contents();

    raw.setWriteFailure("disk on fire");
    store.setInt("coins", 2);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    // Three failed saves give one line, so a lasting fault does not flood the log.
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.dump();
    EXPECT_EQ(log.count(LogLevel::Error,
                        "could not save preferences to memory: disk on fire; "
                        "progress is kept in memory only"),
              1)
        << log.dump();
    EXPECT_EQ(store.getInt("coins"), 2);
    // A failed write must leave the earlier content in place, which still has coins as 1 while
    // memory has 2.
    EXPECT_EQ(raw.contents(), saved);

    raw.setWriteFailure(std::nullopt);
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.save());
    // Of the two successful saves only the first ends a run of failures, so only that one is
    // reported.
    EXPECT_EQ(log.count(LogLevel::Info, "works again"), 1) << log.dump();

    // A new run of failures is news again.
    raw.setWriteFailure("still on fire");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.count(LogLevel::Error), 2) << log.dump();
    EXPECT_EQ(log.count(LogLevel::Error, "still on fire"), 1) << log.dump();
}

TEST(PreferenceStore, UnreadableStorageIsQuarantinedAndStartsEmpty) {
    CapturedLog log;
    auto storage = std::make_unique<MemoryPreferenceStorage>(std::string("{\"version\":1}"));
    MemoryPreferenceStorage& raw = *storage;
    // Set before the store is built, so that its first read already fails.
    raw.setReadFailure("device not ready");
    PreferenceStore store(std::move(storage), log.log);

    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(log.count(LogLevel::Error, "device not ready"), 1) << log.dump();
    // The stored text is set aside even though it could not be read, so nothing is lost when the
    // store starts empty and saves later.
    ASSERT_EQ(raw.quarantined().size(), 1u);
    EXPECT_EQ(raw.quarantined()[0], "{\"version\":1}");
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(PreferenceStoreFile, RoundTripKeepsEveryValueAndOddKeys) {
    TempFolder temp;
    // Missing parents must be created by the first save.
    const std::string path = (temp.path() / "deep" / "er" / "preferences.json").string();
    // The explicit length is needed because a plain literal would end at the NUL: 3 letters, the
    // NUL and 6 more letters make 10.
    const std::string nulInside("nul\0inside", 10);
    // Listed in key order, because entries() is compared with the whole list at the end. The key
    // starting with byte 0xC3 comes last since std::string compares its characters as unsigned
    // values. The int limits, the zero and the empty string check that edge values are stored
    // rather than treated as absent.
    const std::vector<std::pair<std::string, PreferenceValue>> values = {
        {"", PreferenceValue(std::string("empty key"))},
        {"back\\slash", PreferenceValue(INT_MIN)},
        {"best", PreferenceValue(INT_MAX)},
        {"coins", PreferenceValue(0)},
        {"line\nbreak\r\n", PreferenceValue(std::string("value\nwith\tcontrol\x01 chars"))},
        {nulInside, PreferenceValue(nulInside)},
        {"quote\"key\"", PreferenceValue(std::string("\"quoted\" value"))},
        {"skins/owned", PreferenceValue(std::string("fox,owl,\xF0\x9F\x90\xB8"))},
        {"unused", PreferenceValue(std::string())},
        {"\xC3\xBCnic\xC3\xB8"
         "de \xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
         PreferenceValue(-1)},
    };

    CapturedLog log;
    {
        PreferenceStore store = openFileStore(path, log.log);
        for (const auto& [key, value] : values) {
            if (const int* number = std::get_if<int>(&value)) {
                store.setInt(key, *number);
            } else {
                store.setString(key, std::get<std::string>(value));
            }
        }
        EXPECT_FALSE(fs::exists(path)) << "setting values must not write";
        ASSERT_TRUE(store.save()) << log.dump();
        store.setInt("coins", 5);  // Saved again below: the second save replaces the first.
        // Back to 0, so that the final content matches the list again.
        store.setInt("coins", 0);
        ASSERT_TRUE(store.save()) << log.dump();
    }
    // The listing must hold nothing but the save itself, so the two saves left no temp file
    // behind.
    EXPECT_EQ(folderNames(fs::path(path).parent_path()),
              std::vector<std::string>{"preferences.json"});

    PreferenceStore reloaded = openFileStore(path, log.log);
    EXPECT_EQ(reloaded.entries(), values);
    EXPECT_TRUE(log.lines.empty()) << log.dump();
}

TEST(PreferenceStoreFile, BytesThatAreNotUtf8StillSave) {
    TempFolder temp;
    CapturedLog log;
    {
        PreferenceStore store = openFileStore(temp.file(), log.log);
        store.setInt("coins", 12);
        // The literal is split because a hex escape takes as many hex digits as follow it, and the
        // b of byte would be read as one.
        store.setString("name",
                        "bad\xFF\xFE"
                        "byte");
        ASSERT_TRUE(store.save()) << log.dump();
    }
    PreferenceStore reloaded = openFileStore(temp.file(), log.log);
    EXPECT_EQ(reloaded.getInt("coins"), 12);
    // Each of the two invalid bytes comes back as U+FFFD, which is the three bytes EF BF BD in
    // UTF-8. The save succeeds with a changed string instead of failing and losing the valid coins
    // value too.
    EXPECT_EQ(reloaded.getString("name"),
              "bad\xEF\xBF\xBD\xEF\xBF\xBD"
              "byte");
    EXPECT_TRUE(log.lines.empty()) << log.dump();
}

TEST(PreferenceStoreFile, LoadRemovesTempFilesOfInterruptedSavesOnly) {
    TempFolder temp;
    writeBytes(temp.file(), R"({"version":1,"ints":{"coins":3},"strings":{}})");
    // Named and cut off like the leftover of a killed save. It must vanish without a log line,
    // while the unrelated notes.txt stays.
    writeBytes(temp.file("preferences.json.tmp-4242-0"), R"({"version":1,"ints":{"coins")");
    writeBytes(temp.file("notes.txt"), "keep me");

    CapturedLog log;
    PreferenceStore store = openFileStore(temp.file(), log.log);
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_EQ(folderNames(temp.path()),
              (std::vector<std::string>{"notes.txt", "preferences.json"}));
    EXPECT_TRUE(log.lines.empty()) << log.dump();
}

// ---------------------------------------------------------------------------------------------
// Damaged saves

struct DamagedSave {
    const char* name;
    // Puts the damaged save at the path.
    std::function<void(const fs::path&)> make;
};

void writeText(const fs::path& path, const std::string& text) {
    writeBytes(path, text);
}

// Built on the first call and shared afterwards. The test calls make twice per case with the path
// cleared in between, so an entry must not depend on being run once.
const std::vector<DamagedSave>& damagedSaves() {
    static const std::vector<DamagedSave> cases = {
        {"garbage",
         [](const fs::path& p) { writeText(p, std::string("\x13\x37 not json {]", 14)); }},
        {"truncated",
         [](const fs::path& p) {
             // Ends inside a key. The coins value before the cut is complete, yet the test expects
             // an empty store: a damaged save is not partly recovered.
             writeText(p, "{\n  \"ints\": {\n    \"coins\": 120\n  },\n  \"strings\": {\n    \"sk");
         }},
        {"empty file", [](const fs::path& p) { writeText(p, ""); }},
        {"only whitespace", [](const fs::path& p) { writeText(p, " \n\t\n"); }},
        {"trailing junk",
         [](const fs::path& p) {
             writeText(p, R"({"version":1,"ints":{},"strings":{}} {"version":1})");
         }},
        {"not utf-8",
         [](const fs::path& p) {
             // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. The JSON
             // structure around it is correct, so only the encoding check can reject it.
             writeText(p, "{\"version\":1,\"ints\":{},\"strings\":{\"name\":\"\xC3\x28\"}}");
         }},
        {"top level array", [](const fs::path& p) { writeText(p, "[1,2,3]"); }},
        {"no version", [](const fs::path& p) { writeText(p, R"({"ints":{},"strings":{}})"); }},
        {"future version",
         [](const fs::path& p) { writeText(p, R"({"version":2,"ints":{},"strings":{}})"); }},
        {"int holds a string",
         [](const fs::path& p) {
             writeText(p, R"({"version":1,"ints":{"coins":"12"},"strings":{}})");
         }},
        {"int holds a fraction",
         [](const fs::path& p) {
             writeText(p, R"({"version":1,"ints":{"coins":1.5},"strings":{}})");
         }},
        {"int out of range",
         [](const fs::path& p) {
             // 3000000000 is a valid JSON integer but lies above the 32-bit maximum of 2147483647,
             // so it must be rejected rather than wrapped.
             writeText(p, R"({"version":1,"ints":{"coins":3000000000},"strings":{}})");
         }},
        {"string holds a number",
         [](const fs::path& p) {
             writeText(p, R"({"version":1,"ints":{},"strings":{"skin":7}})");
         }},
        {"strings is a list",
         [](const fs::path& p) { writeText(p, R"({"version":1,"ints":{},"strings":["fox"]})"); }},
        {"key is both types",
         [](const fs::path& p) {
             // A store holds one value per key, so there is no right choice between the two.
             writeText(p, R"({"version":1,"ints":{"k":1},"strings":{"k":"1"}})");
         }},
        {"lists a million deep",
         [](const fs::path& p) {
             // A reader that recurses once per level could run out of stack on a million nested
             // lists. The member x is not one of the expected ones, so the depth has to be coped
             // with even in data that would not be used.
             writeText(p, R"({"version":1,"ints":{},"strings":{},"x":)" +
                              std::string(1000000, '[') + std::string(1000000, ']') + "}");
         }},
        {"a folder",
         [](const fs::path& p) {
             // A folder at the path exists but cannot be read as a file. The file inside gives
             // snapshot something to compare once the folder has been moved.
             fs::create_directory(p);
             writeText(p / "inside.txt", "x");
         }},
    };
    return cases;
}

// What is at the path, so the kept copy can be compared with the original.
std::string snapshot(const fs::path& path) {
    // The prefix keeps a folder and a file with the same text from comparing equal.
    if (fs::is_directory(path)) return "folder:" + readBytes(path / "inside.txt");
    return "file:" + readBytes(path);
}

TEST(PreferenceStoreDamaged, DamagedSaveIsKeptBesideAndTheGameStartsEmpty) {
    for (const DamagedSave& damaged : damagedSaves()) {
        SCOPED_TRACE(damaged.name);
        TempFolder temp;
        const fs::path path = temp.file();

        damaged.make(path);
        // Must be taken before the store is opened, because loading moves the damaged item away
        // from the path.
        const std::string first = snapshot(path);
        CapturedLog log;
        {
            PreferenceStore store = openFileStore(path.string(), log.log);
            EXPECT_TRUE(store.entries().empty());
            // Exactly one error in total, and the next two checks show that this line names both
            // the save and the kept copy.
            EXPECT_EQ(log.count(LogLevel::Error), 1) << log.dump();
            EXPECT_EQ(log.count(LogLevel::Error, path.string()), 1) << log.dump();
            EXPECT_EQ(log.count(LogLevel::Error, "preferences.json.corrupt-1"), 1) << log.dump();
            EXPECT_EQ(snapshot(temp.file("preferences.json.corrupt-1")), first);

            // The game goes on and its next save lands in a fresh file.
            store.setInt("coins", 8);
            EXPECT_TRUE(store.save()) << log.dump();
        }
        EXPECT_EQ(openFileStore(path.string(), log.log).getInt("coins"), 8);

        // Damaged a second time: a new name, and the first copy untouched.
        fs::remove(path);
        damaged.make(path);
        // Gives the folder case different content the second time, so that swapping the two copies
        // would be noticed. The name is a C string, and comparing it with a std::string compares
        // the text instead of the pointers.
        if (damaged.name == std::string("a folder")) writeText(path / "inside.txt", "second");
        const std::string second = snapshot(path);
        CapturedLog secondLog;
        PreferenceStore again = openFileStore(path.string(), secondLog.log);
        EXPECT_TRUE(again.entries().empty());
        EXPECT_EQ(secondLog.count(LogLevel::Error, "preferences.json.corrupt-2"), 1)
            << secondLog.dump();
        EXPECT_EQ(snapshot(temp.file("preferences.json.corrupt-1")), first);
        EXPECT_EQ(snapshot(temp.file("preferences.json.corrupt-2")), second);
        // The item was moved, not copied, and loading alone does not create a new save.
        EXPECT_FALSE(fs::exists(path));
    }
}

// ---------------------------------------------------------------------------------------------
// Saves that fail

/// A way to make saving into a folder fail while an earlier save sits there.
struct SaveBreaker {
    const char* name;
    // Returns false when this way does not work here (e.g. permissions as root).
    std::function<bool(const fs::path& folder)> breakSaving;
    // Also called when breakSaving returned false, so it must cope with a break that had no
    // effect.
    std::function<void(const fs::path& folder)> repair;
};

// Tries a real write instead of reading the permission bits, since those do not bind root. The
// probe is removed again so that later folder listings are not disturbed.
bool canCreateFileIn(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream out(probe);
    const bool created = out.good();
    out.close();
    std::error_code ec;
    fs::remove(probe, ec);
    return created;
}

// Lowering the file size limit makes writes fail as on a full disk; it works for root too.
rlimit savedFileSizeLimit{};
// Kept outside the functions because breaking and repairing are separate calls with no shared
// object. There is room for one saved state, so a second limitFileSize before restoreFileSize
// would store the lowered limit as the original.
void (*savedFileSizeHandler)(int) = SIG_DFL;

void limitFileSize(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
    // Past the limit the kernel also sends SIGXFSZ, which would end the test run.
    savedFileSizeHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = savedFileSizeLimit;
    // Only the soft limit is lowered. The hard limit stays, which is what lets an ordinary account
    // raise the soft one again. The limit covers the whole process, so it must be lifted before
    // anything else writes a large file.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
}

// The limit goes back before the signal handler, so SIGXFSZ is never armed again while the low
// limit still holds.
void restoreFileSize() {
    ::setrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
    ::signal(SIGXFSZ, savedFileSizeHandler);
}

const std::vector<SaveBreaker>& saveBreakers() {
    static const std::vector<SaveBreaker> cases = {
        {"read-only folder",
         [](const fs::path& folder) {
             // Replaces the mode with one that has no write bit. Read and execute stay, so the old
             // save can still be opened and listed.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
             // Root writes through permissions; the disk-full case covers that account.
             return !canCreateFileIn(folder);
         },
         [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); }},
        {"disk full",
         [](const fs::path&) {
             // The first save in the test holds one small int and fits; the second carries 8192
             // bytes of padding and cannot.
             limitFileSize(1024);
             return true;
         },
         [](const fs::path&) { restoreFileSize(); }},
    };
    return cases;
}

TEST(PreferenceStoreSaveFailure, FailedSaveKeepsOldFileAndValuesAndLogsOnce) {
    // Counts the cases that really ran, since one may be skipped for the current account.
    int exercised = 0;
    for (const SaveBreaker& breaker : saveBreakers()) {
        SCOPED_TRACE(breaker.name);
        TempFolder temp;
        CapturedLog log;
        PreferenceStore store = openFileStore(temp.file(), log.log);
        store.setInt("coins", 10);
        ASSERT_TRUE(store.save());
        const std::string old = readBytes(temp.file());

        store.setInt("coins", 20);
        store.setString("padding", std::string(8192, 'p'));  // Larger than the size limit.
        if (!breaker.breakSaving(temp.path())) {
            // Undoes the break even when the case is skipped.
            breaker.repair(temp.path());
            continue;
        }
        ++exercised;
        // The results are only stored here and checked after the repair, so a failed expectation
        // cannot leave the limit or the permissions in place for what follows.
        const bool firstSave = store.save();
        const bool secondSave = store.save();
        breaker.repair(temp.path());

        EXPECT_FALSE(firstSave);
        EXPECT_FALSE(secondSave);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.dump();
        EXPECT_EQ(log.count(LogLevel::Error, "could not save preferences to " + temp.file() + ": "),
                  1)
            << log.dump();
        EXPECT_EQ(log.count(LogLevel::Error, "; progress is kept in memory only"), 1) << log.dump();
        EXPECT_EQ(readBytes(temp.file()), old);
        // Equal bytes show the old save was not touched, and the listing shows that the failed
        // attempts cleaned up after themselves.
        EXPECT_EQ(folderNames(temp.path()), std::vector<std::string>{"preferences.json"})
            << "temp file left behind";
        EXPECT_EQ(store.getInt("coins"), 20);

        // No value is set again before this save, so the 20 read back below comes from what the
        // store kept in memory through the failures.
        EXPECT_TRUE(store.save()) << log.dump();
        EXPECT_TRUE(store.save());
        EXPECT_EQ(
            log.count(LogLevel::Info, "saving preferences to " + temp.file() + " works again"), 1)
            << log.dump();
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.dump();
        EXPECT_EQ(openFileStore(temp.file(), log.log).getInt("coins"), 20);
    }
    // Without this the test would pass having checked nothing if each case were skipped.
    EXPECT_GE(exercised, 1);
}

TEST(PreferenceStoreSaveFailure, FolderThatCannotBeCreatedFailsTheSave) {
    TempFolder temp;
    writeBytes(temp.path() / "blocker", "a file where a folder should be");
    const std::string path = (temp.path() / "blocker" / "data" / "preferences.json").string();
    CapturedLog log;
    PreferenceStore store = openFileStore(path, log.log);
    // A path that runs through a regular file counts as no save yet, not as a damaged one, so
    // loading stays quiet and only saving fails.
    EXPECT_TRUE(log.lines.empty()) << log.dump();

    store.setInt("coins", 1);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.count(LogLevel::Error, "could not save preferences to " + path), 1) << log.dump();
    EXPECT_EQ(store.getInt("coins"), 1);
}

// ---------------------------------------------------------------------------------------------
// Killed while saving

constexpr int kKillPaddingKeys = 8;
// With eight such strings a save carries at least 64 KiB, which lengthens the time in which a kill
// can interrupt it.
constexpr std::size_t kKillPaddingBytes = 8 * 1024;

// Depends on nothing but its arguments, so the checker can rebuild the expected text. Counter 12
// and key 3 give the 5-byte unit 12:3|, which is repeated 1639 times to reach 8195 bytes.
std::string killPadding(int counter, int key) {
    const std::string unit = std::to_string(counter) + ":" + std::to_string(key) + "|";
    std::string text;
    text.reserve(kKillPaddingBytes + unit.size());
    while (text.size() < kKillPaddingBytes) text += unit;
    return text;
}

// Each value carries the counter in some form, so a file mixing two saves can be recognised. What
// is written here must match what inconsistency checks.
void fillForCounter(PreferenceStore& store, int counter) {
    store.setInt("counter", counter);
    for (int key = 0; key < kKillPaddingKeys; ++key) {
        store.setInt("int-" + std::to_string(key), counter);
        store.setString("pad-" + std::to_string(key), killPadding(counter, key));
    }
}

// Empty when every value belongs to the same save as "counter".
std::string inconsistency(const PreferenceStore& store) {
    const int counter = store.getInt("counter", -1);
    // 1 + 2 * 8 = 17 values. The count comes first because in an empty store the counter and the
    // ints would all read as -1 and seem to agree.
    if (store.entries().size() != 1 + 2 * kKillPaddingKeys) {
        return "holds " + std::to_string(store.entries().size()) + " values";
    }
    for (int key = 0; key < kKillPaddingKeys; ++key) {
        if (store.getInt("int-" + std::to_string(key), -1) != counter) {
            return "int-" + std::to_string(key) + " is from another save";
        }
        if (store.getString("pad-" + std::to_string(key)) != killPadding(counter, key)) {
            return "pad-" + std::to_string(key) + " is from another save";
        }
    }
    return "";
}

// Runs in the forked child: saves forever with a new counter each time, and tells the parent
// through the pipe once the first save is down.
[[noreturn]] void saveUntilKilled(const std::string& path, int pipeOut) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(std::make_unique<FilePreferenceStorage>(path), log);
    // Goes on from the counter in the file, so the numbers keep rising from one child to the next.
    int counter = store.getInt("counter", 0);
    for (int round = 0; round < 1000000; ++round) {
        fillForCounter(store, ++counter);
        // _exit skips the exit handlers and buffered output the child inherited from the test
        // process. The differing codes tell the failures apart in the status the parent prints.
        if (!store.save()) ::_exit(3);
        if (round == 0) {
            const char done = 1;
            if (::write(pipeOut, &done, 1) != 1) ::_exit(4);
        }
    }
    ::_exit(0);
}

// Spins because a sleep can overrun by the scheduler's wake-up delay, which would blur delays of a
// few microseconds.
void busyWait(std::chrono::microseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
    }
}

TEST(PreferenceStoreKill, KillAtAnyMomentLeavesACompleteSave) {
    TempFolder temp;
    const std::string path = temp.file();
    constexpr int kIterations = 200;

    // The kill must be able to land anywhere in a save: spread it over a few save durations.
    std::chrono::microseconds saveTime{};
    {
        CapturedLog log;
        PreferenceStore store = openFileStore(path, log.log);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= 3; ++i) {
            fillForCounter(store, i);
            ASSERT_TRUE(store.save()) << log.dump();
        }
        saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - start) /
                   3;
    }
    // Three times the average save, but at least 200 microseconds. Three saves in 1500
    // microseconds average 500, so the kill falls between 0 and 1500 after the child's signal.
    const long long maxDelayUs = std::max<long long>(200, 3 * saveTime.count());

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", max delay " + std::to_string(maxDelayUs) +
                 " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delayUs(0, maxDelayUs);

    // The timing loop above left counter 3 in the file.
    int previousCounter = 3;
    int killedMidSave = 0;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child never runs the rest of the test.
            saveUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        char done = 0;
        // Blocks until the child reports its first save. If the child dies earlier the read
        // returns 0, which works only because the parent has closed its own write end.
        const ssize_t got = ::read(fds[0], &done, 1);
        ::close(fds[0]);
        if (got == 1) busyWait(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child is reaped before the checks on got and status, so a failed assertion leaves no
        // process behind.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the child died before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // Must be listed before a store is opened, because loading deletes leftover temp files. A
        // second name in the folder means the kill interrupted a save.
        const std::vector<std::string> before = folderNames(temp.path());
        if (before.size() > 1) ++killedMidSave;

        CapturedLog log;
        PreferenceStore loaded = openFileStore(path, log.log);
        // An interrupted save is an ordinary event for the loader: nothing is logged and nothing
        // is set aside as corrupt.
        ASSERT_TRUE(log.lines.empty()) << log.dump();
        const int counter = loaded.getInt("counter", -1);
        // The child finished at least one save on top of what it loaded.
        ASSERT_GT(counter, previousCounter);
        ASSERT_EQ(inconsistency(loaded), "");
        ASSERT_EQ(folderNames(temp.path()), std::vector<std::string>{"preferences.json"});
        previousCounter = counter;
    }
    // Guards the test itself: some kills must have hit a save in flight.
    EXPECT_GT(killedMidSave, 0);
    // Puts the number of interrupted saves into the test report, where a falling count would show
    // that the timing no longer fits.
    RecordProperty("killed_mid_save", killedMidSave);
}

}  // namespace
}  // namespace tolvaro
