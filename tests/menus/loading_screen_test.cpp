#include <gtest/gtest.h>

#include "menus/loading_screen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/screen_overlay.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// The overlay is for the frames of a scene load; the rewarded videos start with the first one.
TEST(LoadingScreenTest, AShownOverlayHidesInTheNextFrameWithoutALoadAndAdsStartOnce) {
    AppFixture fx;
    fx.step();
    auto* overlay = LoadingScreen::current()->gameObject().getComponent<ScreenOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->enabled());
    LoadingScreen::show();
    EXPECT_TRUE(overlay->enabled());
    fx.step();
    EXPECT_FALSE(overlay->enabled());

    for (int load = 0; load < 2; ++load) {
        fx.ctx().loadScene("Main");
        fx.step(2);
    }
    EXPECT_EQ(fx.log().count("ads: initialized"), 1);
}

}  // namespace
}  // namespace tolvaro::test
