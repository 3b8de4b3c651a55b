/*
 * Simulates live particles and adds new ones at a steady rate. update() moves and ages the
 * particles, removes the expired ones and then, while playing, turns elapsed time into a whole
 * number for emit(), with pending_ carrying the fraction to the next frame. play() and stop()
 * touch only the emission state, so particles already out carry on through either.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"

namespace tolvaro {

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    pending_ = 0;
}

void ParticleSystem::stop() {
    playing_ = false;
    pending_ = 0;
}

void ParticleSystem::setDuration(float seconds) {
    // Zero and negative values are ignored, because update() uses the duration as an fmod divisor.
    if (seconds > 0) duration = seconds;
}

void ParticleSystem::setMaxParticles(int count) {
    maxParticles = std::max(count, 0);
    // New particles are appended and removal keeps their order, so the oldest sit in front: with 5
    // alive and a limit of 3, the first two go.
    if (particles_.size() > static_cast<std::size_t>(maxParticles))
        particles_.erase(particles_.begin(),
                         particles_.end() - static_cast<std::ptrdiff_t>(maxParticles));
}

void ParticleSystem::emit(int count) {
    Random& rng = ctx().effectsRandom();
    const GameObject& o = gameObject();
    const Vec3 origin = o.position();
    // Angles count from the x axis, so the added 90 makes an unrotated object emit along +y.
    const float baseAngle = o.rotation().normalized().zAngleDegrees() + 90;
    for (int i = 0; i < count && particles_.size() < static_cast<std::size_t>(maxParticles); ++i) {
        Particle p;
        const float angle = (baseAngle + rng.range(-shapeAngle, shapeAngle)) * kDegToRad;
        const float speed = startSpeed.draw(rng);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.position = origin;
        if (shapeRadius > 0) {
            // Uniform over the disc: the square root keeps the centre from crowding.
            const float r = shapeRadius * std::sqrt(rng.value());
            const float a = rng.range(0.0f, 2 * kPi);
            p.position += Vec3{std::cos(a) * r, std::sin(a) * r, 0};
        }
        // The lower bound keeps colorOf() from dividing by zero.
        p.lifetime = std::max(startLifetime.draw(rng), 1e-3f);
        p.size = startSize.draw(rng);
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    const float dt = ctx().time().deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing before emitting frees room under maxParticles for this frame's new particles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;

    float emitting = dt;
    elapsed_ += dt;
    if (elapsed_ >= duration) {
        if (loop) {
            elapsed_ = std::fmod(elapsed_, duration);
        } else {
            // With duration 5 and dt 0.5, reaching 5.25 leaves 0.25 seconds of emission.
            emitting -= elapsed_ - duration;  // only up to the end of the cycle
            playing_ = false;
        }
    }
    // At rate 10, a dt of 0.25 adds 2.5: two particles leave now and 0.5 waits. Without the carry,
    // low rates at short frames would never emit.
    pending_ += rateOverTime * std::max(emitting, 0.0f);
    const int whole = static_cast<int>(std::floor(pending_));
    pending_ -= static_cast<float>(whole);
    if (whole > 0) emit(whole);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = clamp01(p.age / p.lifetime);
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
            lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
}

}  // namespace tolvaro
