// Scene files: any text must load or fail with a SceneError, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/application.hpp"
#include "app/game_components.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_error.hpp"
#include "platform/engine/scene_loader.hpp"
#include "platform/resources/resource_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tolvaro::Log log;
    static tolvaro::ComponentRegistry registry;
    // The loader's parts are set up on the first input and kept, so later inputs cost only a
    // parse. The registry is filled here, before the loader is built on it; the store is held
    // until the process ends.
    static tolvaro::ResourceStore* resources = [] {
        log.setEchoToStderr(false);
        tolvaro::registerGameComponents(registry);
        return new tolvaro::ResourceStore(tolvaro::Application::assetRoots({}), log);
    }();
    static tolvaro::SceneLoader loader(registry, *resources, log);
    try {
        // The parsed scene is dropped. An exception other than SceneError escapes and ends the
        // run.
        loader.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", "Fuzz");
    } catch (const tolvaro::SceneError&) {
    }
    return 0;
}
