#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/options.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/frame_clock.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_script.hpp"
#include "platform/io/config.hpp"
#include "state/run_record.hpp"

namespace tolvaro {

class AudioSystem;
class Bot;
class ColliderPicker;
class Engine;
class PhysicsWorld;
class Renderer;
class Services;
class WebClient;
class PreferenceStore;
class ResourceStore;
class SaveWriter;

/// The whole program: reads settings, opens the save, builds the engine, loads the first scene
/// and runs frames, headless or in a window. Tests drive it in-process through the same steps.
class Application {
  public:
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Everything up to the first scene. Returns 0, or the exit code after printing why not.
    int setup();
    /// Runs one frame of exactly 1/60 s, feeding the input script's events.
    void step() { step(FrameClock::kFixedStep); }
    /// Runs one frame of the given length.
    void step(float deltaTime) { step(deltaTime, true); }
    /// Lets `seconds` of real time pass (the window's and the page's loops): as many whole
    /// frames of 1/60 s as are due, drawing the last. The game steps in the same frames as
    /// headless, so a run's presses replay it anywhere. Replays of recordings that carry
    /// their frame times step one frame of the time given instead.
    void advance(double seconds);
    /// setup(), the frames, the dump: the exit code.
    int run();
    /// Opens the session's log file (--log, else the state folder's), its first line naming
    /// the version, the seed, the renderer and the data folder. False when --log cannot be
    /// written; a default log that cannot be kept is only reported.
    bool openSessionLog(const std::string& renderer);
    /// The picture's size in its pixels from the next frame on (a window's layout); a recording
    /// keeps it, so its replay sees what the player saw.
    void setView(int width, int height);
    /// The seed of the game's random source this session.
    std::uint64_t seed() const { return seed_; }

    Engine& engine() { return *engine_; }
    Log& log() { return log_; }
    Config& config() { return config_; }
    PreferenceStore& prefs() { return *prefs_; }
    Services& services() { return *services_; }
    PhysicsWorld* physics() { return physics_.get(); }
    /// The input recorded so far (only with --record).
    const InputScript& recording() const { return recording_; }
    const ComponentRegistry& registry() const { return registry_; }
    const Options& options() const { return options_; }
    /// The shared run being watched (--watch-run), once setup() has read it.
    const std::optional<RunRecord>& watched() const { return watched_; }
    /// Why setup() refused to start, for a page to say (empty when it did not).
    const std::string& refusal() const { return refusal_; }
    /// Waits until every save asked for so far is on disk (the end of the program does too).
    void flushSaves();
    /// The dump --dump would write now.
    Value dump() const;
    bool writeDump(const std::string& path) const;

    /// The folders assets are looked up in, in order.
    static std::vector<std::string> assetRoots(const Options& options);
    /// The committed defaults of the settings.
    static std::string defaultConfigPath();

  private:
    int runFrames();
    void step(float deltaTime, bool render);
    /// Reads --watch-run: false (with the reason logged) when the code is no run to play.
    bool readWatchedRun();
    /// Whether a watched run came to its end as it was shared; says so either way.
    bool judgeWatchedRun();
    int refuse(const std::string& reason);

    Options options_;
    Log log_;
    Config config_;
    ComponentRegistry registry_;
    InputScript script_;
    std::unique_ptr<ResourceStore> resources_;
    // Outlives everything that saves: its end writes what is still queued.
    std::unique_ptr<SaveWriter> saveWriter_;
    std::unique_ptr<PreferenceStore> prefs_;
    // Outlives the engine: the scene's teardown stops its sources' voices.
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<WebClient> web_;
    std::unique_ptr<Engine> engine_;
    // Made for the engine, and gone before it.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ColliderPicker> picker_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<Renderer> headlessRenderer_;
    InputScript recording_;
    // Real time not yet stepped, in frames (less than one).
    double frameDebt_ = 0;
    std::optional<RunRecord> watched_;
    std::string refusal_;
    std::uint64_t seed_ = 1;
    std::string dataDir_;
};

}  // namespace tolvaro
