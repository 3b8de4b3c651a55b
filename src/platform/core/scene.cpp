/*
 * Keeps the tree of game objects: roots_ and each object's children_ own them, while byName_ holds
 * plain pointers for lookup by name. Objects come in through createObject, instantiate or build,
 * and the last two wake components only once the new objects are in place. Destruction has two
 * stages: markDestroyed flags a subtree and tells its awoken components, then the owning pointer
 * moves to graveyard_ and is let go later. Searches and walks therefore have to skip objects
 * already flagged as destroyed.
 */
#include "platform/core/scene.hpp"

#include <algorithm>

#include "platform/core/component_registry.hpp"
#include "platform/core/context.hpp"
#include "platform/core/scene_error.hpp"

namespace tolvaro {

namespace {

// Empty parts are kept: "a//b" gives "a", "", "b", and an empty path gives one empty part, so the
// result has at least one element and findFrom can read parts[0]. The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Looks at the object's own flag only. That is enough for findFrom, which starts from an object
// active in the hierarchy and checks each child on the way down.
bool visible(const GameObject& o, bool includeInactive) {
    return !o.isDestroyed() && (includeInactive || o.activeSelf());
}

// Visits parents before children, and an inactive object hides its whole subtree. Once fn returns
// false, go stops every level of the recursion. fn must not add to or remove from the lists being
// walked, as that would invalidate the loops.
void visitList(const std::vector<std::shared_ptr<GameObject>>& list,
               const std::function<bool(GameObject&)>& fn, bool& go) {
    for (const auto& o : list) {
        if (!go) return;
        if (!o->activeSelf() || o->isDestroyed()) continue;
        go = fn(*o);
        if (go) visitList(o->children(), fn, go);
    }
}

// Counts inactive objects too, and destroyed ones for as long as a list still holds them.
void countObjects(const std::vector<std::shared_ptr<GameObject>>& list, std::size_t& n) {
    for (const auto& o : list) {
        ++n;
        countObjects(o->children(), n);
    }
}

}  // namespace

Scene::Scene(Context& ctx, ComponentRegistry& registry) : ctx_(ctx), registry_(registry) {}

Scene::~Scene() {
    // All objects are flagged and told while the whole tree still exists; only then is the
    // ownership dropped.
    for (auto& root : roots_) markDestroyed(*root);
    roots_.clear();
    graveyard_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    // The object becomes a root first because reparent moves an object out of the list that owns
    // it, and does nothing for one that is in no list.
    roots_.push_back(std::move(object));
    if (parent) ref.setParent(parent, true);
    return ref;
}

// Copies the object's own state, its components and, recursively, the children not yet destroyed.
// Cloned components are attached but not woken; instantiate does that once the copy has its place
// and pose. keepAlive_ is not carried over.
void Scene::copyInto(const GameObject& original, GameObject& copy) {
    copy.active_ = original.active_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    for (const auto& c : original.components_) {
        auto cloned = c->clone();
        cloned->attach(copy, ctx_);
        copy.components_.push_back(std::move(cloned));
    }
    for (const auto& child : original.children_) {
        if (child->destroyed_) continue;
        auto childCopy = std::make_shared<GameObject>(*this, child->name_);
        childCopy->parent_ = &copy;
        copyInto(*child, *childCopy);
        childCopy->refreshActivity();
        copy.children_.push_back(std::move(childCopy));
    }
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent) {
    auto copy = std::make_shared<GameObject>(*this, original.name() + "(Clone)");
    // The copy is finished before it joins any list. If parent is the original itself, linking
    // first would make the recursion meet the copy among the children it is copying.
    copyInto(original, *copy);
    GameObject& ref = *copy;
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    ref.refreshActivity();
    // The pose is set before waking, so an awake step already finds the object where the caller
    // wanted it.
    ref.setPosition(position);
    ref.setRotation(rotation);
    if (ref.activeInHierarchy()) wakeSubtree(ref);
    return ref;
}

// Goes through the children first, so their components hear of the end before the parent's do. The
// flags are set before onDestroy runs, which makes a repeated call from inside a callback return
// at once. Components that never woke are not told.
void Scene::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    noteStructureChange();
    for (auto& child : object.children_) markDestroyed(*child);
    object.destroyed_ = true;
    object.hierarchyActive_ = false;
    for (auto& c : object.components_)
        if (c->awoken()) c->onDestroy();
}

// Takes the owning pointer out of the parent's list, or out of roots_, and hands it to the caller,
// so the object outlives the erase. parent_ is left as it was: reparent still needs the old parent
// to correct its marks. Returns null if no list holds the object.
std::shared_ptr<GameObject> Scene::detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<GameObject>& p) {
        return p.get() == &object;
    });
    if (it == list.end()) return nullptr;
    noteStructureChange();
    std::shared_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Scene::destroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
    // The object leaves the tree now but stays in memory until graveyard_ is cleared, so code
    // still running on it can return.
    if (auto owned = detach(object)) graveyard_.push_back(std::move(owned));
}

void Scene::destroy(GameObject& object) {
    // A weak handle, so an object freed before the flush is simply skipped. Queuing one twice does
    // no harm, since destroyImmediate ignores an object already flagged.
    pendingDestroy_.push_back(object.weak_from_this());
}

void Scene::keepAlive(GameObject& object) {
    // build checks keepAlive_ on roots only, so a child has to become a root to survive a scene
    // change.
    if (object.parent_) object.setParent(nullptr, true);
    object.keepAlive_ = true;
}

void Scene::flushDestroyed() {
    // The queue is taken over first: an onDestroy that calls destroy adds to the fresh list, and
    // that object goes in the next flush instead of changing the list being walked.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& weak : pending)
        if (auto o = weak.lock()) destroyImmediate(*o);
    graveyard_.clear();
}

void Scene::reparent(GameObject& object, GameObject* newParent) {
    std::shared_ptr<GameObject> owned = detach(object);
    if (!owned) return;
    // The marks below the object now count towards the new parents.
    const int marks = object.marksBelow_;
    // With 3 marks below the object, the old parent's count drops by 3 and the new parent's rises
    // by 3; the old one must be settled before parent_ is overwritten.
    if (object.parent_ && marks != 0) object.parent_->countMarks(-marks);
    object.parent_ = newParent;
    if (newParent && marks != 0) newParent->countMarks(marks);
    object.touchPose();
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    object.refreshActivity();
}

void Scene::wakeSubtree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Index loops: an awake step may add components or children. It may also destroy or
    // deactivate its object: the components after it then never wake, for a component that
    // woke on a destroyed object would never be told it goes (a collider would stay in the
    // physics world's lists after it is freed).
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        Component* c = object.components_[i].get();
        if (!c->awoken()) {
            // Marked before the call, so a nested wakeSubtree during awake does not wake the same
            // component twice.
            c->markAwoken();
            c->awake();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) wakeSubtree(*object.children_[i]);
}

void Scene::indexAdd(GameObject& object) {
    noteStructureChange();
    // Objects of the same name keep the order in which they were added, and lookups try them in
    // that order. The pointers own nothing, so an object must be taken out before it is freed.
    byName_[object.name()].push_back(&object);
}

// Uses the name passed in, not object.name(), so an entry can still be removed under a name the
// object no longer has.
void Scene::indexRemove(GameObject& object, const std::string& name) {
    noteStructureChange();
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    if (list.empty()) byName_.erase(it);
}

// The first part may match an object at any depth, not just a root: "Door/Handle" finds a Door
// anywhere that has a child Handle. Below it, the first visible child of each name is taken
// without going back to a later sibling of the same name; if that fails, the next object named
// like the first part is tried.
GameObject* Scene::findFrom(const std::vector<std::string_view>& parts,
                            bool includeInactive) const {
    auto it = byName_.find(std::string(parts[0]));
    if (it == byName_.end()) return nullptr;
    for (GameObject* first : it->second) {
        if (first->isDestroyed()) continue;
        if (!includeInactive && !first->activeInHierarchy()) continue;
        GameObject* cur = first;
        for (std::size_t i = 1; cur && i < parts.size(); ++i) {
            GameObject* next = nullptr;
            for (const auto& c : cur->children()) {
                if (visible(*c, includeInactive) && c->name() == parts[i]) {
                    next = c.get();
                    break;
                }
            }
            cur = next;
        }
        if (cur) return cur;
    }
    return nullptr;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // A plain name needs no split: the first active object of that name (scripts look some up
    // every frame).
    if (nameOrPath.find('/') == std::string_view::npos) {
        auto it = byName_.find(std::string(nameOrPath));
        if (it == byName_.end()) return nullptr;
        for (GameObject* o : it->second)
            if (!o->isDestroyed() && o->activeInHierarchy()) return o;
        return nullptr;
    }
    return findFrom(splitPath(nameOrPath), false);
}

GameObject* Scene::findIncludingInactive(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    return findFrom(splitPath(nameOrPath), true);
}

// Walks the tree rather than the index, so the results come in tree order and leave out anything
// under an inactive parent.
std::vector<GameObject*> Scene::findAll(std::string_view name) const {
    std::vector<GameObject*> out;
    visitActive([&](GameObject& o) {
        if (o.name() == name) out.push_back(&o);
        return true;
    });
    return out;
}

void Scene::visitActive(const std::function<bool(GameObject&)>& fn) const {
    bool go = true;
    visitList(roots_, fn, go);
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    countObjects(roots_, n);
    return n;
}

void Scene::requestLoad(std::string name) {
    // Only notes the name; a second request before it is taken up replaces the first.
    pendingLoad_ = std::move(name);
}

namespace {
// Appends to out without clearing it, an object's components ahead of those of its children,
// whether or not they have woken.
void collectFrom(const std::vector<std::shared_ptr<GameObject>>& list,
                 std::vector<Component*>& out) {
    for (const auto& o : list) {
        if (!o->activeSelf() || o->isDestroyed()) continue;
        for (const auto& c : o->components()) out.push_back(c.get());
        collectFrom(o->children(), out);
    }
}
}  // namespace

void Scene::collectActiveComponents(std::vector<Component*>& out) const {
    collectFrom(roots_, out);
}

void Scene::buildObject(const ObjectDefinition& def, GameObject* parent, const std::string& file,
                        std::vector<ObjectRef*>& refs, std::vector<GameObject*>& made) {
    auto object = std::make_shared<GameObject>(*this, def.name);
    GameObject& o = *object;
    o.active_ = def.active;
    // The flag is dropped for a child, since only roots can be kept.
    o.keepAlive_ = def.keepAlive && !parent;
    o.localPosition_ = def.position;
    o.localRotation_ = def.rotation;
    o.localScale_ = def.scale;
    o.parent_ = parent;
    // The parent's value is already final here because children are built last. An active child of
    // an inactive parent gets false.
    o.hierarchyActive_ = o.active_ && (!parent || parent->hierarchyActive_);
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    made.push_back(&o);
    BindContext bind;
    bind.resources = ctx_.resourcesPtr;
    bind.log = ctx_.logPtr;
    // Binding gathers the references to resolve here. Their addresses stay good when the component
    // joins components_, because only the pointer to it moves.
    bind.pendingRefs = &refs;
    for (const auto& cdef : def.components) {
        const ComponentType* type = registry_.find(cdef.type);
        if (!type)
            throw SceneError(file + ": object '" + o.path() + "': unknown component type '" +
                             cdef.type + "'");
        auto component = type->create();
        component->attach(o, ctx_);
        // A field error knows only its field, so it is rethrown with the file, object and
        // component that lead to it.
        try {
            type->bind(*component, cdef.fields, bind);
        } catch (const FieldError& e) {
            throw SceneError(file + ": object '" + o.path() + "', component '" + cdef.type +
                             "', field '" + e.path() + "': " + e.what());
        }
        o.components_.push_back(std::move(component));
    }
    for (const auto& child : def.children) buildObject(child, &o, file, refs, made);
}

void Scene::build(const SceneDefinition& definition) {
    noteStructureChange();
    std::vector<std::shared_ptr<GameObject>> kept;
    // Roots marked to be kept carry over with their subtrees and stand ahead of the new objects;
    // the others are flagged now and let go before anything new is made.
    for (auto& root : roots_) {
        if (root->keepAlive_ && !root->destroyed_) {
            kept.push_back(root);
        } else {
            markDestroyed(*root);
            graveyard_.push_back(root);
        }
    }
    roots_ = std::move(kept);
    pendingDestroy_.clear();
    graveyard_.clear();
    name_ = definition.name;

    std::vector<ObjectRef*> refs;
    std::vector<GameObject*> made;
    for (const auto& def : definition.objects)
        buildObject(def, nullptr, definition.file, refs, made);
    // Resolved only after all objects exist, so a reference may name one defined later, an
    // inactive one or one kept from the previous scene. An empty or unmatched path leaves it as
    // none.
    for (ObjectRef* ref : refs) {
        GameObject* target = findIncludingInactive(ref->path());
        ref->reset(target ? target->handle() : nullptr);
    }
    // Waking is a pass of its own, in the order the objects were made, so the first awake already
    // meets the full tree with its references set. Kept objects are not in made and are not gone
    // through again.
    for (GameObject* o : made) {
        if (!o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->awoken()) {
                c->markAwoken();
                c->awake();
            }
        }
    }
}

}  // namespace tolvaro
