/*
 * Gathers the state of a run into one nested Value. buildStateDump() lays out the sections and
 * passes each watched object to describeObject(), which asks the registry for a component's type
 * and lets that type write out its fields. The scene, preferences and registry are taken as const
 * and only read.
 */
#include "app/state_dump.hpp"

#include <variant>

#include "platform/core/component_registry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/text_label.hpp"
#include "state/general.hpp"

namespace tolvaro {

namespace {
Value vec(Vec3 v) {
    return Value::Array{v.x, v.y, v.z};
}
}  // namespace

Value describeObject(const GameObject* object, const ComponentRegistry& registry) {
    Value r = Value::Object{};
    r.set("found", object != nullptr);
    // Null is a normal input: the record then holds "found" alone, so a reader should check it
    // before the other keys.
    if (!object) return r;
    r.set("position", vec(object->position()));
    r.set("localPosition", vec(object->localPosition()));
    r.set("localScale", vec(object->localScale()));
    const Quat q = object->localRotation();
    r.set("localRotation", Value::Array{q.x, q.y, q.z, q.w});
    if (const auto* label = object->getComponent<TextLabel>()) r.set("text", label->text);
    Value components = Value::Object{};
    for (const auto& c : object->components()) {
        // A component whose type is not in the registry has no name to be listed under and is left
        // out.
        if (const ComponentType* t = registry.typeOf(*c)) {
            Value fields = t->write(*c);
            fields.set("enabled", c->enabled());
            // Names are keys here, so of several components of one type the first is the one
            // reported.
            if (!components.find(t->name)) components.set(t->name, fields);
        }
    }
    r.set("components", components);
    return r;
}

Value buildStateDump(const Scene& scene, std::int64_t frames, const PreferenceStore* prefs,
                     const ComponentRegistry& registry, const std::vector<std::string>& watch,
                     const std::vector<std::string>& watchAll) {
    Value d = Value::Object{};
    // Counts are stored as doubles, which hold whole numbers exactly up to 2^53.
    d.set("frames", static_cast<double>(frames));
    d.set("scene", scene.name());
    d.set("General", General::toValue());
    Value p = Value::Object{};
    // Without a store the section is still written, as an empty object.
    if (prefs) {
        // The keys come sorted and once each: appending keeps this linear in their number.
        const auto entries = prefs->entries();
        p.asObject().reserve(entries.size());
        for (const auto& [key, value] : entries) {
            if (std::holds_alternative<int>(value)) {
                p.asObject().emplace_back(key, std::get<int>(value));
            } else {
                // Anything but an int must be a string here: std::get throws for another
                // alternative, so a new preference type needs its own branch.
                p.asObject().emplace_back(key, std::get<std::string>(value));
            }
        }
    }
    d.set("preferences", p);
    Value w = Value::Object{};
    // A name that finds no object still gets its entry, with "found" false.
    for (const auto& name : watch) w.set(name, describeObject(scene.find(name), registry));
    d.set("watch", w);
    Value all = Value::Object{};
    for (const auto& name : watchAll) {
        Value list = Value::Array{};
        for (GameObject* o : scene.findAll(name))
            list.asArray().push_back(describeObject(o, registry));
        // Set outside the inner loop, so a name without matches is reported as an empty list.
        all.set(name, list);
    }
    d.set("watchAll", all);
    d.set("objectCount", static_cast<double>(scene.objectCount()));
    return d;
}

}  // namespace tolvaro
