#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "game/levels/discipline/tools/AimingTool.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Routine;
class TweenAnimation;
} // namespace engine
class HallTarget;

// The stun gun in the teacher's hand: a drag aims the rig, any release
// fires a bolt along the reticle's ray, and the first hall pupil it hits is
// stunned (3.5 s of flicker between body and x-ray skeleton, then a fall).
// A gun stuns at most once in its life; the end of that stun is reported
// through onStunComplete, which the level binds.
class StunGun : public AimingTool {
public:
    engine::Ref<engine::TweenAnimation> gun; // the model; tween "Shoot" is the recoil
    engine::Ref<engine::Transform> shootPoint;
    engine::Ref<engine::Transform> shootOrb;
    engine::Ref<engine::ParticleSystem> lightning;
    bool stunned = false;
    engine::Ref<engine::AudioSource> zapLoopAudioSource;
    engine::AudioClipPtr shootAudioClip;
    bool vibrate = false;
    engine::Event<> onStunComplete;

    static constexpr int kFlips = 14;
    static constexpr float kFlipSeconds = 0.25f;
    static constexpr float kBoltSeconds = 0.2f;
    static constexpr float kLightningLift = 0.3f;

    // Fires along the reticle's ray (what a release does).
    void Shoot();

    // Shots fired in this life (recoils shown).
    int shotsFired() const { return shots_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Stun(engine::Ref<HallTarget> student);
    int shots_ = 0;
};
