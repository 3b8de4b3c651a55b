#include "platform/services/drawn_video_card.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/overlay_button.hpp"
#include "platform/services/service_overlay.hpp"

namespace tolvaro {

namespace {

// Float frame times add up a hair short of whole seconds.
constexpr double kTimeSlack = 1e-6;
constexpr int kLayer = ServiceOverlay::kVideoCardLayer;
// The video picture is 160 x 90; three times that nearly fills the 288-pixel-high view.
constexpr int kCardScale = 3;
// The player bar painted on the picture, redrawn live: its strip, the track and the countdown.
constexpr Vec2 kStripAt{0, -108};
constexpr Vec2 kStripSize{456, 30};
constexpr float kTrackLeft = -216;
constexpr float kTrackWidth = 256;
constexpr float kTrackHeight = 6;
constexpr Vec2 kKnobSize{6, 14};
constexpr Vec2 kCountdownAt{216, -108};
constexpr Vec2 kCloseAt{212, 107};
constexpr Vec2 kCloseSize{28, 28};
constexpr Vec2 kSponsoredAt{-126, 93};

}  // namespace

DrawnVideoCard::DrawnVideoCard(std::shared_ptr<ServiceOverlay> overlay)
    : overlay_(std::move(overlay)) {}

DrawnVideoCard::~DrawnVideoCard() {
    overlay_->closed(this);
}

bool DrawnVideoCard::earned() const {
    return left_ <= kTimeSlack;
}

bool DrawnVideoCard::open(float seconds, ClosedCallback onClosed) {
    if (isOpen() || !onClosed) return false;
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
            // Something took the card off the screen (its root went): put it back.
            if (screen_.expired()) build();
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
    GameObject& screen = o.makeScreen(kScreenName);
    screen_ = screen.weak_from_this();
    // Presses on the card that miss the close button go nowhere.
    o.makeDimmer(screen, kLayer);
    o.makeSprite(screen, "Card", "sprites/video_card", {}, kCardScale, kLayer + 1);
    o.makeRect(screen, "Strip", kStripAt, kStripSize, ServiceOverlay::kNight, kLayer + 2);
    o.makeRect(screen, "Track", {kTrackLeft + kTrackWidth * 0.5f, kStripAt.y},
               {kTrackWidth, kTrackHeight}, ServiceOverlay::kDusk, kLayer + 3);
    o.makeRect(screen, "Fill", {kTrackLeft, kStripAt.y}, {0, kTrackHeight}, ServiceOverlay::kNeon,
               kLayer + 4);
    o.makeRect(screen, "Knob", {kTrackLeft, kStripAt.y}, kKnobSize, ServiceOverlay::kWhite,
               kLayer + 5);
    o.makeLabel(screen, "Countdown", "", kCountdownAt, 2, ServiceOverlay::kWhite, kLayer + 6,
                "right");
    o.makeLabel(screen, "Sponsored", "SPONSORED VIDEO", kSponsoredAt, 1, ServiceOverlay::kSilver,
                kLayer + 6, "left");
    OverlayButton& closeButton =
        o.makeButton(screen, "Close", "X", kCloseAt, kCloseSize, 2, kLayer + 7);
    closeButton.setAction(guard_, [this] { close(); });
    refresh();
}

void DrawnVideoCard::refresh() {
    auto screen = screen_.lock();
    if (!screen) return;
    const bool done = earned();
    const double progress = length_ > 0 ? std::clamp(1.0 - left_ / length_, 0.0, 1.0) : 1.0;
    const float filled = std::round(kTrackWidth * static_cast<float>(progress));
    if (GameObject* fill = screen->findChild("Fill")) {
        fill->setLocalPosition(ServiceOverlay::unitsAt({kTrackLeft + filled * 0.5f, kStripAt.y}));
        if (auto* mesh = fill->getComponent<MeshRenderer>()) {
            mesh->slots[0].size = {ServiceOverlay::units(filled),
                                   ServiceOverlay::units(kTrackHeight)};
        }
    }
    if (GameObject* knob = screen->findChild("Knob")) {
        knob->setLocalPosition(ServiceOverlay::unitsAt({kTrackLeft + filled, kStripAt.y}));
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
