/*
 * Checks the local social network's file: each call appends one JSON object on its own line, and a
 * later run adds to the same file instead of replacing it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/local_social_network.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

using LocalSocialNetworkTest = ServicesFixture;

// parse() throws on an incomplete document, so a raw line break inside a value would fail the
// test.
std::vector<nlohmann::json> lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST_F(LocalSocialNetworkTest, EveryCallIsOneJsonLine) {
    auto services = local();
    SocialNetwork& social = services->social();
    bool initialized = false;
    // The flag is read inside the callback, which shows it was set before the callback ran and not
    // just after.
    social.initialize([&] { initialized = social.isInitialized(); });
    EXPECT_FALSE(social.isInitialized());
    services->poll(1.0f / 60);
    EXPECT_TRUE(initialized) << "initialized by the time the callback runs";
    social.activateApp();
    social.logAppEvent("game over", 1250.5, {{"coins", "12"}, {"line\nbreak", "quote\"d"}});
    social.logAppEvent("menu", std::nullopt, {});

    // A second run appends to the same file.
    services = local();
    // `social` referred to the services just replaced, so the new ones are asked directly.
    services->social().logAppEvent("again", std::nullopt, {});

    const auto got = lines(readFile(file(LocalSocialNetwork::kFileName)));
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], nlohmann::json({{"call", "initialize"}}));
    EXPECT_EQ(got[1], nlohmann::json({{"call", "activateApp"}}));
    EXPECT_EQ(got[2], nlohmann::json::parse(R"({"call": "appEvent", "name": "game over",
        "value": 1250.5, "parameters": {"coins": "12", "line\nbreak": "quote\"d"}})"));
    // Without a value the "value" key is left out, while empty parameters are still written.
    EXPECT_EQ(got[3],
              nlohmann::json::parse(R"({"call": "appEvent", "name": "menu", "parameters": {}})"));
    EXPECT_EQ(got[4]["name"], "again");
}

}  // namespace
}  // namespace tolvaro::test
