#include "menus/menus_components.hpp"

#include "platform/core/component_registry.hpp"

namespace tolvaro {

void registerMenusComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace tolvaro
