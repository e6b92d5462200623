#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A simple CPU particle effect simulated on game time (so headless runs and
// tests see exactly what the window shows). Particles live in world space
// once emitted. The effect has its own random stream, seeded per system, so
// playing effects never disturbs the game's seeded Random.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position{0};
        Vector3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        Color color = Color::White();
    };
    struct Burst {
        float time = 0; // seconds after Play
        int count = 10;
    };

    // Settings (authored by content).
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.15f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0); // colour at the end of life (fades out by default)
    float endSizeFactor = 1.0f;
    float gravityModifier = 0.0f; // x 9.81 down
    float rateOverTime = 0.0f;    // particles per second while playing
    std::vector<Burst> bursts;
    // Emission point relative to the object, and the cone the particles leave in
    // (around the object's up axis; 180 degrees is every direction).
    Vector3 emissionOffset{0};
    float coneAngle = 25.0f;
    float shapeRadius = 0.0f;
    int maxParticles = 200;
    // Procedural sprite id (docs/ART.md); empty draws soft dots.
    std::string sprite = "circle";

    void Play();
    // Stops emitting; the particles already out live their life.
    void Stop();
    void Clear();
    // Emits n particles now (even when not playing).
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    // Playing or still has live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 emissionPoint() const;
    double playTime() const { return playTime_; }
    void SetSeed(std::uint32_t seed) { rng_ = seed ? seed : 1u; }

    // Advances by dt seconds (Update calls it with the frame's game time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float NextFloat(); // [0, 1)
    void EmitOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    double playTime_ = 0;
    double emitAccumulator_ = 0;
    std::size_t nextBurst_ = 0;
    std::uint32_t rng_ = 0;
};

} // namespace engine
