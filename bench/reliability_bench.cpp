// What misbehaving servers, hostile pictures and saves cost a frame. The budget is one frame at
// 60 a second; each benchmark reports its slowest frame beside the mean.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "menus/custom_banner_script.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/file_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/io/web_client.hpp"
#include "platform/resources/image_decoder.hpp"
#include "state/general.hpp"
#include "support/local_http_server.hpp"

namespace tolvaro {
namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::unique_ptr<Application> botRun(const std::string& name) {
    General::restoreDefaults();
    Options o;
    o.scene = "Main";
    o.headless = true;
    o.bot = true;
    o.dataDir = "/tmp/tolvaro-bench-" + name;
    std::filesystem::remove_all(*o.dataDir);
    auto app = std::make_unique<Application>(o);
    app->log().setEchoToStderr(false);
    if (app->setup() != 0) return nullptr;
    return app;
}

// Times each iteration's body itself, to report the slowest frame beside the mean.
class SlowestFrame {
  public:
    void time(const std::function<void()>& body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        slowest_ = std::max(slowest_, ms);
        if (ms > kFrameBudgetMs) ++overBudget_;
    }
    void report(benchmark::State& state) const {
        state.counters["slowest_ms"] = slowest_;
        state.counters["budget_ms"] = kFrameBudgetMs;
        state.counters["over_budget"] = overBudget_;
    }

  private:
    double slowest_ = 0;
    int overBudget_ = 0;
};

// The play scene with the bot at the controls while two requests to a misbehaving server are
// always in flight through the game's own web client and its settings (10 s time-out, 4 MiB
// body limit).
enum Misbehaviour { kWellBehaved, kHang, kStreamOverLimit, kDropMidBody, kGarbage, kRefuse };

void BM_FrameWhileAServerMisbehaves(benchmark::State& state, Misbehaviour how) {
    LocalHttpServer server;
    std::string url = server.url("/x");
    switch (how) {
        case kWellBehaved:
            server.answer("/x", 200, std::string(2000, 'b'));
            break;
        case kHang:
            server.hang("/x");
            break;
        case kStreamOverLimit:
            server.hugeBody("/x", std::size_t{1} << 30, false);
            break;
        case kDropMidBody:
            server.dropMidBody("/x", std::string(200000, 'd'));
            break;
        case kGarbage:
            server.garbage("/x");
            break;
        case kRefuse:
            url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/x";
            break;
    }
    auto app = botRun("misbehaving");
    if (!app) {
        state.SkipWithError("the app did not start");
        return;
    }
    for (int i = 0; i < 600; ++i) app->step();
    WebClient& web = app->engine().context().web();
    std::vector<std::shared_ptr<WebRequest>> inFlight;
    int finished = 0;
    SlowestFrame watch;
    for (auto _ : state) {
        watch.time([&] {
            for (auto& request : inFlight) {
                if (request && request->isDone()) {
                    ++finished;
                    request = nullptr;
                }
            }
            inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), nullptr), inFlight.end());
            while (inFlight.size() < 2) inFlight.push_back(web.get(url));
            app->step();
        });
    }
    watch.report(state);
    state.counters["requests_ended"] = finished;
}
BENCHMARK_CAPTURE(BM_FrameWhileAServerMisbehaves, well_behaved, kWellBehaved)
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileAServerMisbehaves, never_answers, kHang)
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileAServerMisbehaves, streams_past_the_limit, kStreamOverLimit)
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileAServerMisbehaves, drops_mid_body, kDropMidBody)
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileAServerMisbehaves, garbage, kGarbage)
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameWhileAServerMisbehaves, refuses, kRefuse)
    ->MinTime(1.0)
    ->Unit(benchmark::kMicrosecond);

// In-memory PNG of a size, from a pattern.
std::string encodePng(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    std::vector<char> buffer(pixels.size() * 2 + 4096);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(surface, out, 0);
    const auto size = static_cast<std::size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return std::string(buffer.data(), size);
}

// A 20 x 20 PNG whose first data chunk claims 2 GB: refused at once, where the decoder used to
// read the whole claimed length for seconds.
std::string pngWithOversizedChunk() {
    std::string png = encodePng(20, 20);
    const std::size_t idat = png.find("IDAT");
    if (idat == std::string::npos || idat < 4) return png;
    png[idat - 4] = '\x7b';
    png[idat - 3] = '\x00';
    png[idat - 2] = '\x00';
    png[idat - 1] = '\x19';
    return png;
}

void BM_DecodePngWithOversizedChunk(benchmark::State& state) {
    const std::string png = pngWithOversizedChunk();
    for (auto _ : state) benchmark::DoNotOptimize(ImageDecoder::decode(png));
}
BENCHMARK(BM_DecodePngWithOversizedChunk)->Unit(benchmark::kMicrosecond);

// The largest banner picture the limits let through: what it costs the frame it arrives in.
void BM_DecodeLargestAllowedPng(benchmark::State& state) {
    const DecodeLimits limits = CustomBannerScript::kPictureLimits;
    const std::string png = encodePng(512, 512);
    for (auto _ : state) benchmark::DoNotOptimize(ImageDecoder::decode(png, limits));
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_DecodeLargestAllowedPng)->Unit(benchmark::kMillisecond);

// A game-over save of a typical progress file, flushed to disk, on the frame that saves it.
void BM_SaveProgress(benchmark::State& state) {
    const std::string folder = "/tmp/tolvaro-bench-save";
    std::filesystem::remove_all(folder);
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore store(FilePreferenceStorage::inFolder(folder), log);
    store.setInt("HighScore", 1234);
    store.setInt("RateMyAppTolvaro", 0);
    for (const char* c : {"cool", "ninja", "robot", "pirate"})
        store.setInt(std::string("misc/character_") + c + "_unlocked", 1);
    int coins = 0;
    SlowestFrame watch;
    for (auto _ : state) {
        store.setInt("TotalCoinsCollected", ++coins);
        watch.time([&] {
            if (!store.save()) state.SkipWithError("save failed");
        });
    }
    watch.report(state);
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolvaro
