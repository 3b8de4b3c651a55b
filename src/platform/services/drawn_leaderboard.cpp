#include "platform/services/drawn_leaderboard.hpp"

#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/overlay_button.hpp"
#include "platform/services/service_overlay.hpp"

namespace tolvaro {

namespace {

constexpr int kLayer = ServiceOverlay::kLeaderboardLayer;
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

std::string shown(const std::string& userId) {
    if (userId.size() <= kNameLength) return userId;
    return userId.substr(0, kNameLength - 2) + "..";
}

}  // namespace

DrawnLeaderboard::DrawnLeaderboard(std::shared_ptr<ServiceOverlay> overlay)
    : overlay_(std::move(overlay)) {}

DrawnLeaderboard::~DrawnLeaderboard() {
    overlay_->closed(this);
}

void DrawnLeaderboard::close() {
    overlay_->closed(this);
    if (auto screen = screen_.lock()) screen->scene().destroyImmediate(*screen);
    screen_.reset();
}

void DrawnLeaderboard::show(const std::string&, const std::vector<LeaderboardEntry>& entries,
                            const std::string& localUserId) {
    ServiceOverlay& o = *overlay_;
    GameObject& screen = o.makeScreen(kScreenName);
    screen_ = screen.weak_from_this();
    o.makeDimmer(screen, kLayer).setAction(guard_, [this] { close(); });
    o.makePanel(screen, "Panel", {}, kPanelSize, kLayer + 1);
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
    std::size_t mine = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].userId == localUserId) {
            mine = i;
            break;
        }
    }
    for (std::size_t i = 0; i < entries.size() && picked.size() < kRows; ++i) picked.push_back(i);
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
            o.makeRect(row, "Stripe", {}, {kRowWidth, kRowHeight}, ServiceOverlay::kNight,
                       kLayer + 2);
        }
        const Color text = local ? ServiceOverlay::kYellow : ServiceOverlay::kWhite;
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
    o.makeButton(screen, "Close", "CLOSE", kCloseAt, kCloseSize, 2, kLayer + 3)
        .setAction(guard_, [this] { close(); });
    overlay_->opened(this, [this] { close(); });
}

}  // namespace tolvaro
