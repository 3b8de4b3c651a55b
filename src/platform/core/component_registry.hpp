#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// How one component type is made from scene data and written back for dumps.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    /// Sets fields from a Value object; throws FieldError.
    std::function<void(Component&, const Value&, BindContext&)> bind;
    std::function<Value(const Component&)> write;
};

/// Every component type a scene file may name: one explicit list, filled at start-up.
class ComponentRegistry {
  public:
    template <class T>
    void add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->create = [] { return std::make_unique<T>(); };
        if constexpr (HasDescribe<T>::value) {
            type->bind = [](Component& c, const Value& v, BindContext& ctx) {
                fieldsOf<T>().apply(static_cast<T&>(c), v, ctx);
            };
            type->write = [](const Component& c) {
                return fieldsOf<T>().write(static_cast<const T&>(c));
            };
        } else {
            type->bind = [](Component&, const Value& v, BindContext&) {
                if (v.isObject() && !v.asObject().empty())
                    throw FieldError(v.asObject().front().first,
                                     "unknown field '" + v.asObject().front().first +
                                         "' (this component has no fields)");
            };
            type->write = [](const Component&) { return Value(Value::Object{}); };
        }
        byClass_[std::type_index(typeid(T))] = type.get();
        types_.push_back(std::move(type));
    }

    const ComponentType* find(std::string_view name) const;
    /// The registered type of a live component; nullptr for unregistered classes.
    const ComponentType* typeOf(const Component& component) const;
    std::vector<std::string> names() const;

  private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::type_index, const ComponentType*> byClass_;
};

}  // namespace tolvaro
