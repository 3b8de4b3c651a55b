/*
 * Collects the placed objects near the revive point that PlayerScript doesn't count as harmless,
 * then hands them back to the terrain's pool.
 */
#include "gameplay/revive_clearance.hpp"

#include <memory>
#include <vector>

#include "gameplay/player_script.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "terrain/prefab_manager.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro {

void ReviveClearance::clearAround(Context& c, float headX) {
    auto* displayer = findNamedComponent<Karnwell::TerrainDisplayer>(c, ObjectNames::Karnwell);
    if (!displayer || !displayer->PrefabManager) return;
    Karnwell::PrefabPool& pool = displayer->PrefabManager->Pool;
    // Removal waits for a second pass, so the pool's list isn't changed while it is walked; the
    // shared pointers keep the objects alive until then.
    std::vector<std::shared_ptr<GameObject>> cleared;
    for (const auto& entry : pool.Prefabs) {
        if (!entry.IsSpawned) continue;
        auto object = entry.Prefab.lock();
        if (!object || !object->activeInHierarchy() || PlayerScript::isHarmless(object->name()))
            continue;
        const float x = object->position().x;
        // Both ends count: for headX = 30 the stretch runs from 26 to 46.
        if (x >= headX - kBehind && x <= headX + kAhead) cleared.push_back(object);
    }
    for (const auto& object : cleared) pool.Remove(*object);
}

}  // namespace tolvaro
