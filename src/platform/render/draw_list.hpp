#pragma once

#include <vector>

namespace tolvaro {

class Component;
class GameObject;
class Scene;

/// What a frame draws, in order: the world's renderers by (sorting order, farther first, scene
/// order), then the interface's (objects under a Canvas) the same way, then screen overlays by
/// their z. Inactive objects and disabled renderers are left out.
class DrawList final {
  public:
    enum class Kind { Mesh, Sprite, Line, Text, Particles, Overlay };
    enum class Layer { World, Interface, Overlay };

    struct Item {
        Kind kind;
        Layer layer;
        int sortingOrder;
        /// World z of the object (the camera looks along +z, so larger is farther).
        float depth;
        /// Position in the scene's depth-first order.
        int sequence;
        const Component* component;
    };

    void collect(const Scene& scene);
    const std::vector<Item>& items() const { return items_; }

  private:
    void visit(const GameObject& object, bool interface);

    std::vector<Item> items_;
    int sequence_ = 0;
};

}  // namespace tolvaro
