#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

class ChangeMark;
class Scene;

/// A scene object: a name, an active flag, ordered children, a transform and components.
/// Objects are owned by their parent (roots by the scene); hold a weak handle across frames.
class GameObject final : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    std::uint64_t id() const { return id_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return active_; }
    /// Active itself and every parent active (and not destroyed).
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    /// Survives scene loads (root objects only).
    bool keepAlive() const { return keepAlive_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    /// Moves the object under a new parent (nullptr: a root), keeping its world pose unless
    /// told otherwise.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    /// First direct child of that name, active or not.
    GameObject* findChild(std::string_view name) const;
    bool isDescendantOf(const GameObject& other) const;
    std::shared_ptr<GameObject> handle() { return shared_from_this(); }
    /// "Root/Child/Name", for messages.
    std::string path() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { setTransformPart(localPosition_, p); }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { setTransformPart(localRotation_, q); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { setTransformPart(localScale_, s); }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    /// setPosition and setRotation in one.
    void setPose(Vec3 position, Quat rotation);
    /// World scale as the product of the local scales up the parents.
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// A direction turned by the world rotation.
    Vec3 transformDirection(Vec3 direction) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    /// Components of type T on this object and its descendants, depth first in child order.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->getComponentsInChildren(out, includeInactive);
    }
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// Attaches a component; it wakes at once if the object is active.
    Component* addComponent(std::unique_ptr<Component> component);

  private:
    friend class ChangeMark;
    friend class Scene;

    Scene* scene_;
    std::string name_;
    std::uint64_t id_;
    bool active_ = true;
    bool destroyed_ = false;
    bool keepAlive_ = false;
    // activeInHierarchy(), kept up to date whenever activity, parents or destruction change.
    bool hierarchyActive_ = true;
    void refreshActivity();
    // The world pose of this object and of everything below it changed.
    void touchPose() {
        if (marksBelow_ != 0) raiseMarksBelow();
    }
    // Stores a part of the local transform; the same bits again (an object put every frame
    // where it already is) change nothing and mark nothing.
    template <class T>
    void setTransformPart(T& part, const T& value) {
        if (std::memcmp(&part, &value, sizeof(T)) == 0) return;
        part = value;
        touchPose();
    }
    void raiseMarksBelow();
    void addMark(ChangeMark& mark);
    void removeMark(ChangeMark& mark);
    // Adds `delta` to the count of marks below this object and each parent.
    void countMarks(int delta);
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    // Marks watching this object; before the components, which hold them and go first.
    std::vector<ChangeMark*> marks_;
    // Marks watching this object or any descendant: a move need not look further when 0.
    int marksBelow_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace tolvaro
