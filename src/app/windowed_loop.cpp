#include "app/windowed_loop.hpp"

#include "app/application.hpp"
#include "platform/core/engine.hpp"

namespace tolvaro {

void runWindowed(Application& app, const InputScript& script) {
    (void)script;
    app.log().warning("no window backend in this build: running headless");
    const std::int64_t frames = app.options().frames.value_or(600);
    while (app.engine().clock().frameCount < frames && !app.engine().quitRequested()) app.step();
}

}  // namespace tolvaro
