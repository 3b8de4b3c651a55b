/*
 * Gives the menu's buttons their actions, chosen by the name of the object the script sits on. A
 * press on "textStart" slides the panel away, and the end of that tween calls restartGame by name
 * through invokeOperation; restartGame then either loads the play scene anew or resets the figure
 * in place. Sharing builds an Android intent whose text gains a way to watch the last run when one
 * was kept. The session record General carries the outcome to other scripts such as RunTracker.
 */
#include "menus/buttons_script.hpp"

#include <algorithm>
#include <cctype>

#include "gameplay/game_sound.hpp"
#include "gameplay/ragdoll.hpp"
#include "gameplay/ragdoll_reset.hpp"
#include "gameplay/run_tracker.hpp"
#include "menus/rewarded_ads.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/io/config.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/android_java_class.hpp"
#include "platform/services/android_java_object.hpp"
#include "platform/services/services.hpp"
#include "platform/services/url_opener.hpp"
#include "state/calendar.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

namespace {
constexpr const char* kShareQuery = "/sharer/sharer.php?u=";
}  // namespace

std::string ButtonsScript::shareBody(const std::string& storePageUrl) {
    return "Tolvaro, Quindalar is an addictive swinging game with a retro-style touch. \n\n " +
           storePageUrl + " ";
}

bool ButtonsScript::isAmazonDevice(const std::string& model) {
    std::string lower = model;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower.find("amazon") != std::string::npos;
}

void ButtonsScript::awake() {
    // A body already set is kept; the default needs the configuration, so it can't be a plain
    // field initialiser.
    if (body.empty()) body = shareBody(ctx().config().string("store.pageUrl"));
}

bool ButtonsScript::invokeOperation(std::string_view name, const OperationArg& arg) {
    if (name == "restartGame") {
        restartGame();
    } else if (name == "restartGravity") {
        restartGravity();
    } else if (name == "shareText") {
        shareText();
    } else if (name == "OnDialogClose") {
        OnDialogClose(arg.value_or(""));
    } else {
        return false;
    }
    return true;
}

void ButtonsScript::start() {
    if (!leadsSomewhere()) gameObject().setActive(false);
}

// Only the two buttons that open configured addresses can lead nowhere; start hides them then, and
// every other name counts as usable.
bool ButtonsScript::leadsSomewhere() const {
    const std::string& name = gameObject().name();
    if (name == "review") return !storePage().empty();
    if (name == "facebook-share")
        return !storePage().empty() && !ctx().config().string("social.shareEndpoint").empty();
    return true;
}

std::string ButtonsScript::storePage() const {
    // Without services the device model can't be read, so the general store page is used.
    const bool amazon = ctx().servicesPtr && isAmazonDevice(ctx().services().device().model());
    return ctx().config().string(amazon ? "store.amazonPageUrl" : "store.pageUrl");
}

void ButtonsScript::onPointerDown() {
    Context& c = ctx();
    const std::string& name = gameObject().name();
    if (name == "textStart") {
        playAgain();
    } else if (name == "facebook-share") {
        // The store page is itself an address, so it is encoded to pass as a single query value.
        if (c.servicesPtr)
            c.services().urlOpener().open(c.config().string("social.shareEndpoint") + kShareQuery +
                                          UrlOpener::encodeQueryValue(storePage()));
    } else if (name == "review") {
        if (c.servicesPtr) c.services().urlOpener().open(storePage());
    } else if (name == "leaderboard") {
        if (c.servicesPtr)
            c.services().gameServices().showLeaderboardUI(GPGSIds::leaderboard_leaderboard);
    } else if (name == "restart") {
        if (c.activeSceneName() == SceneNames::Intro) {
            GameObject* loading = findNamed(c, ObjectNames::TxtLoading);
            if (!loading) return;
            loading->setLocalPosition({20, -184, -3700});
        }
        c.loadScene(SceneNames::Main);
    } else if (name == "icon_character") {
        General::GameOver = true;
        c.loadScene(SceneNames::Unlock);
    } else if (name == "icon_share") {
        shareText();
    }
}

void ButtonsScript::playAgain() {
    Context& c = ctx();
    playOneShot(c, ObjectNames::SoundSwing2, gameObject().localPosition(), 1.0f);
    GameObject* panel = findNamed(c, ObjectNames::GameOverPanel);
    if (!panel) return;
    TweenParams up;
    up.y = 500;
    up.time = 0.5f;
    up.ease = "linear";
    up.isLocal = true;
    // restartGame runs when the panel arrives, at 0.5, while the character's drop lasts from 0.2
    // to 1.0. The tween is already under way when the daemon is looked up, so a missing daemon
    // doesn't stop the restart.
    up.onComplete = {"restartGame", gameObject().weak_from_this(), {}};
    c.tweens().moveTo(*panel, up);
    GameObject* daemon = findNamed(c, ObjectNames::CharacterDaemon);
    if (!daemon) return;
    TweenParams down;
    down.y = -500;
    down.time = 0.8f;
    down.delay = 0.2f;
    down.ease = "spring";
    down.isLocal = true;
    c.tweens().moveTo(*daemon, down);
    auto* animator = daemon->getComponent<Animator>();
    if (!animator) {
        c.log().error("'CharacterDaemon' has no animator");
        return;
    }
    animator->play(ObjectNames::AnimationIntro);
    // Quest switches its trigger off on contact. A restart in place keeps the same markers, so
    // they must be switched on here or they would stay silent in the next run.
    for (const char* marker : {"LinearQuest50", "LinearQuest100", "LinearQuest200",
                               "LinearQuest400", "LinearQuest600"}) {
        auto* trigger = findNamedComponent<BoxCollider2D>(c, marker);
        if (!trigger) return;
        trigger->setEnabled(true);
    }
}

void ButtonsScript::restartGame() {
    Context& c = ctx();
    for (const char* name : {"hearts_1", "hearts_2", "hearts_3"}) {
        auto* sprite = findNamedComponent<SpriteRenderer>(c, name);
        if (!sprite) return;
        sprite->color = Color::white();
    }
    auto* injure = findNamedComponent<ParticleSystem>(c, ObjectNames::ParticleInjure);
    if (!injure) return;
    injure->setEmissionRate(0);
    General::CurrentCoinsCollected = 0;
    // RunTracker reads this once General::GameOver is cleared: true starts a new run, false is
    // taken as a revive of the old one. It must therefore be set before the game over is lifted.
    General::ExtraLive = true;
    auto* ads = findNamedComponent<RewardedAds>(c, ObjectNames::ExtraLive);
    if (!ads) return;
    ads->isReady = false;
    // A last score of 100 loads the scene again, while 99 keeps it and goes on to the reset below.
    // The session values are set by hand before the load because General is static and outlives
    // the scene.
    if (General::LastScore >= 100) {
        General::HoldToStart = true;
        GameObject* hand = findNamed(c, ObjectNames::Hand);
        if (!hand) return;
        hand->setLocalScale({30, 30, 30});
        General::Lives = 3;
        General::GameOver = false;
        c.loadScene(SceneNames::Main);
        return;
    }
    // General::GameOver stays set on this path; restartGravity clears it. The reset reports no
    // failure, so the sky is whitened even if it stopped early.
    RagdollReset::resetRagdoll(c, 0);
    auto* sky = findNamedComponent<SpriteRenderer>(c, ObjectNames::Background);
    if (!sky) return;
    sky->color = Color::white();
}

// Takes over where the reset left off: the pieces hang unsimulated until this switches them on,
// and RunTracker leaves its game-over state on its next update.
void ButtonsScript::restartGravity() {
    General::GameOver = false;
    Ragdoll::setSimulated(ctx(), true);
}

void ButtonsScript::shareText() {
    Context& c = ctx();
    if (!c.servicesPtr) return;
    ShareBridge& bridge = c.services().share();
    // The class object serves to read the static constants, the other one is the intent being
    // filled; startActivity comes last, once type and texts are in place.
    AndroidJavaClass intentClass(bridge, "android.content.Intent");
    AndroidJavaObject intent(bridge, "android.content.Intent");
    intent.call("setAction", intentClass.getStatic("ACTION_SEND"));
    intent.call("setType", "text/plain");
    intent.call("putExtra", intentClass.getStatic("EXTRA_SUBJECT"), subject);
    intent.call("putExtra", intentClass.getStatic("EXTRA_TEXT"), body + sharedRun());
    bridge.currentActivity().call("startActivity", intent);
}

std::string ButtonsScript::sharedRun() const {
    Context& c = ctx();
    // Gives an empty addition unless a game is over and the tracker holds both a record and a
    // code, so the body can be shared on its own.
    if (!General::GameOver || !c.scenePtr) return "";
    const RunTracker* tracker = c.scene().findObjectOfType<RunTracker>();
    if (!tracker || tracker->lastCode().empty() || !tracker->lastRun()) return "";
    const RunRecord& run = *tracker->lastRun();
    const std::string& code = tracker->lastCode();
    // The page plays a code given as its "run" parameter; without one, the program does.
    const std::string page = c.config().string("runs.watchPage");
    // For a distance of 120 without a page, the text ends in "Watch my 120 m run: tolvaro
    // --watch-run " and the code.
    const std::string watch = page.empty() ? "tolvaro --watch-run " + code : page + "?run=" + code;
    const std::string course =
        run.day ? " on the course of the day (" + Calendar::isoDate(*run.day) + ")" : std::string();
    return "\n\nWatch my " + std::to_string(run.distance) + " m run" + course + ": " + watch;
}

void ButtonsScript::OnDialogClose(const std::string& result) {
    // Any other result, including the empty one passed for a missing argument, is ignored.
    if (result == "no") ctx().log().info("No button pressed");
}

}  // namespace tolvaro
