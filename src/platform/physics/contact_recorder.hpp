#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace tolvaro {

class GameObject;

/// Listens to Box2D during a step and only writes down the contacts that begin, in the order
/// they begin; the game hears of them once the step is over and the world is free to change.
class ContactRecorder final : public b2ContactListener {
  public:
    struct Begun {
        std::weak_ptr<GameObject> a;
        std::weak_ptr<GameObject> b;
        /// One of the two shapes is a trigger.
        bool trigger = false;
    };

    void BeginContact(b2Contact* contact) override;

    const std::vector<Begun>& begun() const { return begun_; }
    void clear() { begun_.clear(); }

  private:
    std::vector<Begun> begun_;
};

}  // namespace tolvaro
