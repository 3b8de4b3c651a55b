#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

class GameObject;
class Log;

/// An operation called by name on a target object when a tween starts or completes.
struct TweenCallback {
    std::string operation;
    std::weak_ptr<GameObject> target;
    OperationArg param;

    explicit operator bool() const { return !operation.empty(); }
};

/// The named parameters of a tween request. Axes left unset keep their value.
struct TweenParams {
    std::optional<float> x, y, z;
    float time = 1.0f;
    float delay = 0.0f;
    /// "linear", "spring", "easeInOutQuad"; anything else warns and eases out exponentially.
    std::string ease = "easeOutExpo";
    /// "pingPong" goes there and back forever; anything else plays once.
    std::string loopType;
    /// Move in the parent's space rather than in the world (scale is always local).
    bool isLocal = false;
    TweenCallback onStart;
    TweenCallback onComplete;
};

/// Moves and scales objects over time. A tween takes its start value when its delay has run
/// out, and from then on owns that property of that object: it ends any earlier tween of the
/// same property of the same object.
class TweenSystem {
  public:
    explicit TweenSystem(Log& log) : log_(log) {}

    void moveTo(GameObject& object, TweenParams params);
    /// Moves by an offset in the parent's space.
    void moveBy(GameObject& object, TweenParams params);
    void scaleTo(GameObject& object, TweenParams params);
    /// Grows the local scale by the given amounts.
    void scaleAdd(GameObject& object, TweenParams params);
    /// Ends every tween of the object, started or waiting, without callbacks.
    void stop(GameObject& object);

    /// Advances all tweens by the frame time.
    void step(float deltaTime);
    std::size_t count() const { return tweens_.size(); }
    void clear() { tweens_.clear(); }

  private:
    enum class Kind { MoveTo, MoveBy, ScaleTo, ScaleAdd };
    enum class Ease { Linear, Spring, EaseInOutQuad, EaseOutExpo };
    enum class Property { Position, Scale };
    struct Tween {
        std::weak_ptr<GameObject> object;
        Kind kind;
        TweenParams params;
        // Resolved from the request's names once, when the tween is added.
        Ease ease = Ease::EaseOutExpo;
        bool pingPong = false;
        float elapsed = 0;
        bool started = false;
        bool finished = false;
        Vec3 from{}, to{};
        std::uint64_t order = 0;
    };
    void add(GameObject& object, Kind kind, TweenParams params);
    void begin(Tween& tween, GameObject& object);
    void apply(Tween& tween, GameObject& object, float fraction);
    /// The eased fraction of the way from 0 to 1.
    static float eased(Ease ease, float t);
    static Property propertyOf(Kind k) {
        return (k == Kind::MoveTo || k == Kind::MoveBy) ? Property::Position : Property::Scale;
    }

    Log& log_;
    std::vector<Tween> tweens_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace tolvaro
