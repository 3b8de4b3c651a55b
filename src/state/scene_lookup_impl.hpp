/*
 * Defines the component lookup on top of findNamed, which has already logged a missing object, so
 * only a missing component is reported here.
 */
#pragma once

#include <string>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace tolvaro {

void reportMissingComponent(Context& ctx, std::string_view nameOrPath, const char* what);

template <class T>
T* findNamedComponent(Context& ctx, std::string_view nameOrPath) {
    GameObject* o = findNamed(ctx, nameOrPath);
    if (!o) return nullptr;
    T* c = o->getComponent<T>();
    if (!c) reportMissingComponent(ctx, nameOrPath, typeid(T).name());
    return c;
}

}  // namespace tolvaro
