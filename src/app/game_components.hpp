#pragma once

namespace tolvaro {

class ComponentRegistry;

/// The one explicit list of every component type that scene files may name.
void registerGameComponents(ComponentRegistry& registry);

}  // namespace tolvaro
