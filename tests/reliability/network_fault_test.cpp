// The banner and offer-wall servers misbehaving while the game runs: it goes on, frames keep
// coming while the transfers hang or stream, every request ends with an error, and no request
// keeps more of a body than the limit. (How long those frames take is measured in
// bench/reliability_bench.cpp.)
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/custom_banner_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/io/curl_web_client.hpp"
#include "platform/io/sample_pictures.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/device.hpp"
#include "platform/services/services.hpp"
#include "reliability/bot_session.hpp"
#include "reliability/recording_web_client.hpp"
#include "state/general.hpp"
#include "state/saved_keys.hpp"
#include "support/local_http_server.hpp"

namespace tolvaro::test {
namespace {

constexpr std::size_t kBodyLimit = 64 * 1024;
constexpr int kTimeoutMs = 400;
constexpr const char* kSetup = "/ads/setup.txt?app=randombanner";

// A bot session whose web requests are all recorded.
class WatchedSession final {
  public:
    WatchedSession(const std::string& scene, const std::string& config)
        : session_(scene, config), real_(&session_.fx().ctx().web()), recorder_(*real_) {
        session_.fx().ctx().webPtr = &recorder_;
    }
    ~WatchedSession() { session_.fx().ctx().webPtr = real_; }
    WatchedSession(const WatchedSession&) = delete;
    WatchedSession& operator=(const WatchedSession&) = delete;

    BotSession& session() { return session_; }
    AppFixture& fx() { return session_.fx(); }
    const RecordingWebClient& web() const { return recorder_; }

    /// Plays (or, with the bot off, just runs frames) until `count` requests have been made and
    /// all of them ended, and one frame more; the frames that ran while one was still open go to
    /// `framesWhileOpen`.
    bool runUntilSettled(std::size_t count, bool withBot, int& framesWhileOpen) {
        framesWhileOpen = 0;
        auto settled = [&] {
            if (recorder_.requests().size() < count) return false;
            for (const auto& request : recorder_.requests())
                if (!request->isDone()) return false;
            return true;
        };
        for (int frame = 0; frame < 20000 && !settled(); ++frame) {
            const bool open = !recorder_.requests().empty() && !settled();
            if (withBot) {
                session_.play(1);
            } else {
                session_.fx().step();
            }
            if (open) ++framesWhileOpen;
            recorder_.waitForActivity(5);
        }
        if (!settled()) return false;
        // The game's waiting routine sees the outcome on the next frame.
        session_.fx().step();
        return true;
    }

  private:
    BotSession session_;
    WebClient* real_;
    RecordingWebClient recorder_;
};

std::string webSettings() {
    return R"("web": {"timeoutMs": )" + std::to_string(kTimeoutMs) + R"(, "maxBodyBytes": )" +
           std::to_string(kBodyLimit) + "}";
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

// A real small PNG whose header claims 60000 x 60000 pixels (with a matching checksum).
std::string pngClaimingHugeSize() {
    std::string png = encodePicture(distinctPixels(4, 4), "png");
    putBigEndian(png, 16, 60000, 4);
    putBigEndian(png, 20, 60000, 4);
    putBigEndian(png, 29, crc32(png.substr(12, 17)), 4);
    return png;
}

// A real small JPEG whose frame header claims 65000 x 65000 pixels.
std::string jpegClaimingHugeSize() {
    std::string jpeg = encodePicture(solidPixels(8, 8, 200, 30, 30), "jpg");
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) return jpeg;
    putBigEndian(jpeg, frame + 5, 65000, 2);
    putBigEndian(jpeg, frame + 7, 65000, 2);
    return jpeg;
}

/// One way a server can misbehave at a route.
struct Misbehaviour {
    const char* name;
    std::function<void(LocalHttpServer&, const std::string& target)> serve;
    bool refused = false;  // nobody listens at all
};

const std::vector<Misbehaviour>& misbehaviours() {
    static const std::vector<Misbehaviour> cases = {
        {"never answers", [](LocalHttpServer& s, const std::string& t) { s.hang(t); }},
        {"refuses the connection", [](LocalHttpServer&, const std::string&) {}, true},
        {"drops the connection mid-body",
         [](LocalHttpServer& s, const std::string& t) {
             s.dropMidBody(t, std::string(6000, 'x'));
         }},
        {"declares a body far over the limit",
         [](LocalHttpServer& s, const std::string& t) { s.hugeBody(t, 512u << 20); }},
        {"streams a body far over the limit",
         [](LocalHttpServer& s, const std::string& t) { s.hugeBody(t, 512u << 20, false); }},
        {"answers with garbage", [](LocalHttpServer& s, const std::string& t) { s.garbage(t); }},
    };
    return cases;
}

std::string serverUrl(const LocalHttpServer& server, const Misbehaviour& how,
                      const std::string& target) {
    if (how.refused)
        return "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + target;
    return server.url(target);
}

void expectFailedWithinTheLimit(const std::vector<std::shared_ptr<WebRequest>>& requests) {
    for (const auto& request : requests) {
        SCOPED_TRACE(request->url());
        EXPECT_TRUE(request->isDone());
        EXPECT_FALSE(request->succeeded());
        EXPECT_FALSE(request->error().empty());
        EXPECT_LE(request->text().size(), kBodyLimit);
    }
}

// The title scene's banner reads its set-up file, then its picture, from the banner server.
TEST(NetworkFaultTest, ABannerServerMisbehavingLeavesTheMenuWorking) {
    struct Case {
        std::string name;
        const Misbehaviour* setup;    // how the set-up file is served, or null: served well
        const Misbehaviour* picture;  // how the picture is served, or null: `pictureBytes`
        std::string pictureBytes;
    };
    std::vector<Case> cases;
    for (const Misbehaviour& how : misbehaviours())
        cases.push_back({std::string("set-up file: ") + how.name, &how, nullptr, ""});
    for (const Misbehaviour& how : misbehaviours())
        if (!how.refused) cases.push_back({std::string("picture: ") + how.name, nullptr, &how, ""});
    cases.push_back({"a PNG claiming 60000 x 60000", nullptr, nullptr, pngClaimingHugeSize()});
    cases.push_back({"a JPEG claiming 65000 x 65000", nullptr, nullptr, jpegClaimingHugeSize()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        const std::string base = c.setup ? serverUrl(server, *c.setup, "") : server.url("");
        if (c.setup) {
            c.setup->serve(server, kSetup);
        } else {
            server.answer(kSetup, 200, "first\n0," + server.url("/pic") + ",https://t.example/");
            if (c.picture) {
                c.picture->serve(server, "/pic");
            } else {
                server.answer("/pic", 200, c.pictureBytes, {{"Content-Type", "image/png"}});
            }
        }
        WatchedSession watched(
            "scene_intro", R"({"banner": {"server": ")" + base + R"("}, )" + webSettings() + "}");
        AppFixture& fx = watched.fx();
        GameObject* banner = fx.find("banner");
        ASSERT_NE(banner, nullptr);
        const TextureRef before = banner->getComponent<SpriteRenderer>()->texture;

        int framesWhileOpen = 0;
        ASSERT_TRUE(watched.runUntilSettled(c.setup ? 1 : 2, false, framesWhileOpen));
        if (c.setup) {
            expectFailedWithinTheLimit(watched.web().requests());
        } else if (c.picture) {
            ASSERT_EQ(watched.web().requests().size(), 2u);
            EXPECT_TRUE(watched.web().requests()[0]->succeeded());
            expectFailedWithinTheLimit(watched.web().matching("/pic"));
        } else {
            // The transfer is fine; the picture is refused on its declared size, undecoded.
            ASSERT_EQ(watched.web().requests().size(), 2u);
            EXPECT_TRUE(watched.web().requests()[1]->succeeded());
        }
        if (c.setup && std::string(c.setup->name) == "never answers") {
            EXPECT_GT(framesWhileOpen, 3) << "the frames waited for the server";
        }
        EXPECT_EQ(banner->getComponent<SpriteRenderer>()->texture, before);

        // The menu still works: its play button takes the player into the game.
        fx.click("restart");
        fx.step(5);
        EXPECT_EQ(fx.ctx().activeSceneName(), "Main");
    }
}

// After the first minute each game over pings the offer-wall server until it has answered once.
TEST(NetworkFaultTest, AnOfferWallServerMisbehavingNeverStopsPlay) {
    for (const Misbehaviour& how : misbehaviours()) {
        SCOPED_TRACE(how.name);
        LocalHttpServer server;
        const std::string base = serverUrl(server, how, "/");
        WatchedSession watched("Main", R"({"offerWall": {"server": ")" + base +
                                           R"("}, "ads": {"available": false}, )" + webSettings() +
                                           "}");
        AppFixture& fx = watched.fx();
        std::string id;
        fx.app().services().device().requestAdvertisingId([&](const std::string& v) { id = v; });
        fx.step();
        if (!how.refused)
            how.serve(server, "/offerwall.aspx?action=played&googleid=" + id +
                                  "&app=studio.tolvaro.quindalar");
        fx.engine().clock().frameCount = 60 * 60;  // a minute of play has gone by

        int framesWhileOpen = 0;
        ASSERT_TRUE(watched.runUntilSettled(1, true, framesWhileOpen));
        expectFailedWithinTheLimit(watched.web().requests());
        // A failed ping is logged, unless a reload of the scene ended its wait first (a hung
        // server holds it for seconds).
        const int logged = fx.log().count("offer wall: ");
        EXPECT_LE(logged, static_cast<int>(watched.web().requests().size()));
        if (std::string(how.name) != "never answers") {
            EXPECT_GE(logged, 1);
        }
        EXPECT_EQ(fx.app().prefs().getInt(SavedKeys::OfferWall), 0);

        // Play goes on to the next game over, which pings again.
        const std::size_t pings = watched.web().requests().size();
        ASSERT_TRUE(watched.session().playUntil(
            [&] { return watched.web().requests().size() > pings; }, 20000));
        for (const auto& request : watched.web().requests()) {
            if (request->isDone()) {
                EXPECT_FALSE(request->succeeded());
            }
            EXPECT_LE(request->text().size(), kBodyLimit);
        }
        EXPECT_EQ(fx.app().prefs().getInt(SavedKeys::OfferWall), 0);
    }
}

}  // namespace
}  // namespace tolvaro::test
