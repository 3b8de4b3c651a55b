#pragma once

#include <string>
#include <vector>

#include "platform/core/value.hpp"

namespace tolvaro {

class GameObject;
class PreferenceStore;
class Scene;
class ComponentRegistry;

/// What --dump writes: the frame count, the active scene, the session record, the saved
/// preferences, and the watched objects (position, local position, local scale, text, and
/// their components' fields).
Value buildStateDump(const Scene& scene, std::int64_t frames, const PreferenceStore* prefs,
                     const ComponentRegistry& registry, const std::vector<std::string>& watch,
                     const std::vector<std::string>& watchAll);

/// One watched object's record ({"found": false} for none).
Value describeObject(const GameObject* object, const ComponentRegistry& registry);

}  // namespace tolvaro
