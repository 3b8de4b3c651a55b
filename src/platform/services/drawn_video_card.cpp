#include "platform/services/drawn_video_card.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/overlay_button.hpp"
#include "platform/services/service_overlay.hpp"

namespace tolvaro {

namespace {

// Float frame times add up a hair short of whole seconds.
constexpr double kTimeSlack = 1e-6;
constexpr int kLayer = ServiceOverlay::kVideoCardLayer;
// The video picture is 160 x 90 texels; the card's parts are placed in its texels, from its
// centre, and drawn at the card's scale.
constexpr Vec2 kPictureTexels{160, 90};
constexpr int kLargestScale = 3;
// Room left beside the card at the largest scale that fits.
constexpr float kSideRoom = 16;
// The player bar along the bottom: its strip, the track and the countdown.
constexpr Vec2 kStripAt{0, -36};
constexpr Vec2 kStripSize{152, 10};
constexpr float kTrackLeft = -72;
constexpr float kCountdownRight = 72;
// The track ends this far left of the countdown's right end: room for "REWARD EARNED".
constexpr float kCountdownRoomPixels = 164;
// The reward, top left: a framed tag with its picture and text.
constexpr float kTagLeft = -74;
constexpr float kTagTop = 41;
constexpr float kTagHeight = 14;
constexpr Vec2 kCloseAt{68, 33};
constexpr float kCloseSize = 12;
// Target pixels a glyph of the labels takes, at scale 2, with its spacing.
constexpr float kGlyphPixels = 12;
constexpr float kTagPad = 4;

}  // namespace

float DrawnVideoCard::trackPixels(int scale) {
    const float k = static_cast<float>(scale);
    return (kCountdownRight - kTrackLeft) * k - kCountdownRoomPixels;
}

int DrawnVideoCard::cardScaleFor(float viewPixelsWide) {
    for (int scale = kLargestScale; scale > 1; --scale)
        if (kPictureTexels.x * static_cast<float>(scale) + kSideRoom <= viewPixelsWide)
            return scale;
    return 1;
}

DrawnVideoCard::DrawnVideoCard(std::shared_ptr<ServiceOverlay> overlay)
    : overlay_(std::move(overlay)) {}

DrawnVideoCard::~DrawnVideoCard() {
    overlay_->closed(this);
}

bool DrawnVideoCard::earned() const {
    return left_ <= kTimeSlack;
}

bool DrawnVideoCard::open(float seconds, const AdReward& reward, ClosedCallback onClosed) {
    if (isOpen() || !onClosed) return false;
    reward_ = reward;
    length_ = std::max(0.0, static_cast<double>(seconds));
    left_ = length_;
    sinceEarned_ = 0;
    closing_ = false;
    watched_ = false;
    onClosed_ = std::move(onClosed);
    build();
    overlay_->opened(this, [this] { close(); });
    return true;
}

void DrawnVideoCard::close() {
    if (!isOpen() || closing_) return;
    closing_ = true;
    watched_ = earned();
    overlay_->closed(this);
    hide();
}

void DrawnVideoCard::tick(float dt) {
    if (!isOpen()) return;
    if (!closing_) {
        const double step = std::isfinite(dt) && dt > 0 ? dt : 0.0;
        if (earned()) {
            sinceEarned_ += step;
        } else {
            left_ -= step;
        }
        if (earned() && sinceEarned_ + kTimeSlack >= kEarnedHoldSeconds) {
            close();
        } else {
            // Something took the card off the screen (its root went), or the view changed
            // its width: put it back as it fits.
            if (screen_.expired() || builtScale_ != cardScaleFor(overlay_->viewPixels().x)) build();
            refresh();
            return;
        }
    }
    // Cleared before the call so the callback may open the next card.
    ClosedCallback onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    closing_ = false;
    onClosed(watched_);
}

void DrawnVideoCard::build() {
    ServiceOverlay& o = *overlay_;
    const int scale = cardScaleFor(o.viewPixels().x);
    builtScale_ = scale;
    const float k = static_cast<float>(scale);
    auto at = [k](Vec2 texels) { return Vec2{texels.x * k, texels.y * k}; };
    GameObject& screen = o.makeScreen(kScreenName);
    screen_ = screen.weak_from_this();
    // Presses on the card that miss the close button go nowhere.
    o.makeDimmer(screen, kLayer);
    o.makeSprite(screen, "Card", "sprites/video_card", {}, scale, kLayer + 1);
    o.makeRect(screen, "Strip", at(kStripAt), at(kStripSize), ServiceOverlay::kNight, kLayer + 2);
    const float trackHeight = 2 * k;
    const float track = trackPixels(scale);
    o.makeRect(screen, "Track", {kTrackLeft * k + track * 0.5f, kStripAt.y * k},
               {track, trackHeight}, ServiceOverlay::kDusk, kLayer + 3);
    o.makeRect(screen, "Fill", at({kTrackLeft, kStripAt.y}), {0, trackHeight},
               ServiceOverlay::kNeon, kLayer + 4);
    o.makeRect(screen, "Knob", at({kTrackLeft, kStripAt.y}), {2 * k, 4 * k + 2},
               ServiceOverlay::kWhite, kLayer + 5);
    o.makeLabel(screen, "Countdown", "", at({kCountdownRight, kStripAt.y}), 2,
                ServiceOverlay::kWhite, kLayer + 6, "right");

    // The reward: what a watched video pays, its picture and its text side by side in a tag.
    const int iconScale = scale > 2 ? 2 : 1;
    SpriteRenderer* icon = reward_.icon.empty() ? nullptr
                                                : &o.makeSprite(screen, "RewardIcon", reward_.icon,
                                                                {}, iconScale, kLayer + 4);
    const float iconWidth =
        icon && icon->texture ? static_cast<float>(icon->texture->width() * iconScale) : 0.0f;
    const float textWidth = kGlyphPixels * static_cast<float>(reward_.text.size());
    if (iconWidth > 0 || textWidth > 0) {
        const float gap = iconWidth > 0 && textWidth > 0 ? kTagPad : 0;
        const Vec2 size{kTagPad * 2 + iconWidth + gap + textWidth + 2, kTagHeight * k};
        const Vec2 corner = at({kTagLeft, kTagTop});
        const Vec2 centre{corner.x + size.x * 0.5f, corner.y - size.y * 0.5f};
        o.makeRect(screen, "RewardFrame", centre, size, ServiceOverlay::kAmber, kLayer + 2);
        o.makeRect(screen, "Reward", centre, {size.x - 2, size.y - 2}, ServiceOverlay::kNight,
                   kLayer + 3);
        const float left = corner.x + kTagPad + 1;
        if (icon)
            icon->gameObject().setLocalPosition(
                ServiceOverlay::unitsAt({left + iconWidth * 0.5f, centre.y}));
        if (textWidth > 0)
            o.makeLabel(screen, "RewardText", reward_.text, {left + iconWidth + gap, centre.y}, 2,
                        ServiceOverlay::kYellow, kLayer + 4, "left");
    }
    OverlayButton& closeButton = o.makeButton(screen, "Close", "X", at(kCloseAt),
                                              {kCloseSize * k, kCloseSize * k}, 2, kLayer + 7);
    closeButton.setAction(guard_, [this] { close(); });
    refresh();
}

void DrawnVideoCard::refresh() {
    auto screen = screen_.lock();
    if (!screen) return;
    const float k = static_cast<float>(builtScale_);
    const bool done = earned();
    const double progress = length_ > 0 ? std::clamp(1.0 - left_ / length_, 0.0, 1.0) : 1.0;
    const float width = trackPixels(builtScale_), left = kTrackLeft * k, y = kStripAt.y * k;
    const float filled = std::round(width * static_cast<float>(progress));
    if (GameObject* fill = screen->findChild("Fill")) {
        fill->setLocalPosition(ServiceOverlay::unitsAt({left + filled * 0.5f, y}));
        if (auto* mesh = fill->getComponent<MeshRenderer>()) {
            mesh->slots[0].size = {ServiceOverlay::units(filled), ServiceOverlay::units(2 * k)};
        }
    }
    if (GameObject* knob = screen->findChild("Knob")) {
        knob->setLocalPosition(ServiceOverlay::unitsAt({left + filled, y}));
    }
    if (GameObject* countdown = screen->findChild("Countdown")) {
        if (auto* label = countdown->getComponent<TextLabel>()) {
            const int seconds = static_cast<int>(std::ceil(left_ - kTimeSlack));
            label->text = done ? "REWARD EARNED" : "REWARD IN " + std::to_string(seconds);
            label->color = done ? ServiceOverlay::kYellow : ServiceOverlay::kWhite;
        }
    }
}

void DrawnVideoCard::hide() {
    if (auto screen = screen_.lock()) screen->scene().destroyImmediate(*screen);
    screen_.reset();
}

}  // namespace tolvaro
