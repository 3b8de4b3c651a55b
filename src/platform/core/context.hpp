#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/frame_clock.hpp"

namespace tolvaro {

class AudioSystem;
class ComponentRegistry;
class Config;
class GameObject;
class Log;
class PhysicsWorld;
class PreferenceStore;
class Random;
class ResourceStore;
class Scene;
class SceneSession;
class Scheduler;
class Services;
class TweenSystem;
class WebClient;

/// Everything a component may reach: the engine's parts and the outside services. The engine
/// fills it; a part that a run does not have (physics in a unit test, say) stays null.
class Context {
  public:
    Scene* scenePtr = nullptr;
    Log* logPtr = nullptr;
    Random* randomPtr = nullptr;
    Random* effectsRandomPtr = nullptr;
    Random* levelRandomPtr = nullptr;
    SceneSession* sessionPtr = nullptr;
    FrameClock* clockPtr = nullptr;
    TweenSystem* tweensPtr = nullptr;
    Scheduler* schedulerPtr = nullptr;
    PreferenceStore* prefsPtr = nullptr;
    ResourceStore* resourcesPtr = nullptr;
    Config* configPtr = nullptr;
    ComponentRegistry* registryPtr = nullptr;
    PhysicsWorld* physicsPtr = nullptr;
    AudioSystem* audioPtr = nullptr;
    Services* servicesPtr = nullptr;
    WebClient* webPtr = nullptr;
    bool quitRequested = false;
    /// Physics, the per-frame steps, routines, delayed calls and tweens stand still; input,
    /// the services and drawing go on. A scene load ends a pause.
    bool paused = false;

    Scene& scene() const { return *required(scenePtr, "scene"); }
    Log& log() const { return *required(logPtr, "log"); }
    /// The one seeded source for everything the game draws.
    Random& random() const { return *required(randomPtr, "random"); }
    /// A second stream for effects that change nothing of the game's results.
    Random& effectsRandom() const { return *required(effectsRandomPtr, "effects random"); }
    /// The level generator's own stream: a level comes out the same from the same scene seed
    /// whatever else the run draws.
    Random& levelRandom() const { return *required(levelRandomPtr, "level random"); }
    /// The current scene's seed and what has reached it since it was built.
    SceneSession& session() const { return *required(sessionPtr, "scene session"); }
    const FrameClock& time() const { return *required(clockPtr, "clock"); }
    TweenSystem& tweens() const { return *required(tweensPtr, "tweens"); }
    Scheduler& scheduler() const { return *required(schedulerPtr, "scheduler"); }
    PreferenceStore& prefs() const { return *required(prefsPtr, "preferences"); }
    ResourceStore& resources() const { return *required(resourcesPtr, "resources"); }
    Config& config() const { return *required(configPtr, "config"); }
    ComponentRegistry& registry() const { return *required(registryPtr, "registry"); }
    PhysicsWorld& physics() const { return *required(physicsPtr, "physics"); }
    AudioSystem& audio() const { return *required(audioPtr, "audio"); }
    Services& services() const { return *required(servicesPtr, "services"); }
    WebClient& web() const { return *required(webPtr, "web client"); }

    /// Calls an operation by name on the first component of the object that has it; an unknown
    /// operation writes an error to the log and does nothing else.
    bool sendMessage(GameObject& target, std::string_view operation, const OperationArg& arg = {});
    const std::string& activeSceneName() const;
    void loadScene(std::string name);
    void quit() { quitRequested = true; }
    void setPaused(bool p) { paused = p; }

  private:
    template <class T>
    static T* required(T* p, const char* what) {
        if (!p) missing(what);
        return p;
    }
    [[noreturn]] static void missing(const char* what);
};

}  // namespace tolvaro
