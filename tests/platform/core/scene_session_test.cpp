#include <gtest/gtest.h>

#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_session.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

using Kind = SessionEvent::Kind;

constexpr const char* kButtons = R"({"objects": [
  {"name": "Panel", "children": [{"name": "Play", "components": [{"type": "Probe", "tag": "play"}]}]},
  {"name": "Field", "components": [{"type": "Probe", "tag": "field"}]}
]})";

class SceneSessionTest : public ::testing::Test {
  protected:
    SceneSessionTest() : fx(Probe::registerWith) { Probe::journal.clear(); }
    void click(const std::string& name) {
        fx.engine->inject({InputEvent::Type::ClickObject, {}, name});
        fx.step();
    }
    void letGo() {
        fx.release();
        fx.step();
    }
    SceneSession& session() { return fx.engine->session(); }
    // The presses and releases the probes saw.
    static std::vector<std::string> presses() {
        std::vector<std::string> out;
        for (const std::string& line : Probe::journal)
            if (line.rfind("down:", 0) == 0 || line.rfind("up:", 0) == 0) out.push_back(line);
        return out;
    }
    EngineFixture fx;
};

TEST_F(SceneSessionTest, RecordsThePressesOnTheScenesObjectsByFrameFromTheBuild) {
    fx.step(3);
    fx.loadSceneText(kButtons);
    // A kept-alive screen of the services: its presses are its own business.
    GameObject& overlay = fx.engine->scene().createObject("Overlay");
    fx.engine->scene().createObject("Close", &overlay).addComponent<Probe>()->tag = "close";
    fx.engine->scene().keepAlive(overlay);

    fx.step();
    click("Field");  // frame 2
    fx.step(2);
    letGo();         // frame 5
    click("Close");  // frame 6
    letGo();
    click("Play");   // frame 8
    click("Field");  // frame 9: the press on Play never saw its release
    letGo();

    const SceneSession::Recording& r = session().recording();
    EXPECT_EQ(r.targets, (std::vector<std::string>{"Field", "Panel/Play"}));
    EXPECT_EQ(r.events, (std::vector<SessionEvent>{{2, Kind::Press, 0, 0},
                                                   {5, Kind::Release, 0, 0},
                                                   {8, Kind::Press, 1, 0},
                                                   {9, Kind::Release, 0, 0},
                                                   {9, Kind::Press, 0, 0},
                                                   {10, Kind::Release, 0, 0}}));
    EXPECT_EQ(session().frame(), 10);
    EXPECT_TRUE(session().complete());
}

TEST_F(SceneSessionTest, AReplayedSceneGetsTheRecordedPressesAndNoneOfTheLiveOnes) {
    SceneSession::Recording r;
    r.seed = 77;
    r.targets = {"Panel/Play", "Field"};
    r.events = {{2, Kind::Press, 0, 0}, {4, Kind::Release, 0, 0}, {4, Kind::Press, 1, 0}};
    session().requestReplay(r);
    fx.loadSceneText(kButtons);
    EXPECT_TRUE(session().replaying());
    EXPECT_EQ(session().seed(), 77u);

    click("Field");  // the watcher's own press, at frame 1: dropped
    EXPECT_TRUE(presses().empty());
    fx.step(3);
    EXPECT_EQ(presses(), (std::vector<std::string>{"down:play", "up:play", "down:field"}));
    // Replaying records too: the same events again.
    EXPECT_EQ(session().recording().events.size(), 3u);
    EXPECT_EQ(session().recording().targets, (std::vector<std::string>{"Panel/Play", "Field"}));

    fx.loadSceneText(kButtons);  // the next scene is live again
    EXPECT_FALSE(session().replaying());
}

TEST_F(SceneSessionTest, EachSceneReseedsTheGameAndLevelStreamsFromItsSeed) {
    auto draws = [](Random& r) {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 4; ++i) out.push_back(r.nextU32());
        return out;
    };
    Context& ctx = fx.engine->context();
    fx.loadSceneText(kButtons);
    EXPECT_EQ(session().seed(), 1u);  // the first scene takes the engine's seed
    const auto game = draws(ctx.random());
    const auto level = draws(ctx.levelRandom());
    EXPECT_NE(game, level);

    fx.loadSceneText(kButtons);
    const std::uint64_t second = session().seed();
    EXPECT_NE(second, 1u);
    session().requestSeed(1);
    fx.loadSceneText(kButtons);
    EXPECT_EQ(draws(ctx.random()), game);
    EXPECT_EQ(draws(ctx.levelRandom()), level);

    // A kept seed holds for the same scene built again, and for nothing else.
    session().keepSeedOnReload();
    fx.loadSceneText(kButtons);
    EXPECT_EQ(session().seed(), 1u);
    session().keepSeedOnReload();
    fx.loadSceneText(kButtons, "Elsewhere");
    EXPECT_NE(session().seed(), 1u);
    fx.loadSceneText(kButtons);
    EXPECT_NE(session().seed(), 1u);

    // Another engine with the same seed walks the same sequence of scene seeds.
    EngineFixture other(Probe::registerWith);
    other.loadSceneText(kButtons);
    other.loadSceneText(kButtons);
    EXPECT_EQ(other.engine->session().seed(), second);
}

}  // namespace
}  // namespace tolvaro::test
