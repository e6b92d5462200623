#pragma once

#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "game/levels/discipline/tools/AimingTool.h"

#include <deque>

namespace engine {
class AudioSource;
class Image;
class TweenAnimation;
} // namespace engine

// The extinguisher in the teacher's hand: pressing starts the spray,
// holding sprays a stream of foam balls along the reticle's ray and fills
// the calm-down bar of the hall pupil it hits (it drains otherwise);
// onSprayComplete is raised on every spray frame while the bar is full.
// Balls are pooled: a new one is made only while every earlier one flies.
class FireExtinguisher : public AimingTool {
public:
    engine::Ref<engine::TweenAnimation> fireExtinguisher; // "Spray" shakes, "Shoot" kicks each frame
    engine::Ref<engine::Transform> shootPoint;
    engine::Prefab ballTemplate;
    engine::Ref<engine::GameObject> fillerBar;
    engine::Ref<engine::Image> filler;
    float initialBallSize = 0.01f;
    float maxBallSize = 0.4f;
    float durationScaleUp = 2;
    float durationScaleDown = 2;
    float durationWaitAtMaxScale = 0;
    float moveDuration = 0.3f;
    float fillRate = 1;
    float emptyRate = 1;
    engine::Ref<engine::Transform> sprayparent;
    engine::Event<> onSprayComplete;
    std::deque<engine::Ref<engine::Transform>> pool;
    int poolSize = 30;
    engine::Ref<engine::AudioSource> sprayLoopAudioSource;
    bool canPlaySpraySound = true;
    bool once = false;

    // The tool's own bar, 0 to 1.
    float fill() const { return fill_; }
    void SetFill(float value);
    // Balls made so far (the pool only grows).
    int ballsMade() const { return ballsMade_; }

    // One frame of spraying: kick, cast, and act on what was hit.
    void Shoot();
    virtual void Depletion();
    virtual void ShootAction(const engine::RaycastHit& hit);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // A ball from the pool (or a new one) flies from the nozzle to the hit point, grows, shrinks and
    // goes back to the pool.
    void FireBall(const engine::RaycastHit& hit, bool onStudent);
    void PauseSprayLoop();

private:
    float fill_ = 0;
    int ballsMade_ = 0;
};
