/*
 * Compares a physics step made through PhysicsWorld with a plain Box2D step of the same bodies, to
 * show what the adapter adds. Both benchmarks build an AdapterWorld from generated scene text and
 * run it for 120 steps; one then times the adapter itself, the other a raw copy of its Box2D
 * world. The benchmark argument is the number of extra static colliders, which shows whether
 * scenery that never moves makes a step dearer.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics_components.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/resources/resource_store.hpp"
#include "world_copy.hpp"

namespace tolvaro {
namespace {

constexpr float kStep = 1.0f / 60;

// One piece of the ragdoll: a rectangle of small boxes, like its pixel-art picture.
void piece(std::ostringstream& s, const char* name, float x, float y, int columns, int rows,
           const char* hinge) {
    const float cell = 0.2f;
    s << R"(, {"name": ")" << name << R"(", "position": [)" << x << ", " << y
      << R"(, 0], "components": [{"type": "RigidBody2D"})";
    // Offsets are centred on the piece: 3 columns give x of -0.2, 0 and 0.2, and 5 rows give y
    // from -0.4 to 0.4. In Box2D shapes that share a negative group never collide with each other,
    // so overlapping pieces don't push themselves apart.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            s << R"(, {"type": "BoxCollider2D", "size": [0.2, 0.2], "groupIndex": -1, "offset": [)"
              << (c - (columns - 1) / 2.0f) * cell << ", " << (r - (rows - 1) / 2.0f) * cell
              << "]}";
    if (hinge) s << ", " << hinge;
    s << "]}";
}

// A 6-piece ragdoll of 60 boxes on a rope, over 20 static ground tiles (80 colliders), plus
// `scenery` more static colliders placed under a level root.
std::string ragdollScene(int scenery) {
    std::ostringstream s;
    s << R"({"objects": [{"name": "Anchor"})";
    piece(s, "Torso", 0, 5, 3, 5, R"({"type": "DistanceJoint2D", "connectedAnchor": [3, 8],
          "distance": 7, "anchor": [0, 0.4]})");
    // Each hinge names the Torso, which is written before the limbs. The two anchors should meet
    // in the starting pose: the Head's is at 5.8 - 0.3 = 5.5 and the Torso's at 5 + 0.5 = 5.5. The
    // returned string lives until the piece() call ends, long enough for its c_str().
    auto hinge = [](const char* anchor, const char* connected) {
        return std::string(R"({"type": "HingeJoint2D", "connectedBody": "Torso", "anchor": )") +
               anchor + R"(, "connectedAnchor": )" + connected +
               R"(, "useLimits": true, "lowerAngle": -60, "upperAngle": 60})";
    };
    piece(s, "Head", 0, 5.8f, 3, 3, hinge("[0, -0.3]", "[0, 0.5]").c_str());
    piece(s, "ArmL", -0.6f, 5.2f, 3, 3, hinge("[0.3, 0]", "[-0.3, 0.2]").c_str());
    piece(s, "ArmR", 0.6f, 5.2f, 3, 3, hinge("[-0.3, 0]", "[0.3, 0.2]").c_str());
    piece(s, "LegL", -0.2f, 3.7f, 1, 9, hinge("[0, 0.8]", "[-0.2, -0.5]").c_str());
    piece(s, "LegR", 0.2f, 3.7f, 1, 9, hinge("[0, 0.8]", "[0.2, -0.5]").c_str());
    for (int i = 0; i < 20; ++i)
        s << R"(, {"name": "Tile)" << i << R"(", "position": [)" << i - 10
          << R"(, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})";
    s << R"(, {"name": "Karnwell", "children": [)";
    // Rows of 40 posts, 1.5 apart, starting at y 12, above the ragdoll's starting pose. The
    // division is a whole-number one: post 85 is in column 5 of row 2, at x -22.5 and y 15.
    for (int i = 0; i < scenery; ++i)
        s << (i ? ", " : "") << R"({"name": "Post)" << i << R"(", "position": [)"
          << (i % 40) * 1.5f - 30 << ", " << 12 + (i / 40) * 1.5f
          << R"(, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
    s << "]}]}";
    return s.str();
}

struct AdapterWorld {
    explicit AdapterWorld(int scenery) : resources({}, log) {
        log.setEchoToStderr(false);
        registerPhysicsComponents(registry);
        engine = std::make_unique<Engine>(registry, log, resources);
        // The world is made before the scene is built, so it is already there when the colliders
        // and joints are created.
        world = std::make_unique<PhysicsWorld>(engine->context());
        engine->scene().build(engine->loader().parse(ragdollScene(scenery), "bench.json", "B"));
        // Box2D skips sleeping bodies, so a ragdoll come to rest would make later steps look
        // cheaper than earlier ones.
        world->box2d().SetAllowSleeping(false);
    }
    // The world was made from the engine's context, so it goes first, whatever the order of the
    // members.
    ~AdapterWorld() { world.reset(); }
    Log log;
    ComponentRegistry registry;
    ResourceStore resources;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
};

void stepAdapter(benchmark::State& state) {
    AdapterWorld w(static_cast<int>(state.range(0)));
    // Two seconds of simulated time, so that the drop from the starting pose is not what gets
    // timed.
    for (int i = 0; i < 120; ++i) w.world->fixedStep(kStep);
    for (auto _ : state) w.world->fixedStep(kStep);
    state.counters["fixtures"] = static_cast<double>(80 + state.range(0));
}

void stepBox2DAlone(benchmark::State& state) {
    AdapterWorld w(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) w.world->fixedStep(kStep);
    // Copied only after the same 120 steps, so both benchmarks start timing from the same state.
    // The raw world also uses the adapter's gravity and iteration counts, which leaves the code
    // around the step as the difference.
    b2World raw(b2Vec2(0, PhysicsWorld::kGravity));
    copyWorld(w.world->box2d(), raw);
    for (auto _ : state)
        raw.Step(kStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    state.counters["fixtures"] = static_cast<double>(80 + state.range(0));
}

// 0: the ragdoll alone; 400: with a level's worth of static scenery under a root.
BENCHMARK(stepAdapter)->Name("PhysicsStep/Ragdoll80/Adapter")->Arg(0)->Arg(400);
BENCHMARK(stepBox2DAlone)->Name("PhysicsStep/Ragdoll80/Box2DAlone")->Arg(0)->Arg(400);

}  // namespace
}  // namespace tolvaro
