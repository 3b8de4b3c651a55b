#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/routine.hpp"
#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

class LineRenderer;

/// The player's root body "Player": re-attaches and dresses the ragdoll at scene start, shows
/// the start panel, reloads the level when the player falls out, shakes the camera at game
/// over and then presents the panel and the commentator's remark. Its contacts cost lives.
class PlayerScript final : public ComponentOf<PlayerScript> {
  public:
    AudioClipRef soundHit1;
    AudioClipRef soundHit2;
    AudioClipRef soundHit3;
    AudioClipRef soundWow;

    static void describe(FieldSet<PlayerScript>& f) {
        f.field("soundHit1", &PlayerScript::soundHit1)
            .field("soundHit2", &PlayerScript::soundHit2)
            .field("soundHit3", &PlayerScript::soundHit3)
            .field("soundWow", &PlayerScript::soundWow);
    }

    PlayerScript() = default;

    void start() override;
    void update() override;
    void onCollisionBegin2D(const Collision2D& collision) override;
    void onCollisionEnd2D(const Collision2D& collision) override;
    /// The program ends mid-run: nothing of the run is lost.
    void onApplicationQuit() override;
    bool invokeOperation(std::string_view name, const OperationArg& arg) override;

    /// Starts a camera shake from where the camera is now.
    void DoShake();
    /// Plays "Animation_Intro" on the named object and the "swing" sound.
    void startAnimation(const std::string& Name);
    /// Ends the run: banks the coins, records and reports the score, starts the shake.
    void DoGameOver();
    /// Banks a run the player leaves (quit to the title, the window closed): the coins are
    /// banked and a new best kept as at a game over, without the shake, the panel or the
    /// sounds. Once: the run is left for good.
    void QuitRun();
    /// The player leaves the play scene for another: a run in progress is banked and ends.
    static void leaveRun(Context& ctx);
    /// A run has started and not ended.
    static bool runInProgress();
    /// Sends the one-time offer-wall ping.
    Routine OfferWall(std::string advertisingId);
    /// The cross-promotion popup closed.
    void PopupClosed(bool imageClicked, const std::string& imageName);

    /// The remark for a finished run's score and a draw from 0 to 12.
    static std::string comment(int lastScore, int a);
    /// Contacts with these cost no life.
    static bool isHarmless(const std::string& otherName);

    /// A touch that lets go and touches the same object again within this time is one touch
    /// going on: the figure bouncing or toppling against it comes back within about a third of
    /// a second; swinging away and back on the rope takes longer. The time runs from when the
    /// last piece of the figure let go (FigurePiece): toppling over on the spikes it landed on,
    /// the figure never left them.
    static constexpr double kTouchAgainSeconds = 0.4;
    /// How long after a touch that cost a life the figure resting on the same object keeps it
    /// one touch: long enough to topple over, not to hang on a saw for good. It is also the pace
    /// at which a hazard the figure stays on goes on costing lives, whichever piece touches it:
    /// lying or crawling on the spikes hurts, a heart at a time a player can count.
    static constexpr double kRestingSeconds = 1.5;

  private:
    void presentGameOver();
    /// Adds the run's coins to the balance and saves it.
    void bankCoins();
    /// A score above the best becomes the best, saved; true when it did.
    bool keepBest(std::optional<std::int64_t> score);
    /// Reports the last score and the run's coins to the game services; the run's coins go to 0.
    void reportRun();
    /// Takes a heart (a limb with the first two), plays the hit and ends the run at the last.
    void loseLife();
    /// A hazard the figure has stayed on since it last cost a life costs another once
    /// kRestingSeconds have gone by.
    void hurtWhileResting();
    /// Whether "Player" or a piece still on the figure touches the object now.
    bool figureTouches(const GameObject& other);
    /// False when there is no "ParticleHit" to copy: the step that wanted it stops there.
    bool spawnHitParticles();
    /// Whether a touch of this object begins again just after it let go (and forgets it).
    bool touchesAgain(const GameObject& other);
    void forgetOldLetGoes(double now);

    struct LetGo {
        std::uint64_t object;
        double at;
        /// When a touch of the object last cost a life.
        double paidAt;
    };

    LineRenderer* menuRope_ = nullptr;
    /// Harmful objects that stopped touching the player lately.
    std::vector<LetGo> letGo_;
    struct Paid {
        std::uint64_t object;
        std::weak_ptr<GameObject> what;
        double at;
        /// When the figure last touched it: a gap longer than a bounce means it left.
        double touchedAt;
    };
    /// Harmful objects whose touch cost a life lately, and those the figure has stayed on since.
    std::vector<Paid> paid_;
    bool quitBanked_ = false;
};

}  // namespace tolvaro
