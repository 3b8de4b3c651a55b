#include "app/application.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/bot.hpp"
#include "app/build_info.hpp"
#include "app/data_location.hpp"
#include "app/game_components.hpp"
#include "app/quit_signal.hpp"
#include "app/state_dump.hpp"
#include "app/windowed_loop.hpp"
#include "menus/records_board.hpp"
#include "menus/sound_settings.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/scene_error.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/data_folder.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/audio/web_audio_output.hpp"
#include "platform/io/web_fetch_client.hpp"
#include "platform/io/web_preference_storage.hpp"
#else
#include "platform/io/curl_web_client.hpp"
#include "platform/io/file_preference_storage.hpp"
#endif
#include "platform/io/memory_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/io/save_writer.hpp"
#include "platform/physics/collider_picker.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/services.hpp"
#include "state/calendar.hpp"
#include "state/character_skins.hpp"
#include "state/daily_course.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/run_code.hpp"
#include "state/run_history.hpp"
#include "state/saved_keys.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

namespace {
constexpr std::int64_t kDefaultHeadlessFrames = 600;
constexpr std::int64_t kWatchedTailFrames = 120;
// Behind by more than this many frames (a stall, a slow machine), the game slows down rather
// than rushes to catch up.
constexpr int kMaxCatchUpFrames = 4;
// A measured frame time this close to a whole number of frames is that many frames: a display's
// own jitter should neither skip nor double a frame.
constexpr double kFrameSnap = 0.1;

// Seeds stay short enough to type back in with --seed.
constexpr std::uint64_t kSeedRange = 1000000000000ull;

std::uint64_t freshSeed() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now;
    return drawn % kSeedRange;
}
}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
    headlessRenderer_.reset();
    bot_.reset();
    picker_.reset();
    physics_.reset();
    engine_.reset();
    services_.reset();
    web_.reset();
    audio_.reset();
    prefs_.reset();
    saveWriter_.reset();
}

void Application::flushSaves() {
    if (saveWriter_) saveWriter_->flush();
}

std::vector<std::string> Application::assetRoots(const Options& options) {
    return DataLocation::find(options.assetDirs, DataLocation::programFolder()).assetRoots;
}

std::string Application::defaultConfigPath() {
    return DataLocation::find({}, DataLocation::programFolder()).defaultConfig;
}

int Application::setup() {
    const DataLocation data = DataLocation::find(options_.assetDirs, DataLocation::programFolder());
    if (data.kind == DataLocation::Kind::Missing) {
        log_.error("cannot start without the game's data. " + data.describe());
        return 2;
    }
    try {
        config_ = Config::load(data.defaultConfig);
        if (options_.configFile) config_.merge(Config::load(*options_.configFile));
    } catch (const ConfigError& e) {
        log_.error(e.what());
        return 2;
    }
    GPGSIds::configure(config_);
    if (options_.date) config_.set("device.date", Value(*options_.date));
    if (options_.watchRun && !readWatchedRun()) return 2;

    if (options_.inputFile) {
        try {
            script_ = InputScript::load(*options_.inputFile);
        } catch (const InputScriptError& e) {
            log_.error(e.what());
            return 2;
        }
    }

    // A new course every session unless a seed is asked for (or a replay brings its own).
    seed_ = options_.seed ? *options_.seed : script_.seed() ? *script_.seed() : freshSeed();
    if (options_.recordFile) recording_.setSeed(seed_);

    dataDir_ = resolveDataFolder(options_.dataDir);
    const std::string& dataDir = dataDir_;
#ifdef __EMSCRIPTEN__
    // No threads in the page; its storage is memory the browser keeps, not a disk to wait for.
    saveWriter_ = std::make_unique<SaveWriter>(SaveWriter::Mode::Inline);
#else
    saveWriter_ = std::make_unique<SaveWriter>(SaveWriter::Mode::Background);
#endif
#ifdef __EMSCRIPTEN__
    // The browser keeps the save in its own storage; its files vanish with the page.
    prefs_ = std::make_unique<PreferenceStore>(std::make_unique<WebPreferenceStorage>(), log_);
#else
    prefs_ = std::make_unique<PreferenceStore>(FilePreferenceStorage::inFolder(dataDir), log_);
#endif
    // Watching someone's run keeps nothing: the watcher's progress stays as it was.
    if (watched_)
        prefs_ =
            std::make_unique<PreferenceStore>(std::make_unique<MemoryPreferenceStorage>(), log_);
    prefs_->setWriter(saveWriter_.get());

    registerGameComponents(registry_);
    resources_ = std::make_unique<ResourceStore>(data.assetRoots, log_);
    if (watched_) {
        for (const std::string* figure :
             {&watched_->entry.ActualCharacter, &watched_->entry.CharacterDaemon}) {
            if (!CharacterSkins::isCharacter(*resources_, *figure))
                return refuse("it was played by a figure this game does not have ('" + *figure +
                              "')");
        }
    }
    EngineSettings settings;
    // A replay of an old windowed recording steps with its frame times, as that window did.
    settings.fixedFrames = !script_.hasFrameTimes();
    settings.seed = seed_;
    engine_ = std::make_unique<Engine>(registry_, log_, *resources_, settings);
    Context& ctx = engine_->context();
    ctx.prefsPtr = prefs_.get();
    ctx.configPtr = &config_;
#ifdef __EMSCRIPTEN__
    audio_ = AudioSystem::createFed(std::make_unique<WebAudioOutput>(), log_);
#else
    audio_ = AudioSystem::create(options_.headless, log_);
#endif
    ctx.audioPtr = audio_.get();
    SoundSettings::apply(ctx);

#ifdef __EMSCRIPTEN__
    using PlatformWebClient = WebFetchClient;
#else
    using PlatformWebClient = CurlWebClient;
#endif
    PlatformWebClient::Settings web;
    web.timeoutMs = config_.integer("web.timeoutMs", web.timeoutMs);
    web.maxBodyBytes = static_cast<std::size_t>(
        std::max(1, config_.integer("web.maxBodyBytes", static_cast<int>(web.maxBodyBytes))));
    web_ = std::make_unique<PlatformWebClient>(web);
    ctx.webPtr = web_.get();
    engine_->addPoller([this] { web_->poll(); });

    if (watched_) {
        // Nothing of a watched run reaches outside; its videos answer as they did.
        services_ = Services::createReplay(engine_->session(), log_);
    } else {
        services_ = Services::createLocal(config_, dataDir, log_, options_.headless);
        // Each rewarded video's answer goes into the scene's session, so a run replays with it.
        services_->recordAnswers(engine_->session());
    }
    ctx.servicesPtr = services_.get();
    engine_->addPoller([this] { services_->poll(engine_->clock().deltaTime); });
    engine_->addPoller([this] { saveWriter_->poll(); });
    if (auto* local = dynamic_cast<LocalGameServices*>(&services_->gameServices())) {
        // The board also turns to the runs kept here: the course of the day's, the longest.
        local->setBoardPages([this] {
            const std::int64_t today = Calendar::dayOf(services_->device().secondsSinceEpoch());
            return RecordsBoard::pages(RunHistory(*prefs_), today);
        });
        local->setSaveWriter(saveWriter_.get());
        // The local board is ours: it never shows less than the best the game has saved, so a
        // kill between the two saves, or a lost services file, cannot lower the best.
        local->setSavedBest(
            [this](const std::string& leaderboardId) -> std::optional<std::int64_t> {
                if (leaderboardId != GPGSIds::leaderboard_leaderboard) return std::nullopt;
                // 0 is no run at all: the board lists only runs that were played.
                const int best = prefs_->getInt(SavedKeys::HighScore);
                if (best <= 0) return std::nullopt;
                return best;
            });
    }

    physics_ = std::make_unique<PhysicsWorld>(ctx);
    engine_->setFixedStep(physics_.get());
    picker_ = std::make_unique<ColliderPicker>();
    engine_->setPicker(picker_.get());

    if (options_.bot) bot_ = std::make_unique<Bot>();
    if (options_.headless && options_.screenshotFile) {
        headlessRenderer_ = Renderer::createHeadless(log_);
        if (headlessRenderer_) {
            headlessRenderer_->setScreenshot(*options_.screenshotFile, options_.screenshotFrame);
            engine_->setRenderer(headlessRenderer_.get());
        }
    }
    // Only a run that writes its recording keeps one: kept always, a long session's presses
    // and frame times would pile up for nothing.
    if (options_.recordFile) {
        engine_->setEventObserver([this](const InputEvent& e) {
            const std::int64_t frame = engine_->clock().frameCount;
            // Everything that reaches the press dispatcher, so a replay presses the same things.
            if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
                e.type == InputEvent::Type::ActionDown || e.type == InputEvent::Type::ActionUp ||
                e.type == InputEvent::Type::ClickObject)
                recording_.add(frame, e);
        });
    }

    std::string firstScene = options_.scene;
    if (watched_) {
        engine_->session().requestReplay(watched_->session);
        watched_->entry.restore();
        firstScene = SceneNames::Main;
        log_.info("watching a " + std::to_string(watched_->distance) + " m run" +
                  (watched_->day
                       ? " on the course of the day of " + Calendar::isoDate(*watched_->day)
                       : std::string()));
    } else if (options_.daily) {
        const Device& device = services_->device();
        const std::int64_t today = Calendar::dayOf(device.secondsSinceEpoch());
        engine_->session().requestSeed(DailyCourse::seedFor(today));
        firstScene = SceneNames::Main;
        log_.info("the course of the day of " + Calendar::isoDate(today));
    }
    try {
        engine_->loadFirstScene(firstScene);
    } catch (const SceneError& e) {
        log_.error(e.what());
        return 2;
    }
    return 0;
}

int Application::refuse(const std::string& reason) {
    refusal_ = "cannot watch this run: " + reason;
    log_.error(refusal_);
    return 2;
}

bool Application::readWatchedRun() {
    try {
        watched_ = RunCode::decode(RunCode::extract(*options_.watchRun));
    } catch (const RunCodeError& e) {
        refuse(e.what());
        return false;
    }
    return true;
}

bool Application::judgeWatchedRun() {
    if (!watched_ || engine_->session().frame() < watched_->end) return true;
    if (General::GameOver && General::LastScore == watched_->distance) {
        log_.info("the run ended at " + std::to_string(watched_->distance) +
                  " m, as it was shared");
        return true;
    }
    log_.error("the run ended at " + std::to_string(General::LastScore) + " m, not at the " +
               std::to_string(watched_->distance) +
               " m it was shared with: it was played on another version of the game");
    return false;
}

void Application::advance(double seconds) {
    if (!engine_->settings().fixedFrames) {
        step(static_cast<float>(seconds));
        return;
    }
    const double frames = seconds / FrameClock::kFixedStep;
    const double whole = std::round(frames);
    frameDebt_ += std::fabs(frames - whole) < kFrameSnap ? whole : frames;
    // A hair short of a whole frame is one: the step of 1/60 s is a float.
    int due = static_cast<int>(frameDebt_ + 1e-4);
    frameDebt_ = std::max(0.0, frameDebt_ - due);
    if (due > kMaxCatchUpFrames) {
        due = kMaxCatchUpFrames;
        frameDebt_ = 0;
    }
    for (int i = 1; i <= due; ++i) {
        const std::int64_t next = engine_->clock().frameCount + 1;
        if (options_.frames && next > *options_.frames) break;
        step(FrameClock::kFixedStep, i == due || next == options_.screenshotFrame);
    }
}

void Application::step(float deltaTime, bool render) {
    if (QuitSignal::received()) engine_->context().quit();
    const std::int64_t next = engine_->clock().frameCount + 1;
    int viewWidth = 0, viewHeight = 0;
    if (script_.viewAt(next, viewWidth, viewHeight)) setView(viewWidth, viewHeight);
    for (const InputEvent& e : script_.eventsAt(next)) engine_->inject(e);
    if (bot_) bot_->think(*engine_);
    script_.frameTime(next, deltaTime);
    if (options_.recordFile && !engine_->settings().fixedFrames)
        recording_.addFrameTime(next, deltaTime);
    engine_->frame(deltaTime, render);
    // Held voices stay put on their own; the interface's sounds play on while paused.
    audio_->update(engine_->clock().unscaledDeltaTime);
}

void Application::setView(int width, int height) {
    FrameClock& clock = engine_->clock();
    if (clock.viewWidth == width && clock.viewHeight == height) return;
    clock.viewWidth = width;
    clock.viewHeight = height;
    if (options_.recordFile) recording_.addView(clock.frameCount + 1, width, height);
}

Value Application::dump() const {
    return buildStateDump(engine_->scene(), engine_->clock().frameCount, prefs_.get(), registry_,
                          options_.watch, options_.watchAll);
}

bool Application::writeDump(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Texts from outside (a banner's link) may hold any bytes: they are written as U+FFFD.
    out << valueToJson(dump()).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
    return static_cast<bool>(out);
}

bool Application::openSessionLog(const std::string& renderer) {
    const std::string first = BuildInfo::versionLine() + ", seed " + std::to_string(seed_) +
                              ", renderer " + renderer + ", data folder " + dataDir_;
    if (options_.logFile) {
        if (log_.openFile(*options_.logFile, first)) return true;
        log_.error("cannot open the log file " + *options_.logFile);
        return false;
    }
#ifndef __EMSCRIPTEN__
    namespace fs = std::filesystem;
    const fs::path folder = resolveStateFolder();
    const fs::path file = folder / "tolvaro.log";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The last session's log stays for one more, for a look after a crash.
    if (fs::exists(file, ec)) fs::rename(file, folder / "tolvaro.previous.log", ec);
    if (!log_.openFile(file.string(), first)) {
        log_.warning("cannot keep a log in " + folder.string());
        log_.info(first);
    }
#else
    log_.info(first);
#endif
    return true;
}

int Application::run() {
    if (options_.help) {
        const DataLocation data =
            DataLocation::find(options_.assetDirs, DataLocation::programFolder());
        std::printf("%s\n%s\n", Options::usage().c_str(), data.describe().c_str());
        return 0;
    }
    if (options_.version) {
        std::printf("%s\n", BuildInfo::versionLine().c_str());
        return 0;
    }
    const int code = runFrames();
    // The program ends only once its saves are on disk, and says so if one failed.
    flushSaves();
    return code;
}

int Application::runFrames() {
    // The log file starts with the session's line, once the renderer is known: until then its
    // lines wait.
    log_.holdLinesForFile();
    if (const int code = setup(); code != 0) return code;
    if (options_.headless) {
        if (!openSessionLog(options_.screenshotFile ? "software (headless)" : "none (headless)"))
            return 2;
        // A watched run plays to its end and a moment of its game-over panel.
        const std::int64_t frames = options_.frames.value_or(
            watched_ ? watched_->end + kWatchedTailFrames : kDefaultHeadlessFrames);
        while (engine_->clock().frameCount < frames && !engine_->quitRequested()) step();
    } else if (const int code = runWindowed(*this); code != 0) {
        return code;
    }
    const bool asShared = judgeWatchedRun();
    // However the session ended, a run in progress is banked before anything is written out.
    engine_->quitApplication();
    if (options_.recordFile) {
        std::ofstream out(*options_.recordFile, std::ios::binary | std::ios::trunc);
        out << recording_.serialize();
        if (!out) {
            log_.error("cannot write the recording " + *options_.recordFile);
            return 1;
        }
    }
    if (options_.dumpFile && !writeDump(*options_.dumpFile)) {
        log_.error("cannot write dump file " + *options_.dumpFile);
        return 1;
    }
    return asShared ? 0 : 1;
}

}  // namespace tolvaro
