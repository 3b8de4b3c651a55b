/*
 * Draws the leaderboard as a screen of game objects made through the shared overlay. show copies
 * its data into members and builds the first view; turnTo changes the page number and builds again
 * from those copies, so the caller's lists need not outlive the call. The screen is held only by a
 * weak reference, which also tells whether the board is open. Opening and closing are reported to
 * the overlay, which is given a callback for closing the board.
 */
#include "platform/services/drawn_leaderboard.hpp"

#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/overlay_button.hpp"
#include "platform/services/service_overlay.hpp"

namespace tolvaro {

namespace {

constexpr int kLayer = ServiceOverlay::kLeaderboardLayer;
// Positions are pixels from the panel's middle with y upwards. The panel spans -168 to 168 across,
// so rows 304 wide leave 16 free on each side.
constexpr Vec2 kPanelSize{336, 268};
constexpr float kTitleY = 108;
constexpr float kHeaderY = 82;
constexpr float kFirstRowY = 62;
constexpr float kRowStep = 18;
constexpr float kRowWidth = 304;
constexpr float kRowHeight = 16;
constexpr float kRankX = -144;
constexpr float kPlayerX = -112;
constexpr float kDistanceX = 144;
constexpr Vec2 kCloseAt{0, -106};
constexpr Vec2 kCloseSize{120, 28};
constexpr float kTabGap = 4;
// Longer names are cut to fit between the rank and the distance.
constexpr std::size_t kNameLength = 22;

Color rankColor(std::size_t rank) {
    switch (rank) {
        case 1:
            return ServiceOverlay::kYellow;
        case 2:
            return ServiceOverlay::kSilver;
        case 3:
            return ServiceOverlay::kClay;
        default:
            return ServiceOverlay::kSteel;
    }
}

// A name of 30 bytes keeps its first 20 and gains two dots, which makes 22 again; one of exactly
// 22 is shown whole.
std::string shown(const std::string& userId) {
    if (userId.size() <= kNameLength) return userId;
    return userId.substr(0, kNameLength - 2) + "..";
}

}  // namespace

DrawnLeaderboard::DrawnLeaderboard(std::shared_ptr<ServiceOverlay> overlay)
    : overlay_(std::move(overlay)) {}

// The callback given to the overlay in show captures this object, so the overlay has to hear that
// it is going away.
DrawnLeaderboard::~DrawnLeaderboard() {
    overlay_->closed(this);
}

void DrawnLeaderboard::close() {
    overlay_->closed(this);
    // The locked pointer keeps the object alive while the scene destroys it. When the screen is
    // already gone this step is skipped, so closing twice does no harm here.
    if (auto screen = screen_.lock()) screen->scene().destroyImmediate(*screen);
    screen_.reset();
}

void DrawnLeaderboard::show(const std::string&, const std::vector<LeaderboardEntry>& entries,
                            const std::string& localUserId, const std::vector<BoardPage>& pages) {
    // Kept for later page turns, which rebuild the screen without a new call to show.
    entries_ = entries;
    localUserId_ = localUserId;
    pages_ = pages;
    page_ = 0;
    build();
    overlay_->opened(this, [this] { close(); });
}

void DrawnLeaderboard::turnTo(std::size_t page) {
    // The last page number equals pages_.size(), because 0 is the board: with two pages, 0, 1 and
    // 2 are valid. A closed board ignores the turn and is not reopened by it.
    if (page > pages_.size() || screen_.expired()) return;
    page_ = page;
    build();
}

void DrawnLeaderboard::build() {
    ServiceOverlay& o = *overlay_;
    GameObject& screen = o.makeScreen(kScreenName);
    screen_ = screen.weak_from_this();
    // guard_ lives as long as this board and goes along with each action that captures this.
    o.makeDimmer(screen, kLayer).setAction(guard_, [this] { close(); });
    o.makePanel(screen, "Panel", {}, kPanelSize, kLayer + 1);
    if (page_ == 0) {
        buildBoard(screen);
    } else {
        // Page numbers are one ahead of the list, since 0 stands for the board.
        buildPage(screen, pages_[page_ - 1]);
    }
    if (pages_.empty()) {
        // Without extra pages there is nothing to switch between, so one larger, centred button
        // takes the place of the tabs.
        o.makeButton(screen, "Close", "CLOSE", kCloseAt, kCloseSize, 2, kLayer + 3)
            .setAction(guard_, [this] { close(); });
        return;
    }
    // A tab for the board and each page, then CLOSE, along the bottom; the open one is lit.
    const std::size_t buttons = pages_.size() + 2;
    // With two pages there are four buttons and three gaps: (304 - 12) / 4 gives 73 each. Their
    // centres run from -115.5 in steps of 77, and the last one ends at 152, the right edge of the
    // rows.
    const float width = (kRowWidth - kTabGap * static_cast<float>(buttons - 1)) / buttons;
    float x = -kRowWidth / 2 + width / 2;
    // One pass more than there are pages, for the board's tab. Afterwards x stands one step past
    // the last tab, which is where CLOSE goes.
    for (std::size_t i = 0; i <= pages_.size(); ++i, x += width + kTabGap) {
        const std::string tab = i == 0 ? "BOARD" : pages_[i - 1].tab;
        OverlayButton& button = o.makeButton(screen, "Tab" + std::to_string(i), tab,
                                             {x, kCloseAt.y}, {width, kCloseSize.y}, 1, kLayer + 3);
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        button.setAction(guard_, [this, i] { turnTo(i); });
        if (i == page_) {
            if (GameObject* label = button.gameObject().findChild("Label"))
                if (auto* text = label->getComponent<TextLabel>())
                    text->color = ServiceOverlay::kYellow;
        }
    }
    o.makeButton(screen, "Close", "CLOSE", {x, kCloseAt.y}, {width, kCloseSize.y}, 1, kLayer + 3)
        .setAction(guard_, [this] { close(); });
}

void DrawnLeaderboard::buildBoard(GameObject& screen) {
    ServiceOverlay& o = *overlay_;
    const std::vector<LeaderboardEntry>& entries = entries_;
    const std::string& localUserId = localUserId_;
    o.makeSprite(screen, "Icon", "sprites/icon_leaderboard", {-70, kTitleY}, 1, kLayer + 2);
    o.makeLabel(screen, "Title", "LEADERBOARD", {16, kTitleY}, 2, ServiceOverlay::kYellow,
                kLayer + 2);
    o.makeLabel(screen, "Rank", "#", {kRankX, kHeaderY}, 1, ServiceOverlay::kSteel, kLayer + 2,
                "left");
    o.makeLabel(screen, "Player", "PLAYER", {kPlayerX, kHeaderY}, 1, ServiceOverlay::kSteel,
                kLayer + 2, "left");
    o.makeLabel(screen, "Distance", "DISTANCE", {kDistanceX, kHeaderY}, 1, ServiceOverlay::kSteel,
                kLayer + 2, "right");

    // The rows to show: the best ones, with the player's own in the last row when it is lower.
    std::vector<std::size_t> picked;
    // The list's size means the player was not found; no row index can equal it, so no row is then
    // lit. If the id occurs more than once, the first entry counts.
    std::size_t mine = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].userId == localUserId) {
            mine = i;
            break;
        }
    }
    for (std::size_t i = 0; i < entries.size() && picked.size() < kRows; ++i) picked.push_back(i);
    // With 20 entries and the player at index 12, the rows hold indices 0 to 6 and then 12, shown
    // as rank 13. Here mine >= kRows means there are more than kRows entries, so picked is full
    // and back() exists.
    if (mine < entries.size() && mine >= kRows) picked.back() = mine;

    GameObject& rows = o.makeChild(screen, "Rows");
    for (std::size_t r = 0; r < picked.size(); ++r) {
        const std::size_t index = picked[r];
        const LeaderboardEntry& entry = entries[index];
        const bool local = index == mine;
        const float y = kFirstRowY - kRowStep * static_cast<float>(r);
        GameObject& row = o.makeChild(rows, local ? "Local" : "Row", {0, y});
        if (local) {
            o.makeRect(row, "Highlight", {}, {kRowWidth, kRowHeight}, ServiceOverlay::kNavy,
                       kLayer + 2);
        } else if (r % 2 == 0) {
            // Only even rows get a stripe, and the player's highlight takes its place, so a row
            // never has both.
            o.makeRect(row, "Stripe", {}, {kRowWidth, kRowHeight}, ServiceOverlay::kNight,
                       kLayer + 2);
        }
        const Color text = local ? ServiceOverlay::kYellow : ServiceOverlay::kWhite;
        // The rank is the entry's place in the whole list, not the row number, so the entries have
        // to arrive best first.
        o.makeLabel(row, "Rank", std::to_string(index + 1), {kRankX, 0}, 1,
                    local ? text : rankColor(index + 1), kLayer + 3, "left");
        o.makeLabel(row, "Player", local ? std::string(kYou) : shown(entry.userId), {kPlayerX, 0},
                    1, text, kLayer + 3, "left");
        o.makeLabel(row, "Distance", entry.formattedValue, {kDistanceX, 0}, 1, text, kLayer + 3,
                    "right");
    }
    if (picked.empty()) {
        o.makeLabel(screen, "Empty", "NO SCORES YET", {0, kFirstRowY - kRowStep * 3}, 1,
                    ServiceOverlay::kSteel, kLayer + 2);
    }
}

// Uses the board's three column positions, with headings and cells taken from the page. The rows
// close up to a step of 14 (18 * 7 / 9), so the tenth sits at 62 - 126 = -64, exactly where the
// board's eighth does.
void DrawnLeaderboard::buildPage(GameObject& screen, const BoardPage& page) {
    ServiceOverlay& o = *overlay_;
    o.makeLabel(screen, "Title", page.title, {0, kTitleY}, 2, ServiceOverlay::kYellow, kLayer + 2);
    const float xs[3] = {kRankX, kPlayerX, kDistanceX};
    const char* aligns[3] = {"left", "left", "right"};
    for (std::size_t c = 0; c < 3; ++c)
        o.makeLabel(screen, "Heading" + std::to_string(c), page.headings[c], {xs[c], kHeaderY}, 1,
                    ServiceOverlay::kSteel, kLayer + 2, aligns[c]);
    // Ten rows in the height of the board's eight.
    const float step = kRowStep * static_cast<float>(kRows - 1) / static_cast<float>(kPageRows - 1);
    GameObject& rows = o.makeChild(screen, "Rows");
    // Rows past the limit are dropped, the player's own included: unlike the board, a page must
    // itself place that row among the first ten.
    for (std::size_t r = 0; r < page.rows.size() && r < kPageRows; ++r) {
        const BoardPage::Row& row = page.rows[r];
        GameObject& line = o.makeChild(rows, row.own ? "Own" : "Row",
                                       {0, kFirstRowY - step * static_cast<float>(r)});
        if (row.own) {
            // Two pixels less than the step leaves a gap between neighbouring bars: 12 high at a
            // step of 14.
            o.makeRect(line, "Highlight", {}, {kRowWidth, step - 2}, ServiceOverlay::kNavy,
                       kLayer + 2);
        } else if (r % 2 == 0) {
            o.makeRect(line, "Stripe", {}, {kRowWidth, step - 2}, ServiceOverlay::kNight,
                       kLayer + 2);
        }
        const Color text = row.own ? ServiceOverlay::kYellow : ServiceOverlay::kWhite;
        const std::string* cells[3] = {&row.first, &row.second, &row.third};
        const char* names[3] = {"First", "Second", "Third"};
        for (std::size_t c = 0; c < 3; ++c)
            o.makeLabel(line, names[c], *cells[c], {xs[c], 0}, 1,
                        c == 0 && !row.own ? ServiceOverlay::kSteel : text, kLayer + 3, aligns[c]);
    }
    if (page.rows.empty())
        o.makeLabel(screen, "Empty", page.empty, {0, kFirstRowY - kRowStep * 3}, 1,
                    ServiceOverlay::kSteel, kLayer + 2);
}

}  // namespace tolvaro
