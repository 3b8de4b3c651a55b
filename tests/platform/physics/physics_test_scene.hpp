#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro {

/// Notes what the physics tells its object, as "collision:Other", "trigger:Other" or
/// "trigger3d:Other", with the frame it came in; the collisions that ended, apart.
class ContactProbe final : public ComponentOf<ContactProbe> {
  public:
    struct Heard {
        std::string what;
        std::int64_t frame = 0;
    };
    std::vector<Heard> heard;
    std::vector<Heard> ended;
    /// Runs after noting a 2D collision or trigger (handlers that change the world).
    std::function<void(GameObject& other)> onContact;

    void onCollisionBegin2D(const Collision2D& c) override { note("collision:", *c.other); }
    void onCollisionEnd2D(const Collision2D& c) override {
        ended.push_back({"collision:" + c.other->name(), ctx().time().frameCount});
    }
    void onTriggerEnter2D(GameObject& other) override { note("trigger:", other); }
    void onTriggerEnter3D(GameObject& other) override {
        heard.push_back({"trigger3d:" + other.name(), ctx().time().frameCount});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.what);
        return out;
    }

  private:
    void note(const char* kind, GameObject& other) {
        heard.push_back({kind + other.name(), ctx().time().frameCount});
        if (onContact) onContact(other);
    }
};

/// An engine with a scene built from JSON text and a PhysicsWorld stepping it once a frame.
class PhysicsTestScene {
  public:
    explicit PhysicsTestScene(const std::string& json, bool worldFirst = true);

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(FrameClock::kFixedStep);
    }
    GameObject& object(const std::string& path);
    template <class T>
    T& get(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    ContactProbe& probe(const std::string& path) { return get<ContactProbe>(path); }

    Log log;
    ComponentRegistry registry;
    ResourceStore resources;
    Engine engine;
    std::unique_ptr<PhysicsWorld> world;

  private:
    static ComponentRegistry& fill(ComponentRegistry& registry);
};

}  // namespace tolvaro
