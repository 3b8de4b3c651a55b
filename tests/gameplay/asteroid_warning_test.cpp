#include "gameplay/asteroid_warning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/quest.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace tolvaro::test {
namespace {

std::vector<GameObject*> rocks(PlaySceneFixture& fx) {
    std::vector<GameObject*> out;
    for (GameObject* o : fx.engine().scene().findAll("Asteroid"))
        if (o != &fx.object("Canvas/Asteroid")) out.push_back(o);
    return out;
}

std::vector<GameObject*> signs(PlaySceneFixture& fx) {
    return fx.engine().scene().findAll("AsteroidWarning(Clone)");
}

// The top of the view in the canvas's units.
float viewTop(PlaySceneFixture& fx) {
    const Camera* camera = Camera::main(fx.engine().scene());
    return camera->orthographicSize /
           fx.object("Canvas").getComponent<Canvas>()->unitsPerReference();
}

// Where the rock's drawn bottom is, in the canvas's units.
float bottomOf(GameObject& rock) {
    const auto* sprite = rock.getComponent<SpriteRenderer>();
    return rock.localPosition().y - sprite->pivot.y * sprite->worldSize().y * rock.localScale().y;
}

// Every rock a milestone drops has its sign from the drop on, at the top of the play field over
// the spot where the rock will come into view, until the rock is in sight.
TEST(AsteroidWarningTest, EachDroppedRockIsSignalledWhereItWillComeIn) {
    for (const char* marker : {"LinearQuest100", "LinearQuest200", "LinearQuest400"}) {
        SCOPED_TRACE(marker);
        PlaySceneFixture fx;
        fx.startRun();
        fx.object(marker).getComponent<Quest>()->onTriggerEnter2D(fx.object("Body"));
        const std::vector<GameObject*> dropped = rocks(fx);
        ASSERT_FALSE(dropped.empty());
        ASSERT_EQ(signs(fx).size(), dropped.size());
        const auto& settings = *fx.object("Canvas/AsteroidWarning").getComponent<AsteroidWarning>();
        // The rock shows once it comes out from under the ceiling.
        const float top = viewTop(fx) - settings.hiddenBand;
        ASSERT_GT(settings.hiddenBand, 0);
        for (GameObject* sign : signs(fx)) {
            EXPECT_EQ(sign->parent(), &fx.object("Canvas"));
            EXPECT_FLOAT_EQ(sign->localPosition().y, viewTop(fx) - settings.belowTop);
            EXPECT_LT(sign->localPosition().y, top);
        }
        // Follow each rock in: its sign stands where it crosses the top and goes as it shows.
        std::vector<float> signX;
        for (GameObject* sign : signs(fx)) signX.push_back(sign->localPosition().x);
        std::vector<bool> seen(dropped.size(), false);
        for (int frame = 0; frame < 6 * 60; ++frame) {
            std::vector<float> before;
            for (GameObject* rock : dropped) before.push_back(bottomOf(*rock));
            const std::size_t shownBefore = signs(fx).size();
            fx.step();
            for (std::size_t i = 0; i < dropped.size(); ++i) {
                if (seen[i] || bottomOf(*dropped[i]) >= top) continue;
                seen[i] = true;
                // Its sign goes with the next frame (the rock moves after the frame's steps),
                // and one of the signs stood right over this rock's way in.
                fx.step();
                EXPECT_LT(signs(fx).size(), shownBefore);
                bool over = false;
                for (float x : signX)
                    over = over || std::abs(x - dropped[i]->localPosition().x) < 12;
                EXPECT_TRUE(over) << "rock " << i << " came in at "
                                  << dropped[i]->localPosition().x;
                EXPECT_GT(before[i], top);
            }
        }
        for (std::size_t i = 0; i < dropped.size(); ++i) EXPECT_TRUE(seen[i]) << "rock " << i;
        EXPECT_TRUE(signs(fx).empty());
    }
}

// The sign only shows what the milestone drew: the rocks fall as they would without it, and the
// game's random source is where it would be.
TEST(AsteroidWarningTest, TheSignDrawsNothingFromTheGamesRandomSource) {
    struct Outcome {
        std::vector<Vec3> rocks;
        int nextDraw = 0;
    };
    auto run = [](bool withSigns) {
        PlaySceneFixture fx;
        fx.startRun();
        if (!withSigns) fx.engine().scene().destroyImmediate(fx.object("Canvas/AsteroidWarning"));
        fx.object("LinearQuest400").getComponent<Quest>()->onTriggerEnter2D(fx.object("Body"));
        fx.step(90);
        Outcome o;
        for (GameObject* rock : rocks(fx)) o.rocks.push_back(rock->localPosition());
        o.nextDraw = fx.ctx().random().range(0, 1 << 30);
        return o;
    };
    const Outcome with = run(true), without = run(false);
    ASSERT_FALSE(with.rocks.empty());
    EXPECT_EQ(with.rocks.size(), without.rocks.size());
    for (std::size_t i = 0; i < with.rocks.size() && i < without.rocks.size(); ++i)
        EXPECT_EQ(with.rocks[i], without.rocks[i]) << "rock " << i;
    EXPECT_EQ(with.nextDraw, without.nextDraw);
}

TEST(AsteroidWarningTest, ARockComesInWhereItsLowestPointCrossesTheTop) {
    struct Case {
        AsteroidWarning::Fall fall;
        float top, lowest, fraction;
    };
    for (const Case& c :
         std::vector<Case>{{{{100, 600}, {-300, -500}, 0, 2}, 240, 40, 320.0f / 1100},
                           {{{0, 500}, {0, -500}, 1, 2}, 300, 0, 0.2f},
                           {{{0, 250}, {0, -500}, 0, 2}, 240, 20, 0},  // already in sight
                           {{{0, -500}, {0, -500}, 0, 2}, 240, 20, 0}}) {
        EXPECT_NEAR(AsteroidWarning::entryFraction(c.fall, c.top, c.lowest), c.fraction, 1e-5f);
    }
}

TEST(AsteroidWarningTest, TheSignHasItsSound) {
    PlaySceneFixture fx;
    EXPECT_NE(fx.object("Canvas/AsteroidWarning").getComponent<AsteroidWarning>()->sound, nullptr);
}

}  // namespace
}  // namespace tolvaro::test
