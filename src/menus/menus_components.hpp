#pragma once

namespace tolvaro {

class ComponentRegistry;

/// The menus' component types.
void registerMenusComponents(ComponentRegistry& registry);

}  // namespace tolvaro
