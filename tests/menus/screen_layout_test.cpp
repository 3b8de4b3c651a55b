// The screens read at a glance at 16:9 and at 4:3: on each, the parts a player reads stay apart,
// what sits in a frame stays inside it with room to spare, and what is parked stays out of view.
// Every part is measured by drawing it alone and boxing the pixels it changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/quest.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/renderer.hpp"
#include "platform/resources/image.hpp"
#include "platform/services/service_screens.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

// Target pixels, x right and y down, both ends included; empty when nothing was drawn.
struct Box {
    // The box starts inside out, so the first pixel added sets all four edges: 1 << 20 lies beyond
    // the targets measured here and -1 before the first pixel.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;

    bool empty() const { return x1 < x0 || y1 < y0; }
    void add(const Box& o) {
        if (o.empty()) return;
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
    // Both ends belong to a box, so two boxes that share a single column meet, while one ending at
    // x 9 and one starting at x 10 do not. An empty box meets nothing.
    bool meets(const Box& o) const {
        return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    // With an inset of 8, a frame from 100 to 299 allows pixels from 108 to 291. An empty box is
    // within nothing, and nothing is within an empty frame.
    bool within(const Box& o, int inset) const {
        return !empty() && x0 >= o.x0 + inset && x1 <= o.x1 - inset && y0 >= o.y0 + inset &&
               y1 <= o.y1 - inset;
    }
    std::string str() const {
        if (empty()) return "nothing";
        return "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) +
               "," + std::to_string(y1) + ")";
    }
};

struct Shape {
    const char* name;
    int width, height;
};
// Both shapes are 720 high, so only the width differs between the passes.
constexpr Shape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 960, 720}};

// Draws every part of the scene alone, once, and keeps the box of each part's pixels.
class Measured {
  public:
    // Collects the drawn components, switches them all off, then renders once with nothing and
    // once for each part alone. The engine is not stepped in between, so all the boxes belong to
    // the same moment of the scene. The cost is one render for each part plus one.
    Measured(Engine& engine, Renderer& renderer) {
        DrawList list;
        list.collect(engine.scene());
        std::vector<Component*> parts;
        // The draw list gives const pointers, but the parts have to be switched on and off, so
        // mutable ones are kept in a list of their own.
        for (const DrawList::Item& item : list.items())
            parts.push_back(const_cast<Component*>(item.component));
        for (Component* c : parts) c->setEnabled(false);
        renderer.render(engine.scene(), engine.clock());
        const Image clear = renderer.captureTarget();
        // With every part off the picture is all background, so its first pixel is enough to know
        // the clear colour. This must come before changed() is first called, which compares
        // against it.
        clear_ = {clear.rgba[0], clear.rgba[1], clear.rgba[2]};
        for (Component* c : parts) {
            c->setEnabled(true);
            renderer.render(engine.scene(), engine.clock());
            boxes_[c] = changed(renderer.captureTarget());
            c->setEnabled(false);
        }
        // Leaves the parts enabled, so the scene can be stepped and measured again.
        for (Component* c : parts) c->setEnabled(true);
    }

    /// What the object at `path` and everything under it draws; with "=" before the path,
    /// what the object itself draws.
    Box of(Scene& scene, const std::string& path) const {
        // "=hand" gives the hand alone, "hand" the hand together with everything below it.
        const bool own = !path.empty() && path[0] == '=';
        Box b;
        GameObject* o = scene.find(own ? path.substr(1) : path);
        EXPECT_NE(o, nullptr) << "no active object " << path;
        // A path that finds nothing fails the test but still returns an empty box, so the
        // remaining parts are checked too.
        if (o) add(*o, b, !own);
        return b;
    }

    /// What each active object of this name draws, in scene order.
    std::vector<Box> ofEach(Scene& scene, const std::string& name) const {
        std::vector<Box> out;
        // The box is made in the list first and filled in place, so an object that draws nothing
        // still has its entry, an empty one.
        for (GameObject* o : scene.findAll(name)) add(*o, out.emplace_back(), true);
        return out;
    }

  private:
    // Components that were not in the draw list have no box and are skipped. Below the first level
    // the whole subtree is always taken in.
    void add(const GameObject& o, Box& b, bool children) const {
        for (const auto& c : o.components())
            if (auto it = boxes_.find(c.get()); it != boxes_.end()) b.add(it->second);
        if (children)
            for (const auto& child : o.children()) add(*child, b, true);
    }

    // The pixels that differ from the camera's clear colour.
    Box changed(const Image& image) const {
        Box b;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Four bytes a pixel, row after row: at a width of 1280, x 5 in row 2 starts at
                // byte (2 * 1280 + 5) * 4 = 10260. The cast makes the product std::size_t from the
                // start.
                const std::uint8_t* p =
                    &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
                // Alpha is ignored, and a difference of 1 in any colour is enough, so the faint
                // edge of a part belongs to its box.
                if (p[0] == clear_[0] && p[1] == clear_[1] && p[2] == clear_[2]) continue;
                b.add({x, y, x, y});
            }
        return b;
    }

    // The keys are pointers into the scene that was measured. After a scene load or a change in
    // what is drawn, a new Measured has to be taken.
    std::map<const Component*, Box> boxes_;
    std::array<std::uint8_t, 3> clear_{};
};

// A frame and what sits in it: each part inside by `inset` pixels, no two parts meeting.
struct Frame {
    // Left empty, there is no frame around the parts: `inset` is ignored and the parts only have
    // to stay apart.
    std::string frame;
    int inset;
    std::vector<std::string> parts;
};

// Uses EXPECT throughout, so one call reports every misplaced part and every clash with its
// pixels, not just the first.
void expectLaidOut(Scene& scene, const Measured& m, const std::vector<Frame>& frames) {
    for (const Frame& f : frames) {
        const Box outer = f.frame.empty() ? Box{} : m.of(scene, f.frame);
        std::vector<Box> boxes;
        for (const std::string& p : f.parts) {
            boxes.push_back(m.of(scene, p));
            EXPECT_FALSE(boxes.back().empty()) << p << " shows nothing";
            if (!f.frame.empty()) {
                EXPECT_TRUE(boxes.back().within(outer, f.inset))
                    << p << " " << boxes.back().str() << " is not " << f.inset << " pixels inside "
                    << f.frame << " " << outer.str();
            }
        }
        // Starting j after i compares each pair once and never a part with itself.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].meets(boxes[j]))
                    << f.parts[i] << " " << boxes[i].str() << " meets " << f.parts[j] << " "
                    << boxes[j].str();
    }
}

// The play scene at a shape, drawn headless, with the drawn service screens.
class Stage : public PlaySceneFixture {
  public:
    // The video lasts 5 seconds, 300 frames, so its card is still up when a test measures it after
    // 30.
    explicit Stage(const Shape& shape)
        : PlaySceneFixture(
              withEveryService(R"({"ads": {"readyAfterSeconds": 0.1, "videoSeconds": 5}})")) {
        // The renderer is given the clock with each render, so the size set here is the shape that
        // gets measured.
        engine().clock().screenWidth = shape.width;
        engine().clock().screenHeight = shape.height;
        renderer_ = Renderer::createHeadless(app().log(), 1);
        screens_ =
            std::make_unique<ServiceScreens>(ServiceScreens::install(app().services(), ctx()));
    }
    // Steps one frame first, so texts set just before have had a frame to take effect. A test is
    // therefore measured one frame later than its own step calls add up to.
    Measured measure() {
        step();
        return Measured(engine(), *renderer_);
    }
    Scene& scene() { return engine().scene(); }

  private:
    // Members go in reverse order and before the base class, so the screens are destroyed first,
    // then the renderer, and the fixture with its engine last.
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ServiceScreens> screens_;
};

const std::vector<std::string> kHud = {"coinGame", "textGameCoins", "textScore", "scoreUnit",
                                       "hearts_1", "hearts_2",      "hearts_3"};
const std::vector<std::string> kPanelIcons = {"restart", "icon_character", "leaderboard",
                                              "review",  "facebook-share", "icon_share"};

TEST(ScreenLayoutTest, TheGameOverPanelTheCommentatorAndTheHudStayApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Stage s(shape);
        s.startRun();
        s.step(30);
        // Three hits take the three lives and end the run, the way a player would lose it.
        for (int i = 0; i < 3; ++i) s.collideWith("saw");
        s.step(150);  // the shake, the panel and the commentator in, both videos on offer
        // The longest remark there is, and a new best.
        s.setText("CharacterDaemon/Dialog/character_name",
                  "73 mts.? I think that you can do more than 100 mts.");
        s.setText("textGameOverScore", "73");
        s.setText("textGameOverHighScore", "*NEW HIGH SCORE*");
        s.setText("textHighScoreValue", "73");
        // The widest the HUD gets: five-digit coins and metres, a course of the day's mark.
        s.setText("textGameCoins", "99999");
        s.setText("textScore", "99999");
        s.setText("runMark", "DAILY 28 MAY");
        const Measured m = s.measure();
        // The panel is one part here, set against the HUD, the day's mark and the commentator's
        // bubble and figure. What lies on the panel is checked against its frame instead, since it
        // would always meet it.
        std::vector<std::string> top = kHud;
        top.push_back("runMark");
        top.insert(top.end(), {"panelBack", "CharacterDaemon/Dialog", "Body_d", "Head_d"});
        std::vector<std::string> inPanel = {
            "titleGameOver", "textGameOverScore",  "textGameOverHighScore",
            "bestTitle",     "textHighScoreValue", "textStart",
            "ExtraLive",     "videoCoins"};
        inPanel.insert(inPanel.end(), kPanelIcons.begin(), kPanelIcons.end());
        // The nested frames are each measured on their own: buttons keep 8 pixels from the panel's
        // edge, and the icon and label in turn 3 pixels from the edge of their button.
        expectLaidOut(s.scene(), m,
                      {{"", 0, top},
                       {"panelBack", 8, inPanel},
                       {"textStart_face", 3, {"textStart_icon", "textStart_label"}},
                       {"ExtraLive_face", 3, {"ExtraLive_icon", "ExtraLive_label"}},
                       {"bubble", 4, {"character_name"}}});
        // The HUD keeps to its band, the top 24 pixels.
        for (const std::string& part : kHud) EXPECT_LE(m.of(s.scene(), part).y1, 23) << part;
    }
}

TEST(ScreenLayoutTest, TheHintShowsBesideTheStartPanelAndTheParkedPartsAreOutOfView) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Stage s(shape);
        s.step(60);
        Measured m = s.measure();
        // The "=" leaves out whatever hangs below the hand, so the hint's text can be compared
        // with the hand as a part of its own.
        expectLaidOut(s.scene(), m, {{"", 0, {"panelBack", "=hand", "holdText"}}});
        EXPECT_TRUE(m.of(s.scene(), "CharacterDaemon").empty()) << "not seen before its remark";
        EXPECT_TRUE(m.of(s.scene(), "ExtraLive").empty()) << "no revive before a run ended";
        // A press beside the panel starts the run and sends the panel out of view.
        s.engine().inject({InputEvent::Type::PointerDown, {0.2f, 0.5f}, {}});
        s.step(60);
        // Measured anew, because the first boxes still show the panel where it was before the
        // press.
        m = s.measure();
        EXPECT_TRUE(m.of(s.scene(), "GameOver").empty()) << m.of(s.scene(), "GameOver").str();
        EXPECT_TRUE(m.of(s.scene(), "CharacterDaemon").empty());
    }
}

TEST(ScreenLayoutTest, TheTitlesLogoButtonsBannerAndFiguresStayApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Stage s(shape);
        s.ctx().loadScene("scene_intro");
        s.step(180);  // every figure has landed
        const Measured m = s.measure();
        std::vector<std::string> top = {
            "textTitle", "subtitle",       "restart",    "icon_character", "leaderboard",
            "review",    "facebook-share", "icon_share", "banner",         "stage"};
        for (const char* f : {"Glam", "Country", "Punk", "Grunge", "Grim", "Vampire", "HeavyMetal"})
            top.push_back(f);
        // The figures stand on the stage: their feet may touch it.
        std::vector<std::string> notStage(top.begin(), top.end());
        // The erase needs "stage" to be in the list above; std::find would otherwise return the
        // end, which must not be erased.
        notStage.erase(std::find(notStage.begin(), notStage.end(), "stage"));
        expectLaidOut(s.scene(), m,
                      {{"", 0, notStage}, {"restart_face", 3, {"restart_icon", "restart_label"}}});
        const Box stage = m.of(s.scene(), "stage");
        for (const char* part : {"textTitle", "restart", "banner", "icon_share"})
            EXPECT_FALSE(m.of(s.scene(), part).meets(stage)) << part;
        for (const char* f : {"Glam", "HeavyMetal"}) {
            const Box b = m.of(s.scene(), f);
            // y runs downwards, so y1 is the row of the feet and y0 the top row of the stage. With
            // the top at 500, feet from 499 to 501 pass.
            EXPECT_NEAR(b.y1, stage.y0, 1) << f << " stands on the stage";
        }
    }
}

TEST(ScreenLayoutTest, TheShopsFiguresStandsAndMarksStayApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Stage s(shape);
        // With 75 coins the fourth figure, priced at 90, is 15 short, and the tap on it brings up
        // the shortfall mark that is measured below.
        General::TotalCoinsCollected = 75;
        s.app().prefs().setInt("misc/character_ninja_unlocked", 1);
        s.ctx().loadScene("scene_unlock");
        s.step(2);
        s.click("Head_Figure4");  // 15 coins short
        s.step(2);
        const Measured m = s.measure();
        std::vector<Frame> frames;
        std::vector<std::string> top = {"back", "shopTitle", "shopHint", "coinIcon",
                                        "textGameCoins"};
        // Names stand apart from the stands, so both go on the top list. The badge or the price
        // belongs inside its stand, 4 pixels from the edge: the first two slots carry a badge, the
        // other eight a price.
        for (int i = 1; i <= 10; ++i) {
            const std::string n = std::to_string(i);
            top.push_back("Slot" + n + "/stand");
            top.push_back("Figure" + n + "/Head_Figure" + n + "/character_name");
            frames.push_back({"Slot" + n + "/stand",
                              4,
                              {i <= 2 ? "Slot" + n + "/badge"
                                      : "Figure" + n + "/Head_Figure" + n + "/character_price"}});
        }
        top.push_back("Slot4/shortfall");
        // The top list grows to 26 parts, which makes 325 pairs to compare.
        frames.insert(frames.begin(), {"", 0, top});
        expectLaidOut(s.scene(), m, frames);
    }
}

// A milestone that drops asteroids: its banner, the achievement's notice and a warning over
// each rock to come, with the HUD, all apart.
TEST(ScreenLayoutTest, AMilestoneItsNoticeAndTheAsteroidWarningsStayApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Stage s(shape);
        s.startRun();
        s.step(30);
        // Fires the milestone directly, so the run need not get that far.
        s.object("LinearQuest400").getComponent<Quest>()->onTriggerEnter2D(s.object("Body"));
        s.step(24);
        const Measured m = s.measure();
        std::vector<std::string> names = kHud;
        names.insert(names.end(), {"txtDistance", "ServiceOverlay/AchievementNotice"});
        std::vector<Box> boxes;
        for (const std::string& n : names) boxes.push_back(m.of(s.scene(), n));
        // The warnings are clones with one name, so a path cannot tell them apart. They are
        // measured together and numbered here, which is why the pairs are compared below and not
        // by expectLaidOut, which takes paths.
        const std::vector<Box> warnings = m.ofEach(s.scene(), "AsteroidWarning(Clone)");
        // Without a warning on screen the checks below would pass and prove nothing about them.
        ASSERT_GE(warnings.size(), 1u) << "the milestone drops asteroids";
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            boxes.push_back(warnings[i]);
            names.push_back("warning " + std::to_string(i));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FALSE(boxes[i].empty()) << names[i] << " shows nothing";
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].meets(boxes[j]))
                    << names[i] << " " << boxes[i].str() << " meets " << names[j] << " "
                    << boxes[j].str();
        }
    }
}

TEST(ScreenLayoutTest, TheVideoCardsRewardBarAndCloseButtonStayApart) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Stage s(shape);
        s.startRun();
        for (int i = 0; i < 3; ++i) s.collideWith("saw");
        s.step(150);
        s.click("ExtraLive");
        s.step(30);
        const Measured m = s.measure();
        const std::string card = "ServiceOverlay/VideoCard/";
        // The reward's icon and text are held against their own small frame, and that frame, the
        // close button, the bar and the countdown against the card.
        expectLaidOut(s.scene(), m,
                      {{card + "Card",
                        2,
                        {card + "RewardFrame", card + "Close", card + "Track", card + "Countdown"}},
                       {card + "RewardFrame", 1, {card + "RewardIcon", card + "RewardText"}}});
    }
}

}  // namespace
}  // namespace tolvaro::test
