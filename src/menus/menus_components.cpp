#include "menus/menus_components.hpp"

#include "menus/unlock_script.hpp"
#include "platform/core/component_registry.hpp"

namespace tolvaro {

void registerMenusComponents(ComponentRegistry& registry) {
    registry.add<UnlockScript>("UnlockScript");
}

}  // namespace tolvaro
