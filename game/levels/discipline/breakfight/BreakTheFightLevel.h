#pragma once

#include "engine/audio/AudioClip.h"
#include "game/level/Level.h"

#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
class Image;
class ParticleSystem;
class TweenAnimation;
} // namespace engine
class FightingStudent;
class MultiAimFireExtinguisher;

// A group of pupils is fighting; the teacher breaks it up by tapping fast
// enough to fill the break-it-up bar against its drain, or by spraying every
// fighter with the multi-aim extinguisher until each one's calm-down bar is
// full. Then they walk back sadly and the day moves on. No pay, no panel.
class BreakTheFightLevel : public Level {
public:
    BreakTheFightLevel();

    std::vector<engine::Ref<FightingStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> studentBars;
    engine::Ref<engine::GameObject> fightBar;
    engine::Ref<engine::Image> fightBarFiller;
    float incSpeed = 0.05f;
    float decSpeed = 2;
    engine::Ref<MultiAimFireExtinguisher> fireExtinguisher;
    bool fightBroke = false;
    std::vector<engine::Ref<engine::GameObject>> sprayAdIcon;
    std::vector<engine::Ref<engine::GameObject>> sprayIcon;
    engine::AudioClipPtr whistleAudioClip;
    engine::Ref<engine::TweenAnimation> readyForClass; // "Open"
    engine::Ref<engine::GameObject> startButton;       // hidden once pressed
    // Dust and stars over the fight, stopped when it is broken up.
    std::vector<engine::Ref<engine::ParticleSystem>> fightParticles;

    static constexpr const char* kSprayPlacement = "Reward_spray";
    static constexpr float kButtonsAfter = 1.5f;
    static constexpr float kFinishAfter = 0.6f;
    static constexpr float kNextLevelAfter = 2.0f;

    void StartLevel() override;
    void BreakTheFightButton();
    void BreakItUpButton();
    void SprayButton();
    void SprayComplete();

    float fightFill() const { return fill_; }
    bool started() const { return started_; }
    bool choosing() const { return choosing_; }
    bool spraying() const { return spraying_; }
    bool ended() const { return ended_; }
    // Times the level asked for the next one (at most once).
    int nextLevelCalls() const { return nextLevelCalls_; }

    void Update() override;
    bool wantsUpdate() const override { return true; }

private:
    void ReturnToWork();
    void LevelFinish();
    void SetFill(float value);
    void StartSpraying();

    float fill_ = 0;
    bool started_ = false;
    bool choosing_ = false;
    bool spraying_ = false;
    bool ended_ = false;
    int nextLevelCalls_ = 0;
};
