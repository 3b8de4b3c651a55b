#pragma once

#include <box2d/box2d.h>

#include "platform/core/math.hpp"

namespace tolvaro {

class GameObject;

/// A Box2D body tied to a scene object, and what each side last knew of the other's pose, so
/// that a move by the game (of the object or of any parent) and a move by the simulation can
/// be told apart.
class BodyLink {
  public:
    /// What the physics needs of an object, read in one walk up its parents.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec2 scale{1, 1};
        /// Active itself and all its parents, and not destroyed.
        bool active = false;
        /// Finite and within kMaxReach: Box2D ends the game on a body placed at infinity,
        /// which a long enough chain of scaled parents reaches.
        bool withinReach() const;
    };
    /// Farthest from the origin a body may be placed, in metres.
    static constexpr float kMaxReach = 1.0e7f;
    static WorldPose read(const GameObject& object);

    b2Body* body() const { return body_; }
    /// Makes the body at the object's pose; `def` gives everything but the pose.
    void create(b2World& world, b2BodyDef def, const WorldPose& pose);
    void destroy(b2World& world);

    /// Puts the body where its object is when the object moved since physics last saw it.
    /// Returns true when it did.
    bool follow(const WorldPose& pose);
    /// Whether the simulation moved the body since it was last placed or written back.
    bool bodyMoved() const;
    /// Writes the body's pose (x, y, angle about z) into the object, keeping the object's z.
    void writeTo(GameObject& object);
    /// Takes the object's current world pose as the one physics knows.
    void noteObject(const GameObject& object);

    /// The angle about z of a world rotation, in radians.
    static float zAngle(const Quat& rotation);

  private:
    void noteBody();

    b2Body* body_ = nullptr;
    Vec3 seenPosition_{};
    Quat seenRotation_{};
    /// The rotation follow() last turned into an angle, and that angle.
    Quat followRotation_{};
    float followAngle_ = 0;
    bool haveFollowAngle_ = false;
    b2Vec2 bodyPosition_{0, 0};
    float bodyAngle_ = 0;
};

}  // namespace tolvaro
