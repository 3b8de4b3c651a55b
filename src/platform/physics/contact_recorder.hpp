#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace tolvaro {

class GameObject;

/// Listens to Box2D during a step and only writes down the contacts that begin, in the order
/// they begin, and the collisions that stop touching; the game hears of them once the step is
/// over and the world is free to change.
class ContactRecorder final : public b2ContactListener {
  public:
    struct Begun {
        std::weak_ptr<GameObject> a;
        std::weak_ptr<GameObject> b;
        /// One of the two shapes is a trigger.
        bool trigger = false;
    };
    struct Ended {
        std::weak_ptr<GameObject> a;
        std::weak_ptr<GameObject> b;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Ends are written down only between these two calls: Box2D also ends contacts while
    /// bodies and fixtures are taken apart, when their objects may be on their way out.
    void beginStep() { stepping_ = true; }
    void endStep() { stepping_ = false; }

    const std::vector<Begun>& begun() const { return begun_; }
    const std::vector<Ended>& ended() const { return ended_; }
    void clear() {
        begun_.clear();
        ended_.clear();
    }

  private:
    std::vector<Begun> begun_;
    std::vector<Ended> ended_;
    bool stepping_ = false;
};

}  // namespace tolvaro
