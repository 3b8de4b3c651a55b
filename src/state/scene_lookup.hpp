#pragma once

#include <string_view>

namespace tolvaro {

class Context;
class GameObject;

/// Finds an active scene object by exact name or path. A miss is an authoring error: it writes
/// an error to the log and gives nullptr, and the caller ends the step that needed it.
GameObject* findNamed(Context& ctx, std::string_view nameOrPath);

/// The component of type T on the named object, with the same error on a miss.
template <class T>
T* findNamedComponent(Context& ctx, std::string_view nameOrPath);

}  // namespace tolvaro

#include "state/scene_lookup_impl.hpp"
