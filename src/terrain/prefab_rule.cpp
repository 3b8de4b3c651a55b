/*
 * Turns a placement rule's ranges into distances, group sizes and placed copies. The caller sets
 * CurrentLocation, draws a RepeatDistance and passes that same value to AddPrefab and
 * NextPrefabXLocation, so the test and the resulting x agree. LastPrefabLocation is only read
 * here; moving it forward is the caller's task.
 */
#include "terrain/prefab_rule.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "terrain/prefab_pool.hpp"
#include "terrain/terrain_common.hpp"

namespace Karnwell {

using tolvaro::GameObject;
using tolvaro::Vec3;

void PrefabRule::describe(tolvaro::FieldSet<PrefabRule>& f) {
    f.field("Offset", &PrefabRule::Offset)
        .field("PrefabToClone", &PrefabRule::PrefabToClone)
        .field("MinRepeatDistance", &PrefabRule::MinRepeatDistance)
        .field("MaxRepeatDistance", &PrefabRule::MaxRepeatDistance)
        .field("MinGroupSize", &PrefabRule::MinGroupSize)
        .field("MaxGroupSize", &PrefabRule::MaxGroupSize)
        .field("MinGroupSpacing", &PrefabRule::MinGroupSpacing)
        .field("MaxGroupSpacing", &PrefabRule::MaxGroupSpacing)
        .field("MinSlope", &PrefabRule::MinSlope)
        .field("MaxSlope", &PrefabRule::MaxSlope)
        .field("MatchGroundAngle", &PrefabRule::MatchGroundAngle)
        .field("UseMinDistance", &PrefabRule::UseMinDistance)
        .field("MinDistance", &PrefabRule::MinDistance)
        .field("UseMaxDistance", &PrefabRule::UseMaxDistance)
        .field("MaxDistance", &PrefabRule::MaxDistance);
}

float PrefabRule::RepeatDistance(tolvaro::Random& random) const {
    // Equal bounds return without a draw, so they leave the random sequence for other users
    // unchanged.
    if (MinRepeatDistance == MaxRepeatDistance) return MinRepeatDistance;
    return random.range(MinRepeatDistance, MaxRepeatDistance);
}

int PrefabRule::GroupSize(tolvaro::Random& random) const {
    // This case must come before the draw: with 3 and 3 a range that excludes its upper end would
    // hold no value.
    if (MinGroupSize == MaxGroupSize) return MinGroupSize;
    return random.range(static_cast<int>(MinGroupSize), static_cast<int>(MaxGroupSize));
}

float PrefabRule::GroupSpacing(tolvaro::Random& random) const {
    if (MinGroupSpacing == MaxGroupSpacing) return MinGroupSpacing;
    return random.range(MinGroupSpacing, MaxGroupSpacing);
}

bool PrefabRule::AddPrefab(float repeatDistance) const {
    // The strict comparison keeps a repeat distance of 0 from triggering again at the x of the
    // last placement.
    return CurrentLocation.x > LastPrefabLocation.x &&
           CurrentLocation.x - LastPrefabLocation.x >= repeatDistance;
}

float PrefabRule::NextPrefabXLocation(float repeatDistance) const {
    return LastPrefabLocation.x + repeatDistance;
}

GameObject* PrefabRule::InstantiatePrefab(Vec3 position, GameObject* prefabManager,
                                          PrefabPool& pool, float angle) const {
    GameObject* prefab = LiveObject(PrefabToClone);
    if (!prefab) return nullptr;
    GameObject* obj = pool.Add(*prefab, position, angle, prefab->name(), MatchGroundAngle);
    obj->setParent(prefabManager, true);
    // Offset is applied after the pool has set the rotation, because it is turned with the copy:
    // at 90 degrees (0, 1, 0) becomes (-1, 0, 0). It does not build up over reuses, since the pool
    // sets the position afresh each time.
    obj->setPosition(obj->position() + obj->transformDirection(Offset));
    return obj;
}

}  // namespace Karnwell
