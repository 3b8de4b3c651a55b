/*
 * Looks objects up in the context's scene and logs each miss as an error, so a caller need only
 * test for null and stop.
 */
#include "state/scene_lookup.hpp"

#include "platform/core/scene.hpp"

namespace tolvaro {

GameObject* findNamed(Context& ctx, std::string_view nameOrPath) {
    GameObject* o = ctx.scene().find(nameOrPath);
    if (!o) ctx.log().error("missing scene object '" + std::string(nameOrPath) + "'");
    return o;
}

void reportMissingComponent(Context& ctx, std::string_view nameOrPath, const char* what) {
    ctx.log().error("scene object '" + std::string(nameOrPath) + "' lacks a component (" + what +
                    ")");
}

}  // namespace tolvaro
