#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace tolvaro::test {
namespace {

constexpr float kFloorTop = -5.2f;

struct Placed {
    std::string name;
    float x, bottom, top;
};

bool isHazard(const std::string& name) {
    return name != "coin" && name != "potion_heart" && name != "xxx";
}

// Every object the level places on the way to `distance`, once per placement.
std::vector<Placed> layOut(std::uint64_t seed, float distance, float& hudBottom) {
    PlaySceneFixture fx("", seed);
    fx.startRun();
    hudBottom = 1e9f;
    for (const char* hud :
         {"hearts_1", "hearts_2", "hearts_3", "textScore", "coinGame", "textGameCoins"})
        hudBottom = std::min(hudBottom, fx.object(hud).position().y);
    std::vector<Placed> placed;
    std::set<std::pair<const GameObject*, int>> seen;
    fx.carryTo(distance, [&] {
        GameObject* manager = fx.find("Prefab Manager");
        if (!manager) return;
        for (const auto& child : manager->children()) {
            if (!child->activeInHierarchy() || child->name() == "xxx") continue;
            const Vec3 p = child->position();
            // A reused copy counts again where it is placed anew.
            if (!seen.insert({child.get(), static_cast<int>(p.x * 10)}).second) continue;
            const auto* sprite = child->getComponent<SpriteRenderer>();
            const float h = sprite ? sprite->worldSize().y : 0;
            const float below = sprite ? sprite->pivot.y * h : 0;
            placed.push_back({child->name(), p.x, p.y - below, p.y - below + h});
        }
    });
    return placed;
}

// The level stays alive as far as anyone swings: every 100 m up to 5 km holds hazards and coins,
// and now and then a potion; nothing sinks into the floor or rises behind the HUD; the first
// 50 m are free and the first hazard comes before 80 m; past the milestones it gets harder.
TEST(LevelTest, EveryHundredMetresHoldsHazardsAndCoinsBetweenTheFloorAndTheHud) {
    constexpr int kHundreds = 51;
    for (std::uint64_t seed : {1, 2}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        float hudBottom = 0;
        const std::vector<Placed> placed = layOut(seed, kHundreds * 100 + 20, hudBottom);
        std::map<int, int> hazards, coins, potions;
        float firstHazard = 1e9f;
        for (const Placed& p : placed) {
            const int hundred = static_cast<int>(p.x / 100);
            if (isHazard(p.name)) {
                ++hazards[hundred];
                firstHazard = std::min(firstHazard, p.x);
            }
            if (p.name == "coin") ++coins[hundred];
            if (p.name == "potion_heart") ++potions[hundred / 10];
            EXPECT_GE(p.bottom, kFloorTop) << p.name << " at " << p.x;
            // Clear of the HUD by more than half a heart's height.
            EXPECT_LT(p.top, hudBottom - 0.8f) << p.name << " at " << p.x;
        }
        EXPECT_GE(firstHazard, 50);
        EXPECT_LT(firstHazard, 80);
        for (int hundred = 0; hundred < kHundreds; ++hundred) {
            EXPECT_GE(hazards[hundred], 1) << hundred * 100 << " m";
            EXPECT_GE(coins[hundred], 1) << hundred * 100 << " m";
        }
        for (int thousand = 0; thousand < kHundreds / 10; ++thousand)
            EXPECT_GE(potions[thousand], 1) << thousand << " km";
        int early = 0, late = 0;
        for (int hundred = 1; hundred < 4; ++hundred) early += hazards[hundred];
        for (int hundred = 7; hundred < kHundreds; ++hundred) late += hazards[hundred];
        EXPECT_GT(late / (kHundreds - 7.0), early / 3.0);
    }
}

}  // namespace
}  // namespace tolvaro::test
