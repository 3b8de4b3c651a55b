#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/object_ref.hpp"
#include "platform/core/scene_definition.hpp"

namespace tolvaro {

class ComponentRegistry;
class Context;

/// The loaded scene's objects: creation, copies, lookup, destruction and scene changes.
/// Destroying "at once" detaches the object immediately (it is no longer found) and frees it
/// at the end of the frame, so code still holding a pointer in this frame stays safe.
class Scene {
  public:
    Scene(Context& ctx, ComponentRegistry& registry);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Context& context() const { return ctx_; }
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    /// A new empty object at the world origin (under `parent` if given).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// A deep copy (children, components and their fields) at a world position and rotation,
    /// named after the original with "(Clone)" appended.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void destroy(GameObject& object);
    /// Destroys the object and its children now: it is gone from the scene at once.
    void destroyImmediate(GameObject& object);
    /// Keeps a root object (and its children) across scene loads.
    void keepAlive(GameObject& object);

    /// First active object with exactly this name; a name with slashes is a path from an
    /// object down through its children ("CharacterDaemon/Dialog/character_name").
    GameObject* find(std::string_view nameOrPath) const;
    /// Every active object with exactly this name, in scene order.
    std::vector<GameObject*> findAll(std::string_view name) const;
    /// Like find, but also sees inactive objects (scene data references, templates).
    GameObject* findIncludingInactive(std::string_view nameOrPath) const;
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        visitActive([&](GameObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// Calls fn on active objects depth first in scene order while it returns true.
    void visitActive(const std::function<bool(GameObject&)>& fn) const;
    std::size_t objectCount() const;

    /// Where the keyboard focus outline is drawn this frame (world corners: lower left, lower
    /// right, upper right, upper left), if anywhere.
    void setFocusOutline(std::optional<std::array<Vec3, 4>> corners) { focusOutline_ = corners; }
    const std::optional<std::array<Vec3, 4>>& focusOutline() const { return focusOutline_; }

    /// Replaces the current scene with this one at the end of the frame.
    void requestLoad(std::string name);
    bool isLoading() const { return pendingLoad_.has_value(); }

    /// Replaces every object not kept alive by the objects of the definition, then wakes them.
    /// Throws SceneError if a component's data does not bind.
    void build(const SceneDefinition& definition);

    /// Changes whenever what the frame's lists of active components hold may have changed:
    /// objects made, freed, destroyed, moved in the tree or (de)activated, components added.
    /// Never the same in two scenes.
    std::uint64_t structureVersion() const { return structureVersion_; }

  private:
    // The frame loop's side: only the engine, the objects and the kept component lists reach it.
    friend class Engine;
    friend class GameObject;
    template <class T>
    friend class ActiveComponents;

    const std::optional<std::string>& pendingLoad() const { return pendingLoad_; }
    void clearPendingLoad() { pendingLoad_.reset(); }
    void collectActiveComponents(std::vector<Component*>& out) const;
    void noteStructureChange() { structureVersion_ = ++structureClock_; }
    GameObject* findFrom(const std::vector<std::string_view>& parts, bool includeInactive) const;
    void flushDestroyed();
    void wakeSubtree(GameObject& object);
    void reparent(GameObject& object, GameObject* newParent);
    // The name index, kept by the objects themselves.
    void indexAdd(GameObject& object);
    void indexRemove(GameObject& object, const std::string& name);

    void buildObject(const ObjectDefinition& def, GameObject* parent, const std::string& file,
                     std::vector<ObjectRef*>& refs, std::vector<GameObject*>& made);
    void copyInto(const GameObject& original, GameObject& copy);
    void markDestroyed(GameObject& object);
    std::shared_ptr<GameObject> detach(GameObject& object);

    Context& ctx_;
    ComponentRegistry& registry_;
    std::string name_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    // Every live object by name, in creation order: lookups by name cost no tree walk.
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    std::vector<std::shared_ptr<GameObject>> graveyard_;
    std::optional<std::string> pendingLoad_;
    std::optional<std::array<Vec3, 4>> focusOutline_;
    // Plain counter: scenes live on the main thread only.
    inline static std::uint64_t structureClock_ = 0;
    std::uint64_t structureVersion_ = ++structureClock_;
};

}  // namespace tolvaro
