#pragma once

#include "engine/audio/AudioClip.h"
#include "game/level/Level.h"
#include "game/levels/students/Expression.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class AudioSource;
class Image;
class Localize;
class TweenAnimation;
} // namespace engine
class CheaterStudent;

// An exam. Pupils write at their desks; now and then one leans over to copy
// from a neighbour. The teacher looks around by dragging and holds the
// reticle on the cheater until the catch bar fills; each catch sends the
// pupil out. The class ends 1.5 s after the last required catch.
class FindTheCheaterLevel : public Level {
public:
    FindTheCheaterLevel();

    engine::Ref<engine::GameObject> reticle;
    engine::Ref<engine::Image> cheaterFiller;
    int numberOfCheatersToCatch = 3;
    engine::Ref<engine::Localize> taskText;
    engine::Ref<engine::GameObject> taskBanner;
    engine::Ref<engine::GameObject> standingCam;
    engine::Ref<engine::GameObject> startButton; // hidden once pressed
    std::vector<engine::Ref<CheaterStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    float minCheatingDelay = 5;
    float maxCheatingDelay = 9;
    float minCheatingDuration = 4;
    float maxCheatingDuration = 5;
    engine::Ref<engine::TweenAnimation> gotcha; // "scaleup"
    engine::Ref<engine::AudioSource> aimLoopAudioSource;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    engine::AudioClipPtr buzzerAudioClip;
    engine::AudioClipPtr whistleAudioClip;
    std::vector<Expression> idleExpressions;
    std::vector<Expression> cheatingExpressions;
    std::string actionString;
    std::string studentString;
    std::string correctChoicesString;
    engine::Ref<CheaterStudent> currentCheater;
    float catchFillerSpeed = 0.5f;
    float timeOffset = 10;
    float time = 0;
    int vibrationTime = 0;

    static constexpr float kFinishDelay = 1.5f;
    static constexpr float kBellSeconds = 0.5f;

    void StartLevel() override;

    void FindCheatersButton();
    void StartExam();
    void RandomStudentCheat();
    void DoneCheatingUnCaught();
    void FillCatchFiller();
    void TimeOFfset(const std::string& text);
    void VibTime(const std::string& text);

    // The bell bar's share for `caught` of the required catches.
    float BellShare(int caught) const;
    // Cheats scheduled and started so far.
    int cheatsStarted() const { return cheatsStarted_; }
    bool hunting() const { return hunting_; }
    bool finished() const { return finished_; }
    float catchFill() const { return fill_; }
    // Empties the catch bar (the aim left the cheater).
    void EmptyCatchFiller();

    bool wantsUpdate() const override { return false; }

private:
    void LevelFinished();
    engine::GameObject* Teacher() const;

    bool hunting_ = false;
    bool finished_ = false;
    int cheatsStarted_ = 0;
    float fill_ = 0;
};
