#pragma once

#include <memory>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object_ref.hpp"

namespace Karnwell {

/// A growable vertex run that several owners may hold and change in place; null means none.
using VertexList = std::shared_ptr<std::vector<tolvaro::Vec3>>;

inline VertexList MakeVertexList() {
    return std::make_shared<std::vector<tolvaro::Vec3>>();
}

/// The generator's vector equality: closer than 1e-5 counts as the same point.
inline bool SameVector(tolvaro::Vec3 a, tolvaro::Vec3 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

/// (0, 0, 0) stands for "none" in the placement walk.
inline bool IsNone(tolvaro::Vec3 v) {
    return SameVector(v, tolvaro::Vec3{});
}

/// The referenced object unless it is gone or destroyed (a destroyed object stays reachable
/// until the end of its frame).
inline tolvaro::GameObject* LiveObject(const tolvaro::ObjectRef& ref) {
    tolvaro::GameObject* o = ref.get();
    return o && !o->isDestroyed() ? o : nullptr;
}

}  // namespace Karnwell
