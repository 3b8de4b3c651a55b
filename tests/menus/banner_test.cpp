/*
 * Checks the menu banner that is set up from a web server, first the parser of the setup text
 * alone and then the whole path in the "scene_intro" scene. There the banner fetches the setup
 * text, takes the picture address and click target from it, fetches the picture, has it decoded
 * beside the frames and swaps its texture. BannerScene ties the scene to a local server, and
 * settle() steps it until that path has come to an end. Each test tells the server its answers
 * before it builds the scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "menus/banner_config.hpp"
#include "menus/custom_banner_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/io/curl_web_client.hpp"
#include "platform/io/sample_pictures.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/local_http_server.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// The first line that is no comment is passed over and the second is split at its commas: field 1
// is the picture, field 2 the target. At least three fields are needed and further ones are
// ignored. Empty lines do not count as lines, but lines of blanks do.
TEST(BannerConfigTest, TheSecondLineThatIsNoCommentNamesThePictureAndTheTarget) {
    struct Case {
        const char* what;
        const char* text;
        // nullopt means the text is refused. That differs from ",,", which is accepted and gives
        // two empty strings.
        std::optional<BannerConfig> expected;
    };
    const std::vector<Case> cases = {
        {"comments before two data lines", "// banner\n#set-up\nfirst\n0,pic.png,http://t\n",
         BannerConfig{"pic.png", "http://t"}},
        {"lines after the second", "first\n0,pic,target\n0,other,elsewhere",
         BannerConfig{"pic", "target"}},
        {"a blank before # is no comment", "first\n #x,pic,target", BannerConfig{"pic", "target"}},
        {"a single slash is no comment", "/x\n0,pic,target", BannerConfig{"pic", "target"}},
        {"a line of blanks is a line", "   \n0,pic,target", BannerConfig{"pic", "target"}},
        {"a line of blanks as the banner line", "first\n   \n0,pic,target", std::nullopt},
        {"CR LF", "first\r\n0,pic,target\r\n", BannerConfig{"pic", "target"}},
        {"CR alone", "first\r0,pic,target\r", BannerConfig{"pic", "target"}},
        {"empty lines between", "\n\nfirst\n\r\n\n0,pic,target\n\n", BannerConfig{"pic", "target"}},
        {"two fields", "first\n0,pic", std::nullopt},
        {"four fields", "zero\nf0,pic,target,f3", BannerConfig{"pic", "target"}},
        {"blanks kept", "first\n0, pic , http://t/ ", BannerConfig{" pic ", " http://t/ "}},
        {"empty fields", "first\n,,", BannerConfig{"", ""}},
        {"one data line", "// c\n0,pic,target", std::nullopt},
        {"only comments", "//a\n#b\n//c,d,e", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = BannerConfig::parse(c.text);
        // Stops here when only one side has a value, because the comparisons below dereference
        // both.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->picture, c.expected->picture);
        EXPECT_EQ(parsed->target, c.expected->target);
    }
}

// The query is part of the path that the server answers to, and the request line is compared with
// it in full.
constexpr const char* kSetup = "/ads/setup.txt?app=randombanner";

// The menu scene with its banner, reading from a server of the test's own.
class BannerScene {
  public:
    // The small limits keep the failure cases short: a hanging server is given up after 300 ms,
    // and a body may have at most 2000 bytes. The server has to exist first, since its address
    // goes into the configuration.
    explicit BannerScene(LocalHttpServer& server)
        : fx_("scene_intro", R"({"banner": {"server": ")" + server.url("") +
                                 R"("}, "web": {"timeoutMs": 300, "maxBodyBytes": 2000}})") {}

    AppFixture& fx() { return fx_; }
    CustomBannerScript& banner() { return *fx_.find("banner")->getComponent<CustomBannerScript>(); }
    TextureRef picture() { return fx_.find("banner")->getComponent<SpriteRenderer>()->texture; }
    /// Steps until the server has had `requests` requests and no transfer is left, and one
    /// frame more for the banner to take the last answer.
    bool settle(LocalHttpServer& server, std::size_t requests) {
        // The wait needs activeCount() and waitForActivity() of the curl client. With another
        // client the cast to a reference throws std::bad_cast and the test fails.
        auto& web = dynamic_cast<CurlWebClient&>(fx_.ctx().web());
        // The bound makes a request that never comes end in false instead of an endless loop.
        for (int i = 0; i < 200; ++i) {
            fx_.step();
            // Both conditions are needed. No transfer is active before the first request goes out
            // either, and a request the server has seen may still be waiting for its answer.
            if (server.requests().size() >= requests && web.activeCount() == 0) {
                fx_.step();
                // The picture decodes beside the frames; the frame after it is done takes it.
                if (const ImageDecodeJob* job = banner().decoding()) {
                    // Waiting for the decoder makes the result independent of its speed; the step
                    // after it lets the banner take the picture.
                    job->wait();
                    fx_.step();
                }
                return true;
            }
            // Without this pause the 200 rounds could be used up before the server has answered.
            web.waitForActivity(20);
        }
        return false;
    }

  private:
    AppFixture fx_;
};

TEST(BannerTest, TheServersPictureAndTargetReplaceTheBanner) {
    LocalHttpServer server;
    // Width and height differ, so a mix-up of the two would show.
    const std::string png = encodePicture(distinctPixels(6, 3), "png");
    server.answer(kSetup, 200,
                  "// banner\nfirst\n0," + server.url("/pic.png") + ",https://t.example/x");
    server.answer("/pic.png", 200, png, {{"Content-Type", "image/png"}});
    BannerScene scene(server);
    scene.fx().step();
    // The target is still empty at this point, so the click must open nothing. The count of "open
    // url: " lines after settling confirms it.
    scene.fx().click("banner");  // nothing known yet
    // Two requests: the setup text, then the picture it names.
    ASSERT_TRUE(scene.settle(server, 2));
    EXPECT_EQ(scene.fx().log().count("open url: "), 0);
    EXPECT_EQ(scene.banner().urlBanner, "https://t.example/x");
    ASSERT_NE(scene.picture(), nullptr);
    EXPECT_EQ(scene.picture()->width(), 6);
    EXPECT_EQ(scene.picture()->height(), 3);
    EXPECT_EQ(server.requestLines().front(), std::string("GET ") + kSetup + " HTTP/1.1");
    scene.fx().click("banner");
    scene.fx().step();
    EXPECT_EQ(scene.fx().log().count("open url: https://t.example/x"), 1);
}

// Covers failures at both stages. If the setup text fails, the target stays empty; if just the
// picture fails, the new target is kept while the old picture stays.
TEST(BannerTest, ABadAnswerLeavesTheBannerAsItWas) {
    struct Case {
        const char* what;
        std::function<void(LocalHttpServer&)> serve;
        // 1 when the setup answer is unusable and no picture is asked for, 2 when the picture was
        // requested as well.
        std::size_t requests;
        const char* target;  // urlBanner afterwards
    };
    const std::vector<Case> cases = {
        {"time-out", [](LocalHttpServer& s) { s.hang(kSetup); }, 1, ""},
        {"garbage", [](LocalHttpServer& s) { s.garbage(kSetup); }, 1, ""},
        {"body far over the limit", [](LocalHttpServer& s) { s.hugeBody(kSetup, 1 << 20); }, 1, ""},
        {"body over the limit, undeclared",
         [](LocalHttpServer& s) { s.hugeBody(kSetup, 1 << 20, false); }, 1, ""},
        {"cut off", [](LocalHttpServer& s) { s.dropMidBody(kSetup, "first\n0,pic,target\n"); }, 1,
         ""},
        {"not found", [](LocalHttpServer& s) { s.answer(kSetup, 404, "first\n0,p,t"); }, 1, ""},
        {"empty", [](LocalHttpServer& s) { s.answer(kSetup, 200, ""); }, 1, ""},
        {"two fields", [](LocalHttpServer& s) { s.answer(kSetup, 200, "first\n0,pic"); }, 1, ""},
        {"picture missing",
         [](LocalHttpServer& s) {
             // No answer is registered for this picture path, so the setup text is good and the
             // second request fails.
             s.answer(kSetup, 200, "first\n0," + s.url("/gone.png") + ",https://t.example/");
         },
         2, "https://t.example/"},
        {"picture not a picture",
         [](LocalHttpServer& s) {
             s.answer(kSetup, 200, "first\n0," + s.url("/pic.png") + ",https://t.example/");
             s.answer("/pic.png", 200, "not a picture");
         },
         2, "https://t.example/"},
        {"picture larger than a banner may be",
         [](LocalHttpServer& s) {
             s.answer(kSetup, 200, "first\n0," + s.url("/pic.png") + ",https://t.example/");
             // A properly encoded PNG, yet 2048 pixels wide, and it is turned down like the broken
             // ones.
             s.answer("/pic.png", 200, encodePicture(distinctPixels(2048, 4), "png"));
         },
         2, "https://t.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the scene, so it is destroyed after it and outlives the scene's
        // transfers.
        LocalHttpServer server;
        c.serve(server);
        BannerScene scene(server);
        const TextureRef before = scene.picture();
        ASSERT_TRUE(scene.settle(server, c.requests));
        // settle() returns once at least this many requests have arrived; the exact count also
        // rules out a repeated or extra request up to then.
        EXPECT_EQ(server.requests().size(), c.requests);
        EXPECT_EQ(scene.banner().urlBanner, c.target);
        // Compares the texture handle itself, so even a new texture with the same look would fail.
        EXPECT_EQ(scene.picture(), before);
    }
}

}  // namespace
}  // namespace tolvaro::test
