#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/config.hpp"
#include "platform/io/memory_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro::test {

/// Path of a file in the source tree or the build tree.
std::string sourcePath(const std::string& relative);
std::string binaryPath(const std::string& relative);
/// A fresh empty folder under the system's temp folder.
std::string makeTempDir();
/// Settings (JSON text) laid over with the addresses of a build that has every service: store
/// pages, the social network's share endpoint and a more-games page.
std::string withEveryService(const std::string& json = "{}");

/// The lines a Log wrote, kept for assertions.
class CapturedLog {
  public:
    explicit CapturedLog(Log& log);
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
    int countLevel(LogLevel level) const;
    const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    Log& log_;
    int sink_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

/// An engine with the game's component types, in-memory preferences, the default settings and
/// the real asset folders, for tests that load a scene, step frames and press things.
class EngineFixture {
  public:
    /// Extra component types go in through `registerExtra`.
    explicit EngineFixture(const std::function<void(ComponentRegistry&)>& registerExtra = {},
                           std::uint64_t seed = 1);
    ~EngineFixture();

    /// Builds a scene from JSON text (throws SceneError).
    void loadSceneText(const std::string& json, const std::string& name = "Test");
    /// Loads a scene by name from the asset folders (throws SceneError).
    void loadScene(const std::string& name);
    void step(int frames = 1);
    GameObject* find(const std::string& name) const;
    /// A press and a release at a viewport point, delivered on the next frame.
    void pressAt(float x, float y);
    void release();

    Log log;
    CapturedLog captured{log};
    Config config;
    ComponentRegistry registry;
    std::unique_ptr<ResourceStore> resources;
    MemoryPreferenceStorage* storage = nullptr;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<Engine> engine;
};

}  // namespace tolvaro::test

#include "app/application.hpp"

namespace tolvaro::test {

/// The whole program in-process, headless, with its own empty data folder and optional
/// settings laid over the defaults: for tests that drive the real scenes.
class AppFixture {
  public:
    /// `configJson` is written to a settings file and passed as --config when not empty.
    explicit AppFixture(const std::string& scene = "Main", const std::string& configJson = "",
                        std::uint64_t seed = 1, const std::string& dataDir = "");
    ~AppFixture();

    Application& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    Context& ctx() { return app_->engine().context(); }
    GameObject* find(const std::string& name) { return app_->engine().scene().find(name); }
    void step(int frames = 1);
    /// A press on the named object (as a player's tap), released on the next frame.
    void click(const std::string& name);
    /// A press on the play field, held until release().
    void press();
    void release();
    /// The data folder, with every save asked for so far on disk (saves are written in the
    /// background), as a restarted game would find it.
    const std::string& dataDir();
    /// The log, with the outcomes of the saves asked for so far.
    CapturedLog& log();

  private:
    std::string dataDir_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<CapturedLog> captured_;
};

}  // namespace tolvaro::test
