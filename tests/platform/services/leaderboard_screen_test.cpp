/*
 * Opens the drawn leaderboard over a small scene and reads the resulting objects and labels back
 * by their path under the screen. Each test turns its preset entries into settings JSON, shows the
 * board, steps a frame so that the objects exist, and then checks rows, texts or ways to close.
 * Rows are compared as plain strings copied out of the scene, so the checks hold no pointers into
 * a tree that changes between steps. The press counter named "field" shows whether input got
 * through to the game behind the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/drawn_leaderboard.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/local_game_services.hpp"
#include "service_screen_scene.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kBoard = "board.distance";
constexpr const char* kScreen = "ServiceOverlay/Leaderboard";

// `others` preset players named p1, p2, ... with falling scores 1000, 990, ...
std::string settingsWith(int others) {
    // With 2 others the list holds p1 with "1000" and p2 with "990"; with 0 it is an empty array.
    // The scores are written as JSON strings, not numbers.
    std::string list;
    for (int i = 1; i <= others; ++i) {
        if (!list.empty()) list += ",";
        list += R"({"userId": "p)" + std::to_string(i) + R"(", "value": ")" +
                std::to_string(1000 - 10 * (i - 1)) + R"("})";
    }
    // The local user id differs from every p id, so a reported score adds an entry of its own
    // beside the presets.
    return R"({"gameServices": {"localUserId": "local-me", "leaderboard": [)" + list + "]}}";
}

// The texts of one drawn row, plus the object's name, which is what tells the local player's row
// from the others.
struct Row {
    std::string name, rank, player, distance;
};

// Gives an empty list both when the screen is closed and when it has no rows, so a test that
// expects no rows has to check something else on the screen as well. A missing part or label reads
// as an empty string.
std::vector<Row> rowsOf(const ServiceScreenScene& scene) {
    std::vector<Row> out;
    GameObject* rows = scene.find(std::string(kScreen) + "/Rows");
    if (!rows) return out;
    auto textOf = [](GameObject& row, const char* part) {
        GameObject* o = row.findChild(part);
        auto* label = o ? o->getComponent<TextLabel>() : nullptr;
        return label ? label->text : std::string();
    };
    for (const auto& row : rows->children())
        out.push_back(
            {row->name(), textOf(*row, "Rank"), textOf(*row, "Player"), textOf(*row, "Distance")});
    return out;
}

// A best of 0 reports nothing, which leaves the local player off the board. The score has to be
// reported before the board is shown, and the step afterwards lets the screen be built before
// anything is looked up.
void showBoard(ServiceScreenScene& scene, std::int64_t myBest) {
    if (myBest > 0) scene.services->gameServices().reportScore(myBest, kBoard, nullptr);
    scene.services->gameServices().showLeaderboardUI(kBoard);
    scene.step();
}

TEST(LeaderboardScreenTest, ShowsTheEntriesBestFirstWithThePlayerLitUp) {
    ServiceScreenScene scene(settingsWith(4));
    // The presets are 1000, 990, 980 and 970, so 985 comes third, at index 2, and pushes p4 down
    // to rank 5.
    showBoard(scene, 985);
    const std::vector<Row> rows = rowsOf(scene);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].player, "p1");
    EXPECT_EQ(rows[0].distance, "1000");
    EXPECT_EQ(rows[2].name, "Local");
    EXPECT_EQ(rows[2].rank, "3");
    EXPECT_EQ(rows[2].player, DrawnLeaderboard::kYou);
    EXPECT_EQ(rows[2].distance, "985");
    EXPECT_NE(scene.find(std::string(kScreen) + "/Rows/Local/Highlight"), nullptr);
    EXPECT_EQ(rows[4].rank, "5");
    EXPECT_EQ(rows[4].player, "p4");
}

TEST(LeaderboardScreenTest, APlayerBelowTheRowsTakesTheLastRowWithTheirRank) {
    ServiceScreenScene scene(settingsWith(11));
    // Eleven presets end at 900, so a score of 5 ranks twelfth. The row before it still carries
    // its normal rank, so only the last row is given up for the player.
    showBoard(scene, 5);
    const std::vector<Row> rows = rowsOf(scene);
    ASSERT_EQ(rows.size(), DrawnLeaderboard::kRows);
    EXPECT_EQ(rows.back().name, "Local");
    EXPECT_EQ(rows.back().rank, "12");
    EXPECT_EQ(rows.back().distance, "5");
    EXPECT_EQ(rows[rows.size() - 2].rank, std::to_string(DrawnLeaderboard::kRows - 1));
}

TEST(LeaderboardScreenTest, AnEmptyBoardSaysSo) {
    ServiceScreenScene scene(settingsWith(0));
    showBoard(scene, 0);
    EXPECT_TRUE(rowsOf(scene).empty());
    EXPECT_EQ(scene.text(std::string(kScreen) + "/Empty"), "NO SCORES YET");
}

TEST(LeaderboardScreenTest, CloseEscapeOrAPressOutsideTakesItAway) {
    ServiceScreenScene scene(settingsWith(2));
    // The three ways share one scene, so each round also shows that the board opens again after
    // the previous close.
    for (const char* way : {"close", "escape", "outside"}) {
        SCOPED_TRACE(way);
        showBoard(scene, 0);
        ASSERT_NE(scene.find(kScreen), nullptr);
        if (std::string(way) == "close") {
            scene.tap(std::string(kScreen) + "/Close");
        } else if (std::string(way) == "escape") {
            scene.escape();
        } else {
            scene.pressAt(0.02f, 0.5f);
            scene.release();
        }
        EXPECT_EQ(scene.find(kScreen), nullptr);
        // Escape has to be used up by the screen, or the game would take it as a wish to quit.
        EXPECT_FALSE(scene.quitAsked);
    }
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
    // With nothing open, escape is the game's again.
    scene.escape();
    EXPECT_TRUE(scene.quitAsked);
}

TEST(LeaderboardScreenTest, TheGamesOwnPagesAreATabEachBesideTheBoard) {
    ServiceScreenScene scene(settingsWith(2));
    // The cast to a reference throws if the scene runs on other services, so the test fails here
    // and not at a later lookup.
    auto& local = dynamic_cast<LocalGameServices&>(scene.services->gameServices());
    // The fields are the title, the tab label, the three column headings, the rows and the text
    // for a page without rows. The flag at the end of a row marks it as the player's own, which
    // gives it the name Own and a highlight.
    BoardPage days{"COURSE OF THE DAY",
                   "DAILY",
                   {"", "DAY", "BEST"},
                   {{"", "1 NOV", "523", true}, {"", "31 OCT", "-", false}},
                   ""};
    BoardPage none{"YOUR TOP TEN", "TOP 10", {"#", "RUN", "DISTANCE"}, {}, "NO RUNS YET"};
    // The board itself keeps tab 0, so these pages become tabs 1 and 2 in the order returned.
    local.setBoardPages([&] { return std::vector<BoardPage>{days, none}; });
    showBoard(scene, 0);
    const std::string screen = kScreen;
    EXPECT_EQ(scene.text(screen + "/Title"), "LEADERBOARD");
    EXPECT_EQ(scene.text(screen + "/Tab0/Label"), "BOARD");
    EXPECT_EQ(scene.text(screen + "/Tab2/Label"), "TOP 10");

    scene.tap(screen + "/Tab1");
    scene.step();
    EXPECT_EQ(scene.text(screen + "/Title"), "COURSE OF THE DAY");
    EXPECT_EQ(scene.text(screen + "/Rows/Own/Second"), "1 NOV");
    EXPECT_EQ(scene.text(screen + "/Rows/Own/Third"), "523");
    EXPECT_NE(scene.find(screen + "/Rows/Own/Highlight"), nullptr);
    EXPECT_EQ(scene.text(screen + "/Rows/Row/Third"), "-");

    scene.tap(screen + "/Tab2");
    scene.step();
    EXPECT_EQ(scene.text(screen + "/Empty"), "NO RUNS YET");
    scene.tap(screen + "/Tab0");
    scene.step();
    // Back on the board only the two presets are listed, since no score was reported.
    EXPECT_EQ(rowsOf(scene).size(), 2u);
    scene.tap(screen + "/Close");
    EXPECT_EQ(scene.find(kScreen), nullptr);
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
}

}  // namespace
}  // namespace tolvaro::test
