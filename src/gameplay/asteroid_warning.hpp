#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object_ref.hpp"
#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

/// The sign at the top of the play field over the spot where a dropped asteroid will come into
/// view, shown from the drop until the rock is in sight. The scene's "AsteroidWarning" object,
/// under the canvas, is the template: each drop gets a copy (`warn`), which follows the view's
/// shape and goes once the rock shows or is gone.
class AsteroidWarning final : public ComponentOf<AsteroidWarning> {
  public:
    /// Canvas units from the top of the view down to the sign's centre: below the HUD band.
    float belowTop = 96;
    /// Canvas units at the top of the view that still hide a falling rock (the ceiling under
    /// the HUD): the rock shows once its lowest point is below them.
    float hiddenBand = 0;
    /// Canvas units the sign keeps from the view's sides.
    float sideMargin = 24;
    /// The sign is lit this long, then dark for half as long, over and over.
    float blinkSeconds = 0.2f;
    AudioClipRef sound;

    static void describe(FieldSet<AsteroidWarning>& f) {
        f.field("belowTop", &AsteroidWarning::belowTop)
            .field("hiddenBand", &AsteroidWarning::hiddenBand)
            .field("sideMargin", &AsteroidWarning::sideMargin)
            .field("blinkSeconds", &AsteroidWarning::blinkSeconds)
            .field("sound", &AsteroidWarning::sound)
            .check([](const AsteroidWarning& w) -> std::string {
                return w.blinkSeconds > 0 ? "" : "blinkSeconds must be above 0";
            });
    }

    /// A rock's straight fall in its canvas's space, as its move tween makes it.
    struct Fall {
        Vec2 from;
        Vec2 to;
        float delay = 0;
        float duration = 0;
    };

    /// Puts up a sign for a rock that was just dropped on `fall`, and plays the warning sound
    /// when asked (once for rocks dropped together). Nothing without the scene's template.
    static void warn(Context& ctx, GameObject& rock, const Fall& fall, bool withSound);

    /// Where the rock's lowest point crosses the height `top` of its canvas, as a fraction of
    /// its fall (0 at the start, 1 at the end), given how far that point lies below the rock's
    /// position.
    static float entryFraction(const Fall& fall, float top, float lowest);

    void update() override;

    /// The rock this sign warns of (none for the template), the fall it was dropped on and
    /// when: what the sign tells a player, for a bot that reads the scene.
    GameObject* rock() const { return armed_ ? rock_.get() : nullptr; }
    const Fall& fall() const { return fall_; }
    double droppedAt() const { return droppedAt_; }

  private:
    bool armed_ = false;
    ObjectRef rock_;
    Fall fall_;
    double droppedAt_ = 0;
};

}  // namespace tolvaro
