/*
 * Keeps a tree of scene objects consistent while they are renamed, switched on and off, moved
 * between parents and posed. Only local transforms are stored, so world values are worked out by
 * walking up the parents on each call. Activity in the hierarchy is cached instead, and
 * refreshActivity() pushes it down the tree after a change. Activity flips and pose changes raise
 * the change marks attached to the objects concerned. The scene is told of names and structure
 * changes along the way.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/change_mark.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro {

namespace {
// Counts up from 1, so 0 is not an id the constructor hands out first, and a destroyed object's id
// is not reused.
std::uint64_t nextObjectId = 1;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), id_(nextObjectId++) {
    scene_->indexAdd(*this);
}

GameObject::~GameObject() {
    // Parents may already be on their way out: let the marks go without counting up the tree.
    for (ChangeMark* mark : marks_) mark->watched_ = nullptr;
    // Components are destroyed after this body, so the marks they hold must already be detached
    // from the object here.
    marks_.clear();
    scene_->indexRemove(*this, name_);
}

void GameObject::setName(std::string name) {
    if (name == name_) return;
    // The index entry goes while name_ still holds the old name; after the assignment it could not
    // be found under it.
    scene_->indexRemove(*this, name_);
    name_ = std::move(name);
    scene_->indexAdd(*this);
}

// Reads the parent's cached flag, so it must run from the top down. An active child under a parent
// just switched off works out false, flips, raises its marks and passes the change on.
void GameObject::refreshActivity() {
    const bool now = active_ && !destroyed_ && (!parent_ || parent_->hierarchyActive_);
    if (now != hierarchyActive_) {
        hierarchyActive_ = now;
        for (ChangeMark* mark : marks_) mark->raise();
    }
    for (auto& child : children_) child->refreshActivity();
}

void GameObject::raiseMarksBelow() {
    for (ChangeMark* mark : marks_) mark->raise();
    // A branch whose count is 0 holds no marks at any depth and is skipped whole.
    for (const auto& child : children_)
        if (child->marksBelow_ != 0) child->raiseMarksBelow();
}

void GameObject::addMark(ChangeMark& mark) {
    marks_.push_back(&mark);
    countMarks(1);
}

void GameObject::removeMark(ChangeMark& mark) {
    auto it = std::find(marks_.begin(), marks_.end(), &mark);
    // An unknown mark leaves before countMarks(), or the counts up the tree would drop below the
    // real number.
    if (it == marks_.end()) return;
    marks_.erase(it);
    countMarks(-1);
}

void GameObject::countMarks(int delta) {
    // A mark on a grandchild adds 1 to the grandchild, its parent and the root, so each count
    // covers the object itself too.
    for (GameObject* o = this; o; o = o->parent_) o->marksBelow_ += delta;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_->noteStructureChange();
    refreshActivity();
    // Under an inactive parent only the flag is stored and nothing wakes. The check relies on
    // refreshActivity() having run first.
    if (active && activeInHierarchy()) scene_->wakeSubtree(*this);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    // A parent from the object's own subtree would close a loop, and the walks up the parents
    // would not end.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // The world pose depends on the old parents, so it is read before the move.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    scene_->reparent(*this, parent);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scaled 4 needs local scale 0.5. On an axis where the
        // parent's scale is 0, the world scale is taken over as it is.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 world) {
    setTransformPart(localPosition_, parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::setRotation(Quat world) {
    setTransformPart(localRotation_, parent_ ? parent_->rotation().inverse() * world : world);
}

void GameObject::setPose(Vec3 position, Quat rotation) {
    // Both parts are converted and compared before either is stored, so a change of both raises
    // the marks once, not twice.
    const Vec3 p = parent_ ? parent_->inverseTransformPoint(position) : position;
    const Quat q = parent_ ? parent_->rotation().inverse() * rotation : rotation;
    const bool samePosition = std::memcmp(&p, &localPosition_, sizeof(Vec3)) == 0;
    const bool sameRotation = std::memcmp(&q, &localRotation_, sizeof(Quat)) == 0;
    if (samePosition && sameRotation) return;
    localPosition_ = p;
    localRotation_ = q;
    touchPose();
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    // Scale, then rotation, then offset: with scale 2 and position (3, 0, 0), the point (1, 0, 0)
    // becomes (5, 0, 0).
    const Vec3 mine = localPosition_ + localRotation_.rotate(Vec3::scale(localScale_, local));
    return parent_ ? parent_->transformPoint(mine) : mine;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint() in the opposite order, outermost parent first: 5 becomes (5 - 3) / 2
    // = 1. An axis scaled to 0 has no inverse and gives 0.
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    const Vec3 unrotated = localRotation_.inverse().rotate(inParent - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 GameObject::transformDirection(Vec3 direction) const {
    return rotation().rotate(direction);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->attach(*this, scene_->context());
    // The component is attached and in the list before awake() runs, so awake() can find its
    // object and itself there. The raw pointer stays valid when ownership moves.
    components_.push_back(std::move(component));
    scene_->noteStructureChange();
    if (activeInHierarchy() && !raw->awoken()) {
        raw->markAwoken();
        raw->awake();
    }
    return raw;
}

}  // namespace tolvaro
