#pragma once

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

}  // namespace tolvaro
