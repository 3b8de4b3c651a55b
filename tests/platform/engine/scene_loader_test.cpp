/*
 * Feeds scene JSON to an engine's loader and checks what comes of it: the text of a refusal, the
 * objects a template turns into, or the scene left running after a failed load. Refusals go
 * through loadError, which turns the exception into text that a table of expected fragments is
 * searched against. The long and deep inputs are put together by small string builders, since
 * their size is what is being tested. The last test instead shares one resource store among
 * several engines and removes the scene file between loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/scene_error.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/text_label.hpp"
#include "platform/resources/resource_store.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Parses under a fixed file name, the one the expected messages begin with, and gives back the
// text of the SceneError. An exception of another type is not caught here and fails the test that
// called.
std::string loadError(EngineFixture& fx, const std::string& json) {
    try {
        fx.engine->loader().parse(json, "bad.json", "Bad");
    } catch (const SceneError& e) {
        return e.what();
    }
    // An accepted file gives an empty text. No expected fragment is empty, so the search in the
    // caller fails and reports the case.
    return "";
}

// An object is named by its path from the root, as in 'A/B' for B inside A. Where no name can be
// used yet its index stands in: '#0' appears for the object without a name, and also for the one
// called A whose template is unknown.
TEST(SceneLoaderTest, BadFilesNameTheFileTheObjectAndTheField) {
    EngineFixture fx(Probe::registerWith);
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
    // One engine serves the whole table, so a refused file must also leave the loader fit to parse
    // the next one.
    for (const auto& c : cases) {
        const std::string message = loadError(fx, c.json);
        // Looks for a fragment rather than the whole text, so that details after it, such as what
        // the JSON parser adds, may differ.
        EXPECT_NE(message.find(c.message), std::string::npos) << "got: " << message;
    }
}

// Joins copies of one JSON value into a list: listOf("1", 3) gives "[1,1,1]", and a count of 0
// gives "[]".
std::string listOf(const std::string& item, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
    return text + "]";
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    // Reserves the full length at once, as callers ask for up to 100000 pieces. The count must not
    // be negative, because the cast would make it a huge size.
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Templates T0 .. T<levels-1>, each holding `width` copies of the next, and one copy of T0.
std::string templateTree(int levels, int width) {
    std::string templates;
    for (int level = 0; level < levels; ++level) {
        std::string children;
        // The last template gets no children, which ends the tree. With 8 levels of 10 the text
        // holds 8 templates but stands for 1 + 10 + ... + 10000000 = 11111111 objects. With 40
        // levels of 1 it is a chain of 40 objects, while the JSON itself stays shallow and so does
        // not meet the limit on JSON nesting first.
        for (int i = 0; level + 1 < levels && i < width; ++i)
            children += std::string(i ? "," : "") + R"({"template": "T)" +
                        std::to_string(level + 1) + R"(", "name": "c"})";
        templates += std::string(level ? "," : "") + "\"T" + std::to_string(level) +
                     R"(": {"name": "t", "children": [)" + children + "]}";
    }
    return R"({"templates": {)" + templates + R"(}, "objects": [{"template": "T0"}]})";
}

// Only parse runs here, so every refusal comes before a scene exists. The expected fragment tells
// which limit stopped the file; a refusal for some other reason fails the case.
TEST(SceneLoaderTest, HostileFilesAreRefusedBeforeAnythingIsBuilt) {
    EngineFixture fx(Probe::registerWith);
    // The brackets are balanced, so the depth is the reason for refusal and not broken syntax.
    const std::string deepList = repeated("[", 100000) + repeated("]", 100000);
    // One template of 1000 components copied into 200 objects.
    const std::string manyProbes = R"({"templates": {"T": {"name": "t", "components": )" +
                                   listOf(R"({"type": "Probe"})", 1000) + R"(}}, "objects": )" +
                                   listOf(R"({"template": "T"})", 200) + "}";
    // Long lists of components laid over a template's: merging them type by type must not
    // compare each with each.
    const auto typed = [](const char* prefix) {
        // Makes 100000 components whose types differ by number, such as a0 to a99999. Two such
        // lists with different prefixes share no type, so comparing them pair by pair would take
        // 10000000000 steps.
        std::string list = "[";
        for (int i = 0; i < 100000; ++i)
            list +=
                std::string(i ? "," : "") + R"({"type": ")" + prefix + std::to_string(i) + "\"}";
        return list + "]";
    };
    // The template's types start with a and the object's own with b. The refusal is expected to
    // name 'a0', the first entry of the template's list.
    const std::string unknownTypes =
        R"({"templates": {"T": {"name": "t", "components": )" + typed("a") +
        R"(}}, "objects": [{"template": "T", "name": "o", "components": )" + typed("b") + "}]}";
    // One component with 20000 distinct fields beside its type, far over the limit of 1024 keys
    // for one object.
    std::string manyFields = R"({"objects": [{"name": "A", "components": [{"type": "Probe")";
    for (int i = 0; i < 20000; ++i) manyFields += ", \"f" + std::to_string(i) + "\": 1";
    manyFields += "}]}]}";
    // Much of this text is built at run time, so the table owns its strings, where the table of
    // the first test can point at literals.
    const struct {
        std::string what;
        std::string json;
        std::string message;
    } cases[] = {
        {"a template that holds itself two steps down",
         R"({"templates": {"A": {"name": "a", "children": [{"template": "B"}]},
             "B": {"name": "b", "children": [{"template": "A"}]}},
             "objects": [{"template": "A"}]})",
         "bad.json: object 'a/b/#0': field 'template': template 'A' contains itself through its "
         "children"},
        {"a template based on itself", R"({"templates": {"A": {"template": "A"}},
             "objects": [{"template": "A"}]})",
         "field 'template': template 'A' is based on itself"},
        {"deep lists",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": )" + deepList +
             "}]}]}",
         "bad.json: nested more than 64 levels deep"},
        {"deep children",
         "{\"objects\": [" + repeated(R"({"name": "a", "children": [)", 10000) +
             repeated("]}", 10000) + "]}",
         "bad.json: nested more than 64 levels deep"},
        {"children nested through templates", templateTree(40, 1),
         "field 'children': objects nest more than 32 levels deep"},
        {"a template bomb", templateTree(8, 10),
         "the scene has more than 20000 objects (templates included)"},
        {"a far position", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "bad.json: object 'A': field 'position': numbers must be finite"},
        {"a far rotation", R"({"objects": [{"name": "A", "rotation": -1e300}]})",
         "bad.json: object 'A': field 'rotation': numbers must be finite"},
        {"a huge collider", R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D",
             "size": [1e30, 1]}]}]})",
         "bad.json: object 'A', component 'BoxCollider2D', field 'size[0]': number"},
        {"a view without end", R"({"objects": [{"name": "A", "components": [{"type": "Camera",
             "orthographicSize": 5000}]}]})",
         "component 'Camera': orthographicSize must be 0 to 1000"},
        {"a billion particles", R"({"objects": [{"name": "A", "components": [{"type":
             "ParticleSystem", "maxParticles": 1000000000}]}]})",
         "maxParticles must be at most 10000"},
        {"a template's components copied into many objects", manyProbes,
         "bad.json: object 't': the scene has more than 100000 components (templates "
         "included)"},
        {"long component lists laid over a template's", unknownTypes,
         "bad.json: object 'o': unknown component type 'a0'"},
        {"a component with 20000 fields", manyFields,
         "bad.json: an object has more than 1024 keys"},
    };
    for (const auto& c : cases) {
        // The short label identifies a failing case, as the JSON itself can run to megabytes.
        SCOPED_TRACE(c.what);
        const std::string message = loadError(fx, c.json);
        EXPECT_NE(message.find(c.message), std::string::npos) << "got: " << message;
    }
}

// A component of an object is merged field by field into the template's component of the same
// type, and the object's children are added to the template's. The first heart overrides no
// component and shows the template's values untouched by what the second one changes.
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
    // Stops here if either object is missing, because the lines below go through both pointers.
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->localScale(), (Vec3{5, 5, 1}));
    EXPECT_EQ(one->getComponent<Probe>()->number, 1);
    EXPECT_EQ(two->getComponent<Probe>()->number, 2);
    EXPECT_EQ(two->getComponent<Probe>()->tag, "h");  // kept from the template
    // Two and not three: the Probe given by the object went into the template's Probe, and the
    // TextLabel came along unchanged.
    EXPECT_EQ(two->components().size(), 2u);
    ASSERT_EQ(two->children().size(), 2u);
    // The template's child "shine" comes first, so the object's own child is at index 1.
    EXPECT_EQ(two->children()[1]->name(), "crack");
}

TEST(SceneLoaderTest, AFailedLoadKeepsTheCurrentSceneRunning) {
    EngineFixture fx(Probe::registerWith);
    fx.loadSceneText(R"({"objects": [{"name": "Still"}]})", "Current");
    // A failed request must not throw out of this call or out of the step after it; the failure is
    // looked for in the captured log instead.
    fx.engine->scene().requestLoad("NoSuchScene");
    fx.step();
    EXPECT_EQ(fx.engine->scene().name(), "Current");
    EXPECT_NE(fx.find("Still"), nullptr);
    EXPECT_TRUE(fx.captured.contains("cannot load scene 'NoSuchScene'"));
}

// A replay's engine beside the live one reads no scene file again; other component types
// (whose fields bind otherwise) read their own.
TEST(SceneLoaderTest, LoadersOfTheSameTypesAndResourcesShareWhatTheyRead) {
    const std::string root = makeTempDir();
    std::filesystem::create_directories(root + "/scenes");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // an engine reads it.
    std::ofstream(root + "/scenes/Shared.json") << R"({"objects": [{"name": "Kept"}]})";
    Log log;
    log.setEchoToStderr(false);
    ComponentRegistry types;
    // The registry, the log and the store are declared before the engines that use them, and so
    // are destroyed after them.
    ResourceStore resources({root}, log);
    Engine live(types, log, resources);
    live.loadFirstScene("Shared");
    // With the file gone, the second engine can load the scene only from what the first one read.
    std::filesystem::remove(root + "/scenes/Shared.json");
    Engine replay(types, log, resources);
    ASSERT_NO_THROW(replay.loadFirstScene("Shared"));
    EXPECT_NE(replay.scene().find("Kept"), nullptr);
    ComponentRegistry otherTypes;
    Engine other(otherTypes, log, resources);
    // A different registry does not get the shared result, so this engine has to go to the removed
    // file and fails.
    EXPECT_THROW(other.loadFirstScene("Shared"), SceneError);
}

}  // namespace
}  // namespace tolvaro::test
