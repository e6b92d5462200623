/*
 * Runs an effect in steps of dt: each step first ages, moves and drops the live particles, then
 * emits new ones from bursts and from the steady rate. New particles therefore start at age 0 and
 * first move on the next step. Direct Emit() calls, bursts and the rate all go through EmitOne(),
 * which applies the particle limit and draws from the system's own random stream. A zero rng_
 * means not seeded yet, so each public way into emission seeds it first.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint32_t> gSeed{0x9E3779B9u};
}

// Each system gets its own stream; the sequence of seeds is fixed, so the
// same scene built twice plays the same effects.
static std::uint32_t NextSeed() {
    // The lowest bit is forced on because a zero state would make the generator return zeros for
    // ever.
    return gSeed.fetch_add(0x6D2B79F5u) | 1u;
}

float ParticleSystem::NextFloat() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result stays
    // below 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

Vector3 ParticleSystem::emissionPoint() const {
    const Transform* t = transform();
    return t ? t->TransformPoint(emissionOffset) : emissionOffset;
}

void ParticleSystem::Awake() {
    if (rng_ == 0) rng_ = NextSeed();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (rng_ == 0) rng_ = NextSeed();
    playing_ = true;
    playTime_ = 0;
    emitAccumulator_ = 0;
    nextBurst_ = 0;
    // nextBurst_ only moves forward, so the bursts must be in time order or a late one would hold
    // back those behind it.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
    // Bursts at time 0 come out at once, like an effect placed and played in the same frame.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f)
        Emit(bursts[nextBurst_++].count);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::OnDisable() {
    // A hidden effect neither keeps nor resumes its particles.
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int n) {
    if (rng_ == 0) rng_ = NextSeed();
    for (int i = 0; i < n; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // Over the limit, the particle is dropped and not queued for later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform* t = transform();
    const Quaternion rot = t ? t->rotation() : Quaternion(1, 0, 0, 0);
    // Direction within the cone around local up, uniform over the cap.
    const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::Deg2Rad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cap. At 180
    // degrees cosMax is -1, so cosTheta covers the range from 1 to -1.
    const float cosTheta = 1.0f - NextFloat() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextFloat() * 6.2831853f;
    const Vector3 localDir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Vector3 offset(0);
    if (shapeRadius > 0) {
        // The square root spreads points evenly over the disc. Without it half of them would land
        // within half the radius, which is only a quarter of the area.
        const float r = shapeRadius * std::sqrt(NextFloat());
        const float a = NextFloat() * 6.2831853f;
        offset = rot * Vector3(r * std::cos(a), 0, r * std::sin(a));
    }
    Particle p;
    p.position = emissionPoint() + offset;
    p.velocity = rot * localDir * startSpeed * (0.8f + 0.4f * NextFloat());
    // Varies from 85% to 115% of startLifetime. The minimum keeps the division by lifetime in
    // Simulate() away from zero.
    p.lifetime = std::max(0.01f, startLifetime * (0.85f + 0.3f * NextFloat()));
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is out, dropping the dead (order kept, no allocation).
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    std::size_t live = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float k = p.age / p.lifetime;
        // Colour and size are worked out from the current settings, so changing them also affects
        // particles already out. With startSize 0.15 and endSizeFactor 3, a particle halfway
        // through its life is 0.3.
        p.color = Color::Lerp(startColor, endColor, k);
        p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * k);
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (!playing_) return;
    const float duration = std::max(this->duration, 0.01f);
    const double before = playTime_;
    playTime_ += dt;
    double activeTime = dt;
    // On the last step only the time before the end emits: with duration 1, a step of 0.25 from
    // 0.9 counts as 0.1.
    if (!looping && playTime_ >= duration) activeTime = std::max(0.0, duration - before);
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) {
        if (!looping && bursts[nextBurst_].time > duration) break;
        Emit(bursts[nextBurst_++].count);
    }
    // Carries fractions over: 30 per second at 1/60 second adds 0.5, so one particle leaves every
    // second step.
    emitAccumulator_ += rateOverTime * activeTime;
    while (emitAccumulator_ >= 1.0 - 1e-6) { // float frame times sum to just under whole counts
        EmitOne();
        emitAccumulator_ -= 1.0;
    }
    if (playTime_ >= duration) {
        if (looping) {
            // Subtracts instead of resetting, so the overshoot counts towards the next round and
            // its early bursts fire in this same step.
            playTime_ -= duration;
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_)
                Emit(bursts[nextBurst_++].count);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

} // namespace engine
