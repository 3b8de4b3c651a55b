#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/curl_web_client.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/local_device.hpp"
#include "platform/services/local_rate_dialog.hpp"
#include "platform/services/memory_clipboard.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "platform/services/share_bridge.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

// The local x of each shown button of a row, in order.
std::vector<float> shownAt(AppFixture& fx, const char* row) {
    // Inactive children are skipped, so the list holds just the buttons that take up room in the
    // row.
    std::vector<float> xs;
    for (const auto& child : fx.engine().scene().findIncludingInactive(row)->children())
        if (child->activeSelf()) xs.push_back(child->localPosition().x);
    return xs;
}

bool shown(AppFixture& fx, const char* name) {
    // The lookup includes inactive objects, and both a missing object and one under a hidden
    // parent count as not shown.
    GameObject* o = fx.engine().scene().findIncludingInactive(name);
    return o && o->activeInHierarchy();
}

TEST(DesktopServicesTest, AButtonWithNowhereToGoIsNotShownAndLeavesNoHole) {
    const struct {
        const char* build;
        std::string settings;
        bool services;
    } builds[] = {{"no services (the default)", "", false},
                  {"every service", withEveryService(), true}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.build);
        AppFixture title("scene_intro", b.settings);
        title.step(2);
        for (const char* button : {"review", "facebook-share", "banner"})
            EXPECT_EQ(shown(title, button), b.services) << button;
        EXPECT_TRUE(shown(title, "icon_share"));
        EXPECT_TRUE(shown(title, "leaderboard"));
        // Evenly spaced and centred, whatever is left.
        const std::vector<float> xs = shownAt(title, "titleIcons");
        // Two positions are needed for a spacing; the ASSERT also guards the reads of xs[0] and
        // xs[1] below.
        ASSERT_GE(xs.size(), 2u);
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], xs[1] - xs[0], 1e-3f);
        // In a row centred on its parent the outermost positions cancel out, as -60 and 60 would.
        EXPECT_NEAR(xs.front() + xs.back(), 0.0f, 1e-3f);
    }
}

TEST(DesktopServicesTest, WithNoServersNothingIsAskedOfAnyoneAndNoAdvertisingIdIsMade) {
    PlaySceneFixture fx;
    fx.startRun();
    // 3600 frames make one minute at 60 frames a second; setting the counter saves stepping
    // through them.
    fx.engine().clock().frameCount = 60 * 60;  // past the minute the offer wall waits for
    fx.step();
    General::CurrentCoinsCollected = 2;
    fx.player().DoGameOver();
    fx.step(30);
    // The cast to a reference throws if another web client is installed, so the zero cannot come
    // from the wrong object.
    EXPECT_EQ(dynamic_cast<CurlWebClient&>(fx.ctx().web()).activeCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(fx.dataDir() + "/" + LocalDevice::kFileName));
    EXPECT_EQ(fx.log().countLevel(LogLevel::Error), 0);
    // Nor is a rate prompt shown at a later start: it could only lead to a store page.
    PlaySceneFixture again("", 1, fx.dataDir());
    // The second start uses the first one's data folder, so it counts as a later start of the same
    // installation.
    again.step(2);
    EXPECT_EQ(dynamic_cast<LocalRateDialog&>(again.app().services().rateDialog()).showCount(), 0);
}

TEST(DesktopServicesTest, SharingSaysOnScreenThatTheTextWasCopied) {
    AppFixture fx("scene_intro");
    // The returned object is kept in a local until the test ends, so it is still alive when the
    // notice is looked up.
    ServiceScreens screens = ServiceScreens::install(fx.app().services(), fx.ctx());
    auto clipboard = std::make_unique<MemoryClipboard>();
    // The raw pointer is taken before ownership moves to the share service, which leaves the
    // unique_ptr empty.
    MemoryClipboard* copied = clipboard.get();
    fx.app().services().share().setClipboard(std::move(clipboard));
    fx.step(2);
    fx.click("icon_share");
    fx.step(20);
    EXPECT_EQ(copied->writeCount(), 1);
    GameObject* message = fx.engine().scene().find("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getComponent<TextLabel>()->text, ShareBridge::kCopiedNotice);
}

}  // namespace
}  // namespace tolvaro::test
