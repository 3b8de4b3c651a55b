/*
 * Gives the tests their surroundings: paths, throwaway folders, a recorder for log lines, and two
 * fixtures, one around a bare engine and one around the whole application. Both fixtures reset the
 * shared General state before building anything, so that one test's changes do not reach the next.
 * Input is injected into the engine and takes effect as frames are stepped. The recorder and the
 * engine refer to objects owned beside them, so teardown has to release them before what they
 * refer to.
 */
#include "support/test_support.hpp"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include "app/application.hpp"
#include "app/game_components.hpp"
#include "state/general.hpp"

namespace tolvaro::test {

std::string withEveryService(const std::string& json) {
    // Malformed text throws here. Indexing a missing key creates it, so "{}" gains the three
    // sections; other settings in the text are kept, but values already at these four keys are
    // replaced.
    nlohmann::json settings = nlohmann::json::parse(json);
    settings["store"]["pageUrl"] = "https://store.tolvaro.example/apps/quindalar";
    settings["store"]["amazonPageUrl"] = "https://appstore.tolvaro.example/apps/quindalar";
    settings["social"]["shareEndpoint"] = "https://social.tolvaro.example";
    settings["moreGames"]["url"] = "https://games.tolvaro.example/";
    return settings.dump();
}

std::string sourcePath(const std::string& relative) {
    return std::string(TOLVARO_SOURCE_DIR) + "/" + relative;
}

std::string binaryPath(const std::string& relative) {
    return std::string(TOLVARO_BINARY_DIR) + "/" + relative;
}

namespace {
// Folders made for a test run go when the run ends (not in forked children).
struct TempDirs {
    // A forked child inherits this value while its own getpid() differs, which is how the
    // destructor tells the two apart.
    pid_t owner = getpid();
    std::vector<std::string> made;
    ~TempDirs() {
        if (getpid() != owner) return;
        // The error_code overload keeps a failed removal from throwing out of the destructor, and
        // the loop goes on to the next folder.
        std::error_code ec;
        for (const auto& dir : made) std::filesystem::remove_all(dir, ec);
    }
};
TempDirs& tempDirs() {
    static TempDirs dirs;
    return dirs;
}
}  // namespace

std::string makeTempDir() {
    static std::atomic<int> counter{0};
    const auto base =
        std::filesystem::temp_directory_path() /
        ("tolvaro-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a killed run may have left a folder of this name; removing it
    // keeps the promise of an empty one.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    tempDirs().made.push_back(base.string());
    return base.string();
}

CapturedLog::CapturedLog(Log& log) : log_(log) {
    // The sink captures this object's address, so the object must stay where it is until the
    // destructor removes the sink.
    sink_ = log_.addSink(
        [this](LogLevel level, const std::string& text) { lines_.emplace_back(level, text); });
}

CapturedLog::~CapturedLog() {
    log_.removeSink(sink_);
}

bool CapturedLog::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int CapturedLog::count(const std::string& text) const {
    int n = 0;
    for (const auto& [level, line] : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

int CapturedLog::countLevel(LogLevel level) const {
    int n = 0;
    for (const auto& [l, line] : lines_)
        if (l == level) ++n;
    return n;
}

EngineFixture::EngineFixture(const std::function<void(ComponentRegistry&)>& registerExtra,
                             std::uint64_t seed) {
    log.setEchoToStderr(false);
    General::restoreDefaults();
    config = Config::load(Application::defaultConfigPath());
    registerGameComponents(registry);
    // Calling an empty std::function would throw, and empty is the default.
    if (registerExtra) registerExtra(registry);
    Options options;
    resources = std::make_unique<ResourceStore>(Application::assetRoots(options), log);
    auto memory = std::make_unique<MemoryPreferenceStorage>();
    // Taken before ownership moves on, so tests can still look into the storage behind the
    // preferences.
    storage = memory.get();
    prefs = std::make_unique<PreferenceStore>(std::move(memory), log);
    EngineSettings settings;
    settings.fixedFrames = true;
    settings.seed = seed;
    engine = std::make_unique<Engine>(registry, log, *resources, settings);
    // The context gets plain pointers to this fixture's members, which must therefore outlive the
    // engine.
    engine->context().prefsPtr = prefs.get();
    engine->context().configPtr = &config;
}

EngineFixture::~EngineFixture() {
    engine.reset();
}

void EngineFixture::loadSceneText(const std::string& json, const std::string& name) {
    const SceneDefinition def = engine->loader().parse(json, name + ".json", name);
    engine->buildScene(def);
}

void EngineFixture::loadScene(const std::string& name) {
    engine->loadFirstScene(name);
}

void EngineFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) engine->frame(FrameClock::kFixedStep);
}

GameObject* EngineFixture::find(const std::string& name) const {
    return engine->scene().find(name);
}

void EngineFixture::pressAt(float x, float y) {
    engine->inject({InputEvent::Type::PointerDown, {x, y}, {}});
}

void EngineFixture::release() {
    engine->inject({InputEvent::Type::PointerUp, {}, {}});
}

}  // namespace tolvaro::test

#include <fstream>

#include "app/bot.hpp"

namespace tolvaro::test {

AppFixture::AppFixture(const std::string& scene, const std::string& configJson, std::uint64_t seed,
                       const std::string& dataDir)
    : dataDir_(dataDir.empty() ? makeTempDir() : dataDir) {
    General::restoreDefaults();
    Options options;
    options.scene = scene;
    options.headless = true;
    options.seed = seed;
    options.dataDir = dataDir_;
    if (!configJson.empty()) {
        const std::string path = dataDir_ + "/test-config.json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the application is given its path.
        std::ofstream(path) << configJson;
        options.configFile = path;
    }
    app_ = std::make_unique<Application>(options);
    app_->log().setEchoToStderr(false);
    // Attached before setup() so that the lines written during start-up are captured too.
    captured_ = std::make_unique<CapturedLog>(app_->log());
    if (app_->setup() != 0) throw std::runtime_error("the app did not start");
}

AppFixture::~AppFixture() {
    // The recorder refers to the application's log and must let go of it first.
    captured_.reset();
    app_.reset();
}

void AppFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) app_->step();
}

void AppFixture::click(const std::string& name) {
    engine().inject({InputEvent::Type::ClickObject, {}, name});
    // The press gets a frame of its own. The release is still queued on return, so the caller has
    // to step once more to deliver it.
    step();
    engine().inject({InputEvent::Type::PointerUp, {}, {}});
}

void AppFixture::press() {
    engine().inject({InputEvent::Type::PointerDown, Bot::kPressPoint, {}});
}

void AppFixture::release() {
    engine().inject({InputEvent::Type::PointerUp, {}, {}});
}

const std::string& AppFixture::dataDir() {
    if (app_) app_->flushSaves();
    return dataDir_;
}

CapturedLog& AppFixture::log() {
    if (app_) app_->flushSaves();
    return *captured_;
}

}  // namespace tolvaro::test
