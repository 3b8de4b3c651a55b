#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace tolvaro {
class GameObject;
}

namespace Karnwell {

/// Every copy the placement manager has made, recycled by template name: a copy returned
/// behind the camera is deactivated and reused by a later placement of the same template.
class PrefabPool final {
  public:
    /// One copy and whether it is in use.
    struct PrefabQueue {
        std::weak_ptr<tolvaro::GameObject> Prefab;
        /// The template's name.
        std::string PrefabType;
        bool IsSpawned = false;
    };

    /// In creation order; entries are never removed.
    std::vector<PrefabQueue> Prefabs;

    /// A free copy of this type moved to position (or a new copy of the template), upright or
    /// turned to angle, active and marked in use.
    tolvaro::GameObject* Add(const tolvaro::GameObject& prefab, tolvaro::Vec3 position, float angle,
                             const std::string& type, bool matchGroundAngle);
    /// Marks the copy free and deactivates it; an object the pool did not make is left alone.
    void Remove(tolvaro::GameObject& object);
};

}  // namespace Karnwell
