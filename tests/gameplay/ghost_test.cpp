/*
 * Checks that a bot's run can be played again exactly and that the ghost made from a saved run
 * does not disturb the run beside it. Sessions are opened on a numbered course, and what one
 * leaves in its data folder is handed to the next by passing or copying that folder. The
 * comparisons are exact, so both sides must stop at the same frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "gameplay/ghost.hpp"
#include "gameplay/run_replay.hpp"
#include "gameplay/run_tracker.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/preference_store.hpp"
#include "reliability/bot_session.hpp"
#include "state/general.hpp"
#include "state/run_code.hpp"
#include "state/run_history.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kPieces[] = {"Head", "Body", "Player", "Arm2", "Leg1", "Leg2"};

// Gives null while the scene has no such object, so the callers that poll it frame by frame test
// the result first.
template <class T>
T* findIn(BotSession& s) {
    return s.fx().engine().scene().findObjectOfType<T>();
}

TEST(RunReplayTest, ARunPlaysAgainFromItsCodeToTheSameDistanceBitForBit) {
    BotSession live("Main", "", 5);
    ASSERT_TRUE(live.playUntil(
        [&] { return findIn<RunTracker>(live) && findIn<RunTracker>(live)->lastRun(); }, 20000));
    const RunTracker& tracker = *findIn<RunTracker>(live);
    // The replay is fed from the decoded text and not from the tracker's record, so a field lost
    // in the code would show up here.
    const RunRecord run = RunCode::decode(tracker.lastCode());
    EXPECT_EQ(run, *tracker.lastRun());
    EXPECT_EQ(run.distance, General::LastScore);
    // Keeps the test from passing on a run that ended almost where it began.
    EXPECT_GT(run.distance, 20);
    const GeneralSnapshot liveGeneral = GeneralSnapshot::capture();

    RunReplay replay(live.fx().ctx(), run);
    // Stops at the run's own end, the moment at which the live session was left. Stepping either
    // one further would move its pieces and spoil the comparison.
    replay.stepTo(run.end);
    EXPECT_EQ(replay.general().LastScore, run.distance);
    EXPECT_TRUE(replay.general().GameOver);
    for (const char* piece : kPieces) {
        SCOPED_TRACE(piece);
        // The same place to the last bit, not merely nearby.
        EXPECT_EQ(replay.scene().find(piece)->position(), live.fx().find(piece)->position());
    }
    // The replay left the live session record as it was.
    EXPECT_EQ(GeneralSnapshot::capture(), liveGeneral);
}

// Plays a while on course 5 from a copy of the data folder; what the game ends with.
nlohmann::json playOnCourseFive(const std::string& dataDir, const std::string& config,
                                bool& ghostShowed) {
    BotSession s("Main", config, 5, dataDir);
    ghostShowed = false;
    // A fixed number of frames, whatever happens in the run, so that two calls can be compared at
    // the same moment.
    for (int frame = 0; frame < 2400; ++frame) {
        s.play(1);
        if (const Ghost* ghost = findIn<Ghost>(s); ghost && ghost->showing()) ghostShowed = true;
    }
    // The app's dump and the coordinates of the pieces go into one JSON value, so a single
    // comparison covers both.
    nlohmann::json out = valueToJson(s.fx().app().dump());
    for (const char* piece : kPieces) {
        const Vec3 p = s.fx().find(piece)->position();
        out["pieces"][piece] = {p.x, p.y, p.z};
    }
    return out;
}

TEST(GhostTest, TheBestRunsGhostSwingsOnItsCourseAndChangesNothingOfTheRun) {
    const std::string kept = makeTempDir();
    {
        // The inner scope closes this session before its folder is copied.
        BotSession first("Main", "", 5, kept);
        ASSERT_TRUE(first.playGameOvers(1, 20000));
    }
    // Each session plays on its own copy; in a shared folder the second would start from what the
    // first had saved.
    const std::string withGhost = makeTempDir(), without = makeTempDir();
    for (const std::string& to : {withGhost, without})
        std::filesystem::copy(kept, to,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    // The flags start at the opposite of what is expected, so each check passes only if the
    // function really set its flag.
    bool showed = false, showedOff = true;
    const nlohmann::json on = playOnCourseFive(withGhost, "", showed);
    const nlohmann::json off =
        playOnCourseFive(without, R"({"ghost": {"enabled": false}})", showedOff);
    EXPECT_TRUE(showed);
    EXPECT_FALSE(showedOff);
    EXPECT_EQ(on, off);
}

TEST(GhostTest, NoGhostOnAnotherCourse) {
    const std::string kept = makeTempDir();
    {
        BotSession first("Main", "", 5, kept);
        ASSERT_TRUE(first.playGameOvers(1, 20000));
    }
    // Same folder, but course 6 where the kept run was played on course 5.
    BotSession other("Main", "", 6, kept);
    bool showed = false;
    for (int frame = 0; frame < 600; ++frame) {
        other.play(1);
        if (const Ghost* ghost = findIn<Ghost>(other); ghost && ghost->showing()) showed = true;
    }
    EXPECT_FALSE(showed);
    // Not merely hidden: the ghost object is there, but it has no run to show.
    EXPECT_FALSE(findIn<Ghost>(other)->source());
}

}  // namespace
}  // namespace tolvaro::test
