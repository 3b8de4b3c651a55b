/*
 * Shows short notices one after another on a banner that slides into view, rests and slides out.
 * show adds to a shared queue and, when no banner is up, makes one and starts a routine on the
 * scheduler. That routine takes notices from the queue until it is empty, refilling the same
 * sliding object for each, and then destroys the banner. Notices arriving meanwhile only need to
 * be queued.
 */
#include "platform/services/drawn_notice.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/service_overlay.hpp"

namespace tolvaro {

namespace {

constexpr int kLayer = ServiceOverlay::kNoticeLayer;
constexpr const char* kHeading = "ACHIEVEMENT UNLOCKED";
constexpr float kSlideSeconds = 0.25f;
// The banner's middle when shown, along the bottom (the top of the view holds the game's HUD
// and its warnings), and below the view's bottom edge when hidden.
constexpr float kShownY = -120;
constexpr float kHiddenY = -170;
constexpr float kHeight = 40;
constexpr float kMinWidth = 200;
// The font's capitals advance about this many pixels each.
constexpr float kGlyphPixels = 6;
constexpr float kTextLeft = 40;

// Clears what the previous notice left on the slide before building the new one, since the same
// object is reused.
void fill(ServiceOverlay& o, GameObject& slide, const DrawnNotice::Notice& notice) {
    Scene& scene = slide.scene();
    while (!slide.children().empty()) scene.destroyImmediate(*slide.children().back());
    const std::string& name = notice.text;
    if (!notice.achievement) {
        // A message of 40 characters needs 24 + 240 = 264 pixels; up to 29 characters stay at the
        // minimum of 200.
        const float width =
            std::max(kMinWidth, std::round(24 + kGlyphPixels * static_cast<float>(name.size())));
        o.makePanel(slide, "Panel", {0, 0}, {std::round(width * 0.5f) * 2, kHeight}, kLayer, false);
        o.makeLabel(slide, "Message", name, {0, 0}, 1, ServiceOverlay::kWhite, kLayer + 1);
        return;
    }
    // The panel must hold the wider of the two lines. The heading's 20 characters need only 172
    // pixels, so the minimum applies until a name reaches 25 characters, which need 202.
    const std::size_t longest = std::max(name.size(), std::string(kHeading).size());
    const float width = std::max(
        kMinWidth, std::round(kTextLeft + 12 + kGlyphPixels * static_cast<float>(longest)));
    const float left = -std::round(width * 0.5f);
    o.makePanel(slide, "Panel", {0, 0}, {std::round(width * 0.5f) * 2, kHeight}, kLayer, false);
    o.makeSprite(slide, "Star", "sprites/icon_review", {left + 22, 0}, 1, kLayer + 1);
    o.makeLabel(slide, "Heading", kHeading, {left + kTextLeft, 7}, 1, ServiceOverlay::kYellow,
                kLayer + 1, "left");
    o.makeLabel(slide, "Name", name, {left + kTextLeft, -7}, 1, ServiceOverlay::kWhite, kLayer + 1,
                "left");
}

// Where the banner is `t` seconds into a notice: down quickly, a rest, back up.
float slideY(float t) {
    // Both ends ease out by a square, and the smaller value wins. At t = 0.125, with the outward
    // part still at 1, in is 0.5 and k is 0.75, so the banner is at -132.5, rounded to -133.
    const float in = std::clamp(t / kSlideSeconds, 0.0f, 1.0f);
    const float out = std::clamp((DrawnNotice::kSeconds - t) / kSlideSeconds, 0.0f, 1.0f);
    const float k = std::min(1 - (1 - in) * (1 - in), 1 - (1 - out) * (1 - out));
    return std::round(kHiddenY + (kShownY - kHiddenY) * k);
}

// The parameters are taken by value so that the coroutine's frame owns its overlay and queue
// across frames, whatever happens to the DrawnNotice that started it.
Routine play(std::shared_ptr<ServiceOverlay> overlay, std::weak_ptr<GameObject> banner,
             std::shared_ptr<std::deque<DrawnNotice::Notice>> queue) {
    const Context& ctx = overlay->context();
    while (!queue->empty()) {
        auto o = banner.lock();
        if (!o) co_return;
        GameObject* slide = o->findChild("Slide");
        if (!slide) co_return;
        // Moved out before the pop, which destroys the queue's element.
        const DrawnNotice::Notice notice = std::move(queue->front());
        queue->pop_front();
        fill(*overlay, *slide, notice);
        const std::weak_ptr<GameObject> slideRef = slide->weak_from_this();
        // No owning pointer is kept across a wait, so the banner can be destroyed meanwhile; the
        // next lock then fails and the routine ends.
        o.reset();
        float t = 0;
        while (t < DrawnNotice::kSeconds) {
            auto moving = slideRef.lock();
            if (!moving) co_return;
            moving->setLocalPosition(ServiceOverlay::unitsAt({0, slideY(t)}));
            moving.reset();
            co_await nextFrame();
            // Time is added after the wait, so each notice is first placed at t = 0, in its hidden
            // position.
            t += ctx.time().deltaTime;
        }
    }
    if (auto o = banner.lock()) o->scene().destroyImmediate(*o);
}

}  // namespace

DrawnNotice::DrawnNotice(std::shared_ptr<ServiceOverlay> overlay) : overlay_(std::move(overlay)) {}

void DrawnNotice::showAchievement(const std::string& name) {
    show({name, true});
}

void DrawnNotice::showMessage(const std::string& text) {
    show({text, false});
}

void DrawnNotice::show(Notice notice) {
    // Queued before the check, because a routine already running reads this same queue and will
    // reach the notice in its turn.
    queue_->push_back(std::move(notice));
    if (showing()) return;
    GameObject& banner = overlay_->makeScreen(kScreenName);
    // The routine finds this child by its name and gives up without it, so it must exist before
    // the start.
    overlay_->makeChild(banner, "Slide", {0, kHiddenY});
    banner_ = banner.weak_from_this();
    overlay_->context().scheduler().start(banner, play(overlay_, banner_, queue_));
}

}  // namespace tolvaro
