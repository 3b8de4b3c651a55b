/*
 * Checks that a run turned into a code comes back equal, that damaged or foreign text is refused
 * with a fixed reason, and that a pasted code is picked out of its surroundings. One long sample
 * run feeds the round trip, damage and refusal tests, so a change to it also moves the size bound.
 * A helper rebuilds a code with another first byte and a matching check, which lets the refusal
 * test get past the checksum.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/base64_url.hpp"
#include "platform/io/crc32.hpp"
#include "state/run_code.hpp"

namespace tolvaro::test {
namespace {

using Kind = SessionEvent::Kind;

// A run of 150 swings after a tap on PLAY, a revive and a figure from the shop.
RunRecord sampleRun() {
    RunRecord r;
    r.session.seed = 0x0123456789ABCDEFull;
    r.session.targets = {"textStart", "TouchArea", "Canvas/Panel With Spaces/odd-button"};
    r.session.events = {{2, Kind::Press, 0, 0}, {3, Kind::Release, 0, 0}};
    std::int64_t f = 40;
    r.start = f + 5;
    for (int i = 0; i < 150; ++i) {
        // Gaps of 5 to 11 and holds of 55 to 84 keep the timings varied, so the code cannot be
        // short through plain repetition. For i = 0 the press falls on 45, the same value as
        // r.start, and the release on 100.
        f += 5 + i % 7;
        r.session.events.push_back({f, Kind::Press, 1, 0});
        f += 55 + (i * 13) % 30;
        r.session.events.push_back({f, Kind::Release, 0, 0});
        if (i == 40) {  // a pause in the middle of a swing
            r.session.events.push_back({f + 3, Kind::Pause, 0, 0});
            r.session.events.push_back({f + 3, Kind::Resume, 0, 0});
        }
        if (i == 90) {
            r.session.events.push_back({f + 70, Kind::Press, 2, 0});
            r.session.events.push_back({f + 71, Kind::Release, 0, 0});
            r.session.events.push_back({f + 400, Kind::Answer, 0, 2});
            // Moves past the answer at f + 400, so the next press still comes after it in time.
            f += 500;
        }
    }
    r.end = f + 30;
    r.distance = 512;
    r.day = 20393;
    r.entry.HighScore = 400;
    r.entry.LastScore = -7;
    r.entry.TotalCoinsCollected = 1234;
    r.entry.ActualCharacter = "misc/character_ninja";
    r.entry.CharacterDaemon = "a figure no list knows";
    r.entry.GameOver = true;
    r.entry.ShakeIntensity = -0.02f;
    r.entry.OriginalPos = {341.25f, 0, -10};
    r.entry.OriginalRot = {0, 0, 0, 1};
    return r;
}

TEST(RunCodeTest, ARunComesBackWhole) {
    const RunRecord run = sampleRun();
    const std::string code = RunCode::encode(run);
    EXPECT_EQ(RunCode::decode(code), run);
    // Under three letters a swing, everything else included.
    EXPECT_LT(code.size(), 450u) << code;

    RunRecord plain;  // every field at its start-up value, no day
    plain.session.seed = 1;
    EXPECT_EQ(RunCode::decode(RunCode::encode(plain)), plain);
}

TEST(RunCodeTest, EveryChangedMissingOrExtraLetterIsRefused) {
    const std::string code = RunCode::encode(sampleRun());
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (std::size_t i = 0; i < code.size(); ++i) {
        for (char c : letters) {
            if (c == code[i]) continue;
            std::string changed = code;
            // 63 wrong letters are tried at each place. Where the last letter has spare bits, one
            // that differs only in those must be refused too, though it could stand for the same
            // bytes.
            changed[i] = c;
            EXPECT_THROW(RunCode::decode(changed), RunCodeError) << i << " " << c;
        }
        std::string missing = code;
        missing.erase(i, 1);
        EXPECT_THROW(RunCode::decode(missing), RunCodeError) << i;
        std::string extra = code;
        extra.insert(i, 1, 'Q');
        EXPECT_THROW(RunCode::decode(extra), RunCodeError) << i;
    }
}

// A code whose first byte (the version) is replaced, with a check that holds again.
std::string withVersion(const std::string& code, int version) {
    // Takes a decodable code for granted, so pass one made by encode.
    std::string bytes = *Base64Url::decode(code);
    bytes.resize(bytes.size() - 4);
    bytes[0] = static_cast<char>(version);
    const std::uint32_t c = crc32(bytes);
    // Lowest byte first: a check of 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(c >> (8 * i)));
    return Base64Url::encode(bytes);
}

TEST(RunCodeTest, ForeignTextsAreRefusedWithAPlainReason) {
    const std::string code = RunCode::encode(sampleRun());
    // Right version and right check around filler, so only the reading of the content itself can
    // refuse it.
    std::string garbage(1, static_cast<char>(RunCode::kVersion));
    for (int i = 0; i < 40; ++i) garbage.push_back(static_cast<char>(i * 53));
    const std::uint32_t c = crc32(garbage);
    for (int i = 0; i < 4; ++i) garbage.push_back(static_cast<char>(c >> (8 * i)));

    struct Case {
        std::string text;
        std::string reason;
    };
    // The older-version case needs kVersion - 1 to differ from 0, as version 0 has a reason of its
    // own.
    for (const Case& k : std::vector<Case>{
             {"", "there is no run code to watch"},
             {"hello world", "this is no run code: it holds a letter codes never hold"},
             {code + "!", "this is no run code: '!' is not one of its letters"},
             {"QUJDREVGR0hJSktMTU5PUA",
              "this run code is damaged: a letter is wrong, missing or extra"},
             {withVersion(code, RunCode::kVersion + 1),
              "this run code comes from a newer version of the game: update to watch it"},
             {withVersion(code, RunCode::kVersion - 1),
              "this run code comes from an older version of the game, whose runs this one does not "
              "play"},
             {withVersion(code, 0), "this run code does not hold a run of this game"},
             {Base64Url::encode(garbage), "this run code does not hold a run of this game"},
         }) {
        SCOPED_TRACE(k.text.substr(0, 40));
        try {
            RunCode::decode(k.text);
            // Reached only if nothing was thrown; the failure is recorded and the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const RunCodeError& e) {
            EXPECT_EQ(e.what(), k.reason);
        }
    }
}

TEST(RunCodeTest, ThePastedCodeIsFoundInALinkOrAmongBlanks) {
    // Blanks and line breaks go even from the middle of the code. In a link the run parameter
    // counts, first or later, up to the # or the end.
    EXPECT_EQ(RunCode::extract("  AbC-_\n12 "), "AbC-_12");
    EXPECT_EQ(RunCode::extract("https://play.example/?lang=en&run=AbC-_12#top"), "AbC-_12");
    EXPECT_EQ(RunCode::extract("https://play.example/?run=AbC"), "AbC");
}

}  // namespace
}  // namespace tolvaro::test
