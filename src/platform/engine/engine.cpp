#include "platform/engine/engine.hpp"

#include <algorithm>

#include "platform/audio/audio_system.hpp"
#include "platform/core/engine_systems.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_error.hpp"

namespace tolvaro {

namespace {
constexpr int kMaxFixedStepsPerFrame = 5;
// Distinct stream for effects, so particles never shift the game's own draws.
constexpr std::uint64_t kEffectsSeedSalt = 0x5EEDEFFEC7ull;
// The level's stream and the sequence of scene seeds, apart from the game's own draws.
constexpr std::uint64_t kLevelSeedSalt = 0x1E7E15EEDull;
constexpr std::uint64_t kSceneSeedSalt = 0x5CE4E5EEDull;

std::uint64_t next64(Random& random) {
    const std::uint64_t high = random.nextU32();
    return (high << 32) | random.nextU32();
}

// Only presses on the scene's own objects belong to its session: the service screens live
// under a kept-alive root and answer through their services.
bool sceneOwned(const GameObject& o) {
    const GameObject* root = &o;
    while (root->parent()) root = root->parent();
    return !root->keepAlive();
}
}  // namespace

Engine::Engine(ComponentRegistry& registry, Log& log, ResourceStore& resources,
               EngineSettings settings)
    : settings_(settings),
      log_(log),
      random_(settings.seed),
      effectsRandom_(settings.seed ^ kEffectsSeedSalt),
      levelRandom_(settings.seed ^ kLevelSeedSalt),
      sceneSeeds_(settings.seed ^ kSceneSeedSalt),
      tweens_(log),
      scheduler_(clock_, log),
      loader_(registry, resources, log) {
    ctx_.logPtr = &log;
    ctx_.randomPtr = &random_;
    ctx_.effectsRandomPtr = &effectsRandom_;
    ctx_.levelRandomPtr = &levelRandom_;
    ctx_.sessionPtr = &session_;
    ctx_.clockPtr = &clock_;
    ctx_.tweensPtr = &tweens_;
    ctx_.schedulerPtr = &scheduler_;
    ctx_.resourcesPtr = &resources;
    ctx_.registryPtr = &registry;
    scene_ = std::make_unique<Scene>(ctx_, registry);
    ctx_.scenePtr = scene_.get();
    presses_.setObserver([this](const GameObject& target, bool down) {
        if (!sceneOwned(target)) return;
        if (down) {
            session_.notePress(target);
        } else {
            session_.noteRelease();
        }
    });
}

Engine::~Engine() {
    // Routines and tweens point into scene objects: drop them before the objects go.
    scheduler_.clear();
    tweens_.clear();
    scene_.reset();
}

void Engine::beginSession(const std::string& sceneName) {
    const std::uint64_t sequenced = firstSession_ ? settings_.seed : next64(sceneSeeds_);
    firstSession_ = false;
    session_.begin(sceneName, sequenced);
    random_.reseed(session_.seed());
    levelRandom_.reseed(session_.seed() ^ kLevelSeedSalt);
}

void Engine::buildScene(const SceneDefinition& definition) {
    beginSession(definition.name);
    scene_->build(definition);
}

void Engine::loadFirstScene(const std::string& name) {
    buildScene(loader_.load(name));
    log_.info("scene " + name);
}

void Engine::runInput() {
    std::vector<InputEvent> events;
    if (input_) input_->poll(events);
    events.insert(events.end(), injected_.begin(), injected_.end());
    injected_.clear();
    if (session_.replaying()) {
        // A replay plays what was recorded, and nothing of the watcher's own presses.
        std::erase_if(events, [](const InputEvent& e) {
            return e.type == InputEvent::Type::PointerDown ||
                   e.type == InputEvent::Type::PointerUp ||
                   e.type == InputEvent::Type::ActionDown || e.type == InputEvent::Type::ActionUp ||
                   e.type == InputEvent::Type::ClickObject;
        });
        const auto& targets = session_.replayed().targets;
        for (const SessionEvent& r : session_.takeReplayed()) {
            if (r.kind == SessionEvent::Kind::Press && r.target >= 0 &&
                static_cast<std::size_t>(r.target) < targets.size()) {
                events.push_back({InputEvent::Type::PressObject, {}, targets[r.target]});
            } else if (r.kind == SessionEvent::Kind::Release) {
                events.push_back({InputEvent::Type::PointerUp, {}, {}});
            } else if (r.kind == SessionEvent::Kind::Pause ||
                       r.kind == SessionEvent::Kind::Resume) {
                setPaused(r.kind == SessionEvent::Kind::Pause);
            }
        }
    }
    for (const InputEvent& e : events) {
        if (eventObserver_) eventObserver_(e);
        switch (e.type) {
            case InputEvent::Type::Quit:
                ctx_.quit();
                break;
            case InputEvent::Type::Back:
                // A service's dialog first, then the screen; a screen without a way back quits.
                if (backHandler_ && backHandler_()) break;
                if (!dispatchCommand(Command::Back)) ctx_.quit();
                break;
            case InputEvent::Type::Pause:
                dispatchCommand(Command::Pause);
                break;
            case InputEvent::Type::Suspend:
                dispatchCommand(Command::Suspend);
                break;
            case InputEvent::Type::Mute:
                dispatchCommand(Command::Mute);
                break;
            case InputEvent::Type::ToggleFullscreen:
                break;  // the window handles it before the game sees events
            case InputEvent::Type::NavigateUp:
            case InputEvent::Type::NavigateDown:
            case InputEvent::Type::NavigateLeft:
            case InputEvent::Type::NavigateRight:
                focus_.navigate(*scene_, e.type);
                break;
            case InputEvent::Type::ActionDown:
                // The focused button when a screen offers some, else the play field.
                if (GameObject* target = focus_.actionTarget(*scene_)) {
                    presses_.pressObject(*target);
                } else {
                    presses_.handle(*scene_, e);
                }
                break;
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::ClickObject:
                focus_.pointerUsed();
                presses_.handle(*scene_, e);
                break;
            default:
                presses_.handle(*scene_, e);
                break;
        }
    }
}

void Engine::collectComponents() {
    if (collectedVersion_ == scene_->structureVersion()) return;
    collectedVersion_ = scene_->structureVersion();
    collected_.clear();
    scene_->collectActiveComponents(collected_);
    unstarted_.clear();
    updating_.clear();
    lateUpdating_.clear();
    for (Component* c : collected_) {
        if (!c->started()) unstarted_.push_back(c);
        const unsigned steps = c->ownSteps();
        if (steps & Component::kUpdateStep) updating_.push_back(c);
        if (steps & Component::kLateUpdateStep) lateUpdating_.push_back(c);
    }
}

void Engine::runUpdates(bool paused) {
    // The same components in the same order as a fresh walk of the scene would give, without
    // the walk: the lists are made again only after the scene's structure changed.
    collectComponents();
    // Every start step runs before the first per-frame step of this frame. While paused only
    // the components that run while paused start: the others wait for the resume.
    bool anyStarted = false;
    for (Component* c : unstarted_) {
        if (c->started() || !c->isActiveAndEnabled()) continue;
        if (paused && !c->runsWhilePaused()) continue;
        c->markStarted();
        c->start();
        anyStarted = true;
    }
    if (anyStarted)
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                        [](const Component* c) { return c->started(); }),
                         unstarted_.end());
    for (Component* c : updating_) {
        if (!c->started() || !c->isActiveAndEnabled()) continue;
        if (paused && !c->runsWhilePaused()) continue;
        c->update();
    }
    for (Component* c : lateUpdating_) {
        if (!c->started() || !c->isActiveAndEnabled()) continue;
        if (paused && !c->runsWhilePaused()) continue;
        c->lateUpdate();
    }
}

void Engine::runSceneLoad() {
    if (!scene_->pendingLoad()) return;
    const std::string name = *scene_->pendingLoad();
    scene_->clearPendingLoad();
    // A new scene starts running: a pause belonged to the scene that is going.
    setPaused(false);
    try {
        buildScene(loader_.load(name));
        log_.info("scene " + name);
    } catch (const SceneError& e) {
        log_.error(std::string("cannot load scene '") + name + "': " + e.what());
    }
}

void Engine::frame(float deltaTime, bool render) {
    clock_.frameCount += 1;
    session_.nextFrame();
    clock_.unscaledDeltaTime = deltaTime;
    if (realTime_ >= 0) {
        clock_.realtimeSinceStartup = realTime_;
    } else if (settings_.fixedFrames) {
        clock_.realtimeSinceStartup =
            static_cast<double>(clock_.frameCount) * FrameClock::kFixedStep;
    } else {
        clock_.realtimeSinceStartup = clock_.time + deltaTime;
    }

    // Input first: a press may pause or resume, and the rest of the frame follows it.
    runInput();
    applyPause();
    const bool paused = ctx_.paused;
    const float dt = paused ? 0.0f : deltaTime;
    clock_.deltaTime = dt;
    clock_.time += dt;
    // Smoothed over about a second of frames, like a frame-rate display.
    if (!paused)
        clock_.smoothDeltaTime =
            settings_.fixedFrames ? dt : clock_.smoothDeltaTime * 0.9f + dt * 0.1f;

    if (fixed_ && !paused) {
        if (settings_.fixedFrames) {
            fixed_->fixedStep(FrameClock::kFixedStep);
        } else {
            fixedAccumulator_ += deltaTime;
            int steps = 0;
            while (fixedAccumulator_ >= FrameClock::kFixedStep - 1e-6 &&
                   steps < kMaxFixedStepsPerFrame) {
                fixed_->fixedStep(FrameClock::kFixedStep);
                fixedAccumulator_ -= FrameClock::kFixedStep;
                ++steps;
            }
            if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // too slow: drop time
        }
    }

    runUpdates(paused);
    if (!paused) scheduler_.step();
    for (const auto& poll : pollers_) poll();
    if (!paused) tweens_.step(dt);
    scene_->flushDestroyed();
    runSceneLoad();
    if (renderer_ && render) {
        focus_.publish(*scene_);
        renderer_->render(*scene_, clock_);
    }
}

void Engine::setPaused(bool paused) {
    ctx_.paused = paused;
    applyPause();
}

void Engine::applyPause() {
    if (ctx_.paused == pauseApplied_) return;
    pauseApplied_ = ctx_.paused;
    log_.info(pauseApplied_ ? "paused" : "going on");
    // A replay pauses where the recorded run did.
    session_.notePause(pauseApplied_);
    // A pause holds the sounds of the moment; sounds started while paused (the interface's)
    // play on.
    if (ctx_.audioPtr) ctx_.audioPtr->setVoicesHeld(pauseApplied_);
    // Whatever was held down is let go when the game stops (the rope, say), unless it is a
    // control of the pause itself.
    if (pauseApplied_) {
        if (GameObject* held = presses_.pressed()) {
            bool control = false;
            for (const auto& c : held->components()) control = control || c->runsWhilePaused();
            if (!control) presses_.cancel();
        }
    }
    // Time that passed while paused is not owed to the physics afterwards.
    fixedAccumulator_ = 0;
}

template <class Visit>
bool Engine::offerToLive(Visit visit) {
    collectComponents();
    // A copy: a component being visited may change the scene.
    const std::vector<Component*> components = collected_;
    const std::uint64_t version = scene_->structureVersion();
    for (Component* c : components) {
        if (scene_->structureVersion() != version) break;
        if (!c->started() || !c->isActiveAndEnabled()) continue;
        if (visit(*c)) return true;
    }
    return false;
}

bool Engine::dispatchCommand(Command command) {
    return offerToLive([command](Component& c) { return c.onCommand(command); });
}

void Engine::quitApplication() {
    offerToLive([](Component& c) {
        c.onApplicationQuit();
        return false;
    });
}

}  // namespace tolvaro
