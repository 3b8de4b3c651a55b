/*
 * Drives the drawn rate dialog with taps, held presses, escape and keys, and checks the answer
 * that its callback delivers. Each test opens the dialog through the fixture, acts on an object by
 * its path or on a point of the view, and then looks at the answer and at whether the dialog is
 * gone. The counters "hud" and "field" stand for the game's own button and play field, which must
 * get nothing while the dialog is open.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/game_object.hpp"
#include "platform/services/drawn_rate_dialog.hpp"
#include "platform/services/overlay_button.hpp"
#include "service_screen_scene.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kDialog = "ServiceOverlay/RateDialog";

std::string at(const char* part) {
    return std::string(kDialog) + "/" + part;
}

class RateDialogScreenTest : public ::testing::Test {
  protected:
    // Does not clear an earlier answer, so a test that opens the dialog repeatedly has to reset it
    // first. The step comes before the lookup because the dialog's objects are built during a
    // frame.
    void show() {
        RatePrompt prompt;
        prompt.title = "Enjoying the swing?";
        prompt.message =
            "If you like swinging along, a short review helps us a lot. Thank you for playing!";
        prompt.rateLabel = "Rate us";
        prompt.declineLabel = "No, thanks";
        prompt.remindLabel = "Later";
        prompt.storePageUrl = "https://store.example/tolvaro";
        scene.services->rateDialog().show(prompt, [this](RateAnswer a) { answer = a; });
        scene.step();
        ASSERT_NE(scene.find(kDialog), nullptr);
    }

    ServiceScreenScene scene;
    std::optional<RateAnswer> answer;
};

TEST_F(RateDialogScreenTest, ShowsThePromptWithTheMessageWrapped) {
    show();
    // The title and the button labels are drawn in capitals, while the message keeps its case.
    EXPECT_EQ(scene.text(at("Title")), "ENJOYING THE SWING?");
    // The first two lines are 35 and 36 characters long. Taking in the next word would make them
    // 42 and 45, so the breaks fall before "review" and "playing!".
    EXPECT_EQ(scene.text(at("Message")),
              "If you like swinging along, a short\n"
              "review helps us a lot. Thank you for\n"
              "playing!");
    EXPECT_EQ(scene.text(at("Rate/Label")), "RATE US");
    EXPECT_EQ(scene.text(at("Decline/Label")), "NO, THANKS");
    EXPECT_EQ(scene.text(at("Remind/Label")), "LATER");
}

TEST_F(RateDialogScreenTest, EachWayOutGivesItsAnswer) {
    struct Case {
        const char* press;  // an object to tap, or null for escape
        RateAnswer expected;
    };
    const Case cases[] = {
        {"Rate", RateAnswer::Rate},       {"Decline", RateAnswer::Decline},
        {"Remind", RateAnswer::Remind},   {"Dimmer", RateAnswer::Dismissed},
        {nullptr, RateAnswer::Dismissed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "escape");
        // Without the reset, the answer of the previous round could pass for this one.
        answer.reset();
        show();
        if (c.press) {
            // Dimmer: a press in the corner of the view, well outside the panel.
            if (std::string(c.press) == "Dimmer") {
                scene.pressAt(0.03f, 0.05f);
                scene.release();
            } else {
                scene.tap(at(c.press));
            }
        } else {
            scene.escape();
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(scene.find(kDialog), nullptr);
        EXPECT_FALSE(scene.quitAsked) << "escape closed the dialog instead of the game";
    }
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
}

TEST_F(RateDialogScreenTest, AButtonShowsItsPressAndActsOnlyWhenLetGo) {
    show();
    // The press is held here and not let go, unlike a tap, so the states before and after the
    // release can be told apart.
    scene.pressOn(at("Rate"));
    auto* button = scene.find(at("Rate"))->getComponent<OverlayButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->held());
    // Several frames pass with the button down to show that holding it alone never answers.
    scene.step(5);
    EXPECT_FALSE(answer);
    scene.release();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, RateAnswer::Rate);
}

TEST_F(RateDialogScreenTest, PressesOnThePanelOrBehindTheDialogGoNowhere) {
    show();
    // Presses on the panel and its text are swallowed: they neither dismiss the dialog nor reach
    // the game.
    scene.tap(at("Panel"));
    scene.tap(at("Message"));
    EXPECT_FALSE(answer) << "the panel is not outside";
    ASSERT_NE(scene.find(kDialog), nullptr);
    // Where the game's own button and its play field are.
    scene.pressAt(0.95f, 0.5f);
    scene.release();
    EXPECT_EQ(*answer, RateAnswer::Dismissed);
    EXPECT_EQ(ServiceScreenScene::presses("hud"), 0);
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
    // With the dialog gone the same presses reach the game again.
    scene.pressAt(0.95f, 0.5f);
    scene.release();
    scene.pressAt(0.3f, 0.5f);
    scene.release();
    EXPECT_EQ(ServiceScreenScene::presses("hud"), 1);
    EXPECT_EQ(ServiceScreenScene::presses("field"), 1);
}

TEST_F(RateDialogScreenTest, TheGameButtonStaysBehindAfterASceneLoad) {
    // After a load the kept screens come first in scene order, where ties go to later objects:
    // the overlay must still win by being nearer.
    show();
    scene.reloadScene();
    scene.step();
    ASSERT_NE(scene.find(kDialog), nullptr);
    // The press falls on the game's button. It has to land on the dimmer instead, which shows in
    // the dismissed answer.
    scene.pressAt(0.95f, 0.5f);
    scene.release();
    EXPECT_EQ(ServiceScreenScene::presses("hud"), 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, RateAnswer::Dismissed);
}

TEST_F(RateDialogScreenTest, TheActionKeyPressesTheDialogNotThePlayFieldBeforeOrAfterASceneLoad) {
    // The second round loads the scene anew before opening the dialog, so the overlay and the
    // game's objects stand in a different order than in the first.
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "after a scene load" : "in the first scene");
        answer.reset();
        if (reloaded) scene.reloadScene();
        show();
        // Down and up go in with a frame between them, because a button acts on the release.
        scene.fx.engine->inject({InputEvent::Type::ActionDown, {}, {}});
        scene.step();
        scene.fx.engine->inject({InputEvent::Type::ActionUp, {}, {}});
        scene.step();
        EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
        // Comparing the optional itself makes a missing answer a plain failure, with no need to
        // check it first.
        EXPECT_EQ(answer, RateAnswer::Remind) << "the focused button, where it starts";
    }
}

TEST_F(RateDialogScreenTest, TheKeysReachItsButtonsAndStartOnLater) {
    show();
    auto key = [&](InputEvent::Type type) {
        scene.fx.engine->inject({type, {}, {}});
        scene.step();
    };
    // Without looking, the action key asks again later; the arrows reach the others.
    key(InputEvent::Type::NavigateDown);
    GameObject* focused = scene.fx.engine->focus().focused(scene.fx.engine->scene());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->name(), "Remind");
    // Among three buttons no more than two moves are needed, so the focus has to stay on Rate once
    // it gets there and not wrap around.
    for (int i = 0; i < 3; ++i) key(InputEvent::Type::NavigateUp);
    focused = scene.fx.engine->focus().focused(scene.fx.engine->scene());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->name(), "Rate");
    key(InputEvent::Type::ActionDown);
    key(InputEvent::Type::ActionUp);
    EXPECT_EQ(answer, RateAnswer::Rate);
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
}

}  // namespace
}  // namespace tolvaro::test
