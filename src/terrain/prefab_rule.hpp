#pragma once

#include <cstdint>

#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object_ref.hpp"

namespace tolvaro {
class GameObject;
class Random;
}  // namespace tolvaro

namespace Karnwell {

class PrefabPool;

/// Which template to copy along the top edge, how far apart its groups lie, how many objects a
/// group holds, on which slopes and in which x range it may place. Other components write
/// MinRepeatDistance, MaxRepeatDistance and Offset while the scene runs; every placement reads
/// the fields afresh.
class PrefabRule final {
  public:
    /// Added to each placed object's position, turned by the object's own world rotation.
    tolvaro::Vec3 Offset{};
    /// The template object; a rule without one ends the walk of the rules after it.
    tolvaro::ObjectRef PrefabToClone;
    float MinRepeatDistance = 0;
    float MaxRepeatDistance = 0;
    std::int32_t MinGroupSize = 0;
    /// Excluded from the draw when it differs from MinGroupSize.
    std::int32_t MaxGroupSize = 0;
    float MinGroupSpacing = 0;
    float MaxGroupSpacing = 0;
    /// Slope range in degrees, both ends included.
    float MinSlope = 0;
    float MaxSlope = 0;
    /// Placed objects are turned about z to the slope.
    bool MatchGroundAngle = false;
    tolvaro::Vec3 StartLocation{};
    /// The top-edge vertex the placement walk has reached.
    tolvaro::Vec3 CurrentLocation{};
    /// Position of the last placement candidate; (0, 0, 0) until the rule has placed.
    tolvaro::Vec3 LastPrefabLocation{};
    bool UseMinDistance = false;
    float MinDistance = 0;
    bool UseMaxDistance = false;
    float MaxDistance = 0;

    /// The scene-authored fields (the three locations are run-time state).
    static void describe(tolvaro::FieldSet<PrefabRule>& f);

    /// Distance from the last placement to the next group; draws anew unless min equals max.
    float RepeatDistance(tolvaro::Random& random) const;
    /// Objects in a group, from MinGroupSize up to MaxGroupSize - 1; draws anew unless equal.
    int GroupSize(tolvaro::Random& random) const;
    /// Distance between members of a group; draws anew unless min equals max.
    float GroupSpacing(tolvaro::Random& random) const;
    /// The walk has gone at least repeatDistance beyond the last placement.
    bool AddPrefab(float repeatDistance) const;
    float NextPrefabXLocation(float repeatDistance) const;
    /// Places one copy of the template (from the pool) under prefabManager.
    tolvaro::GameObject* InstantiatePrefab(tolvaro::Vec3 position,
                                           tolvaro::GameObject* prefabManager, PrefabPool& pool,
                                           float angle) const;
};

}  // namespace Karnwell
