#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/level/Level.h"
#include "game/levels/students/Expression.h"

#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
class AudioSource;
class ParticleSystem;
} // namespace engine
class FightStudentPair;

// Break time in the playground: pairs chat, and now and then one pair
// fights. The teacher steers a spotlight over the ground by dragging; when
// it reaches the fighting pair the fight is caught. A fight left alone
// stops by itself after a while (and breaks the Peacekeeper streak). The
// class ends 0.8 s after the required catches.
class SpotTheFightingLevel : public Level {
public:
    SpotTheFightingLevel();

    std::vector<engine::Ref<FightStudentPair>> StudentPairs;
    int numberOfStudentsToCatch = 3;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    std::vector<Expression> idleExpressions;
    engine::Ref<engine::GameObject> taskBanner;
    engine::Ref<engine::GameObject> standingCam;
    engine::Ref<engine::ParticleSystem> confettiParticle;
    engine::Ref<engine::ParticleSystem> figthParticle;
    std::vector<engine::Ref<engine::ParticleSystem>> wordParticles;
    engine::Ref<engine::Transform> spotlight;
    float positiveZlimit = 4, negativeZlimit = -4, positiveXlimit = 6, negativeXlimit = -6;
    float spotLightSenstivity = 1.5f;
    float lerpVal = 0.5f;
    float minFightingDelay = 5, maxFightingDelay = 9;
    float minFightingDuration = 4, maxFightingDuration = 5;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    engine::AudioClipPtr buzzerAudioClip;
    engine::AudioClipPtr whistleAudioClip;
    engine::AudioClipPtr caughtAudioClip;
    engine::Ref<engine::AudioSource> fightAudioClip;
    engine::Ref<FightStudentPair> currentPair;
    engine::Vector3 previousMousePosition{0};
    engine::Ref<engine::GameObject> startButton; // hidden once pressed

    static constexpr float kFinishDelay = 0.8f;

    void StartLevel() override;
    void SpotTheFightingButton();
    void RandomStudentPairFight();
    void DoneFightingUnCaught();
    void GotCaught();

    // Moves the spotlight for a drag of `delta` pixels over `dt` seconds (limits in its parent's frame).
    void Steer(engine::Vector2 delta, float dt);

    bool spotting() const { return spotting_; }
    bool finished() const { return finished_; }
    int fightsStarted() const { return fightsStarted_; }

    void Update() override;
    bool wantsUpdate() const override { return true; }

private:
    void LevelFinished();
    bool spotting_ = false;
    bool finished_ = false;
    int fightsStarted_ = 0;
};
