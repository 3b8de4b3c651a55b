/*
 * Fills the preferences with invalid UTF-8 and 50000 numbered keys, writes a state dump and parses
 * it back to show that it is still valid JSON with everything in it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/application.hpp"
#include "platform/io/preference_store.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

TEST(StateDumpTest, AnyBytesAndManySavedKeysStillMakeADump) {
    AppFixture fx("Main");
    fx.step(2);
    // Texts from outside reach the dump before any save cleans them.
    fx.app().prefs().setString("bannerLink", "http://a.test/\xff\xfe\xc3");
    for (int i = 0; i < 50000; ++i) fx.app().prefs().setInt("k" + std::to_string(i), i);
    const std::string path = makeTempDir() + "/dump.json";
    ASSERT_TRUE(fx.app().writeDump(path));
    std::ifstream in(path);
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    const auto& prefs = dump["preferences"];
    // Each of the three stray bytes, including the lead byte \xc3 with nothing after it, becomes
    // one U+FFFD, written EF BF BD in UTF-8.
    EXPECT_EQ(prefs["bannerLink"], "http://a.test/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(prefs["k49999"], 49999);
    EXPECT_GE(prefs.size(), 50001u);
}

}  // namespace
}  // namespace tolvaro::test
