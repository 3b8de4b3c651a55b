/*
 * Fires the distance markers of the play scene, mostly by handing a named object straight to a
 * marker's trigger handler, and then reads back what changed. The effects are spread over the
 * global distance, the "txtDistance" label, the sky tint, the third placement rule, the asteroid
 * copies, the marker's "Music" children, the log and the achievement progress. Achievement reports
 * are checked only after stepping some frames, the other effects of a direct call right away. The
 * trigger handler goes by the marker's name, so a renamed marker counts as one for another
 * distance.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/quest.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/services/local_game_services.hpp"
#include "state/general.hpp"
#include "terrain/prefab_rule.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro::test {
namespace {

// The reference points into the displayer's live rule list, so reading it after a milestone shows
// the changed values. A test that needs the old values has to copy the rule first, as the one for
// "LinearQuest75" does.
Karnwell::PrefabRule& rule(PlaySceneFixture& fx, std::size_t index) {
    return (*fx.object("Karnwell").getComponent<Karnwell::TerrainDisplayer>()->PrefabRules)[index];
}

// Physics plays no part here: the handler runs even after the marker's collider has been switched
// off. The asteroid test relies on this to fire one marker hundreds of times in the same run.
void pass(PlaySceneFixture& fx, const std::string& marker, const std::string& entering) {
    fx.object(marker).getComponent<Quest>()->onTriggerEnter2D(fx.object(entering));
}

// Falling asteroids: copies of the template under "Canvas", which is named alike.
std::vector<GameObject*> asteroids(PlaySceneFixture& fx) {
    // The template carries the same name as its copies, so it is told apart by address. The
    // pointers stay usable only until the scene destroys the rocks.
    std::vector<GameObject*> out;
    for (GameObject* o : fx.engine().scene().findAll("Asteroid"))
        if (o != &fx.object("Canvas/Asteroid")) out.push_back(o);
    return out;
}

// A milestone adds one "Music" child when it fires, so the count tells how often the marker has
// fired: 0 before, 1 after, 2 if it fired twice.
std::size_t jingles(PlaySceneFixture& fx, const std::string& marker) {
    std::size_t n = 0;
    for (const auto& child : fx.object(marker).children())
        if (child->name() == "Music") ++n;
    return n;
}

TEST(MilestonesTest, EachMilestoneTintsTheSkyChangesTheLevelAndReportsItsAchievement) {
    // Each row is the state expected right after its marker, not the difference from the row
    // before. Only the asteroid bounds count what this marker alone added.
    struct Case {
        const char* marker;
        int distance;
        const char* sky;
        Vec3 offset;  // of the third placement rule, after this milestone
        float minRepeat, maxRepeat;
        float pitch;
        std::size_t fewestAsteroids, mostAsteroids;
        const char* achievement;
        const char* line;
    };
    // All five markers are fired in ascending order in one run, so changes pile up as they do for
    // a player. The order of the rows matters: the asteroids of one milestone may still be there
    // at the next.
    PlaySceneFixture fx;
    fx.startRun();
    // The rope control's own rule changes at scene start.
    EXPECT_EQ(rule(fx, 0).MinRepeatDistance, 20);
    EXPECT_EQ(rule(fx, 0).MaxRepeatDistance, 100);
    EXPECT_EQ(rule(fx, 1).MinRepeatDistance, 10);
    EXPECT_EQ(rule(fx, 1).MaxRepeatDistance, 200);
    EXPECT_EQ(rule(fx, 2).Offset.y, 50);
    // The third rule's own repeat distances are read from the scene, because the first three
    // milestones must leave them as they were. Only 400 and 600 set new ones, to 20 to 100 and
    // then to 20 to 50.
    const float minRepeat = rule(fx, 2).MinRepeatDistance;
    const float maxRepeat = rule(fx, 2).MaxRepeatDistance;
    for (const Case& c : std::vector<Case>{{"LinearQuest50",
                                            50,
                                            "#BCDDFFFF",
                                            {0, 5, 0},
                                            minRepeat,
                                            maxRepeat,
                                            1.0f,
                                            0,
                                            0,
                                            "ach.distance.50",
                                            "Successfully reported achievement 50 ft"},
                                           {"LinearQuest100",
                                            100,
                                            "#FFB8EEFF",
                                            {0, 5, 0},
                                            minRepeat,
                                            maxRepeat,
                                            1.1f,
                                            1,
                                            2,
                                            "ach.distance.100",
                                            "Successfully reported achievement 100 ft"},
                                           {"LinearQuest200",
                                            200,
                                            "#FFFFFFFF",
                                            {0, 5, 0},
                                            minRepeat,
                                            maxRepeat,
                                            1.2f,
                                            2,
                                            3,
                                            "ach.distance.200",
                                            "Successfully reported achievement 200 ft"},
                                           {"LinearQuest400",
                                            400,
                                            "#A3A2BFFF",
                                            {0, 5, 0},
                                            20,
                                            100,
                                            1.3f,
                                            2,
                                            4,
                                            "ach.distance.400",
                                            "Successfully reported achievement 400 ft"},
                                           {"LinearQuest600",
                                            600,
                                            "#FFB8EEFF",
                                            {0, 5, 0},
                                            20,
                                            50,
                                            1.4f,
                                            0,
                                            0,
                                            "ach.distance.600",
                                            "Successfully reported achievement 600 ft"}}) {
        SCOPED_TRACE(c.marker);
        // Rocks from earlier markers may still be falling, so only the increase is held against
        // the bounds. With 3 rocks left over and 5 afterwards, this marker made 5 - 3 = 2. No
        // frame is stepped between the two counts, so none can vanish in between and wrap the
        // unsigned difference.
        const std::size_t rocksBefore = asteroids(fx).size();
        pass(fx, c.marker, "Body");
        EXPECT_EQ(General::CurrentDistance, c.distance);
        EXPECT_EQ(fx.text("txtDistance"), std::to_string(c.distance));
        EXPECT_EQ(fx.tint("Background"), c.sky);
        const Karnwell::PrefabRule& third = rule(fx, 2);
        EXPECT_EQ(third.Offset.x, c.offset.x);
        EXPECT_EQ(third.Offset.y, c.offset.y);
        EXPECT_EQ(third.Offset.z, c.offset.z);
        EXPECT_EQ(third.MinRepeatDistance, c.minRepeat);
        EXPECT_EQ(third.MaxRepeatDistance, c.maxRepeat);
        // An assertion, because the next check looks up the "Music" child by path, and that lookup
        // throws when the child is missing.
        ASSERT_EQ(jingles(fx, c.marker), 1u);
        EXPECT_FLOAT_EQ(
            fx.object(std::string(c.marker) + "/Music").getComponent<AudioSource>()->pitch,
            c.pitch);
        const std::size_t rocks = asteroids(fx).size() - rocksBefore;
        EXPECT_GE(rocks, c.fewestAsteroids);
        EXPECT_LE(rocks, c.mostAsteroids);
        // The collider goes off once the marker has fired, which keeps the ragdoll from setting it
        // off again when it swings back.
        EXPECT_FALSE(fx.object(c.marker).getComponent<BoxCollider2D>()->enabled());
        // The report's log line and the progress are read after two more frames, not straight
        // after the trigger.
        fx.step(2);
        EXPECT_TRUE(fx.logged(c.line));
        EXPECT_EQ(fx.gameServices().achievementProgress(c.achievement), 100.0);
    }
    // The banner pops up and shrinks away again.
    EXPECT_GT(fx.object("txtDistance").localScale().x, 0.5f);
    // At 60 frames a second this is two seconds, enough for the banner to shrink to a scale of
    // nearly 0.
    fx.step(120);
    EXPECT_NEAR(fx.object("txtDistance").localScale().x, 0, 1e-3f);
}

// The configuration makes every report fail. The lines are compared whole, so the blank at the end
// of those for 50, 100 and 200 matters, as does its absence for 400 and 600.
TEST(MilestonesTest, FailedReportsLogTheirOwnLinesWithTheirTrailingBlanks) {
    PlaySceneFixture fx(R"({"gameServices": {"reportSucceeds": false}})");
    fx.startRun();
    for (const char* marker :
         {"LinearQuest50", "LinearQuest100", "LinearQuest200", "LinearQuest400", "LinearQuest600"})
        pass(fx, marker, "Body");
    fx.step(2);
    for (const char* line :
         {"Failed to report achievement 50 ", "Failed to report achievement 100 ",
          "Failed to report achievement 200 ", "Failed to report achievement 400",
          "Failed to report achievement 600"})
        EXPECT_TRUE(fx.logged(line)) << '"' << line << '"';
    // Five different lines were found above, so a total of five means that each marker reported
    // once and did not try again.
    EXPECT_EQ(fx.log().count("Failed to report achievement"), 5);
    EXPECT_EQ(fx.log().count("Successfully reported"), 0);
}

// The count bound is drawn anew after each asteroid, so "400" gives 2, 3 or 4 with chances
// 1/3, 4/9 and 2/9.
TEST(MilestonesTest, AsteroidCountsAndPlacesStayWithinTheirBounds) {
    // `startFrom` to `startTo` is the range of the local x position with both ends included.
    // `shares` maps an asteroid count to the part of all draws that should give it.
    struct Case {
        const char* marker;
        int fewest, most;
        int startFrom, startTo;
        std::map<int, double> shares;
    };
    PlaySceneFixture fx;
    fx.startRun();
    // With 900 draws a share of 0.5 has a standard deviation of about 0.017, so the tolerance of
    // 0.06 is more than three deviations wide. Fewer draws would need a wider tolerance.
    constexpr int kDraws = 900;
    // The shares of "400" follow from a bound of 2, 3 or 4, each equally likely. Two rocks remain
    // if the first bound is 2: 1/3. A third comes otherwise and is the last if the next bound is
    // at most 3: 2/3 * 2/3 = 4/9. The rest, 2/3 * 1/3 = 2/9, get a fourth.
    for (const Case& c : std::vector<Case>{
             {"LinearQuest100", 1, 2, 0, 399, {{1, 0.5}, {2, 0.5}}},
             {"LinearQuest200", 2, 3, 0, 399, {{2, 0.5}, {3, 0.5}}},
             {"LinearQuest400", 2, 4, -200, 199, {{2, 1.0 / 3}, {3, 4.0 / 9}, {4, 2.0 / 9}}}}) {
        SCOPED_TRACE(c.marker);
        std::map<int, int> counts;
        for (int seed = 1; seed <= kDraws; ++seed) {
            // A seed of its own for each draw makes the results repeatable and independent of how
            // many random numbers the draw before used up.
            fx.ctx().random().reseed(static_cast<std::uint64_t>(seed));
            pass(fx, c.marker, "Body");
            const std::vector<GameObject*> rocks = asteroids(fx);
            ++counts[static_cast<int>(rocks.size())];
            for (GameObject* rock : rocks) {
                EXPECT_EQ(rock->parent(), &fx.object("Canvas"));
                const Vec3 at = rock->localPosition();
                EXPECT_GE(at.x, c.startFrom);
                EXPECT_LE(at.x, c.startTo);
                EXPECT_GE(at.y, 500);
                EXPECT_LE(at.y, 699);
                const Vec3 scale = rock->localScale();
                EXPECT_GE(scale.x, 20);
                EXPECT_LE(scale.x, 39);
                EXPECT_EQ(scale.y, scale.x);
                EXPECT_EQ(scale.z, 2);
                // Removed at once, since no frame is stepped in this loop. Rocks left standing
                // would be counted again in the next draw.
                fx.engine().scene().destroyImmediate(*rock);
            }
            // The list of children is copied first, because destroying a child changes the list
            // that the loop would be walking.
            for (const auto& music : std::vector(fx.object(c.marker).children()))
                fx.engine().scene().destroyImmediate(*music);
        }
        for (const auto& [count, times] : counts) {
            EXPECT_GE(count, c.fewest);
            EXPECT_LE(count, c.most);
        }
        // Indexing the map yields 0 for a count that never came up, so a missing outcome fails the
        // comparison instead of being skipped.
        for (const auto& [count, share] : c.shares)
            EXPECT_NEAR(counts[count] / static_cast<double>(kDraws), share, 0.06) << count;
    }
}

TEST(MilestonesTest, AMarkerFiresOnlyForTheBodyAndOnlyOncePerGame) {
    PlaySceneFixture fx;
    fx.startRun();
    for (const char* other : {"Head", "Player", "Leg1", "Arm2", "Roof", "Floor"}) {
        pass(fx, "LinearQuest100", other);
        EXPECT_EQ(General::CurrentDistance, 0) << other;
        EXPECT_EQ(jingles(fx, "LinearQuest100"), 0u) << other;
    }
    // Pieces that don't count must not use the marker up either: its trigger is still on for the
    // body.
    EXPECT_TRUE(fx.object("LinearQuest100").getComponent<BoxCollider2D>()->enabled());

    // Swing the ragdoll through the marker, out and back again.
    GameObject& marker = fx.object("LinearQuest100");
    const Vec3 home = marker.position();
    // Here the marker is brought to the body and the physics step has to find the overlap, so the
    // collider's state matters, unlike in a direct call of the handler.
    auto moveOnto = [&] {
        const Vec3 body = fx.object("Body").position();
        marker.setPosition({body.x, 0, 0});
        fx.step();
    };
    moveOnto();
    EXPECT_EQ(General::CurrentDistance, 100);
    EXPECT_EQ(jingles(fx, "LinearQuest100"), 1u);
    // Two frames far away end the overlap, so the next move would be a fresh entry if the trigger
    // were still on. The distance is then zeroed, because a second firing would otherwise just
    // write 100 over 100 and go unseen.
    marker.setPosition(home);
    fx.step(2);
    General::CurrentDistance = 0;
    moveOnto();
    EXPECT_EQ(General::CurrentDistance, 0);
    EXPECT_EQ(jingles(fx, "LinearQuest100"), 1u);
}

TEST(MilestonesTest, AMarkerForAnotherDistanceOnlySetsTheDistance) {
    PlaySceneFixture fx;
    fx.startRun();
    const std::string sky = fx.tint("Background");
    // A copy, not a reference: through a reference the later comparisons would hold the rule
    // against itself.
    const Karnwell::PrefabRule before = rule(fx, 2);
    GameObject& marker = fx.object("LinearQuest50");
    // The distance is taken from the name, so this marker now stands for 75, which has no
    // milestone. Distance and label change and the trigger goes off; sky, rules, rocks, music and
    // reports stay untouched.
    marker.setName("LinearQuest75");
    const std::size_t rocks = asteroids(fx).size();
    pass(fx, "LinearQuest75", "Body");
    fx.step(2);
    EXPECT_EQ(General::CurrentDistance, 75);
    EXPECT_EQ(fx.text("txtDistance"), "75");
    EXPECT_EQ(jingles(fx, "LinearQuest75"), 0u);
    EXPECT_EQ(fx.tint("Background"), sky);
    EXPECT_EQ(rule(fx, 2).Offset.y, before.Offset.y);
    EXPECT_EQ(rule(fx, 2).MinRepeatDistance, before.MinRepeatDistance);
    EXPECT_EQ(rule(fx, 2).MaxRepeatDistance, before.MaxRepeatDistance);
    EXPECT_EQ(asteroids(fx).size(), rocks);
    EXPECT_EQ(fx.log().count("reported achievement"), 0);
    EXPECT_FALSE(marker.getComponent<BoxCollider2D>()->enabled());
}

}  // namespace
}  // namespace tolvaro::test
