/*
 * Drives the Java-style share calls of the game through the bridge and checks what reaches the
 * clipboard, the log and the share counter. One test follows a complete send intent from its
 * action and extras to startActivity; the other makes wrong calls one after another and expects
 * each to be refused without sharing anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/android_java_class.hpp"
#include "platform/services/memory_clipboard.hpp"
#include "platform/services/share_bridge.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

class ShareBridgeTest : public ServicesFixture {
  protected:
    // The bridge takes ownership of the clipboard and the fixture keeps a raw pointer to read it
    // back, which is not to be used once setClipboard() has put something else in its place.
    ShareBridgeTest() {
        auto owned = std::make_unique<MemoryClipboard>();
        clipboard = owned.get();
        bridge.setClipboard(std::move(owned));
    }

    /// The share as the game code writes it.
    bool share(const std::string& subject, const std::string& text) {
        AndroidJavaClass intentClass(bridge, "android.content.Intent");
        AndroidJavaObject intent(bridge, "android.content.Intent");
        bool ok = intent.call("setAction", intentClass.getStatic("ACTION_SEND"));
        // The call stands to the left of `&& ok` so that it runs even after an earlier one failed;
        // the other way round, short-circuiting would skip it.
        ok = intent.call("setType", "text/plain") && ok;
        ok = intent.call("putExtra", intentClass.getStatic("EXTRA_SUBJECT"), subject) && ok;
        ok = intent.call("putExtra", intentClass.getStatic("EXTRA_TEXT"), text) && ok;
        return bridge.currentActivity().call("startActivity", intent) && ok;
    }

    ShareBridge bridge{log};
    MemoryClipboard* clipboard = nullptr;
};

TEST_F(ShareBridgeTest, ASendIntentPutsSubjectAndTextOnTheClipboard) {
    EXPECT_TRUE(share("I swung 120 m", "Beat it: https://x.example"));
    EXPECT_EQ(clipboard->text(), "I swung 120 m\nBeat it: https://x.example");
    EXPECT_TRUE(captured.contains("share: I swung 120 m"));
    EXPECT_EQ(captured.countLevel(LogLevel::Error), 0);
    EXPECT_EQ(bridge.shareCount(), 1);

    bridge.setClipboard(nullptr);
    EXPECT_TRUE(share("again", "text"));
    EXPECT_TRUE(captured.contains("share: again")) << "without a clipboard, the log still has it";
}

TEST_F(ShareBridgeTest, UnknownClassesMethodsAndActionsLogAndShareNothing) {
    AndroidJavaClass stranger(bridge, "org.example.Stranger");
    EXPECT_EQ(stranger.getStatic("ACTION_SEND"), "");
    AndroidJavaClass intentClass(bridge, "android.content.Intent");
    EXPECT_EQ(intentClass.getStatic("ACTION_VIEW"), "");

    AndroidJavaObject intent(bridge, "android.content.Intent");
    EXPECT_FALSE(intent.call("setData", "x"));
    EXPECT_FALSE(intent.call("putExtra", "only key"));
    EXPECT_FALSE(intent.call("startActivity", intent)) << "an intent starts nothing";
    EXPECT_FALSE(bridge.currentActivity().call("startActivity", intent)) << "no action set";
    // The result is not checked here: what matters is that starting an intent with this action is
    // refused.
    intent.call("setAction", "some.other.ACTION");
    EXPECT_FALSE(bridge.currentActivity().call("startActivity", intent));

    AndroidJavaObject other(bridge, "org.example.Stranger");
    // Even a valid action does not help an object of an unknown class.
    EXPECT_FALSE(other.call("setAction", intentClass.getStatic("ACTION_SEND")));
    EXPECT_FALSE(bridge.currentActivity().call("startActivity", other));
    EXPECT_FALSE(bridge.currentActivity().call("finish"));

    // Counting writes, rather than reading the text, would also catch an empty string being
    // written.
    EXPECT_EQ(clipboard->writeCount(), 0);
    EXPECT_EQ(bridge.shareCount(), 0);
    // The total is exact for the whole test, so adding or removing a refused call above means
    // changing it.
    EXPECT_EQ(captured.countLevel(LogLevel::Error), 12);
}

}  // namespace
}  // namespace tolvaro::test
