#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/field_set.hpp"

namespace tolvaro {

class Context;
class GameObject;

/// The optional argument of an operation called by name (tween callbacks, delayed calls).
using OperationArg = std::optional<std::string>;

/// Keys and buttons that mean the same on every screen (escape, pause, mute, and the window
/// losing the player's attention); the frame loop offers each to the scene's components.
enum class Command { Back, Pause, Suspend, Mute };

/// What the physics reports to both sides of a 2D collision that began or ended.
struct Collision2D {
    GameObject* other = nullptr;
};

/// Base of everything attached to a scene object. The engine calls the virtual steps in a fixed
/// order; components reach the engine and the services only through ctx().
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    /// A copy carries the settings only; the copy gets its own object and runs its own awake.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual std::unique_ptr<Component> clone() const = 0;

    /// When created (or first activated), before any start step of the scene.
    virtual void awake() {}
    /// Before the component's first per-frame step.
    virtual void start() {}
    virtual void update() {}
    /// After every per-frame step of the frame (things that follow what moved in update).
    virtual void lateUpdate() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onCollisionBegin2D(const Collision2D&) {}
    /// A 2D collision stopped touching during a physics step (not when a body or collider left
    /// the simulation).
    virtual void onCollisionEnd2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(GameObject& /*other*/) {}
    virtual void onTriggerEnter3D(GameObject& /*other*/) {}
    virtual void onDestroy() {}
    /// Offered in scene order until a component returns true (it took the command).
    virtual bool onCommand(Command) { return false; }
    /// The program is about to end (the window closed, a signal, the last frame of a run).
    virtual void onApplicationQuit() {}
    /// Keeps its steps while the engine is paused (the interface's own bookkeeping).
    virtual bool runsWhilePaused() const { return false; }
    /// Which per-frame steps the type has (StepFlags): the frame loop calls no empty ones.
    enum StepFlags : unsigned { kUpdateStep = 1, kLateUpdateStep = 2 };
    virtual unsigned ownSteps() const { return kUpdateStep | kLateUpdateStep; }
    /// Runs an operation by name; false when this component has none of that name.
    virtual bool invokeOperation(std::string_view /*name*/, const OperationArg& /*arg*/) {
        return false;
    }

    GameObject& gameObject() const { return *object_; }
    Context& ctx() const { return *ctx_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        if (enabled_ == enabled) return;
        enabled_ = enabled;
        enabledChanged();
    }
    /// Enabled, and its object is active in the hierarchy and not destroyed.
    bool isActiveAndEnabled() const;

    // Engine bookkeeping.
    void attach(GameObject& object, Context& ctx) {
        object_ = &object;
        ctx_ = &ctx;
    }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    void markAwoken() { awoken_ = true; }
    void markStarted() { started_ = true; }

  protected:
    /// After setEnabled changed the flag.
    virtual void enabledChanged() {}

  private:
    GameObject* object_ = nullptr;
    Context* ctx_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

/// dynamic_cast<T*>(c), with a final T tested by its type alone: a failed cast searches the
/// type's bases and compares type names, which adds up in lookups made every frame.
template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

/// Gives a component class its clone(): derive as `class X final : public ComponentOf<X>`.
/// A class that describes its fields is cloned from them (a fresh component given every
/// described field); one without a description is copied whole.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::unique_ptr<Component> clone() const override {
        const auto& self = static_cast<const Derived&>(*this);
        if constexpr (HasDescribe<Derived>::value) {
            auto copy = std::make_unique<Derived>();
            copy->setEnabled(self.enabled());
            fieldsOf<Derived>().copy(self, *copy);
            return copy;
        } else {
            return std::make_unique<Derived>(self);
        }
    }
    /// A step the class (or a base between it and Component) overrides names that class's
    /// member; one it does not override still names Component's empty one.
    unsigned ownSteps() const override {
        using Empty = void (Component::*)();
        unsigned steps = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::update), Empty>)
            steps |= Component::kUpdateStep;
        if constexpr (!std::is_same_v<decltype(&Derived::lateUpdate), Empty>)
            steps |= Component::kLateUpdateStep;
        return steps;
    }
};

}  // namespace tolvaro
