/*
 * Hands out copies of templates and takes them back, keeping one entry for each copy made. Add
 * first looks for a free entry of the wanted type and clones the template only when none is
 * usable; Remove clears the flag that makes an entry eligible again. The references are weak, so
 * the pool does not keep its copies alive.
 */
#include "terrain/prefab_pool.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace Karnwell {

using tolvaro::GameObject;
using tolvaro::Quat;
using tolvaro::Vec3;

namespace {
// The rotation a fresh copy gets: none, or the slope when it follows the ground.
void orient(GameObject& obj, float angle, bool matchGroundAngle) {
    obj.setRotation(matchGroundAngle && angle != 0 ? Quat::eulerZ(angle) : Quat::identity());
}
}  // namespace

GameObject* PrefabPool::Add(const GameObject& prefab, Vec3 position, float angle,
                            const std::string& type, bool matchGroundAngle) {
    for (PrefabQueue& entry : Prefabs) {
        if (entry.IsSpawned || entry.PrefabType != type) continue;
        const std::shared_ptr<GameObject> obj = entry.Prefab.lock();
        // A copy destroyed by someone else can never come back.
        if (!obj || obj->isDestroyed()) continue;
        // The copy still stands where its last use left it, so both position and rotation are set
        // before it is activated.
        obj->setPosition(position);
        orient(*obj, angle, matchGroundAngle);
        entry.IsSpawned = true;
        obj->setActive(true);
        return obj.get();
    }
    GameObject& copy = prefab.scene().instantiate(prefab, position, Quat::identity());
    copy.setName(prefab.name());
    if (matchGroundAngle && angle != 0) copy.setLocalRotation(Quat::eulerZ(angle));
    Prefabs.push_back({copy.weak_from_this(), type, true});
    copy.setActive(true);
    return &copy;
}

void PrefabPool::Remove(GameObject& object) {
    for (PrefabQueue& entry : Prefabs) {
        // Compares addresses, since many copies can share one template name.
        if (entry.Prefab.lock().get() != &object) continue;
        entry.IsSpawned = false;
        object.setActive(false);
        return;
    }
}

}  // namespace Karnwell
