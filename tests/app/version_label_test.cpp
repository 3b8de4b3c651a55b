/*
 * Steps the title scene once and checks that its version label reads "v" followed by
 * TOLVARO_PROJECT_VERSION, so the shown text must change along with the build's version.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/render/text_label.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

TEST(VersionLabelTest, TheTitleScreenShowsTheProjectsVersion) {
    AppFixture fx("scene_intro");
    fx.step();
    GameObject* version = fx.find("version");
    ASSERT_NE(version, nullptr);
    const auto* label = version->getComponent<TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "v" + std::string(TOLVARO_PROJECT_VERSION));
}

}  // namespace
}  // namespace tolvaro::test
