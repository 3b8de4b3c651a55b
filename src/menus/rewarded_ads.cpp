/*
 * Takes a rewarded-video button from polling to payout. update() asks the ad service until a video
 * is ready and then pops the button up; a press goes to ShowRewardedAd(), whose callback hands the
 * outcome to HandleShowResult(). The object's name picks the reward: ExtraLive revives, any other
 * name pays coins. isReady means that polling has stopped, and each outcome clears it so that the
 * cycle can start again.
 */
#include "menus/rewarded_ads.hpp"

#include "gameplay/game_sound.hpp"
#include "gameplay/ragdoll_reset.hpp"
#include "gameplay/revive_clearance.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/services.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/object_names.hpp"
#include "state/saved_keys.hpp"
#include "state/scene_lookup.hpp"

namespace tolvaro {

namespace {
constexpr const char* kPlacement = "rewardedVideo";

TweenParams eased(const char* ease, float time, float delay = 0) {
    TweenParams p;
    p.ease = ease;
    p.time = time;
    p.delay = delay;
    return p;
}
}  // namespace

// The label's flight in payCoins() names "RewardOnComplete" as its completion, so that string must
// match the one tested here. An unknown name returns false.
bool RewardedAds::invokeOperation(std::string_view name, const OperationArg&) {
    if (name == "RewardOnComplete") {
        RewardOnComplete();
    } else if (name == "ShowRewardedAd") {
        ShowRewardedAd();
    } else {
        return false;
    }
    return true;
}

void RewardedAds::start() {
    isReady = false;
}

// Starts two tweens on the button: one scales it up a single time, the other moves it by `bob` and
// back over and over.
void RewardedAds::pop(float scaleX, float scaleY, float bob) {
    Context& c = ctx();
    // "elastic" is no ease the tweens know: it warns and eases out, as it always has.
    TweenParams up = eased("elastic", 0.5f);
    up.x = scaleX;
    up.y = scaleY;
    c.tweens().scaleTo(gameObject(), up);
    TweenParams bobbing = eased("easeInOutQuad", 0.8f);
    bobbing.y = bob;
    bobbing.loopType = "pingPong";
    c.tweens().moveBy(gameObject(), bobbing);
}

void RewardedAds::update() {
    if (isReady || !ctx().servicesPtr) return;
    if (!ctx().services().ads().isReady(kPlacement)) {
        // These are written again on every update without a video, so the Result of 1 that
        // payCoins() sets lasts only until such an update.
        Finished = true;
        Result = 0;
        return;
    }
    // A revive means something only once a run has ended: not on the start panel, nor during
    // a run. The button waits, polling, until then.
    const bool revive = gameObject().name() == ObjectNames::ExtraLive;
    if (revive && !(General::GameOver && !General::HoldToStart)) return;
    // From here update() returns at its first line until HandleShowResult() clears the flag;
    // otherwise the pop would start anew every frame.
    isReady = true;
    if (revive) {
        // isReady is already set, so a spent revive stops polling and its button never pops up.
        if (!General::ExtraLive) return;
        pop(0.08f, 0.07f, 0.1f);
    } else {
        pop(20, 20, 0.2f);
    }
}

void RewardedAds::onPointerDown() {
    ShowRewardedAd();
}

void RewardedAds::ShowRewardedAd() {
    Context& c = ctx();
    // Readiness is asked again because isReady only records an earlier answer, and a press can
    // also come before the button has popped up.
    if (!c.servicesPtr || !c.services().ads().isReady(kPlacement)) return;
    // The video may outlast the scene, so the callback holds the button weakly and drops the
    // outcome if the object is gone or destroyed.
    std::weak_ptr<GameObject> self = gameObject().weak_from_this();
    // The video card names what this button pays.
    const AdReward reward = gameObject().name() == ObjectNames::ExtraLive
                                ? AdReward{"REVIVE", "sprites/heart"}
                                : AdReward{"+" + std::to_string(kReward), "sprites/coin_icon"};
    c.services().ads().show(kPlacement, reward, [self](AdResult result) {
        auto o = self.lock();
        if (!o || o->isDestroyed()) return;
        if (auto* me = o->getComponent<RewardedAds>()) me->HandleShowResult(result);
    });
}

void RewardedAds::revive() {
    Context& c = ctx();
    // The extra life is spent before the lookups, so it is gone even when one of them ends the
    // method early.
    General::ExtraLive = false;
    GameObject* head = findNamed(c, ObjectNames::Head);
    if (!head) return;
    // The place is read before the reset so that the figure and the clearing both use the x where
    // the run ended.
    const float at = head->position().x;
    RagdollReset::resetRagdoll(c, at);
    // Coming back where it fell, the figure would swing straight into what hit it.
    ReviveClearance::clearAround(c, at);
    General::GameOver = false;
    GameObject* panel = findNamed(c, ObjectNames::GameOverPanel);
    if (!panel) return;
    // The panel is moved at once, while the daemon waits 0.2 seconds and then eases to its local y
    // of -500 over 0.8 seconds.
    panel->setLocalPosition({0, 500, 0});
    GameObject* daemon = findNamed(c, ObjectNames::CharacterDaemon);
    if (!daemon) return;
    TweenParams down = eased("spring", 0.8f, 0.2f);
    down.y = -500;
    down.isLocal = true;
    c.tweens().moveTo(*daemon, down);
}

void RewardedAds::payCoins() {
    Context& c = ctx();
    Finished = true;
    Result = 1;
    General::TotalCoinsCollected = saturatingAdd(General::TotalCoinsCollected, kReward);
    // The coins are stored and saved before any of the show, because a missing burst or label
    // object ends the method early.
    c.prefs().setInt(SavedKeys::TotalCoinsCollected, General::TotalCoinsCollected);
    c.prefs().save();
    const Vec3 at = gameObject().position();
    if (GameObject* burst = findNamed(c, ObjectNames::ParticleCoins)) {
        // The burst is a copy set at the button's x and y, so the scene's own particle object
        // stays as it is for the next reward.
        GameObject& copy = c.scene().instantiate(*burst, {at.x, at.y, -10}, Quat::identity());
        if (auto* ps = copy.getComponent<ParticleSystem>()) {
            // Stopped first, so that the duration and particle limit are changed before the burst
            // plays from its start.
            ps->stop();
            ps->setDuration(1);
            ps->setMaxParticles(50);
            ps->play();
        }
    } else {
        return;
    }
    playOneShot(c, ObjectNames::SoundRewardLand, at, 1.0f);
    if (c.servicesPtr) {
        if (EventsClient* events = c.services().gameServices().events())
            events->increment(GPGSIds::event_coins_collected, kRewardEvent);
    }
    GameObject* label = findNamed(c, ObjectNames::TextCoinsRewards);
    if (!label) return;
    label->setLocalPosition({0, 100, -200});
    if (auto* text = label->getComponent<TextLabel>()) text->text = "+" + std::to_string(kReward);
    TweenParams grow = eased("easeInOutQuad", 0.8f);
    grow.x = 1;
    grow.y = 1;
    c.tweens().scaleTo(*label, grow);
    // The label grows for 0.8 seconds, while the flight and the shrinking both wait 1.5. It
    // therefore rests at full size for about 0.7 seconds and reaches the counter 2 seconds after
    // the reward. The delay also keeps the two scale tweens from overlapping.
    TweenParams fly = eased("easeInOutQuad", 0.5f, 1.5f);
    fly.x = -380;
    fly.y = 220;
    fly.isLocal = true;
    // The completion is addressed to this button and not to the label that flies, since the
    // button's component answers to the name.
    fly.onComplete = {"RewardOnComplete", gameObject().weak_from_this(), {}};
    c.tweens().moveTo(*label, fly);
    TweenParams shrink = eased("easeInOutQuad", 0.5f, 1.5f);
    shrink.x = 0;
    shrink.y = 0;
    c.tweens().scaleTo(*label, shrink);
}

void RewardedAds::HandleShowResult(AdResult result) {
    Context& c = ctx();
    switch (result) {
        case AdResult::Failed:
            c.log().warning("The ad failed to be shown.");
            Finished = true;
            Result = 0;
            break;
        case AdResult::Skipped:
            c.log().info("The ad was skipped before reaching the end.");
            Finished = true;
            Result = 0;
            break;
        case AdResult::Finished:
            // A revive leaves Finished and Result untouched; only the coin reward and the two
            // failing outcomes set them.
            if (gameObject().name() == ObjectNames::ExtraLive) {
                revive();
            } else {
                payCoins();
            }
            break;
    }
    // Every outcome shrinks the button to nothing, and clearing isReady lets update() pop it up
    // again when another video is ready.
    TweenParams hide = eased("elastic", 0.5f);
    hide.x = 0;
    hide.y = 0;
    c.tweens().scaleTo(gameObject(), hide);
    isReady = false;
}

// The total already rose in payCoins(); only the visible counter waits for the label to land, so
// that number and coin sound come together.
void RewardedAds::RewardOnComplete() {
    Context& c = ctx();
    auto* coins = findNamedComponent<TextLabel>(c, ObjectNames::TextGameCoins);
    if (!coins) return;
    coins->text = std::to_string(General::TotalCoinsCollected);
    playOneShot(c, ObjectNames::SoundCoin, gameObject().position(), 1.0f);
}

}  // namespace tolvaro
