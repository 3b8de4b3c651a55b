/*
 * Checks a ParticleSystem's emission, limits, motion, copying and use of random numbers. Each test
 * loads the same looping emitter, which plays from the start, and steps the engine at sixty steps
 * a second. Particle counts follow from the emission rate and lifetimes, so changing the numbers
 * in the scene text changes what the tests may expect.
 */
#include <gtest/gtest.h>

#include "platform/core/random.hpp"
#include "platform/render/particle_system.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kScene = R"({"objects": [
    {"name": "sparks", "position": [2, 1, 0], "components": [{"type": "ParticleSystem",
     "rateOverTime": 60, "duration": 1, "loop": true, "maxParticles": 500,
     "startLifetime": [0.4, 0.6], "startSpeed": [1, 3], "startSize": [0.1, 0.2],
     "gravity": -10, "shapeRadius": 0.5, "shapeAngle": 180}]}]})";

TEST(ParticleSystemTest, DrawsOnlyFromTheEffectsRandomSource) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    Context& ctx = fx.engine->context();
    // Copies of both generators, taken before any step, so that drawing from the copy and from the
    // original later shows whether the original has moved.
    Random game = ctx.random();
    Random effects = ctx.effectsRandom();
    auto* ps = fx.find("sparks")->getComponent<ParticleSystem>();
    fx.step(30);
    ps->emit(20);
    ps->setEmissionRate(200);
    fx.step(30);
    EXPECT_GT(ps->particles().size(), 20u);
    // The game's source is exactly where it was; the effects source moved on.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(game.nextU32(), ctx.random().nextU32());
    // One differing draw out of eight is enough, so a chance match between two values does not
    // fail the test.
    bool effectsMoved = false;
    for (int i = 0; i < 8; ++i) effectsMoved |= effects.nextU32() != ctx.effectsRandom().nextU32();
    EXPECT_TRUE(effectsMoved);
}

TEST(ParticleSystemTest, StoppingEndsEmissionButLetsLiveParticlesFinish) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    auto* ps = fx.find("sparks")->getComponent<ParticleSystem>();
    fx.step(30);
    ASSERT_TRUE(ps->isPlaying());
    // After 0.5 s at 60 a second about 30 have been emitted, and those born in the last 0.4 s,
    // about 24, cannot have expired yet.
    const std::size_t alive = ps->particles().size();
    ASSERT_GE(alive, 20u);  // 0.4 to 0.6 s lifetimes at 60 a second
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    fx.step(6);
    EXPECT_GT(ps->particles().size(), 0u);
    EXPECT_LT(ps->particles().size(), alive);
    fx.step(30);  // past the longest lifetime
    EXPECT_EQ(ps->particles().size(), 0u);
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST(ParticleSystemTest, LimitsDurationAndFalling) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    auto* ps = fx.find("sparks")->getComponent<ParticleSystem>();
    ps->loop = false;
    ps->setDuration(0.5f);
    ps->play();
    fx.step(60);
    EXPECT_FALSE(ps->isPlaying()) << "a system that does not loop stops after its duration";

    fx.step(40);  // every lifetime is over
    EXPECT_TRUE(ps->particles().empty());

    // The system has to be empty and stopped here, so that the five particles counted below all
    // come from emit and none is added later.
    ps->setMaxParticles(5);
    ps->emit(50);
    ASSERT_EQ(ps->particles().size(), 5u);
    std::vector<float> before;
    for (const auto& p : ps->particles()) before.push_back(p.velocity.y);
    // 0.1 s is shorter than the least lifetime of 0.4 s, so no particle expires and each index
    // still means the same particle as in before.
    fx.step(6);
    ASSERT_EQ(ps->particles().size(), 5u);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(ps->particles()[i].velocity.y, before[i] - 1.0f, 1e-4f) << "gravity -10, 0.1 s";
    for (const auto& p : ps->particles()) {
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.2f);
    }
}

TEST(ParticleSystemTest, ACopyCarriesSettingsButNoParticles) {
    EngineFixture fx;
    fx.loadSceneText(kScene);
    GameObject* original = fx.find("sparks");
    fx.step(20);
    ASSERT_FALSE(original->getComponent<ParticleSystem>()->particles().empty());
    GameObject& copy = fx.engine->scene().instantiate(*original, {0, 0, 0}, Quat::identity());
    auto* ps = copy.getComponent<ParticleSystem>();
    // Read before any further step, since the copy is already playing and would soon emit
    // particles of its own.
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_EQ(ps->rateOverTime, 60);
    EXPECT_EQ(ps->startSpeed.max, 3);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
}

}  // namespace
}  // namespace tolvaro::test
