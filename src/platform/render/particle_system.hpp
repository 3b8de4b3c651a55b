#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/render/float_range.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// Small squares (or textured specks) thrown out of the object's position, simulated in world
/// space. Draws only from the effects random source, so effects never change a game's results.
class ParticleSystem final : public ComponentOf<ParticleSystem> {
  public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    /// Particles emitted per second while playing.
    float rateOverTime = 10;
    /// Seconds of one emission cycle; a system that does not loop stops emitting after it.
    float duration = 5;
    bool loop = true;
    int maxParticles = 100;
    /// Seconds.
    FloatRange startLifetime{1};
    /// World units per second.
    FloatRange startSpeed{2};
    /// Edge of the square in world units.
    FloatRange startSize{0.15f};
    /// Acceleration along world y in units per second squared (negative falls).
    float gravity = 0;
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Drawn for each particle when set, else a filled square.
    TextureRef texture;
    /// Particles start anywhere within this distance of the object's position.
    float shapeRadius = 0;
    /// Directions spread this many degrees either side of the object's up direction.
    float shapeAngle = 25;
    bool playOnAwake = true;
    int sortingOrder = 0;

    /// Particles are allocated up front: a huge count is an out-of-memory abort, not an effect.
    static constexpr int kMaxParticlesLimit = 10000;

    static void describe(FieldSet<ParticleSystem>& f) {
        f.field("rateOverTime", &ParticleSystem::rateOverTime)
            .field("duration", &ParticleSystem::duration)
            .field("loop", &ParticleSystem::loop)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .field("startLifetime", &ParticleSystem::startLifetime)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("startSize", &ParticleSystem::startSize)
            .field("gravity", &ParticleSystem::gravity)
            .field("startColor", &ParticleSystem::startColor)
            .field("endColor", &ParticleSystem::endColor)
            .field("texture", &ParticleSystem::texture)
            .field("shapeRadius", &ParticleSystem::shapeRadius)
            .field("shapeAngle", &ParticleSystem::shapeAngle)
            .field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("sortingOrder", &ParticleSystem::sortingOrder)
            .check([](const ParticleSystem& p) -> std::string {
                if (p.maxParticles < 0) return "maxParticles must not be negative";
                if (p.maxParticles > kMaxParticlesLimit)
                    return "maxParticles must be at most 10000";
                if (p.duration <= 0) return "duration must be above 0";
                return "";
            });
    }

    ParticleSystem() = default;

    void awake() override;
    void update() override;

    /// Starts (or restarts) an emission cycle.
    void play();
    /// Stops emitting; particles already out live out their lifetimes.
    void stop();
    /// Emitting.
    bool isPlaying() const { return playing_; }
    /// Throws out `count` particles at once (up to maxParticles alive).
    void emit(int count);
    void setEmissionRate(float perSecond) { rateOverTime = perSecond; }
    void setDuration(float seconds);
    /// Also drops the oldest particles above the new limit.
    void setMaxParticles(int count);
    /// Particles alive now.
    const std::vector<Particle>& particles() const { return particles_; }
    /// The colour of a particle at its age.
    Color colorOf(const Particle& p) const;

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float pending_ = 0;
};

}  // namespace tolvaro
