#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "game/level/Level.h"

#include <memory>
#include <vector>

namespace engine {
class AnimatorController;
}
class CheckTheBagStudent;
class StudentModel;

// The door check of uniforms: about half the pupils come stained and must be
// refused, the clean ones let in. Every wrong decision is fined 10 at once.
// Queue, break panel and result are those of Check the bag.
class CheckTheUniform : public Level {
public:
    CheckTheUniform();

    engine::Prefab studentSlotTemplate; // builds a CheckTheBagStudent
    engine::Ref<engine::Transform> studentCheckingPos;
    engine::Ref<engine::Transform> studentSpawnPos;
    engine::Ref<engine::Transform> allowPos;
    engine::Ref<engine::Transform> dontAllowPos;
    std::vector<engine::Ref<CheckTheBagStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    int currentStudentIndex = 0;
    float studentPosGap = 1; // slots all start at the spawn point
    engine::Ref<engine::Transform> studentParent;
    engine::Ref<engine::GameObject> continuePanel;
    engine::Ref<engine::GameObject> AllowDontAllowButtons;
    int numberOfStudents = 0;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    float studentSpeed = 1;

    static constexpr int kWrongFine = 10;
    static constexpr float kTurnToCheckSeconds = 0.5f;
    static constexpr float kButtonsDelay = 1.0f;
    static constexpr float kLeaveDelay = 2.0f;
    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kExitWalkSeconds = 2.3f;

    CheckTheBagStudent* currentStudent() const;

    void StartLevel() override;
    void TapToStartButton();
    void AllowButton();
    void DontAllowButton();
    void ContinueButton();
    void EndClassButton();

    void SpawnStudents();
    void StartStudentAction();
    void NextStudent();
    void LevelFinished();

    bool deciding() const { return deciding_; }
    bool finished() const { return finished_; }
    // Whether the pupil being checked wears a stained uniform.
    bool currentDirty() const;

    bool wantsUpdate() const override { return false; }

private:
    void Decide(bool allow);
    void ShowButtons(bool show);
    StudentModel* CurrentModel() const;

    bool started_ = false;
    bool deciding_ = false;
    bool finished_ = false;
};
