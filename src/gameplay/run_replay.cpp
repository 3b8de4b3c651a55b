/*
 * Builds a second engine around a recorded run and advances it by fixed steps only. The
 * constructor wires up storage, web client, services and physics, requests the replay and then
 * loads the first scene. Whatever runs the engine's scene does so under a GeneralSwap, since both
 * games share the one General.
 */
#include "gameplay/run_replay.hpp"

#include "platform/core/context.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/memory_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/io/scripted_web_client.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/services.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

namespace {
// Swaps the replay's session record in for the length of a scope.
class GeneralSwap {
  public:
    // live_ is captured while the members are initialised, before the body restores own_; the
    // other way round, the replay's values would be saved as the live ones.
    explicit GeneralSwap(GeneralSnapshot& own) : own_(own), live_(GeneralSnapshot::capture()) {
        own_.restore();
    }
    ~GeneralSwap() {
        // The replay's progress must be read out before the live values overwrite it.
        own_ = GeneralSnapshot::capture();
        live_.restore();
    }
    GeneralSwap(const GeneralSwap&) = delete;
    GeneralSwap& operator=(const GeneralSwap&) = delete;

  private:
    GeneralSnapshot& own_;
    GeneralSnapshot live_;
};
}  // namespace

RunReplay::RunReplay(Context& live, const RunRecord& run)
    : run_(run), general_(run.entry), log_(std::make_unique<Log>()) {
    log_->setEchoToStderr(false);
    prefs_ = std::make_unique<PreferenceStore>(std::make_unique<MemoryPreferenceStorage>(), *log_);
    web_ = std::make_unique<ScriptedWebClient>();
    EngineSettings settings;
    settings.seed = run.session.seed;
    engine_ = std::make_unique<Engine>(live.registry(), *log_, live.resources(), settings);
    Context& ctx = engine_->context();
    ctx.prefsPtr = prefs_.get();
    ctx.configPtr = live.configPtr;
    ctx.webPtr = web_.get();
    services_ = Services::createReplay(engine_->session(), *log_);
    ctx.servicesPtr = services_.get();
    engine_->addPoller([this] { services_->poll(engine_->clock().deltaTime); });
    physics_ = std::make_unique<PhysicsWorld>(ctx);
    engine_->setFixedStep(physics_.get());
    engine_->session().requestReplay(run.session);
    // The swap comes before the load, so the scene is built on the run's entry record.
    GeneralSwap swap(general_);
    engine_->loadFirstScene(SceneNames::Main);
}

RunReplay::~RunReplay() {
    // Scene teardown may touch General too, so the swap outlives both resets.
    GeneralSwap swap(general_);
    physics_.reset();
    engine_.reset();
}

void RunReplay::step() {
    GeneralSwap swap(general_);
    engine_->frame(FrameClock::kFixedStep);
}

void RunReplay::stepTo(std::int64_t frame) {
    // One swap covers all the frames; a target already reached runs none.
    GeneralSwap swap(general_);
    while (engine_->session().frame() < frame) engine_->frame(FrameClock::kFixedStep);
}

std::int64_t RunReplay::frame() const {
    return engine_->session().frame();
}

Scene& RunReplay::scene() {
    return engine_->scene();
}

}  // namespace tolvaro
