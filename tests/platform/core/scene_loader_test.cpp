/*
 * Feeds scene JSON to the loader and checks both what it refuses and what it builds. Broken texts
 * are only parsed, and the message of the error is compared; good ones are loaded into an engine
 * and the resulting objects inspected. The last test goes through the scene's own load request,
 * where a failure is logged and the running scene stays.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_error.hpp"
#include "platform/render/text_label.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Gives the error text, or an empty string if the text was accepted. Since no expected message is
// empty, a wrongly accepted case fails the search in the caller. Exceptions of other types pass
// through and fail the test.
std::string loadError(EngineFixture& fx, const std::string& json) {
    try {
        fx.engine->loader().parse(json, "bad.json", "Bad");
    } catch (const SceneError& e) {
        return e.what();
    }
    return "";
}

TEST(SceneLoaderTest, BadFilesNameTheFileTheObjectAndTheField) {
    EngineFixture fx(Probe::registerWith);
    // Messages name an object by its path from the root, such as 'A/B'. An object whose name is
    // missing, or whose template cannot be found, goes by its index instead: '#0' is the first in
    // the list.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "Probe", "number": "seven"}]}]}]})",
         "bad.json: object 'A/B', component 'Probe', field 'number': expected a whole number, "
         "found a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
         "bad.json: object 'A', component 'Probe', field 'colour': unknown field 'colour'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "bad.json: object 'A': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}]})",
         "bad.json: object 'A', component 'Probe': names an object that the scene does not have: "
         "'Ghost'"},
        {R"({"objects": [{"name": "A", "position": [1]}]})",
         "bad.json: object 'A': field 'position': expected a list of 2 to 3 numbers"},
        {R"({"objects": [{"name": "A", "template": "Missing"}]})",
         "bad.json: object '#0': unknown template 'Missing'"},
        {R"({"objects": [{"position": [0, 0]}]})", "bad.json: object '#0': field 'name'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
            "materials": [{"shader": "Diffuse", "mainTexture": "no/such/texture"}]}]}]})",
         "bad.json: object 'A', component 'MeshRenderer', field 'materials[0].mainTexture': no "
         "texture named 'no/such/texture'"},
        {R"({"objects": [)", "bad.json: not valid JSON"},
        {R"({"things": []})", "bad.json: unknown field 'things'"},
    };
    for (const auto& c : cases) {
        // One engine serves all cases, so a failed parse must leave the loader fit for the next
        // one.
        const std::string message = loadError(fx, c.json);
        // The expected text is searched for rather than compared whole, so a message may say more,
        // as with the JSON parser's own details.
        EXPECT_NE(message.find(c.message), std::string::npos) << "got: " << message;
    }
}

TEST(SceneLoaderTest, TemplatesAreReusedWithOverrides) {
    EngineFixture fx(Probe::registerWith);
    fx.loadSceneText(R"({
      "templates": {
        "Heart": {"name": "heart", "scale": [5, 5, 1], "components": [
          {"type": "Probe", "tag": "h", "number": 1}, {"type": "TextLabel", "text": "<3"}],
          "children": [{"name": "shine"}]}
      },
      "objects": [
        {"template": "Heart", "name": "hearts_1", "position": [-1, 0, 0]},
        {"template": "Heart", "name": "hearts_2", "position": [1, 0, 0],
         "components": [{"type": "Probe", "number": 2}], "children": [{"name": "crack"}]}
      ]})");
    GameObject* one = fx.find("hearts_1");
    GameObject* two = fx.find("hearts_2");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->localScale(), (Vec3{5, 5, 1}));
    EXPECT_EQ(one->getComponent<Probe>()->number, 1);
    // The override names the same component type, so it is merged into the template's Probe:
    // number changes from 1 to 2 and the tag stays.
    EXPECT_EQ(two->getComponent<Probe>()->number, 2);
    EXPECT_EQ(two->getComponent<Probe>()->tag, "h");  // kept from the template
    // Still one Probe and one TextLabel: the override did not add a second Probe.
    EXPECT_EQ(two->components().size(), 2u);
    // Children are added to the template's, not merged over them: "shine" comes first, then
    // "crack".
    ASSERT_EQ(two->children().size(), 2u);
    EXPECT_EQ(two->children()[1]->name(), "crack");
}

TEST(SceneLoaderTest, AFailedLoadKeepsTheCurrentSceneRunning) {
    EngineFixture fx(Probe::registerWith);
    fx.loadSceneText(R"({"objects": [{"name": "Still"}]})", "Current");
    fx.engine->scene().requestLoad("NoSuchScene");
    fx.step();
    EXPECT_EQ(fx.engine->scene().name(), "Current");
    // The name alone would not show that the old objects are intact, so one of them is looked up
    // too.
    EXPECT_NE(fx.find("Still"), nullptr);
    EXPECT_TRUE(fx.captured.contains("cannot load scene 'NoSuchScene'"));
}

}  // namespace
}  // namespace tolvaro::test
