/*
 * Implements lookup, setting and merging for objects stored as ordered key lists, each by linear
 * search.
 */
#include "platform/core/value.hpp"

namespace tolvaro {

const Value* Value::find(const std::string& key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

void Value::set(const std::string& key, Value v) {
    // Any value that is not an object is discarded here, not just a null.
    if (!isObject()) data_ = Object{};
    for (auto& [k, existing] : asObject()) {
        if (k == key) {
            existing = std::move(v);
            return;
        }
    }
    asObject().emplace_back(key, std::move(v));
}

// Anything but two objects is replaced whole, so lists are not joined and a null overwrites.
// Merging {b: {d: 3}, e: 4} into {a: 1, b: {c: 2}} gives {a: 1, b: {c: 2, d: 3}, e: 4}.
void Value::merge(const Value& overlay) {
    if (!overlay.isObject() || !isObject()) {
        *this = overlay;
        return;
    }
    for (const auto& [k, v] : overlay.asObject()) {
        bool merged = false;
        for (auto& [mine, existing] : asObject()) {
            if (mine == k) {
                existing.merge(v);
                merged = true;
                break;
            }
        }
        if (!merged) asObject().emplace_back(k, v);
    }
}

const char* Value::typeName(Type t) {
    switch (t) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a boolean";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "a list";
        case Type::Object:
            return "an object";
    }
    return "?";
}

}  // namespace tolvaro
