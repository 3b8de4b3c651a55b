#pragma once

#include <vector>

namespace tolvaro {

class Component;
class GameObject;

/// A flag a system keeps for one of its components, so that it looks again only at what
/// changed. While the mark watches an object, the scene graph raises it whenever the object's
/// world pose or activity may have changed (a change to the object or to any parent, a move in
/// the tree); the owner raises it itself when the component's own settings change. A raised
/// mark sits once in its queue until the system takes it.
///
/// A copy starts out unbound, unwatched and lowered: a cloned component gets its own mark.
class ChangeMark {
  public:
    using Queue = std::vector<ChangeMark*>;

    ChangeMark() = default;
    ChangeMark(const ChangeMark&) {}
    ChangeMark& operator=(const ChangeMark&) {
        release();
        return *this;
    }
    ~ChangeMark() { release(); }

    /// Raised marks of `owner` go to `queue` from now on.
    void bind(Queue& queue, Component& owner) {
        queue_ = &queue;
        owner_ = &owner;
    }
    Component* owner() const { return owner_; }

    /// Raises the mark on changes to `object`'s pose or activity (and to its parents').
    void watch(GameObject& object);
    void unwatch();
    bool watching() const { return watched_ != nullptr; }

    void raise() {
        if (raised_ || !queue_) return;
        raised_ = true;
        queue_->push_back(this);
    }
    bool raised() const { return raised_; }
    /// For the owner, as it takes the mark from its queue.
    void lower() { raised_ = false; }

    /// Stops watching and leaves the queue.
    void release();

  private:
    friend class GameObject;

    Queue* queue_ = nullptr;
    Component* owner_ = nullptr;
    GameObject* watched_ = nullptr;
    bool raised_ = false;
};

}  // namespace tolvaro
