#include "platform/physics/body_link.hpp"

#include <cmath>
#include <cstring>

#include "platform/core/game_object.hpp"

namespace tolvaro {

namespace {

inline bool sameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof(Quat)) == 0;
}

}  // namespace

BodyLink::WorldPose BodyLink::read(const GameObject& object) {
    WorldPose pose;
    Vec3 position = object.localPosition();
    Quat rotation = object.localRotation();
    Vec3 scale = object.localScale();
    bool active = object.activeSelf() && !object.isDestroyed();
    // Each parent's own transform applied in turn, innermost first, as transformPoint does.
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        position =
            p->localPosition() + p->localRotation().rotate(Vec3::scale(p->localScale(), position));
        rotation = p->localRotation() * rotation;
        scale = Vec3::scale(p->localScale(), scale);
        active = active && p->activeSelf() && !p->isDestroyed();
    }
    pose.position = position;
    pose.rotation = rotation;
    pose.scale = {scale.x, scale.y};
    pose.active = active;
    return pose;
}

bool BodyLink::WorldPose::withinReach() const {
    const auto near = [](float v) { return std::abs(v) <= kMaxReach; };  // False for NaN.
    return near(position.x) && near(position.y) && std::isfinite(rotation.x) &&
           std::isfinite(rotation.y) && std::isfinite(rotation.z) && std::isfinite(rotation.w) &&
           std::isfinite(scale.x) && std::isfinite(scale.y);
}

float BodyLink::zAngle(const Quat& rotation) {
    const Vec3 right = rotation.normalized().rotate({1, 0, 0});
    return std::atan2(right.y, right.x);
}

void BodyLink::create(b2World& world, b2BodyDef def, const WorldPose& pose) {
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = zAngle(pose.rotation);
    body_ = world.CreateBody(&def);
    seenPosition_ = pose.position;
    seenRotation_ = pose.rotation;
    noteBody();
}

void BodyLink::destroy(b2World& world) {
    if (body_) world.DestroyBody(body_);
    body_ = nullptr;
}

bool BodyLink::follow(const WorldPose& pose) {
    if (pose.position == seenPosition_ && pose.rotation == seenRotation_) return false;
    // Objects that follow the view move every frame without turning: keep the angle of the
    // same rotation (the very same bits) instead of working it out again.
    if (!haveFollowAngle_ || !sameBits(pose.rotation, followRotation_)) {
        followRotation_ = pose.rotation;
        followAngle_ = zAngle(pose.rotation);
        haveFollowAngle_ = true;
    }
    seenPosition_ = pose.position;
    seenRotation_ = pose.rotation;
    body_->SetTransform({pose.position.x, pose.position.y}, followAngle_);
    body_->SetAwake(true);
    noteBody();
    return true;
}

bool BodyLink::bodyMoved() const {
    const b2Vec2 p = body_->GetPosition();
    return p.x != bodyPosition_.x || p.y != bodyPosition_.y || body_->GetAngle() != bodyAngle_;
}

void BodyLink::writeTo(GameObject& object) {
    noteBody();
    // The game's last move of the object was seen before the step: its z is still this one.
    const float half = bodyAngle_ * 0.5f;
    object.setPose({bodyPosition_.x, bodyPosition_.y, seenPosition_.z},
                   Quat{0, 0, std::sin(half), std::cos(half)});
}

void BodyLink::noteObject(const GameObject& object) {
    const WorldPose pose = read(object);
    seenPosition_ = pose.position;
    seenRotation_ = pose.rotation;
}

void BodyLink::noteBody() {
    bodyPosition_ = body_->GetPosition();
    bodyAngle_ = body_->GetAngle();
}

}  // namespace tolvaro
