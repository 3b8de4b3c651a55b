#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/context.hpp"
#include "platform/core/frame_clock.hpp"
#include "platform/core/random.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_session.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/input/focus_navigator.hpp"
#include "platform/input/press_dispatcher.hpp"

namespace tolvaro {

class FixedStepSystem;
class FrameRenderer;
class InputSource;
class PointerPicker;

struct EngineSettings {
    /// Every frame is one physics step and real time advances with the frames (headless runs);
    /// otherwise frame times vary and physics steps follow them (windows, replays of them).
    bool fixedFrames = true;
    /// The first scene's seed; the later scenes take theirs from a sequence it seeds.
    std::uint64_t seed = 1;
};

/// Owns the frame loop and its order: input events, fixed physics steps (contacts dispatched
/// after each step), start, per-frame and late steps, routines and delayed calls, service
/// callbacks, tweens, deferred destruction, a pending scene load, render. While paused only
/// input, the service callbacks, the components that run while paused and drawing go on.
///
/// Each scene build reseeds the game's and the level's streams from the scene's seed and starts
/// a SceneSession: what reaches the scene from then on is recorded, or fed from a recording.
class Engine {
  public:
    Engine(ComponentRegistry& registry, Log& log, ResourceStore& resources,
           EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Context& context() { return ctx_; }
    Scene& scene() { return *scene_; }
    FrameClock& clock() { return clock_; }
    SceneLoader& loader() { return loader_; }
    TweenSystem& tweens() { return tweens_; }
    Scheduler& scheduler() { return scheduler_; }
    PressDispatcher& presses() { return presses_; }
    SceneSession& session() { return session_; }
    FocusNavigator& focus() { return focus_; }
    const EngineSettings& settings() const { return settings_; }

    void setFixedStep(FixedStepSystem* system) { fixed_ = system; }
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    void setInputSource(InputSource* source) { input_ = source; }
    void setPicker(PointerPicker* picker) {
        presses_.setPicker(picker);
        focus_.setPicker(picker);
    }
    /// Called on escape; returns true when it closed something (a dialog), else the game quits.
    void setBackHandler(std::function<bool()> handler) { backHandler_ = std::move(handler); }
    /// Runs once a frame after the routines: services deliver their callbacks there, on the
    /// main thread, and the web client advances its transfers.
    void addPoller(std::function<void()> poller) { pollers_.push_back(std::move(poller)); }
    /// Called for each event once the frame's input is known (recording, fullscreen toggles).
    void setEventObserver(std::function<void(const InputEvent&)> observer) {
        eventObserver_ = std::move(observer);
    }

    /// Loads the first scene at once; throws SceneError.
    void loadFirstScene(const std::string& name);
    /// Builds a scene from its definition at once, as a load does; throws SceneError.
    void buildScene(const SceneDefinition& definition);
    /// Queues an event for the next frame's input step (input scripts, tests, the bot).
    void inject(const InputEvent& event) { injected_.push_back(event); }
    /// Runs one frame lasting `deltaTime` seconds (headless runs always pass 1/60); without
    /// `render` the frame is not drawn (a frame caught up on behind a slow display).
    void frame(float deltaTime, bool render = true);
    bool quitRequested() const { return ctx_.quitRequested; }
    /// Frees what was destroyed, as the end of a frame does (for benchmarks that run no frames).
    void flushDestroyed() { scene_->flushDestroyed(); }
    /// Pauses or resumes everything of the game at once (the pause panel, a hidden page).
    void setPaused(bool paused);
    bool paused() const { return ctx_.paused; }
    /// Offers a command to the scene's components; false when none took it.
    bool dispatchCommand(Command command);
    /// Tells every active component that the program ends (before the scene is torn down).
    void quitApplication();
    /// Real time since start for windowed runs; headless runs count frames instead.
    void setRealTime(double seconds) { realTime_ = seconds; }

  private:
    void runInput();
    void collectComponents();
    /// Hands each started, active component to `visit` in scene order until it returns true or
    /// the scene's structure changes; true if one did.
    template <class Visit>
    bool offerToLive(Visit visit);
    void runUpdates(bool paused);
    void applyPause();
    void runSceneLoad();
    void beginSession(const std::string& sceneName);

    EngineSettings settings_;
    Log& log_;
    FrameClock clock_;
    Random random_;
    Random effectsRandom_;
    Random levelRandom_;
    Random sceneSeeds_;
    bool firstSession_ = true;
    SceneSession session_;
    TweenSystem tweens_;
    Scheduler scheduler_;
    SceneLoader loader_;
    Context ctx_;
    std::unique_ptr<Scene> scene_;
    PressDispatcher presses_;
    FocusNavigator focus_;
    FixedStepSystem* fixed_ = nullptr;
    FrameRenderer* renderer_ = nullptr;
    InputSource* input_ = nullptr;
    std::function<bool()> backHandler_;
    std::function<void(const InputEvent&)> eventObserver_;
    std::vector<InputEvent> injected_;
    std::vector<std::function<void()>> pollers_;
    // The active components in scene order, split by step, kept while the scene's structure
    // stays as it was when they were collected; `unstarted_` drops components once started.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updating_;
    std::vector<Component*> lateUpdating_;
    std::vector<Component*> collected_;
    std::uint64_t collectedVersion_ = 0;
    double fixedAccumulator_ = 0;
    double realTime_ = -1;
    bool pauseApplied_ = false;
};

}  // namespace tolvaro
