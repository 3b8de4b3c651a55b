#pragma once

#include <memory>
#include <string>

namespace tolvaro {

class GameObject;

/// A scene object named in scene data (by name or path), resolved once the scene's objects
/// exist. It does not keep the object alive: a destroyed object reads as none.
class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(const std::shared_ptr<GameObject>& object) : object_(object) {}

    GameObject* get() const { return object_.lock().get(); }
    std::shared_ptr<GameObject> lock() const { return object_.lock(); }
    explicit operator bool() const { return get() != nullptr; }
    GameObject* operator->() const { return get(); }

    /// The name or path written in the scene file; empty when set by code.
    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }
    void reset(const std::shared_ptr<GameObject>& object = nullptr) { object_ = object; }

  private:
    std::weak_ptr<GameObject> object_;
    std::string path_;
};

}  // namespace tolvaro
