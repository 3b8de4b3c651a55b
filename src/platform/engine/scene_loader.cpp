/*
 * Turns scene JSON into a SceneDefinition that is checked throughout before anyone receives it.
 * Loading goes from a cache shared between loaders to the file on disk, and from there to the
 * parser, which expands each object's templates, reads its fields, recurses into its children and
 * binds each component once to a throwaway instance. Object references met in those binds are
 * collected on the way and resolved last, when the whole tree is known. A failed check ends the
 * load with a SceneError, so a definition enters the cache only when complete.
 */
#include "platform/engine/scene_loader.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/core/component_registry.hpp"
#include "platform/core/json_value.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_error.hpp"
#include "platform/io/regular_file.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro {

namespace {

// Counted from 0 at the object itself, so a chain of 17 templates passes and one that needs an
// 18th fails.
constexpr int kMaxTemplateDepth = 16;

// The state of a single parse() call. It holds references and a pointer into that call's arguments
// and locals, so it must not outlive the call, and its counters run over the whole scene rather
// than one object.
struct Parser {
    const ComponentRegistry& registry;
    ResourceStore& resources;
    Log& log;
    const std::string& file;
    // Null when the file has no "templates"; any template name is then reported as unknown.
    const Value* templates = nullptr;
    std::vector<std::pair<std::string, std::string>> refs;  // (where, path)
    int objectCount = 0;
    int componentCount = 0;
    // Templates of the objects from the root down to the one being read: a template met again
    // below itself would repeat without end.
    std::vector<std::string> openTemplates;

    // Being noreturn, it lets callers test a pointer, call this, and use the pointer on the next
    // line without an else.
    [[noreturn]] void fail(const std::string& where, const std::string& message) const {
        throw SceneError(file + ": " + (where.empty() ? "" : where + ": ") + message);
    }

    static std::string objectWhere(const std::string& path) { return "object '" + path + "'"; }

    // Applies "template" references, so that the rest sees plain objects; `used` gets the
    // names of the templates it went through.
    Value expand(const Value& object, const std::string& path, int depth,
                 std::vector<std::string>& chain) const {
        // Recursion reaches the base of the chain first, and each object is then laid over the
        // result on the way back, so the keys nearest to the object win.
        if (!object.isObject()) fail(objectWhere(path), "expected an object");
        const Value* use = object.find("template");
        if (!use) return object;
        if (!use->isString()) fail(objectWhere(path), "field 'template': expected a string");
        // Catches loops among bases, such as A using B and B using A. Loops through children do
        // not show up here; object() looks for those.
        if (std::find(chain.begin(), chain.end(), use->asString()) != chain.end())
            fail(objectWhere(path),
                 "field 'template': template '" + use->asString() + "' is based on itself");
        if (depth > kMaxTemplateDepth) fail(objectWhere(path), "templates nest too deeply");
        const Value* base = templates ? templates->find(use->asString()) : nullptr;
        if (!base) fail(objectWhere(path), "unknown template '" + use->asString() + "'");
        chain.push_back(use->asString());
        Value result = expand(*base, path, depth + 1, chain);
        for (const auto& [key, value] : object.asObject()) {
            // Dropped because the reference is now resolved, and fields() would refuse the key as
            // unknown.
            if (key == "template") continue;
            if (key == "components" && value.isArray()) {
                Value merged =
                    result.find("components") ? *result.find("components") : Value(Value::Array{});
                if (!merged.isArray()) merged = Value(Value::Array{});
                // Each of the object's components adds its fields to the template's first one
                // of its type not yet taken; looked up by type, as a scan per component made
                // long lists quadratic.
                std::unordered_map<std::string, std::deque<std::size_t>> untaken;
                // Positions are stored rather than pointers, because the push_back below can move
                // the merged list's elements. The queue keeps the template's order among
                // components of one type.
                for (std::size_t i = 0; i < merged.asArray().size(); ++i) {
                    const Value* other = merged.asArray()[i].find("type");
                    if (other && other->isString()) untaken[other->asString()].push_back(i);
                }
                for (const auto& comp : value.asArray()) {
                    const Value* type = comp.find("type");
                    auto same =
                        type && type->isString() ? untaken.find(type->asString()) : untaken.end();
                    // With one Camera in the template and two in the object, the first merges into
                    // the template's and the second is appended. Appended components are not
                    // entered in `untaken`, so later ones never merge into them.
                    if (same != untaken.end() && !same->second.empty()) {
                        merged.asArray()[same->second.front()].merge(comp);
                        same->second.pop_front();
                    } else {
                        merged.asArray().push_back(comp);
                    }
                }
                result.set("components", merged);
            } else if (key == "children" && value.isArray()) {
                Value merged =
                    result.find("children") ? *result.find("children") : Value(Value::Array{});
                if (!merged.isArray()) merged = Value(Value::Array{});
                // Children are not matched by name: one named like a template's child becomes a
                // second sibling. They are added raw, and their own "template" is expanded when
                // object() reaches them.
                for (const auto& child : value.asArray()) merged.asArray().push_back(child);
                result.set("children", merged);
            } else {
                // Replaces the template's value whole, with no merging inside it: a "position" of
                // two numbers does not keep the template's z. A "components" or "children" that is
                // not a list also lands here and is refused later by fields().
                result.set(key, value);
            }
        }
        return result;
    }

    // Numbers that are left out become 0, so [3, 4] gives (3, 4, 0). Callers that need another
    // default must set it themselves.
    Vec3 vec3(const Value& v, const std::string& where, const char* field, int minCount) const {
        if (!v.isArray() || static_cast<int>(v.asArray().size()) < minCount ||
            v.asArray().size() > 3)
            fail(where, std::string("field '") + field + "': expected a list of " +
                            std::to_string(minCount) + " to 3 numbers");
        float n[3] = {0, 0, 0};
        for (std::size_t i = 0; i < v.asArray().size(); ++i)
            n[i] = number(v.asArray()[i], where, field);
        return {n[0], n[1], n[2]};
    }

    // Checked before the float conversion, which is undefined for doubles out of its range.
    float number(const Value& v, const std::string& where, const char* field) const {
        if (!v.isNumber()) fail(where, std::string("field '") + field + "': expected numbers");
        const double d = v.asNumber();
        // NaN compares false with the limit, so the range test alone would let it through;
        // isfinite is what stops it.
        if (!std::isfinite(d) || std::fabs(d) > SceneLoader::kMaxMagnitude)
            fail(where, std::string("field '") + field + "': numbers must be finite and within " +
                            "-1000000 to 1000000");
        return static_cast<float>(d);
    }

    ObjectDefinition object(const Value& raw, const std::string& parentPath, int index, int depth) {
        // The name may come from a template and is not known before expansion, so errors until
        // then give the position instead: the second child of "Level" is "Level/#1".
        const std::string guess = parentPath.empty() ? "#" + std::to_string(index)
                                                     : parentPath + "/#" + std::to_string(index);
        // Top-level objects have depth 0, so 33 levels pass in all. Testing before the expansion
        // also bounds the recursion through fields().
        if (depth > SceneLoader::kMaxObjectDepth)
            fail(objectWhere(guess), "field 'children': objects nest more than " +
                                         std::to_string(SceneLoader::kMaxObjectDepth) +
                                         " levels deep");
        // Each copy made through a template counts again, which is what stops a small file from
        // growing huge: five nested templates with ten children each would come to 111111 objects.
        if (++objectCount > SceneLoader::kMaxObjects)
            fail(objectWhere(guess), "the scene has more than " +
                                         std::to_string(SceneLoader::kMaxObjects) +
                                         " objects (templates included)");
        std::vector<std::string> used;
        const Value v = expand(raw, guess, 0, used);
        // An object inside template "Tree" that itself uses "Tree" is caught here, since "Tree" is
        // still open from the ancestor. The chain in expand() starts empty for each object and
        // cannot see this.
        for (const std::string& t : used) {
            if (std::find(openTemplates.begin(), openTemplates.end(), t) != openTemplates.end())
                fail(objectWhere(guess),
                     "field 'template': template '" + t + "' contains itself through its children");
        }
        openTemplates.insert(openTemplates.end(), used.begin(), used.end());
        ObjectDefinition def = fields(v, guess, parentPath, depth);
        // Closes just this object's templates, so that siblings may use the same ones. A throw
        // skips this step, which does no harm because the Parser is abandoned with the parse.
        openTemplates.resize(openTemplates.size() - used.size());
        return def;
    }

    // Expects an object already expanded at its own level, while its children may still name
    // templates. `guess` serves only until the name is read; errors after that use the real path.
    ObjectDefinition fields(const Value& v, const std::string& guess, const std::string& parentPath,
                            int depth) {
        ObjectDefinition def;
        const Value* name = v.find("name");
        if (!name || !name->isString()) fail(objectWhere(guess), "field 'name': expected a string");
        def.name = name->asString();
        const std::string path = parentPath.empty() ? def.name : parentPath + "/" + def.name;
        const std::string where = objectWhere(path);
        for (const auto& [key, value] : v.asObject()) {
            // The name was read above, because the path in the other fields' errors needs it
            // whatever the key order. Comments are accepted and ignored.
            if (key == "name" || key == "comment") {
            } else if (key == "active" || key == "keepAlive") {
                if (!value.isBool()) fail(where, "field '" + key + "': expected true or false");
                (key == "active" ? def.active : def.keepAlive) = value.asBool();
            } else if (key == "position") {
                def.position = vec3(value, where, "position", 2);
            } else if (key == "scale") {
                def.scale = vec3(value, where, "scale", 2);
                // vec3() leaves a missing z at 0, which would flatten the object, so a scale of
                // [2, 2] becomes (2, 2, 1).
                if (value.asArray().size() == 2) def.scale.z = 1;
            } else if (key == "rotation") {
                if (value.isNumber()) {
                    def.rotation = Quat::eulerZ(number(value, where, "rotation"));
                } else {
                    // All three angles are required here; a turn about z alone is written as a
                    // plain number.
                    const Vec3 e = vec3(value, where, "rotation", 3);
                    def.rotation = Quat::euler(e.x, e.y, e.z);
                }
            } else if (key == "quaternion") {
                if (!value.isArray() || value.asArray().size() != 4)
                    fail(where, "field 'quaternion': expected a list of 4 numbers");
                float q[4];
                for (int i = 0; i < 4; ++i) q[i] = number(value.asArray()[i], where, "quaternion");
                // Sets the same member as "rotation" does, so if an object has both, the key
                // visited later wins.
                def.rotation = {q[0], q[1], q[2], q[3]};
            } else if (key == "components") {
                if (!value.isArray()) fail(where, "field 'components': expected a list");
                for (const auto& c : value.asArray()) def.components.push_back(component(c, path));
            } else if (key == "children") {
                if (!value.isArray()) fail(where, "field 'children': expected a list");
                int i = 0;
                for (const auto& c : value.asArray())
                    def.children.push_back(object(c, path, i++, depth + 1));
            } else {
                // A misspelt key fails the load instead of being silently ignored. A new object
                // field therefore needs its own branch above.
                fail(where, "unknown field '" + key + "'");
            }
        }
        return def;
    }

    // Checks one component and returns its type with the raw fields. The bound instance is not
    // kept: the definition stores values, and the bind serves only to find errors and references.
    ComponentDefinition component(const Value& v, const std::string& objectPath) {
        const std::string where = objectWhere(objectPath);
        if (!v.isObject()) fail(where, "each component must be an object");
        // Templates copy their components into every object made from them: the file's own
        // size does not bound how many there are.
        if (++componentCount > SceneLoader::kMaxComponents)
            fail(where, "the scene has more than " + std::to_string(SceneLoader::kMaxComponents) +
                            " components (templates included)");
        const Value* type = v.find("type");
        if (!type || !type->isString()) fail(where, "a component has no 'type'");
        ComponentDefinition def;
        def.type = type->asString();
        def.fields = Value(Value::Object{});
        // What remains goes to the type's binder, so the two keys that belong to the file format
        // are left out.
        for (const auto& [key, value] : v.asObject())
            if (key != "type" && key != "comment") def.fields.set(key, value);
        const ComponentType* t = registry.find(def.type);
        if (!t) fail(where, "unknown component type '" + def.type + "'");
        // Bind into a throwaway instance now, so that a bad field fails the load.
        auto probe = t->create();
        // Filled by the bind through the context, one entry for each object reference it reports.
        std::vector<ObjectRef*> pending;
        BindContext ctx;
        ctx.resources = &resources;
        ctx.log = &log;
        ctx.pendingRefs = &pending;
        try {
            t->bind(*probe, def.fields, ctx);
        } catch (const FieldError& e) {
            // A check over the whole component has no one field to name; its text names them.
            fail(where + ", component '" + def.type + "'" +
                     (e.path().empty() ? "" : ", field '" + e.path() + "'"),
                 e.what());
        }
        // The paths are copied out as strings while the probe is still alive, since the references
        // may be members of it. They cannot be checked yet, as they may name objects further down
        // the file.
        for (ObjectRef* r : pending)
            refs.emplace_back(where + ", component '" + def.type + "'", r->path());
        return def;
    }
};

// Searches depth first. The first part may match at any depth, but each further part must be a
// direct child of the one before: "Door/Handle" finds a Door anywhere that has a Handle directly
// below it. `parts` must not be empty. The result points into `list`, or is null.
const ObjectDefinition* findDefinition(const std::vector<ObjectDefinition>& list,
                                       const std::vector<std::string>& parts) {
    for (const auto& o : list) {
        if (o.name == parts[0]) {
            const ObjectDefinition* cur = &o;
            for (std::size_t i = 1; cur && i < parts.size(); ++i) {
                const ObjectDefinition* next = nullptr;
                // Takes the first child of that name and does not come back to try a later sibling
                // with the same name.
                for (const auto& c : cur->children)
                    if (c.name == parts[i]) {
                        next = &c;
                        break;
                    }
                cur = next;
            }
            // If the rest of the path did not fit, the search goes on, below this object and then
            // after it, because another object of the same name may have the right children.
            if (cur) return cur;
        }
        if (auto* d = findDefinition(o.children, parts)) return d;
    }
    return nullptr;
}

}  // namespace

namespace {

// The definitions read so far for each pair of component types and resources still in use by a
// loader. Definitions hold the types' binders and the resources' pictures, so only loaders of
// the same two may share them.
template <class Definitions>
std::shared_ptr<Definitions> sharedDefinitions(const ComponentRegistry& registry,
                                               const ResourceStore& resources) {
    // Guards the table of caches only; what is inside a cache is used without this lock.
    static std::mutex mutex;
    // Weak pointers let a cache die with the last loader that holds it, while the table itself
    // lives as long as the program.
    static std::map<std::pair<const void*, const void*>, std::weak_ptr<Definitions>> all;
    const std::lock_guard lock(mutex);
    // Drops the entries of loaders that are gone, so the table does not grow with each new pair.
    std::erase_if(all, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<Definitions>& slot = all[{&registry, &resources}];
    // Null for a slot just created by the lookup, and also if the last owner let go after the
    // sweep above; both cases get a new cache.
    std::shared_ptr<Definitions> kept = slot.lock();
    if (!kept) {
        kept = std::make_shared<Definitions>();
        slot = kept;
    }
    return kept;
}

}  // namespace

// Keeps references to all three arguments, so they must outlive the loader. The log is not part of
// the cache's identity: loaders with different logs can share definitions.
SceneLoader::SceneLoader(ComponentRegistry& registry, ResourceStore& resources, Log& log)
    : registry_(registry),
      resources_(resources),
      log_(log),
      folder_("scenes"),
      cache_(sharedDefinitions<Definitions>(registry, resources)) {}

// The returned reference survives later loads, because a map does not move its entries. It ends
// with forget(), called on this loader or on another that shares the cache.
const SceneDefinition& SceneLoader::load(const std::string& name) {
    // The folder is part of the key, so switching folders does not return a scene of the same name
    // read from the old one.
    const std::string key = folder_ + "/" + name;
    if (auto it = cache_->find(key); it != cache_->end()) return it->second;
    // The name is pasted into a file path, so a '/' or ".." that could lead elsewhere is refused
    // before the lookup on disk.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw SceneError("no scene named '" + name + "'");
    const std::string file = resources_.locate(folder_ + "/" + name + ".json");
    if (file.empty())
        throw SceneError("no scene named '" + name + "' (looked for " + folder_ + "/" + name +
                         ".json)");
    std::string text;
    std::string error;
    if (RegularFile::read(file, kMaxSceneFileBytes, text, error) != RegularFile::Status::Read)
        throw SceneError(file + ": cannot be read" + (error.empty() ? "" : ": " + error));
    SceneDefinition def = parse(text, file, name);
    // Reached only when parse() did not throw, so a broken file leaves no entry and is read afresh
    // on the next attempt.
    return cache_->emplace(key, std::move(def)).first->second;
}

// Works on the text alone and leaves the cache untouched; `file` and `name` are just copied into
// the definition and the messages.
SceneDefinition SceneLoader::parse(const std::string& text, const std::string& file,
                                   const std::string& name) const {
    nlohmann::ordered_json json;
    try {
        json = parseJsonWithin(text, kJsonLimits);
    } catch (const std::runtime_error& e) {
        throw SceneError(file + ": " + e.what());
    }
    // Must stay alive as long as the parser, which keeps a pointer to the templates inside it.
    const Value root = valueFromJson(json);
    Parser p{registry_, resources_, log_, file};
    if (!root.isObject()) p.fail("", "expected an object with \"objects\"");
    for (const auto& [key, value] : root.asObject())
        if (key != "objects" && key != "templates" && key != "comment")
            p.fail("", "unknown field '" + key + "'");
    const Value* templates = root.find("templates");
    if (templates && !templates->isObject()) p.fail("", "field 'templates': expected an object");
    p.templates = templates;
    const Value* objects = root.find("objects");
    if (!objects || !objects->isArray()) p.fail("", "field 'objects': expected a list");
    SceneDefinition def;
    def.name = name;
    def.file = file;
    int i = 0;
    for (const auto& o : objects->asArray()) def.objects.push_back(p.object(o, "", i++, 0));
    for (const auto& [where, path] : p.refs) {
        std::vector<std::string> parts;
        std::stringstream ss(path);
        // Splits at slashes: "A/B" gives A and B, and an empty path gives no parts at all.
        for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
        // The empty test has to come first, as findDefinition() reads the first part unchecked.
        if (parts.empty() || !findDefinition(def.objects, parts))
            p.fail(where, "names an object that the scene does not have: '" + path + "'");
    }
    return def;
}

}  // namespace tolvaro
