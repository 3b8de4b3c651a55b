/*
 * Lets a bot play for a set number of frames and reports what happened and how memory and object
 * counts grew. After each step the loop compares the scene, the game-over panel and the General
 * flags with what the previous pass saw, and counts the changes as events. It also leads the
 * session into the shop and out again. Samples are taken about once a simulated minute and once
 * after loads of the play scene, and the report fits a line through each set. Remembered values
 * may be updated only after the comparisons that read them.
 */
#include "reliability/soak_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

#include "menus/unlock_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/device.hpp"
#include "platform/services/services.hpp"
#include "reliability/bot_session.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"
#include "state/saved_keys.hpp"
#include "support/local_http_server.hpp"

namespace tolvaro::test {

namespace {

// Sixty frames to a simulated second. Minutes come from the frame count, so they do not depend on
// how fast the machine runs.
constexpr std::int64_t kFramesPerMinute = 3600;
// Samples from the first minutes are left out of the growth: caches and pools fill up then.
constexpr double kWarmUpMinutes = 5;
// Ten simulated seconds, counted from the frame on which the shop was entered.
constexpr int kShopPatienceFrames = 600;
// Frames after a load before its objects are counted: every start step has run by then.
constexpr std::int64_t kSettleFrames = 3;

long residentKb() {
    // The second number in statm is the resident size in pages. With 4096-byte pages each counts
    // as 4 kB, so 1000 pages give 4000. If the file cannot be read the result is 0.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Log lines with their numbers blanked, so one kind of line counts as one.
std::string kindOf(const std::string& line) {
    // A run of digits becomes a single '#', whatever its length: "took 125 ms" and "took 7 ms"
    // both give "took # ms", while "1.5" gives "#.#".
    std::string kind;
    bool inNumber = false;
    for (const char c : line) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!inNumber) kind += '#';
            inNumber = true;
        } else {
            kind += c;
            inNumber = false;
        }
    }
    return kind;
}

// Least-squares slope of the value over time in hours, without the warm-up samples. Values 100,
// 110 and 120 at minutes 60, 120 and 180 give n = 3, sx = 6, sy = 330, sxx = 14 and sxy = 680, so
// d = 6 and the slope is (2040 - 1980) / 6 = 10 per hour.
double slopePerHour(const std::vector<SoakRun::Sample>& samples,
                    double (*value)(const SoakRun::Sample&)) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& s : samples) {
        if (s.minutes < kWarmUpMinutes) continue;
        const double x = s.minutes / 60.0;
        const double y = value(s);
        n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    // Fewer than three samples, or samples all at one time (d is 0), give no usable line, so the
    // growth is reported as 0.
    return n < 3 || d <= 0 ? 0 : (n * sxy - sx * sy) / d;
}

// The first object the last scene load made: it changes with every load, and only then.
std::shared_ptr<GameObject> firstLoaded(Scene& scene) {
    for (const auto& root : scene.roots())
        if (!root->keepAlive()) return root;
    return nullptr;
}

// The panel's position tells whether it is shown: it counts once its local y is less than 1 away
// from 0, so a panel still sliding in does not.
bool panelShown(Scene& scene) {
    GameObject* panel = scene.find(ObjectNames::GameOverPanel);
    return panel && std::fabs(panel->localPosition().y) < 1;
}

// The flag alone is not enough: the button must also exist and be scaled above 0.01.
bool reviveOnOffer(Scene& scene) {
    GameObject* button = scene.find(ObjectNames::ExtraLive);
    return General::ExtraLive && button && button->localScale().x > 0.01f;
}

// The figure to tap in the shop: the cheapest one not owned yet that the coins pay for, else
// one already owned. Null when there is none.
GameObject* figureToTap(Scene& scene, PreferenceStore& prefs, std::mt19937& random) {
    GameObject* cheapest = nullptr;
    int cheapestPrice = 0;
    std::vector<GameObject*> owned;
    scene.visitActive([&](GameObject& o) {
        // rfind with position 0 is a test for the start of the name.
        if (o.name().rfind("Head_Figure", 0) != 0) return true;
        auto* figure = o.getComponent<UnlockScript>();
        if (!figure) return true;
        if (prefs.getInt(SavedKeys::unlocked(figure->SkinCharacter)) == 1) {
            // The strict comparison keeps the first figure visited among equal prices. With 500
            // coins and unowned figures at 300, 200 and 800, the one at 200 is chosen. The random
            // generator is drawn from only when nothing can be bought, so purchases do not advance
            // it.
            owned.push_back(&o);
        } else if (figure->CoinsValue <= General::TotalCoinsCollected &&
                   (!cheapest || figure->CoinsValue < cheapestPrice)) {
            cheapest = &o;
            cheapestPrice = figure->CoinsValue;
        }
        return true;
    });
    if (cheapest) return cheapest;
    if (owned.empty()) return nullptr;
    return owned[std::uniform_int_distribution<std::size_t>(0, owned.size() - 1)(random)];
}

}  // namespace

double SoakRun::Report::residentKbPerHour() const {
    return slopePerHour(samples, [](const Sample& s) { return static_cast<double>(s.residentKb); });
}

// Uses the samples taken after loads, not the ones taken each minute, so object counts are
// compared at the same age of the scene.
double SoakRun::Report::objectsPerHour() const {
    return slopePerHour(afterLoads, [](const Sample& s) { return static_cast<double>(s.objects); });
}

// Each part is formatted into the same buffer and appended; snprintf would cut a part at 511
// characters. The sample blocks are skipped when their lists are empty, because front, back and
// min_element need at least one element.
std::string SoakRun::Report::text() const {
    char line[512];
    std::string out;
    const double minutes = static_cast<double>(frames) / kFramesPerMinute;
    std::snprintf(line, sizeof line, "soak: %lld frames (%.1f simulated minutes) in %.1f s\n",
                  static_cast<long long>(frames), minutes, wallSeconds);
    out += line;
    std::snprintf(line, sizeof line,
                  "  game overs %d, revives %d, play again in place %d, reloads %d, "
                  "shop visits %d, purchases %d (%d coins)\n",
                  gameOvers, revives, restarts, reloads, shopVisits, purchases, coinsSpent);
    out += line;
    if (!samples.empty()) {
        // Converting to size_t lets one helper serve both the long memory field and the counts.
        // The peak covers all samples, warm-up included.
        auto maxOf = [&](auto field) {
            std::size_t m = 0;
            for (const auto& s : samples) m = std::max<std::size_t>(m, field(s));
            return m;
        };
        const Sample& first = samples.front();
        const Sample& last = samples.back();
        // The first sample at or past the warm-up limit; a run too short to have one shows its
        // first sample again.
        const Sample* warm = &first;
        for (const auto& s : samples) {
            if (s.minutes >= kWarmUpMinutes) {
                warm = &s;
                break;
            }
        }
        std::snprintf(line, sizeof line,
                      "  resident %ld kB at %.0f min, %ld kB at %.0f min, %ld kB at %.0f min, "
                      "peak %zu kB; growth %.0f kB per hour after minute %.0f\n",
                      first.residentKb, first.minutes, warm->residentKb, warm->minutes,
                      last.residentKb, last.minutes,
                      maxOf([](const Sample& s) { return s.residentKb; }), residentKbPerHour(),
                      kWarmUpMinutes);
        out += line;
        std::snprintf(
            line, sizeof line,
            "  objects %zu .. %zu (last %zu), growth %.1f per hour after loads; tweens max %zu, "
            "routines max %zu, delayed calls max %zu, bodies max %zu, joints max %zu\n",
            static_cast<std::size_t>(
                std::min_element(samples.begin(), samples.end(),
                                 [](auto& a, auto& b) { return a.objects < b.objects; })
                    ->objects),
            maxOf([](const Sample& s) { return s.objects; }), last.objects, objectsPerHour(),
            maxOf([](const Sample& s) { return s.tweens; }),
            maxOf([](const Sample& s) { return s.routines; }),
            maxOf([](const Sample& s) { return s.delayedCalls; }),
            maxOf([](const Sample& s) { return s.bodies; }),
            maxOf([](const Sample& s) { return s.joints; }));
        out += line;
    }
    if (!afterLoads.empty()) {
        std::size_t least = afterLoads.front().objects;
        std::size_t most = least;
        for (const auto& s : afterLoads) {
            least = std::min(least, s.objects);
            most = std::max(most, s.objects);
        }
        std::snprintf(line, sizeof line,
                      "  objects after each of %zu loads of the play scene: first %zu, last %zu, "
                      "%zu .. %zu\n",
                      afterLoads.size(), afterLoads.front().objects, afterLoads.back().objects,
                      least, most);
        out += line;
    }
    out += "  error lines: " + std::to_string(errors.size()) + " kinds\n";
    for (const auto& [kind, times] : errors)
        out += "    " + std::to_string(times) + "x " + kind + "\n";
    out += "  warning lines: " + std::to_string(warnings.size()) + " kinds\n";
    for (const auto& [kind, times] : warnings)
        out += "    " + std::to_string(times) + "x " + kind + "\n";
    return out;
}

SoakRun::Report SoakRun::run() {
    Report report;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::string dataDir = makeTempDir();
    // The save must be on disk before the session is built on this folder, so that the game starts
    // with these coins. With 0 coins no file is written.
    if (settings_.startingCoins > 0) {
        std::ofstream(dataDir + "/preferences.json")
            << R"({"version": 1, "strings": {}, "ints": {"RateMyAppTolvaro": 0, )"
            << R"("TotalCoinsCollected": )" << settings_.startingCoins << "}}\n";
    }
    // The offer wall answers its one ping, so a soak sees no network errors of its own making.
    LocalHttpServer offerWall;
    const std::string config =
        R"({"ads": {"available": true, "readyAfterSeconds": 2, "result": "watch",)"
        R"( "videoSeconds": 1}, "offerWall": {"server": ")" +
        offerWall.url("/") + R"("}})";
    BotSession session("Main", config, settings_.seed, dataDir);
    AppFixture& fx = session.fx();
    Engine& engine = fx.engine();
    // The route answered below contains this id, so the id is requested and a frame played before
    // the route is set up. The callback writes into this local, which therefore has to outlive the
    // request.
    std::string advertisingId;
    fx.app().services().device().requestAdvertisingId(
        [&](const std::string& id) { advertisingId = id; });
    session.play(1);
    offerWall.answer(
        "/offerwall.aspx?action=played&googleid=" + advertisingId + "&app=studio.tolvaro.quindalar",
        200, "thanks");

    // Seeded from the settings like the session itself, so the same seed repeats the same draws
    // among owned figures.
    std::mt19937 random(static_cast<std::mt19937::result_type>(settings_.seed));
    // A weak pointer does not keep the old scene's object alive, and it reads as null once that
    // object is gone, so a new object at the same address is not mistaken for the old one.
    std::weak_ptr<GameObject> sceneMarker = firstLoaded(engine.scene());
    std::string sceneName = fx.ctx().activeSceneName();
    bool holdToStart = General::HoldToStart;
    bool extraLive = General::ExtraLive;
    bool wasShown = false;
    int gameOversAtLastShop = 0;
    std::int64_t shopEnteredAt = -1;
    // The unowned figure tapped on this visit. It is only a candidate: the purchase is counted on
    // the way back to the play scene.
    std::string boughtCharacter;
    int coinsBeforeShop = 0;
    bool sampleDue = false;
    std::int64_t loadedAt = engine.clock().frameCount;  // the first load, made by the set-up

    auto sampleOf = [&](std::int64_t frame) {
        Sample s;
        s.minutes = static_cast<double>(frame) / kFramesPerMinute;
        s.residentKb = residentKb();
        s.objects = engine.scene().objectCount();
        s.tweens = engine.tweens().count();
        s.routines = engine.scheduler().routineCount();
        s.delayedCalls = engine.scheduler().pendingCallCount();
        // Without a physics world the body and joint counts keep their initial values.
        if (PhysicsWorld* physics = fx.app().physics()) {
            s.bodies = physics->bodyCount();
            s.joints = physics->jointCount();
        }
        return s;
    };
    auto collectLog = [&] {
        for (const auto& [level, line] : fx.log().lines()) {
            if (level == LogLevel::Error) ++report.errors[kindOf(line)];
            if (level == LogLevel::Warning) ++report.warnings[kindOf(line)];
        }
        fx.log().clear();  // a long session must not grow its own record of lines
    };

    // No minute has this number, so the first frame seen in the play scene already takes a sample,
    // for minute 0 in a normal run.
    std::int64_t sampledMinute = -1;
    while (engine.clock().frameCount < settings_.frames) {
        session.play(1);
        const std::int64_t frame = engine.clock().frameCount;
        Scene& scene = engine.scene();
        const bool newScene = firstLoaded(scene) != sceneMarker.lock();
        const std::string name = fx.ctx().activeSceneName();
        if (newScene) {
            // sceneName still holds the previous scene here, so a return from the shop is not
            // taken for a reload.
            if (name == "Main" && sceneName == "Main") ++report.reloads;
            if (name == "Main") loadedAt = frame;
            if (name == "Main" && sceneName == "scene_unlock") {
                // A purchase needs three signs: an unowned figure was tapped, the preferences now
                // mark it unlocked, and the coins went down. Entering with 500 and returning with
                // 300 adds 200 to the coins spent.
                const int spent = coinsBeforeShop - General::TotalCoinsCollected;
                if (!boughtCharacter.empty() &&
                    fx.app().prefs().getInt(SavedKeys::unlocked(boughtCharacter)) == 1 &&
                    spent > 0) {
                    ++report.purchases;
                    report.coinsSpent += spent;
                }
                boughtCharacter.clear();
            }
            if (name == "scene_unlock") {
                ++report.shopVisits;
                shopEnteredAt = frame;
                coinsBeforeShop = General::TotalCoinsCollected;
            }
            sceneMarker = firstLoaded(scene);
            sceneName = name;
        } else if (name == "Main" && General::HoldToStart && !holdToStart) {
            ++report.restarts;
        }
        if (extraLive && !General::ExtraLive) ++report.revives;
        holdToStart = General::HoldToStart;
        extraLive = General::ExtraLive;

        // A load at frame 1200 is sampled at frame 1203, and -1 then keeps it from being sampled
        // again. Another load before that restarts the wait.
        if (name == "Main" && loadedAt >= 0 && frame >= loadedAt + kSettleFrames) {
            report.afterLoads.push_back(sampleOf(frame));
            loadedAt = -1;
        }
        if (name == "Main") {
            // A trip to the shop from the game-over panel, when no revive is on offer.
            const bool shown = panelShown(scene);
            // Acts only on the frame the panel becomes shown, so one panel gives at most one
            // click. With shopEveryGameOvers at 5 and the last trip at game over 10, the next can
            // come from game over 15 on.
            if (shown && !wasShown && !reviveOnOffer(scene) &&
                session.gameOvers() - gameOversAtLastShop >= settings_.shopEveryGameOvers) {
                gameOversAtLastShop = session.gameOvers();
                fx.click("icon_character");
            }
            wasShown = shown;
            if (frame / kFramesPerMinute != sampledMinute) sampleDue = true;
            // While a load is running the flag stays set, so the sample is taken on a later frame
            // instead of being dropped. The same goes for a minute that turns during a shop visit.
            if (sampleDue && !scene.isLoading()) {
                report.samples.push_back(sampleOf(frame));
                sampleDue = false;
                sampledMinute = frame / kFramesPerMinute;
                collectLog();
            }
        } else if (name == "scene_unlock" && shopEnteredAt >= 0) {
            const std::int64_t inShop = frame - shopEnteredAt;
            // Testing for one exact frame makes this a single tap per visit.
            if (inShop == 30) {
                if (GameObject* figure = figureToTap(scene, fx.app().prefs(), random)) {
                    auto* script = figure->getComponent<UnlockScript>();
                    // Ownership is read before the click, since afterwards a bought figure could
                    // already read as unlocked and the purchase would go unnoticed.
                    if (fx.app().prefs().getInt(SavedKeys::unlocked(script->SkinCharacter)) != 1)
                        boughtCharacter = script->SkinCharacter;
                    fx.click(figure->name());
                } else {
                    fx.click("back");
                }
            } else if (inShop == kShopPatienceFrames) {
                fx.click("back");  // the tap did not take the player back: leave by hand
            }
        }
    }
    // Picks up the lines logged since the last minute sample.
    collectLog();
    report.frames = engine.clock().frameCount;
    report.gameOvers = session.gameOvers();
    report.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

}  // namespace tolvaro::test
