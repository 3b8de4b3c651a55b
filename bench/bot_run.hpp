#pragma once

#include <memory>

#include "app/application.hpp"
#include "app/bot.hpp"

namespace tolvaro {

/// A run of the game with the bot playing beside the program rather than in it, so that a
/// benchmark can leave the bot's own looking ahead out of the frames it times: the bot stands in
/// for a player, whose thinking costs the game nothing. It plays as the program's bot does.
struct BotRun {
    std::unique_ptr<Application> app;
    Bot bot;

    void think() { bot.think(app->engine()); }
    void step() {
        think();
        app->step();
    }
};

}  // namespace tolvaro
