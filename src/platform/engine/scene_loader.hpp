#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json_value.hpp"
#include "platform/core/scene_definition.hpp"

namespace tolvaro {

class ComponentRegistry;
class Log;
class ResourceStore;

/// Reads scene files into checked definitions, and keeps them so that a reload costs no parse.
/// Loaders of the same component types and resources share what they read: an engine that
/// replays a run beside the live one builds its scene without reading the file again.
///
/// A scene file is a JSON object: "objects" (a list of objects) and optional "templates" (a map
/// from a template name to an object). An object has "name", and optionally "active",
/// "keepAlive", "position" [x, y, z], "rotation" (degrees about z, or [x, y, z] Euler degrees),
/// "quaternion" [x, y, z, w], "scale", "components" (a list of {"type": ..., fields...}),
/// "children", and "template": an object that names a template starts as a copy of it; its own
/// keys override the template's, its components add their fields to the template's component
/// of the same type (or are added), and its children come after the template's.
class SceneLoader {
  public:
    /// Limits checked before anything is built: the game's scenes stay far below them.
    static constexpr std::size_t kMaxSceneFileBytes = 16 * 1024 * 1024;
    static constexpr JsonLimits kJsonLimits{64, 1024, 2000000};
    /// Objects of a scene once templates are applied, and how deep children nest.
    static constexpr int kMaxObjects = 20000;
    static constexpr int kMaxObjectDepth = 32;
    /// Components of a scene once templates are applied.
    static constexpr int kMaxComponents = 100000;
    /// Positions, scales and angles beyond this are no level: floats lose their metres.
    static constexpr double kMaxMagnitude = 1.0e6;

    SceneLoader(ComponentRegistry& registry, ResourceStore& resources, Log& log);

    /// Parses and checks the named scene ("<scenes folder>/<name>.json"); throws SceneError.
    const SceneDefinition& load(const std::string& name);
    /// Parses and checks scene text; `file` names it in error messages. Throws SceneError.
    SceneDefinition parse(const std::string& text, const std::string& file,
                          const std::string& name) const;
    /// Folder the scene files are read from (default: "scenes" under the asset roots).
    void setSceneFolder(std::string folder) { folder_ = std::move(folder); }
    void forget() { cache_->clear(); }

  private:
    /// By scene folder and name.
    using Definitions = std::map<std::string, SceneDefinition>;

    ComponentRegistry& registry_;
    ResourceStore& resources_;
    Log& log_;
    std::string folder_;
    std::shared_ptr<Definitions> cache_;
};

}  // namespace tolvaro
