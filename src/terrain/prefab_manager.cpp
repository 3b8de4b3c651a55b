/*
 * Places groups of template copies along the terrain's top edge and hands back those left behind.
 * PlacePrefabs visits the vertices in order and lets each rule decide whether it has gone far
 * enough since its last location; the group's points are first collected as candidates, then
 * filtered and taken from the pool. The lookups by x read the edge of the terrain manager stored
 * by the last pass, so they find nothing before the first one. Progress is kept in the rules
 * themselves, which lets a later pass continue where the previous one stopped.
 */
#include "terrain/prefab_manager.hpp"

#include <cmath>

#include "platform/core/scene.hpp"
#include "terrain/terrain_displayer.hpp"
#include "terrain/terrain_manager.hpp"

namespace Karnwell {

using tolvaro::GameObject;
using tolvaro::Vec3;

PrefabManager::PrefabManager(std::shared_ptr<Settings> s, tolvaro::Scene& scene,
                             tolvaro::Random& random)
    : settings(std::move(s)), scene_(&scene), random_(&random) {
    InstantiatePrefabManagerObject();
}

void PrefabManager::InstantiatePrefabManagerObject() {
    if (scene_->find(ManagerName)) return;
    GameObject& group = scene_->createObject(ManagerName);
    PrefabManagerObject.reset(group.handle());
    if (settings->terrainDisplayer)
        group.setParent(&settings->terrainDisplayer->gameObject(), true);
}

void PrefabManager::RemovePrefabObject() {
    if (GameObject* group = scene_->find(ManagerName)) scene_->destroyImmediate(*group);
}

// The pointer is borrowed from the terrain manager's list, so it must not be kept beyond the pass
// or call that asked for it.
const std::vector<Vec3>* PrefabManager::edge() const {
    if (!terrainManager || !terrainManager->AllFrontTopVerticies) return nullptr;
    return terrainManager->AllFrontTopVerticies.get();
}

void PrefabManager::PlacePrefabs(TerrainManager& tm) {
    terrainManager = &tm;
    // Repeated on each pass so that a group destroyed by RemovePrefabObject is made again before
    // copies are parented to it.
    InstantiatePrefabManagerObject();
    candidates_.clear();
    const std::vector<Vec3>* vertices = edge();
    if (!vertices || vertices->empty() || !settings->PrefabRules) return;
    std::vector<PrefabRule>& rules = *settings->PrefabRules;
    const float edgeStartX = vertices->front().x;
    for (const Vec3& v : *vertices) {
        for (std::size_t j = 0; j < rules.size(); ++j) {
            PrefabRule& rule = rules[j];
            if (!LiveObject(rule.PrefabToClone)) break;
            // A rule that has not placed yet starts measuring at this vertex, so its first group
            // can come at a later vertex at the earliest.
            if (IsNone(rule.LastPrefabLocation)) rule.LastPrefabLocation = v;
            rule.CurrentLocation = v;
            // One draw serves both the test and the resulting x. With the last location at x = 10,
            // a draw of 7 and this vertex at 18, the gap of 8 suffices and the group starts at 17,
            // between vertices.
            const float rd = rule.RepeatDistance(*random_);
            if (!rule.AddPrefab(rd)) continue;
            const float x = rule.NextPrefabXLocation(rd);
            if (x < edgeStartX) {
                // The rule trails behind the live edge: its next group would lie where there is
                // no terrain any more, so its walk restarts from the edge's first vertex.
                rule.LastPrefabLocation = vertices->front();
                continue;
            }
            candidates_.clear();
            candidates_.push_back({FindLocationAlongTerrain(x), FindSlopeAngle(x)});

            bool abandoned = false;
            if (rule.GroupSize(*random_) > 1) {
                float total = 0;
                for (int k = 1;; ++k) {
                    // The limit is drawn anew for each member. With sizes 2 to 5 the draws are 2,
                    // 3 or 4, so a group has at least two members and at most four.
                    if (!(k < rule.GroupSize(*random_))) break;
                    total += rule.GroupSpacing(*random_);
                    const float xk = x + total;
                    const Vec3 p = FindLocationAlongTerrain(xk);
                    if (IsNone(p)) {
                        abandoned = true;  // the edge ends before this member: retry later
                        break;
                    }
                    candidates_.push_back({p, FindSlopeAngle(xk)});
                }
            }
            // Nothing has been placed and LastPrefabLocation is unchanged, so the next vertex
            // tries again with fresh draws.
            if (abandoned) continue;

            // The terrain rule current at the time of the pass decides for all candidates,
            // wherever they lie; without one, nothing is placed.
            const std::shared_ptr<TerrainRule>& terrainRule = tm.VertexGen->CurrentTerrainRule;
            bool allowed = false;
            if (terrainRule)
                for (const auto& entry : terrainRule->AllowedPrefabs)
                    if (entry.Allowed && entry.Index == static_cast<int>(j)) allowed = true;
            for (const PrefabQueue& c : candidates_) {
                const bool inRange = !(rule.UseMinDistance && c.location.x < rule.MinDistance) &&
                                     !(rule.UseMaxDistance && c.location.x > rule.MaxDistance);
                const bool slopeOk = rule.MinSlope <= c.angle && c.angle <= rule.MaxSlope;
                if (allowed && inRange && slopeOk)
                    rule.InstantiatePrefab(c.location, LiveObject(PrefabManagerObject), Pool,
                                           c.angle);
                // Advances for rejected candidates too, so the walk steps past a forbidden stretch
                // instead of testing the same spot again.
                rule.LastPrefabLocation = c.location;
            }
        }
    }
}

// Relies on vertices in ascending x. A vertex exactly at the location is returned as it is;
// otherwise the point is taken between the neighbours on either side, and a location beyond either
// end has only one and gives the zero vector.
Vec3 PrefabManager::FindLocationAlongTerrain(float location) const {
    const std::vector<Vec3>* vertices = edge();
    if (!vertices) return {};
    const Vec3* prev = nullptr;
    const Vec3* next = nullptr;
    for (const Vec3& v : *vertices) {
        if (v.x == location) return v;
        if (v.x > location) {
            next = &v;
            break;
        }
        prev = &v;
    }
    if (!prev || !next || IsNone(*prev) || IsNone(*next)) return {};
    return th.GetPointAlongLine(*prev, *next, location - prev->x);
}

// Uses the segment around the location: from (10, 2) to (20, 12) the slope is 45 degrees. A
// location on an inner vertex takes the segment that ends there.
float PrefabManager::FindSlopeAngle(float location) const {
    Vec3 prev{};
    Vec3 next{};
    if (const std::vector<Vec3>* vertices = edge()) {
        for (const Vec3& v : *vertices) {
            if (v.x < location) {
                prev = v;
            } else {
                next = v;
                break;
            }
        }
    }
    return std::atan2(next.y - prev.y, next.x - prev.x) * 180.0f / 3.1415927f;
}

void PrefabManager::Cleanup(float beginX) {
    // Strong references keep the collected objects alive until the second loop has returned them.
    std::vector<std::shared_ptr<GameObject>> behind;
    for (const PrefabPool::PrefabQueue& entry : Pool.Prefabs) {
        std::shared_ptr<GameObject> obj = entry.Prefab.lock();
        if (obj && !obj->isDestroyed() && obj->position().x < beginX) behind.push_back(obj);
    }
    for (const auto& obj : behind) Pool.Remove(*obj);
}

}  // namespace Karnwell
