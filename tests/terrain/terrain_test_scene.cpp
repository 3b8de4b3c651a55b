/*
 * Builds scene text for the terrain tests and finds the objects those scenes produce. Text from
 * the rule builders goes into the displayer fields, terrainScene wraps these in a whole scene, and
 * the two lookups work on a fixture that has loaded it. The parts are joined as plain strings, so
 * commas have to match at each seam.
 */
#include "terrain/terrain_test_scene.hpp"

#include <algorithm>
#include <sstream>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace tolvaro::test {

namespace {
// Default stream formatting keeps six significant digits, so finer differences between values are
// lost in the scene text.
std::string num(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

// A comma is already written before displayerFields, so at least one member must be passed. The
// camera size is half the view's height: 2 * 4.5 * 16 / 9 = 16 units of width.
std::string terrainScene(const std::string& displayerFields, Vec3 start, float cameraX,
                         const std::string& extraObjects) {
    // orthographicSize 4.5 at the default 16:9 screen gives a view 16 units wide.
    return R"({"objects": [
      {"name": "Main Camera", "position": [)" +
           num(cameraX) + R"(, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 4.5}]},
      {"name": "Karnwell", "position": [)" +
           num(start.x) + ", " + num(start.y) + ", " + num(start.z) + R"(],
       "components": [{"type": "TerrainDisplayer", )" +
           displayerFields + R"(}]},
      {"name": "Coin", "active": false, "position": [0, -500, 0]},
      {"name": "Spike", "active": false, "position": [0, -500, 0]},
      {"name": "Bush", "active": false, "position": [0, -500, 0]})" +
           extraObjects + "]}";
}

// Minimum and maximum spacing are equal, which fixes every step. `extra` goes last so that a
// repeated member comes after the default it replaces.
std::string ruleJson(float spacing, float meshLength, const std::string& extra) {
    std::string json = R"({"SelectedTerrainStyle": "Repeated", "SelectedTerrainLength": "Infinite",
        "MinimumKeyVertexSpacing": )" +
                       num(spacing) + R"(, "MaximumKeyVertexSpacing": )" + num(spacing) +
                       R"(, "CalculatedVertexSpacing": )" + num(spacing) + R"(, "MeshLength": )" +
                       num(meshLength) +
                       R"(, "AllowedPrefabs": [{"Index": 0, "Allowed": true},
        {"Index": 1, "Allowed": true}, {"Index": 2, "Allowed": true},
        {"Index": 3, "Allowed": true}])";
    return json + (extra.empty() ? "" : ", " + extra) + "}";
}

std::string prefabRuleJson(const std::string& prefab, float repeat, const std::string& extra) {
    std::string json = R"({"PrefabToClone": ")" + prefab + R"(", "MinRepeatDistance": )" +
                       num(repeat) + R"(, "MaxRepeatDistance": )" + num(repeat) +
                       R"(, "MinGroupSize": 1, "MaxGroupSize": 1, "MinSlope": -90, "MaxSlope": 90)";
    return json + (extra.empty() ? "" : ", " + extra) + "}";
}

Karnwell::TerrainDisplayer& displayerOf(EngineFixture& fx) {
    return *fx.find("Karnwell")->getComponent<Karnwell::TerrainDisplayer>();
}

// Gives an empty list when the group does not exist. Copies at the same x keep their order among
// the group's children.
std::vector<GameObject*> placedCopies(EngineFixture& fx, const std::string& name) {
    std::vector<GameObject*> out;
    if (GameObject* group = fx.find("Karnwell/Prefab Manager"))
        for (const auto& child : group->children())
            if (child->activeSelf() && child->name() == name) out.push_back(child.get());
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        return a->position().x < b->position().x;
    });
    return out;
}

}  // namespace tolvaro::test
