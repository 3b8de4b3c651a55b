#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro::test {
namespace {

using Placed = std::tuple<std::string, float, float>;

// Every placed copy of a template in the level, by name and position.
std::vector<Placed> placements(Scene& scene) {
    std::vector<Placed> out;
    for (const char* name : {"coin", "potion_heart", "saw", "spikes", "spike_column", "block"})
        for (GameObject* o : scene.findAll(name))
            if (o->position().x > -300) out.emplace_back(name, o->position().x, o->position().y);
    std::sort(out.begin(), out.end());
    return out;
}

// Carries the frozen player along the level in steps, letting the level grow and clear behind,
// and notes what was placed at each stop.
std::vector<std::vector<Placed>> walkTheCourse(std::uint64_t seed, int screenWidth, bool drawMore) {
    PlaySceneFixture fx("", seed);
    fx.engine().clock().screenWidth = screenWidth;
    std::vector<std::vector<Placed>> seen;
    for (float x = 0; x <= 400; x += 40) {
        fx.find("Player")->setPosition({x, 1, 0});
        for (int frame = 0; frame < 30; ++frame) {
            // Draws of the game's own (hit sounds, comments, shakes) never move the level's.
            if (drawMore) fx.engine().context().random().nextU32();
            fx.step();
        }
        seen.push_back(placements(fx.engine().scene()));
    }
    return seen;
}

TEST(CourseTest, TheLevelComesOutTheSameFromTheSameSeedWhateverElseHappens) {
    const auto plain = walkTheCourse(5, 1280, false);
    ASSERT_FALSE(plain.back().empty());
    EXPECT_EQ(walkTheCourse(5, 960, true), plain);  // a 4:3 screen, and other draws between
    EXPECT_NE(walkTheCourse(6, 1280, false), plain);
}

}  // namespace
}  // namespace tolvaro::test
