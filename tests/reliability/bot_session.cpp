/*
 * Runs the game with a bot that thinks before every frame. playUntil() adds a stop condition and
 * network waits to play(), and playGameOvers() uses it to wait on a counter fed by the log.
 */
#include "reliability/bot_session.hpp"

#include "platform/engine/engine.hpp"
#include "platform/io/web_client.hpp"

namespace tolvaro::test {

BotSession::BotSession(const std::string& scene, const std::string& configJson, std::uint64_t seed,
                       const std::string& dataDir)
    : fx_(scene, configJson, seed, dataDir) {
    sink_ = fx_.app().log().addSink([this](LogLevel, const std::string& line) {
        // rfind from position 0 matches only at the start of the line.
        if (line.rfind("Update Score", 0) == 0) ++gameOvers_;
    });
}

BotSession::~BotSession() {
    // The sink captures `this`, and fx_ outlives this body and may still log.
    fx_.app().log().removeSink(sink_);
}

void BotSession::play(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
        bot_.think(fx_.engine());
        fx_.step();
    }
}

bool BotSession::playUntil(const std::function<bool()>& done, std::int64_t maxFrames) {
    for (std::int64_t i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        play(1);
        // Waits on the sockets of transfers in flight (at once when there are none).
        if (!done()) fx_.ctx().web().waitForActivity(5);
    }
    // Counts a condition met in the very last frame.
    return done();
}

bool BotSession::playGameOvers(int count, std::int64_t maxFrames) {
    const int target = gameOvers() + count;
    return playUntil([&] { return gameOvers() >= target; }, maxFrames);
}

}  // namespace tolvaro::test
