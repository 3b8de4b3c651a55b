#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/value.hpp"

namespace tolvaro {

/// One component of an object in a scene file: its type and its field data, checked at load.
struct ComponentDefinition {
    std::string type;
    Value fields;
};

/// One object of a scene file with its children, after templates have been applied.
struct ObjectDefinition {
    std::string name;
    bool active = true;
    bool keepAlive = false;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDefinition> components;
    std::vector<ObjectDefinition> children;
};

/// A whole scene file, validated: every component type exists, every field fits, every object
/// reference names an object of the scene.
struct SceneDefinition {
    std::string name;
    std::string file;
    std::vector<ObjectDefinition> objects;
};

}  // namespace tolvaro
