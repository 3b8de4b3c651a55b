#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "support/test_support.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro::test {

/// The main camera of these scenes sees 8 units either side of its x.
inline constexpr float kViewHalfWidth = 8;

/// A scene with "Main Camera" at (cameraX, 0, -10), the object "Karnwell" at `start` carrying a
/// TerrainDisplayer with `displayerFields` (JSON members without braces), inactive templates
/// "Coin", "Spike" and "Bush" far below, and any `extraObjects` (JSON objects, comma first).
std::string terrainScene(const std::string& displayerFields, Vec3 start = {}, float cameraX = 0,
                         const std::string& extraObjects = "");

/// A terrain rule as scene JSON: flat at height 0, key vertices every `spacing`, pieces of
/// `meshLength`, every placement rule index below 4 allowed; `extra` members override.
std::string ruleJson(float spacing, float meshLength, const std::string& extra = "");

/// A placement rule as scene JSON copying `prefab` every `repeat` units in groups of one, on
/// any slope; `extra` members override.
std::string prefabRuleJson(const std::string& prefab, float repeat, const std::string& extra = "");

/// The displayer on "Karnwell".
Karnwell::TerrainDisplayer& displayerOf(EngineFixture& fx);

/// Active copies named `name` under "Karnwell/Prefab Manager", by x.
std::vector<GameObject*> placedCopies(EngineFixture& fx, const std::string& name);

}  // namespace tolvaro::test
