#pragma once

#include <cstdint>
#include <memory>

#include "state/general_snapshot.hpp"
#include "state/run_record.hpp"

namespace tolvaro {

class Context;
class Engine;
class Log;
class PhysicsWorld;
class PreferenceStore;
class Scene;
class ScriptedWebClient;
class Services;

/// A finished run played again out of sight, a frame each time it is stepped: an engine, a
/// physics world, services and saved values of its own, built from the live context's scene
/// types, resources and settings, and fed the run's presses and answers. It touches nothing
/// of the live game and draws nothing from its streams. The session record `General` is one
/// per program, so the replay keeps a copy of its own and swaps it in for its frames.
class RunReplay {
  public:
    RunReplay(Context& live, const RunRecord& run);
    ~RunReplay();
    RunReplay(const RunReplay&) = delete;
    RunReplay& operator=(const RunReplay&) = delete;

    void step();
    /// Steps until the replayed scene has run `frame` frames.
    void stepTo(std::int64_t frame);
    /// Frames the replayed scene has run.
    std::int64_t frame() const;
    const RunRecord& run() const { return run_; }
    /// The replayed scene, to look at between steps.
    Scene& scene();
    /// The replay's own session record as it stands.
    const GeneralSnapshot& general() const { return general_; }
    /// The replay's own physics.
    const PhysicsWorld& physics() const { return *physics_; }

  private:
    RunRecord run_;
    GeneralSnapshot general_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<ScriptedWebClient> web_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace tolvaro
