/*
 * Drives a run from the player's root body: it sets up the scene, turns harmful contacts into lost
 * lives, ends the run and banks what it earned. A new contact goes from onCollisionBegin2D to
 * loseLife, and hurtWhileResting charges again while the figure stays on the object; the last life
 * leads to DoGameOver. That starts a shake, which update runs down frame by frame before
 * presentGameOver brings in the panel. The lists paid_ and letGo_ decide whether a touch is new or
 * still going on. Coins must be banked before reportRun sets them to 0.
 */
#include "gameplay/player_script.hpp"

#include <algorithm>
#include <limits>

#include "gameplay/figure_piece.hpp"
#include "gameplay/game_sound.hpp"
#include "gameplay/pulse.hpp"
#include "gameplay/ragdoll.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/io/config.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/io/web_client.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/services/services.hpp"
#include "state/character_skins.hpp"
#include "state/decimal.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/object_names.hpp"
#include "state/saved_keys.hpp"
#include "state/scene_lookup.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

namespace {

constexpr float kFallOutY = -20.0f;
constexpr float kShakeStart = 0.3f;
constexpr float kShakeFade = 0.02f;
constexpr float kShakeRoll = 0.08f;
constexpr double kOfferWallAfterSeconds = 60.0;
constexpr int kOfferWallTimeoutMs = 5000;

// The callback holds its target weakly, so a waiting tween does not keep the object alive. The
// operation is plain text and must match a name that invokeOperation compares against.
TweenCallback callOn(GameObject& target, const char* operation, OperationArg param = {}) {
    return {operation, target.weak_from_this(), std::move(param)};
}

// Advertising ids go into a query string: keep them from changing its shape.
std::string urlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading the bytes as unsigned keeps both table indexes within 0 to 15, also above 127. A
    // space (0x20) becomes %20.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Both collision callbacks ask this first, so letGo_ and paid_ hold harmful objects only. The
// quest prefix matches at the start of a name, the others match the whole name. A name not listed
// here costs a life.
bool PlayerScript::isHarmless(const std::string& n) {
    return n == ObjectNames::Scenery || n == ObjectNames::Coin || n == ObjectNames::Roof ||
           n == ObjectNames::PotionHeart || n.rfind(ObjectNames::QuestPrefix, 0) == 0;
}

// The score picks one of three bands (below 50, 50 to 99, 100 and up) and the draw picks the line
// in it. The draw must not be negative, because the lowest band uses it as a table index.
std::string PlayerScript::comment(int lastScore, int a) {
    const std::string n = std::to_string(lastScore);
    if (lastScore < 50) {
        // The first five entries are null because draws 0 to 4 return from the switch before the
        // table is read. A draw of 7 gives the ambulance line, and a draw above 12 is held at the
        // last entry.
        static const char* const tails[] = {nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            "That really hurts",
                                            "OUCH!!! Are you ok?",
                                            "Let me call an Ambulance.",
                                            "This is for professionals",
                                            "Have you heard of survival of the fittest",
                                            "You have to FOCUS",
                                            "Relax and you'll get futher.",
                                            "You'r almost there."};
        switch (a) {
            case 0:
                return n + " mts.? You need more practice.";
            case 1:
                return n + " mts. its ok, but you can do it better.";
            case 2:
                return "I can do " + n + " mts. with my eyes closed";
            case 3:
                return n + "mts. Not bad for a beginner";
            case 4:
                return n + "mts.? The idea is to survive not to die.";
            default:
                return tails[a < 13 ? a : 12];
        }
    }
    if (lastScore < 100) {
        switch (a) {
            case 0:
                return "You da boss!";
            case 1:
                return "You're the best";
            case 2:
                return "You'll get all sassy with me!";
            case 3:
                return "Celebrate, you Rock!";
            case 4:
                return "Let me call my mom, a Rockstar is here!";
            // Draws 5 to 12 all land here, so 8 of the 13 draws give this one remark; the band for
            // 100 and up works the same way.
            default:
                return n + " mts.? I think that you can do more than 100 mts.";
        }
    }
    switch (a) {
        case 0:
            return "WOW " + n + " mts.";
        case 1:
            return "Excellent Score";
        case 2:
            return "You can do a personal Best Score Today";
        case 3:
            return "Great Swing Control!!!";
        case 4:
            return n + " mts.? AMAZING";
        default:
            return n + " mts.? YOU SHOULD CHECK THE LEADERBOARD";
    }
}

bool PlayerScript::invokeOperation(std::string_view name, const OperationArg& arg) {
    if (name == "startAnimation") {
        startAnimation(arg.value_or(""));
    } else if (name == "DoShake") {
        DoShake();
    } else if (name == "DoGameOver") {
        DoGameOver();
    } else {
        return false;
    }
    return true;
}

void PlayerScript::start() {
    Context& c = ctx();
    // General outlives this component. A shake cut short by a scene load would otherwise leave
    // Shaking set, and update would present the game-over panel in the new scene.
    General::Shaking = false;
    General::Lives = 3;
    if (!Ragdoll::reattachLimbs(c)) return;
    const TextureRef texture = c.resources().texture(General::ActualCharacter);
    if (c.activeSceneName() == SceneNames::Intro) {
        menuRope_ = gameObject().addComponent<LineRenderer>();
        menuRope_->material.shader = ObjectNames::ShaderDiffuse;
        menuRope_->startColor = Color::black();
        menuRope_->endColor = Color::black();
        menuRope_->startWidth = 0.15f;
        menuRope_->endWidth = 0.15f;
        menuRope_->setPositionCount(2);
        General::StartingGame = true;
    }
    CharacterSkins::dressPlayerRagdoll(c, texture);
    // Only a last score of 99 or less brings up the start panel in the main scene. GameOver is
    // raised along with it, so runInProgress is false and a contact cannot start DoGameOver while
    // the panel is up.
    if (General::LastScore > 99) return;
    if (c.activeSceneName() != SceneNames::Main) return;
    General::GameOver = true;
    GameObject* panel = findNamed(c, ObjectNames::GameOverPanel);
    if (!panel) return;
    panel->setLocalPosition({0, 0, 0});
    auto* coins = findNamedComponent<TextLabel>(c, ObjectNames::TextGameCoins);
    if (!coins) return;
    coins->text = std::to_string(General::TotalCoinsCollected);
    auto* best = findNamedComponent<TextLabel>(c, ObjectNames::TextHighScoreValue);
    if (!best) return;
    best->text = std::to_string(General::HighScore);
}

void PlayerScript::update() {
    Context& c = ctx();
    hurtWhileResting();
    if (gameObject().position().y < kFallOutY) {
        General::Lives = 3;
        General::GameOver = false;
        // The reload freezes the ragdoll again: without this the next press would hang the
        // rope on a ragdoll that never wakes.
        General::HoldToStart = true;
        c.loadScene(SceneNames::Main);
    }
    // The shake goes on while intensity is left, and the fade sits inside the camera check, so
    // without a camera the intensity stays where it is.
    if (General::ShakeIntensity > 0) {
        if (GameObject* cam = findNamed(c, ObjectNames::MainCamera)) {
            const float s = General::ShakeIntensity;
            const Vec3 p = c.random().insideUnitSphere();
            // The offset is added to the saved position, not to the current one, so the jolts do
            // not add up and carry the camera away.
            cam->setPosition(General::OriginalPos + p * s);
            const float rx = c.random().range(-s, s);
            const float ry = c.random().range(-s, s);
            const float rz = c.random().range(-s, s);
            const float rw = c.random().range(-s, s);
            // The view only rolls, by under 3 degrees: tipped about the other axes, the flat
            // camera slid the sky, the level and the interface apart by their depths, and rolled
            // further it showed past the drawn world (beyond the floor's plate, or the sky between
            // the hills and the floor, which the camera carries). The other draws are kept, so the
            // game's random source goes on as before.
            (void)rx;
            (void)ry;
            const Quat& o = General::OriginalRot;
            // At the full intensity of 0.3 the z part moves by at most 0.08 * 0.3 = 0.024. A
            // quaternion holds the sine of half the angle, so that is about 0.048 radians, or 2.75
            // degrees.
            cam->setRotation({o.x, o.y, o.z + kShakeRoll * rz, o.w + kShakeRoll * rw});
            General::ShakeIntensity = General::ShakeIntensity - kShakeFade;
        }
    } else if (General::Shaking) {
        presentGameOver();
    }
    // menuRope_ is set only when start ran in the intro scene, so it is null elsewhere. Both ends
    // are written again each frame to follow the roof and the player.
    if (menuRope_ && c.activeSceneName() == SceneNames::Intro) {
        GameObject* roof = findNamed(c, ObjectNames::Roof);
        GameObject* player = findNamed(c, ObjectNames::Player);
        if (roof && player) {
            menuRope_->setPositionCount(2);
            menuRope_->setPosition(0, roof->position());
            menuRope_->setPosition(1, player->position());
        }
    }
}

void PlayerScript::presentGameOver() {
    Context& c = ctx();
    // Cleared before the lookups that can return early; otherwise update would come back here
    // every frame when an object is missing.
    General::Shaking = false;
    GameObject* cam = findNamed(c, ObjectNames::MainCamera);
    if (!cam) return;
    cam->setPosition(General::OriginalPos);
    cam->setRotation(General::OriginalRot);
    playOneShot(c, ObjectNames::SoundSwing, gameObject().localPosition(), 1.0f);
    GameObject* panel = findNamed(c, ObjectNames::GameOverPanel);
    if (!panel) return;
    TweenParams slide;
    slide.x = 0;
    slide.y = 0;
    slide.time = 0.5f;
    slide.ease = "spring";
    slide.isLocal = true;
    c.tweens().moveTo(*panel, slide);
    // The upper bound is exclusive, so the draw runs from 0 to 12, the range comment expects.
    const int a = c.random().range(0, 13);
    auto* remark = findNamedComponent<TextLabel>(c, ObjectNames::CharacterDaemonComment);
    if (!remark) return;
    remark->text = comment(General::LastScore, a);
    GameObject* daemon = findNamed(c, ObjectNames::CharacterDaemon);
    if (!daemon) return;
    TweenParams drop;
    drop.y = -120;
    drop.time = 0.5f;
    drop.delay = 0.2f;
    drop.ease = "spring";
    drop.isLocal = true;
    // The animation starts with the drop, after its 0.2 second delay, and not when the tween is
    // queued. The name travels as the operation's argument and reaches startAnimation through
    // invokeOperation.
    drop.onStart =
        callOn(gameObject(), "startAnimation", std::string(ObjectNames::CharacterDaemon));
    c.tweens().moveTo(*daemon, drop);
}

// The pose saved here is the one presentGameOver puts back, so the camera must be at rest when
// this is called. Called during a shake, it would save a jolted pose as the original.
void PlayerScript::DoShake() {
    GameObject* cam = findNamed(ctx(), ObjectNames::MainCamera);
    if (!cam) return;
    General::OriginalPos = cam->position();
    General::OriginalRot = cam->rotation();
    General::ShakeIntensity = kShakeStart;
    General::Shaking = true;
}

void PlayerScript::startAnimation(const std::string& Name) {
    Context& c = ctx();
    auto* animator = findNamedComponent<Animator>(c, Name);
    if (!animator) return;
    animator->play(ObjectNames::AnimationIntro);
    playOneShot(c, ObjectNames::SoundSwing, gameObject().localPosition(), 1.0f);
}

// The copy appears at the player's position and rotation. A copy without a particle system still
// counts as success; only a missing template returns false.
bool PlayerScript::spawnHitParticles() {
    Context& c = ctx();
    GameObject* tmpl = findNamed(c, ObjectNames::ParticleHit);
    if (!tmpl) return false;
    GameObject& copy =
        c.scene().instantiate(*tmpl, gameObject().position(), gameObject().rotation());
    if (auto* ps = copy.getComponent<ParticleSystem>()) ps->play();
    return true;
}

void PlayerScript::forgetOldLetGoes(double now) {
    // While another piece of the figure still rests on what "Player" let go of, the figure has
    // not left it: the time to go by starts when the last piece lets go. Only for a moment
    // after the touch that cost a life, though: a figure hooked on a hazard is hurt again.
    GameObject* figure = &gameObject();
    while (figure->parent()) figure = figure->parent();
    std::vector<FigurePiece*> pieces;
    figure->getComponentsInChildren(pieces);
    // Example: "Player" lets go at 10.0 and a leg at 10.3, after a life was paid at 9.5. The entry
    // moves to 10.3, so a touch at 10.6 is 0.3 seconds old and continues the old one; counted from
    // 10.0 it would be 0.6 and new.
    for (LetGo& g : letGo_) {
        if (now - g.paidAt > kRestingSeconds) continue;
        for (const FigurePiece* piece : pieces)
            if (const auto touched = piece->lastTouched(g.object)) g.at = std::max(g.at, *touched);
    }
    std::erase_if(letGo_, [now](const LetGo& g) { return now - g.at > kTouchAgainSeconds; });
}

// Pruning comes first, so an entry still found here is recent enough to count as the same touch.
bool PlayerScript::touchesAgain(const GameObject& other) {
    forgetOldLetGoes(ctx().time().time);
    for (auto it = letGo_.begin(); it != letGo_.end(); ++it) {
        if (it->object != other.id()) continue;
        // The touch is on again, so its let-go no longer holds. The next onCollisionEnd2D writes a
        // fresh entry with a new time.
        letGo_.erase(it);
        return true;
    }
    return false;
}

void PlayerScript::onCollisionEnd2D(const Collision2D& collision) {
    if (!collision.other || isHarmless(collision.other->name())) return;
    const double now = ctx().time().time;
    forgetOldLetGoes(now);
    const std::uint64_t id = collision.other->id();
    // Removing the older entry first keeps one let-go per object, with the latest time.
    std::erase_if(letGo_, [id](const LetGo& g) { return g.object == id; });
    // This default means no paid touch is known. It is -2.5, so at a time of 0 or later the age
    // exceeds kRestingSeconds and forgetOldLetGoes does not extend the entry by the other pieces'
    // touches.
    double paidAt = -kRestingSeconds - 1;
    for (const Paid& p : paid_)
        if (p.object == id) paidAt = p.at;
    letGo_.push_back({id, now, paidAt});
}

// Charges a life for a new touch only. The touch is recorded in paid_ before loseLife runs, and
// from then on hurtWhileResting decides when the same object costs another life.
void PlayerScript::onCollisionBegin2D(const Collision2D& collision) {
    if (!collision.other || isHarmless(collision.other->name())) return;
    if (touchesAgain(*collision.other)) return;
    const double now = ctx().time().time;
    const std::uint64_t id = collision.other->id();
    // One entry per object: a second one would make hurtWhileResting charge twice for the same
    // hazard. The entry holds the object weakly, so it may be destroyed while it is listed.
    std::erase_if(paid_, [id](const Paid& p) { return p.object == id; });
    paid_.push_back({id, collision.other->weak_from_this(), now, now});
    loseLife();
}

// Asks the root's own body first, then climbs to the topmost parent and asks the pieces found
// below it.
bool PlayerScript::figureTouches(const GameObject& other) {
    if (const auto* body = gameObject().getComponent<RigidBody2D>(); body && body->touches(other))
        return true;
    GameObject* figure = &gameObject();
    while (figure->parent()) figure = figure->parent();
    std::vector<FigurePiece*> pieces;
    figure->getComponentsInChildren(pieces);
    return std::any_of(pieces.begin(), pieces.end(),
                       [&other](const FigurePiece* piece) { return piece->touches(other); });
}

// Called at the start of each update. Example: a touch at 10.0 costs a life; if the figure stays
// on, the first frame at or after 11.5 costs the second and one about 1.5 seconds later the third.
// If it leaves at 10.2, touchedAt stops there, and after 10.6 this entry charges nothing more.
void PlayerScript::hurtWhileResting() {
    // A figure held before its first press, or put back by a revive, rests on nothing.
    if (General::HoldToStart) paid_.clear();
    const double now = ctx().time().time;
    for (std::size_t i = 0; i < paid_.size(); ++i) {
        // A gap longer than a bounce: the figure left it, and touching it again is a new touch.
        if (now - paid_[i].touchedAt > kTouchAgainSeconds) continue;
        const auto what = paid_[i].what.lock();
        const bool touching =
            what && !what->isDestroyed() && what->activeInHierarchy() && figureTouches(*what);
        // Refreshed also after the run is over and between charges, so staying on is told apart
        // from leaving and coming back.
        if (touching) paid_[i].touchedAt = now;
        // Once the run is over, lying there costs nothing more.
        if (!touching || General::GameOver || now - paid_[i].at < kRestingSeconds) continue;
        paid_[i].at = now;
        loseLife();
    }
    // An entry must be old by both times before it goes. onCollisionEnd2D still looks up when the
    // object last cost a life, so a figure that has just left must not lose that time early.
    std::erase_if(paid_, [now](const Paid& p) {
        return now - p.touchedAt > kTouchAgainSeconds && now - p.at > kRestingSeconds;
    });
}

// From three lives, the calls darken heart 3 and release Leg1, then heart 2 and Arm2, then heart 1
// and end the run. Once lives are at 0 or below, a further call only lowers the count and plays a
// hit sound.
void PlayerScript::loseLife() {
    Context& c = ctx();
    if (General::Lives > 0) {
        // Uses the count before it is lowered, so the heart for the third life has the number 3.
        // If that heart is missing, the method returns before a life is taken.
        const std::string heartName = ObjectNames::HeartPrefix + std::to_string(General::Lives);
        GameObject* heart = findNamed(c, heartName);
        if (!heart) return;
        auto* sprite = heart->getComponent<SpriteRenderer>();
        if (sprite) sprite->color = Color::black();
        pulseScale(c, *heart, 10, 5, 0.3f, 0.2f);
    }
    General::Lives = General::Lives - 1;
    // Switching off the hinge lets the limb come loose from the figure. A false result makes
    // loseLife return at once, without the hit sound.
    auto loseLimb = [&](const char* limb, float injureRate) {
        auto* hinge = findNamedComponent<HingeJoint2D>(c, limb);
        if (!hinge) return false;
        hinge->setEnabled(false);
        if (!spawnHitParticles()) return false;
        auto* injure = findNamedComponent<ParticleSystem>(c, ObjectNames::ParticleInjure);
        if (!injure) return false;
        injure->setEmissionRate(injureRate);
        return true;
    };
    if (General::Lives == 2) {
        if (!loseLimb(ObjectNames::Leg1, 2)) return;
    } else if (General::Lives == 1) {
        if (!loseLimb(ObjectNames::Arm2, 4)) return;
    } else if (General::Lives == 0) {
        if (!spawnHitParticles()) return;
    }
    // Draws 1, 2 or 3, as the upper bound is exclusive, and each number stands for one of the
    // three hit clips.
    const int k = c.random().range(1, 4);
    const AudioClipRef& clip = k == 1 ? soundHit1 : (k == 2 ? soundHit2 : soundHit3);
    playOneShot(c, clip, gameObject().position(), 1.0f);
    // The count equals 0 for a single call on its way down, and GameOver guards against ending a
    // run that is already over.
    if (!General::GameOver && General::Lives == 0) DoGameOver();
}

// The steps are ordered so that a missing label costs as little as possible: the run is marked
// over and the coins are saved before the first lookup that can return. The panel and the remark
// come later, from update, once the shake has run down.
void PlayerScript::DoGameOver() {
    Context& c = ctx();
    // The popup and the advertising id may answer after the player is gone, so the callbacks hold
    // it weakly and check it before use.
    std::weak_ptr<GameObject> self = gameObject().weak_from_this();
    if (c.servicesPtr) {
        c.services().crossPromotion().showWhenReady([self](bool clicked, const std::string& image) {
            auto o = self.lock();
            if (!o || o->isDestroyed()) return;
            if (auto* me = o->getComponent<PlayerScript>()) me->PopupClosed(clicked, image);
        });
    }
    General::GameOver = true;

    bankCoins();
    auto* coins = findNamedComponent<TextLabel>(c, ObjectNames::TextGameCoins);
    if (!coins) return;
    coins->text = std::to_string(General::TotalCoinsCollected);

    if (!spawnHitParticles()) return;
    DoShake();

    auto* score = findNamedComponent<TextLabel>(c, ObjectNames::TextScore);
    if (!score) return;
    // The whole distance is kept, also past 32767 m: a long run's score must not be lost.
    General::LastScore = static_cast<int>(parseInt32(score->text).value_or(0));
    auto* finalScore = findNamedComponent<TextLabel>(c, ObjectNames::TextGameOverScore);
    if (!finalScore) return;
    finalScore->text = score->text;
    auto* newBest = findNamedComponent<TextLabel>(c, ObjectNames::TextGameOverHighScore);
    if (!newBest) return;
    // Text that is no number gives an empty value here, so it cannot become a best score, while
    // LastScore falls back to 0.
    if (keepBest(parseInt32(finalScore->text))) {
        newBest->text = "*NEW HIGH SCORE*";
        playOneShot(c, soundWow, gameObject().position(), 1.0f);
    } else {
        newBest->text = "";
    }

    // Comes after bankCoins, since it sets the run's coins to 0.
    reportRun();
    c.log().info("run over at " + std::to_string(General::LastScore) +
                 " m: " + std::to_string(General::TotalCoinsCollected) + " coins banked");

    auto* bestValue = findNamedComponent<TextLabel>(c, ObjectNames::TextHighScoreValue);
    if (!bestValue) return;
    bestValue->text = std::to_string(General::HighScore);

    // The two limbs that can come loose are moved far away and taken out of the physics
    // simulation.
    for (const char* limb : {ObjectNames::Leg1, ObjectNames::Arm2}) {
        GameObject* piece = findNamed(c, limb);
        if (!piece) return;
        piece->setPosition({-100, -100, -100});
        if (auto* body = piece->getComponent<RigidBody2D>()) body->setSimulated(false);
    }

    // An empty offer-wall server is off: no ping, and no advertising id is made for one.
    if (!c.config().string("offerWall.server").empty() &&
        c.prefs().getInt(SavedKeys::OfferWall, 0) == 0 &&
        c.time().realtimeSinceStartup > kOfferWallAfterSeconds && c.servicesPtr) {
        Scheduler* scheduler = &c.scheduler();
        c.services().device().requestAdvertisingId([self, scheduler](const std::string& id) {
            auto o = self.lock();
            if (!o || o->isDestroyed()) return;
            if (auto* me = o->getComponent<PlayerScript>()) scheduler->start(*o, me->OfferWall(id));
        });
    }
}

// Leaves CurrentCoinsCollected as it is, so reportRun has to follow; a second call before that
// would add the same coins again.
void PlayerScript::bankCoins() {
    Context& c = ctx();
    General::TotalCoinsCollected =
        saturatingAdd(General::TotalCoinsCollected, General::CurrentCoinsCollected);
    c.prefs().setInt(SavedKeys::TotalCoinsCollected, General::TotalCoinsCollected);
    c.prefs().save();
}

// A score equal to the best is not a new one: 120 against 120 returns false and writes nothing.
bool PlayerScript::keepBest(std::optional<std::int64_t> score) {
    if (!score || *score <= General::HighScore) return false;
    General::HighScore = static_cast<int>(*score);
    ctx().prefs().setInt(SavedKeys::HighScore, General::HighScore);
    ctx().prefs().save();
    return true;
}

void PlayerScript::reportRun() {
    Context& c = ctx();
    if (c.servicesPtr) {
        Log* log = &c.log();
        c.services().gameServices().reportScore(
            General::LastScore, GPGSIds::leaderboard_leaderboard,
            [log](bool ok) { log->info(ok ? "Update Score Success" : "Update Score Fail"); });
        if (EventsClient* events = c.services().gameServices().events()) {
            // The event counts at most 65535 at a time: a bigger haul goes in several steps.
            int left = General::CurrentCoinsCollected;
            // A haul of 150000 goes out as 65535, 65535 and 18930. With no coins the loop sends
            // nothing.
            while (left > 0) {
                const int step = std::min(left, 65535);
                events->increment(GPGSIds::event_coins_collected, static_cast<std::uint32_t>(step));
                left -= step;
            }
        }
    }
    // Outside the services check on purpose: the coins are already banked, and without this they
    // would be added again at the end of the next run.
    General::CurrentCoinsCollected = 0;
}

bool PlayerScript::runInProgress() {
    return !General::GameOver && !General::HoldToStart;
}

// Leaving the scene and closing the program can both come here for one run. quitBanked_ lets only
// the first through, because GameOver may still be false at the second.
void PlayerScript::QuitRun() {
    if (!runInProgress() || quitBanked_) return;
    quitBanked_ = true;
    Context& c = ctx();
    bankCoins();
    if (auto* score = findNamedComponent<TextLabel>(c, ObjectNames::TextScore)) {
        const auto s = parseInt32(score->text);
        General::LastScore = static_cast<int>(s.value_or(0));
        keepBest(s);
    }
    reportRun();
    c.log().info("run quit at " + std::to_string(General::LastScore) +
                 " m: " + std::to_string(General::TotalCoinsCollected) + " coins banked");
}

// Without a player or its script nothing is banked, but the run is still marked as over. QuitRun
// has to come first, because it does nothing once GameOver is set.
void PlayerScript::leaveRun(Context& ctx) {
    if (GameObject* player = ctx.scene().find(ObjectNames::Player))
        if (auto* script = player->getComponent<PlayerScript>()) script->QuitRun();
    // Nothing more of the run happens in the frames before the next scene.
    General::GameOver = true;
}

void PlayerScript::onApplicationQuit() {
    if (ctx().activeSceneName() == SceneNames::Main) QuitRun();
}

// The id is taken by value because the routine outlives the call: its own copy lasts across the
// waits, where a reference could dangle.
Routine PlayerScript::OfferWall(std::string advertisingId) {
    Context& c = ctx();
    if (!c.webPtr) co_return;
    const std::string url = c.config().string("offerWall.server") +
                            "offerwall.aspx?action=played&googleid=" + urlEncode(advertisingId) +
                            "&app=" + urlEncode(c.config().string("applicationId"));
    auto request = c.web().get(url, kOfferWallTimeoutMs);
    auto answered = [&request] { return request->isDone(); };
    co_await waitUntil(answered);
    if (!request->succeeded()) {
        // Expected now and then (offline, the server down): tried again at a later game over.
        c.log().warning("offer wall: " + request->error());
        co_return;
    }
    const std::string text = request->text();
    // Saved only after a successful answer. DoGameOver checks this flag, so a success stops
    // further pings and a failure leaves them open.
    c.prefs().setInt(SavedKeys::OfferWall, 1);
    c.prefs().save();
    (void)text;
    co_await nextFrame();  // hand the answer back once, then end
}

void PlayerScript::PopupClosed(bool imageClicked, const std::string& imageName) {
    ctx().log().info("Popup closed");
    if (imageClicked) ctx().log().info("Image name " + imageName + " was clicked");
}

}  // namespace tolvaro
