// The contact sheet: every screen and dialog of the game at 16:9 and at 4:3, side by side in one
// picture, to be looked at by a person (make contact-sheet). Runs only when asked:
//
//     TOLVARO_CONTACT_SHEET=docs/screenshots/contact_sheet.png build/tolvaro_tests
//         --gtest_filter='ContactSheet.*'
//
// Beside the sheet go the screenshots the package's metainfo shows (title.png, shop.png,
// play_swing.png, play_milestone.png, play_game_over.png: 16:9, three times enlarged). With
// TOLVARO_CONTACT_SHOTS=DIR every screen is also written there on its own, three times enlarged,
// as <name>_<shape>.png.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot.hpp"
#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/quest.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/io/sample_pictures.hpp"
#include "platform/io/web_client.hpp"
#include "platform/render/pixel_font.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/service_screens.hpp"
#include "platform/services/services.hpp"
#include "state/general.hpp"
#include "state/saved_keys.hpp"
#include "support/local_http_server.hpp"

namespace tolvaro::test {
namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};
constexpr Shape kShapes[] = {{"16x9", 1280, 720}, {"4x3", 960, 720}};

// Ads are ready a second in, so the panels show their video buttons; the leaderboard has rivals.
const std::string kSettings = R"({"ads": {"readyAfterSeconds": 1, "videoSeconds": 5},
    "gameServices": {"localUserId": "local-7f3a91", "leaderboard": [
        {"userId": "ropeking", "value": "4210"}, {"userId": "swingqueen", "value": "3875"},
        {"userId": "mossy_pete", "value": "3302"}, {"userId": "lemonade", "value": "2250"},
        {"userId": "cliffhanger", "value": "1985"}, {"userId": "jo_mendes", "value": "1210"},
        {"userId": "bob", "value": "640"}]}})";

// The longest remark the commentator can make: the 50-to-99 band's most frequent one.
constexpr const char* kLongestRemark = "73 mts.? I think that you can do more than 100 mts.";

// One screen's worth of the whole program, headless, at one shape, with the drawn service
// screens a window would have.
class Stage {
  public:
    Stage(const std::string& scene, const Shape& shape, const std::string& settings = kSettings)
        : app_(std::make_unique<PlaySceneFixture>(settings)) {
        if (scene != "Main") {
            // The fixture starts in the play scene; go where the screen is.
            app_->ctx().loadScene(scene);
        }
        Engine& engine = app_->engine();
        engine.clock().screenWidth = shape.width;
        engine.clock().screenHeight = shape.height;
        renderer_ = Renderer::createHeadless(app_->app().log(), 1);
        engine.setRenderer(renderer_.get());
        screens_ = std::make_unique<ServiceScreens>(
            ServiceScreens::install(app_->app().services(), app_->ctx()));
    }
    ~Stage() { app_->engine().setRenderer(nullptr); }

    PlaySceneFixture& app() { return *app_; }
    void step(int frames = 1) { app_->step(frames); }
    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
    /// Lets the bot play until `done` holds (or a minute has passed).
    void botUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 3600 && !done(); ++i) {
            bot_.think(app_->engine());
            step();
        }
    }
    Image capture() {
        step();
        return renderer_->captureTarget();
    }

  private:
    std::unique_ptr<PlaySceneFixture> app_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ServiceScreens> screens_;
    Bot bot_;
};

struct Screen {
    const char* name;
    const char* caption;
    std::function<Image(const Shape&)> shoot;
    /// The file beside the sheet that keeps its 16:9 shot, if any.
    const char* storeShot = nullptr;
};

Image titleScreen(const Shape& shape) {
    Stage s("scene_intro", shape);
    s.seconds(3.0);  // every figure has landed; none has left yet
    return s.capture();
}

Image bannerScreen(const Shape& shape) {
    LocalHttpServer server;
    Image picture;
    picture.width = 128;  // the size of the banner's place
    picture.height = 32;
    picture.rgba.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 255);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            const bool edge = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
            const bool stripe = ((x + y) / 6) % 2 == 0;
            p[0] = edge ? 0x18 : stripe ? 0x12 : 0x00;
            p[1] = edge ? 0x14 : stripe ? 0x4e : 0x99;
            p[2] = edge ? 0x25 : stripe ? 0x89 : 0xdb;
        }
    const PixelFont font = PixelFont::builtIn();
    const Color ink{0.094f, 0.078f, 0.145f, 1};
    const PixelFont::Raster text =
        font.draw("NEW: FLIP CATS", 1, Color::white(), &ink, TextAlign::Center);
    const int ox = (picture.width - text.image.width) / 2,
              oy = (picture.height - text.image.height) / 2;
    for (int y = 0; y < text.image.height; ++y)
        for (int x = 0; x < text.image.width; ++x) {
            const std::uint8_t* t =
                &text.image.rgba[(static_cast<std::size_t>(y) * text.image.width + x) * 4];
            if (t[3] == 0) continue;
            std::copy(
                t, t + 4,
                &picture.rgba[(static_cast<std::size_t>(y + oy) * picture.width + x + ox) * 4]);
        }
    server.answer("/ads/setup.txt?app=randombanner", 200,
                  "banner\n0," + server.url("/banner.png") + ",https://games.tolvaro.example/");
    server.answer("/banner.png", 200, encodePicture(picture, "png"),
                  {{"Content-Type", "image/png"}});
    std::string settings = kSettings;
    settings.insert(1, R"("banner": {"server": ")" + server.url("") + R"("}, )");
    Stage s("scene_intro", shape, settings);
    s.app().stepUntil([&] { return server.requests().size() >= 2; });
    s.seconds(7);
    return s.capture();
}

Image leaderboardScreen(const Shape& shape) {
    Stage s("scene_intro", shape);
    s.seconds(1);
    s.app().app().services().gameServices().reportScore(2712, "board.distance", nullptr);
    s.app().click("leaderboard");
    s.seconds(0.5);
    return s.capture();
}

Image shopScreen(const Shape& shape) {
    // Owned: COOL (free) and NINJA, worn: NINJA; 75 coins buy ROBOT (60), not PIRATE (90).
    Stage s("Main", shape);
    PreferenceStore& prefs = s.app().app().prefs();
    prefs.setInt(SavedKeys::TotalCoinsCollected, 75);
    prefs.setInt(SavedKeys::unlocked("misc/character_ninja"), 1);
    General::TotalCoinsCollected = 75;
    General::ActualCharacter = "misc/character_ninja";
    s.app().ctx().loadScene("scene_unlock");
    s.seconds(1);
    s.app().click("Head_Figure4");  // PIRATE: not enough coins
    s.seconds(0.15);
    return s.capture();
}

Image startScreen(const Shape& shape) {
    Stage s("Main", shape);
    s.seconds(1.5);
    return s.capture();
}

Image swingScreen(const Shape& shape) {
    Stage s("Main", shape);
    s.seconds(1);
    // On the play field beside the start panel: the run starts and the panel goes.
    s.app().engine().inject({InputEvent::Type::PointerDown, {0.2f, 0.5f}, {}});
    s.seconds(0.8);
    return s.capture();
}

Image hitScreen(const Shape& shape) {
    Stage s("Main", shape);
    s.seconds(1);
    s.botUntil([] { return !General::HoldToStart && General::Lives == 3; });
    s.seconds(1);
    s.app().collideWith("saw");
    s.step(8);
    return s.capture();
}

Image milestoneScreen(const Shape& shape) {
    Stage s("Main", shape);
    s.seconds(1);
    s.botUntil([] { return General::CurrentDistance >= 50; });
    s.seconds(0.6);
    return s.capture();
}

// The 200 m milestone drops two or three asteroids: a warning stands where each will come in
// until it shows.
Image asteroidsScreen(const Shape& shape) {
    Stage s("Main", shape);
    s.seconds(1);
    s.botUntil([] { return !General::HoldToStart; });
    s.seconds(1);
    s.app()
        .object("LinearQuest200")
        .getComponent<Quest>()
        ->onTriggerEnter2D(s.app().object("Body"));
    s.seconds(0.4);
    return s.capture();
}

// A run ended at 73 m with the longest remark, a new best, and both videos on offer.
Stage& gameOver(Stage& s) {
    s.seconds(1);
    s.botUntil([] { return !General::HoldToStart; });
    s.seconds(0.5);
    for (int i = 0; i < 3; ++i) s.app().collideWith("saw");
    s.seconds(2.5);
    s.app().setText("CharacterDaemon/Dialog/character_name", kLongestRemark);
    s.app().setText("textGameOverScore", "73");
    s.app().setText("textHighScoreValue", "73");
    return s;
}

Image gameOverScreen(const Shape& shape) {
    Stage s("Main", shape);
    return gameOver(s).capture();
}

Image reviveCardScreen(const Shape& shape) {
    Stage s("Main", shape);
    gameOver(s).app().click("ExtraLive");
    s.seconds(1.5);
    return s.capture();
}

Image coinCardScreen(const Shape& shape) {
    Stage s("Main", shape);
    gameOver(s).app().click("videoCoins");
    s.seconds(1.5);
    return s.capture();
}

Image ratePromptScreen(const Shape& shape) {
    // The prompt comes at a start of the play scene once the first one has passed.
    Stage s("Main", shape);
    s.step(2);
    s.app().ctx().loadScene("Main");
    s.seconds(1);
    return s.capture();
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"title", "TITLE", titleScreen, "title.png"},
        {"banner", "TITLE WITH A DOWNLOADED BANNER", bannerScreen},
        {"leaderboard", "LEADERBOARD", leaderboardScreen},
        {"shop", "SHOP: OWNED, WORN, A TAP SHORT OF COINS", shopScreen, "shop.png"},
        {"start", "START", startScreen},
        {"swing", "SWING", swingScreen, "play_swing.png"},
        {"hit", "HIT", hitScreen},
        {"milestone", "MILESTONE", milestoneScreen, "play_milestone.png"},
        {"asteroids", "ASTEROID WARNING", asteroidsScreen},
        {"game_over", "GAME OVER, LONGEST REMARK", gameOverScreen, "play_game_over.png"},
        {"card_revive", "REWARD CARD: REVIVE", reviveCardScreen},
        {"card_coins", "REWARD CARD: COINS", coinCardScreen},
        {"rate_prompt", "RATE PROMPT", ratePromptScreen},
    };
    return all;
}

bool writePng(const Image& image, const std::string& path, int scale = 1) {
    Image big = image;
    if (scale > 1) {
        big.width = image.width * scale;
        big.height = image.height * scale;
        big.rgba.resize(static_cast<std::size_t>(big.width) * big.height * 4);
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                std::copy_n(
                    &image
                         .rgba[(static_cast<std::size_t>(y / scale) * image.width + x / scale) * 4],
                    4, &big.rgba[(static_cast<std::size_t>(y) * big.width + x) * 4]);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(big.rgba.data(), big.width, big.height, 32,
                                                        big.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

void blit(Image& sheet, const Image& part, int left, int top) {
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            const std::uint8_t* p = &part.rgba[(static_cast<std::size_t>(y) * part.width + x) * 4];
            if (p[3] == 0) continue;
            std::copy_n(
                p, 4,
                &sheet.rgba[(static_cast<std::size_t>(top + y) * sheet.width + left + x) * 4]);
        }
}

TEST(ContactSheet, EveryScreenAtBothShapes) {
    const char* out = std::getenv("TOLVARO_CONTACT_SHEET");
    if (!out || !*out) GTEST_SKIP() << "set TOLVARO_CONTACT_SHEET to the picture to write";
    const char* shotsDir = std::getenv("TOLVARO_CONTACT_SHOTS");
    const std::string sheetPath = out;
    const std::string beside = sheetPath.substr(0, sheetPath.find_last_of('/') + 1);

    // Two screens a row, each at 16:9 then 4:3, a caption above.
    constexpr int kPad = 12, kCaption = 16, kWide = 512, kNarrow = 384, kHigh = 288;
    constexpr int kCellWidth = kWide + kPad + kNarrow;
    const int rows = static_cast<int>((screens().size() + 1) / 2);
    Image sheet;
    sheet.width = kPad + 2 * (kCellWidth + kPad);
    sheet.height = kPad + rows * (kCaption + kHigh + kPad);
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 4);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = 0x18, sheet.rgba[i + 1] = 0x14, sheet.rgba[i + 2] = 0x25;
        sheet.rgba[i + 3] = 255;
    }
    const PixelFont font = PixelFont::builtIn();
    for (std::size_t i = 0; i < screens().size(); ++i) {
        const Screen& screen = screens()[i];
        const int left = kPad + static_cast<int>(i % 2) * (kCellWidth + kPad);
        const int top = kPad + static_cast<int>(i / 2) * (kCaption + kHigh + kPad);
        blit(sheet,
             font.draw(screen.caption, 1, Color{0.75f, 0.8f, 0.86f, 1}, nullptr, TextAlign::Left)
                 .image,
             left, top + 2);
        int x = left;
        for (const Shape& shape : kShapes) {
            General::restoreDefaults();
            const Image shot = screen.shoot(shape);
            ASSERT_FALSE(shot.empty()) << screen.name << " at " << shape.name;
            blit(sheet, shot, x, top + kCaption);
            if (shotsDir && *shotsDir)
                writePng(shot,
                         std::string(shotsDir) + "/" + screen.name + "_" + shape.name + ".png", 3);
            if (screen.storeShot && &shape == &kShapes[0]) {
                EXPECT_TRUE(writePng(shot, beside + screen.storeShot, 3)) << screen.storeShot;
            }
            x += shot.width + kPad;
        }
    }
    EXPECT_TRUE(writePng(sheet, out)) << out;
}

}  // namespace
}  // namespace tolvaro::test
