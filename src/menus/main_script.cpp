/*
 * Sets up whichever scene has just started, then does the work common to both: activating the game
 * services, zeroing the run's coins, signing in and applying textures. Balance, best score and the
 * start and game-over flags live in General, filled here from the preferences. The title's
 * movement is a set of delayed tweens that call back by operation name, so a tween starting leads
 * through invokeOperation to a figure's animation. Answers from sign-in, the social service and
 * the rate dialog arrive through callbacks that do not rely on this component still existing.
 */
#include "menus/main_script.hpp"

#include <utility>

#include "gameplay/game_sound.hpp"
#include "gameplay/ragdoll.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/io/config.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/text_label.hpp"
#include "platform/services/services.hpp"
#include "state/character_catalogue.hpp"
#include "state/character_skins.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/leaderboard_best.hpp"
#include "state/object_names.hpp"
#include "state/saved_keys.hpp"
#include "state/scene_lookup.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

// Each name serves three times: as the object to move, as the animator to play and as the text
// compared with the drawn commentator's figure. Glam's 1.5 and 4.5 mean it starts in at 1.5,
// arrives at 2.0 and, unless it is the commentator, starts out at 4.5.
const MainScript::Figure MainScript::kFigures[7] = {
    {"Glam", 1.5f, 4.5f},       {"Country", 2.0f, 5.0f}, {"Punk", 1.8f, 4.8f},
    {"Grunge", 1.9f, 4.9f},     {"Grim", 1.11f, 5.11f},  {"Vampire", 1.6f, 4.6f},
    {"HeavyMetal", 1.7f, 4.7f},
};

// Tweens reach this by text: the "startAnimation" that moveY passes must match the name here. An
// unknown name gives false and changes nothing.
bool MainScript::invokeOperation(std::string_view name, const OperationArg& arg) {
    if (name == "startAnimation") {
        startAnimation(arg.value_or(""));
    } else if (name == "LogIn") {
        LogIn();
    } else if (name == "OnShowLeaderBoard") {
        OnShowLeaderBoard();
    } else if (name == "OnLogOut") {
        OnLogOut();
    } else {
        return false;
    }
    return true;
}

void MainScript::awake() {
    if (!ctx().servicesPtr) return;
    SocialNetwork& social = ctx().services().social();
    if (social.isInitialized()) {
        social.activateApp();
        return;
    }
    // The callback holds the service, not this component, which may be gone with its scene when
    // the answer comes.
    SocialNetwork* sdk = &social;
    social.initialize([sdk] { sdk->activateApp(); });
}

void MainScript::start() {
    Context& c = ctx();
    if (c.activeSceneName() == SceneNames::Intro) {
        startMenuScene();
    } else {
        startPlayScene();
    }
    // Comes before LogIn(), which authenticates with the same service.
    if (c.servicesPtr) c.services().gameServices().activate();
    General::CurrentCoinsCollected = 0;
    LogIn();
    CharacterSkins::applyPerPieceTextures(c);
}

void MainScript::startPlayScene() {
    Context& c = ctx();
    PreferenceStore& prefs = c.prefs();
    if (prefs.hasKey(SavedKeys::TotalCoinsCollected)) {
        General::TotalCoinsCollected = prefs.getInt(SavedKeys::TotalCoinsCollected);
        auto* coins = findNamedComponent<TextLabel>(c, ObjectNames::TextGameCoins);
        if (!coins) return;
        coins->text = std::to_string(General::TotalCoinsCollected);
    }
    // The saved best is read only while the one in memory is 0, so a best already held there is
    // not overwritten.
    if (General::HighScore == 0 && prefs.hasKey(SavedKeys::HighScore))
        General::HighScore = prefs.getInt(SavedKeys::HighScore);
    auto* best = findNamedComponent<TextLabel>(c, ObjectNames::TextHighScoreValue);
    if (!best) return;
    best->text = std::to_string(General::HighScore);
    // The flag works once: it is cleared here, so the next play scene takes the other branch and
    // runs at once unless something sets it again. GameOver is true meanwhile, with the ragdoll's
    // simulation off.
    if (General::StartingGame) {
        General::GameOver = true;
        General::StartingGame = false;
        GameObject* head = findNamed(c, ObjectNames::Head);
        if (!head) return;
        head->setPosition({0, 2, 0});
        if (!Ragdoll::setSimulated(c, false)) return;
        GameObject* panel = findNamed(c, ObjectNames::GameOverPanel);
        if (!panel) return;
        panel->setLocalPosition({0, 500, 0});
        best->text = std::to_string(General::HighScore);
    } else {
        General::GameOver = false;
    }
    ratePrompt();
}

void MainScript::ratePrompt() {
    Context& c = ctx();
    PreferenceStore& prefs = c.prefs();
    // The first play scene only stores 0 and leaves; the question can come from the second on, for
    // as long as the value stays 0.
    if (!prefs.hasKey(key)) {
        prefs.setInt(key, 0);
        prefs.save();
        return;
    }
    if (prefs.getInt(key) != 0 || !c.servicesPtr) return;
    // Its rate button leads to the store page: without one there is nothing to ask.
    if (c.config().string("store.pageUrl").empty()) return;
    RatePrompt prompt;
    prompt.title = "Review Tolvaro";
    prompt.message =
        "It would be Awesome if you Review us!! Just a simple review will help us a LOT!.. Thank "
        "you so much.";
    prompt.rateLabel = "Rate Us";
    prompt.declineLabel = "No, Thanks";
    prompt.remindLabel = "Later";
    prompt.storeAppId = c.config().string("store.appleId");
    prompt.storePageUrl = c.config().string("store.pageUrl");
    PreferenceStore* store = &prefs;
    Log* log = &c.log();
    // Remind and Dismissed save nothing, so a later play scene can ask again. The captured
    // pointers spare the callback any use of this component.
    c.services().rateDialog().show(prompt, [store, log](RateAnswer answer) {
        switch (answer) {
            case RateAnswer::Rate:
                store->setInt(SavedKeys::RateMyApp, 1);
                store->save();
                log->info("rate us!!!");
                break;
            case RateAnswer::Decline:
                store->setInt(SavedKeys::RateMyApp, 1);
                store->save();
                log->info("rate us declined");
                break;
            case RateAnswer::Remind:
                log->info("remind me later");
                break;
            case RateAnswer::Dismissed:
                log->info("rate us dialog dismissed :(");
                break;
        }
    });
}

// Slides an object to a local height and, when the slide begins after its delay, starts the
// animation of the object named by animate, which may be a different one. The callback holds this
// object weakly, so a waiting tween does not keep it alive. A name not in the scene is passed
// over.
void MainScript::moveY(const char* object, float y, float time, float delay, const char* animate) {
    Context& c = ctx();
    GameObject* o = findNamed(c, object);
    if (!o) return;
    TweenParams p;
    p.y = y;
    p.time = time;
    p.delay = delay;
    p.ease = "spring";
    p.isLocal = true;
    p.onStart = {"startAnimation", gameObject().weak_from_this(), std::string(animate)};
    c.tweens().moveTo(*o, p);
}

void MainScript::startMenuScene() {
    Context& c = ctx();
    GameObject* title = findNamed(c, ObjectNames::TextTitle);
    if (!title) return;
    // The height set in the scene is the target, so it is read before the title is lifted: a title
    // at 150 jumps to 350 and slides back to 150.
    const Vec3 p = title->localPosition();
    title->setLocalPosition({p.x, p.y + 200, p.z});
    moveY(ObjectNames::TextTitle, p.y, 0.5f, 0.3f, "Glam");

    PreferenceStore& prefs = c.prefs();
    // A missing key is written as 0, so both keys exist once the title has been shown.
    for (const auto& [savedKey, field] :
         {std::pair{SavedKeys::TotalCoinsCollected, &General::TotalCoinsCollected},
          std::pair{SavedKeys::HighScore, &General::HighScore}}) {
        if (prefs.hasKey(savedKey)) {
            *field = prefs.getInt(savedKey);
        } else {
            prefs.setInt(savedKey, 0);
            prefs.save();
        }
    }

    // The last figure in, Country, arrives at 2.5 and the first out leaves at 4.5, so no drop-in
    // is still running when the drop-outs begin.
    for (const Figure& f : kFigures) moveY(f.name, -120, 0.5f, f.dropIn, f.name);
    const int drawn = CharacterSkins::drawCommentator(c.random());
    const std::string_view stays = CharacterCatalogue::Commentators[drawn].figure;
    // A string_view on one side makes this compare the text, not the pointers. A commentator whose
    // figure matches no name in the table would see all seven leave.
    for (const Figure& f : kFigures)
        if (f.name != stays) moveY(f.name, -720, 0.9f, f.dropOut, f.name);

    if (c.servicesPtr)
        c.services().social().logAppEvent("fb_mobile_content_view", std::nullopt,
                                          {{"fb_description", "Splash Screen"}});
}

void MainScript::startAnimation(const std::string& Name) {
    Context& c = ctx();
    auto* animator = findNamedComponent<Animator>(c, Name);
    if (!animator) return;
    animator->play(ObjectNames::AnimationIntro);
    playOneShot(c, ObjectNames::SoundSwing, gameObject().localPosition(), 1.0f);
}

void MainScript::LogIn() {
    Context& c = ctx();
    if (!c.servicesPtr) return;
    GameServices* games = &c.services().gameServices();
    Context* context = &c;
    // The answer may come after the scene has changed. The weak pointer catches an object already
    // freed, isDestroyed() one that is destroyed but still held elsewhere; either way the best is
    // not loaded.
    std::weak_ptr<GameObject> self = gameObject().weak_from_this();
    games->authenticate([games, context, self](bool success) {
        auto o = self.lock();
        if (!o || o->isDestroyed()) return;
        if (!success || !games->isAuthenticated()) return;
        LeaderboardBest::loadLocalBest(*context);
    });
}

void MainScript::OnShowLeaderBoard() {
    if (ctx().servicesPtr)
        ctx().services().gameServices().showLeaderboardUI(GPGSIds::leaderboard_leaderboard);
}

void MainScript::OnLogOut() {
    if (ctx().servicesPtr) ctx().services().gameServices().signOut();
}

// NO and DECLINED set the flag that ratePrompt() checks, which ends the asking. YES, REMIND and
// CLOSED save nothing.
void MainScript::OnRatePopUpClose(int result) {
    constexpr int kNo = 1, kRated = 2, kDeclined = 4;
    if (result == kNo || result == kDeclined) {
        ctx().prefs().setInt(key, 1);
        ctx().prefs().save();
    } else if (result == kRated) {
        ctx().prefs().setInt(SavedKeys::RateMyApp, 1);
        ctx().prefs().save();
    }
}

}  // namespace tolvaro
