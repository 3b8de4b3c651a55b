/*
 * Finds registered component types by a linear search on name or by a live component's class.
 */
#include "platform/core/component_registry.hpp"

namespace tolvaro {

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::typeOf(const Component& component) const {
    // typeid gives the dynamic class, so an unregistered subclass of a registered type yields
    // nullptr.
    auto it = byClass_.find(std::type_index(typeid(component)));
    return it == byClass_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) out.push_back(t->name);
    return out;
}

}  // namespace tolvaro
