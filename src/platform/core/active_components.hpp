#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

/// The components of type T on the active objects of a scene, in scene order (depth first,
/// each object's components in order), as a walk with Scene::visitActive would meet them. The
/// list is made again only after the scene's structure changed, so a search that runs every
/// frame costs no walk of the whole scene and no type test of every component.
template <class T>
class ActiveComponents {
  public:
    const std::vector<T*>& of(const Scene& scene) {
        if (version_ != scene.structureVersion()) {
            version_ = scene.structureVersion();
            all_.clear();
            scene.collectActiveComponents(all_);
            found_.clear();
            for (Component* c : all_)
                if (auto* t = componentCast<T>(c)) found_.push_back(t);
        }
        return found_;
    }

  private:
    // Versions are unique across scenes, so one from another scene never matches.
    std::uint64_t version_ = 0;
    std::vector<Component*> all_;
    std::vector<T*> found_;
};

/// ActiveComponents for the last few scenes asked about: a scene stepped beside the live one
/// (a replay) then costs neither of them a new walk each time the two take turns.
template <class T, std::size_t N = 4>
class ActiveComponentsPerScene {
  public:
    const std::vector<T*>& of(const Scene& scene) {
        std::size_t slot = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (slots_[i].scene == &scene) {
                slot = i;
                break;
            }
            if (slots_[i].lastUse < slots_[slot].lastUse) slot = i;
        }
        // A scene made where a freed one was has versions of its own: the list is made anew.
        slots_[slot].scene = &scene;
        slots_[slot].lastUse = ++uses_;
        return slots_[slot].components.of(scene);
    }

  private:
    struct Slot {
        const Scene* scene = nullptr;
        std::uint64_t lastUse = 0;
        ActiveComponents<T> components;
    };
    Slot slots_[N];
    std::uint64_t uses_ = 0;
};

}  // namespace tolvaro
