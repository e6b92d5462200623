#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "game/level/Level.h"
#include "game/levels/checks/DoorFine.h"
#include "game/levels/checks/PracticleData.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
class Image;
class Localize;
class ParticleSystem;
} // namespace engine
class PracticleStudent;
class StudentModel;

// Pupils queue at the door, each carrying a piece of practical work for the
// class's subject; a panel shows the assignment and a picture of the work that
// meets it. Accepting wrong work is fined 10; refusing right work makes the
// pupil angry and the teacher pays 20 or sends the pupil to detention (a
// rewarded ad). After the second of more than two pupils the break panel
// offers to go on or end the class.
class CheckThePracticleLevel : public Level {
public:
    CheckThePracticleLevel();

    engine::Prefab studentSlotTemplate; // builds a PracticleStudent
    engine::Ref<engine::Transform> studentCheckingPos;
    engine::Ref<engine::Transform> studentSpawnPos;
    engine::Ref<engine::Transform> allowPos;
    engine::Ref<engine::Transform> dontAllowPos;
    std::vector<engine::Ref<PracticleStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    int currentStudentIndex = 0;
    float studentPosGap = 1;
    engine::Ref<engine::Transform> studentParent;
    engine::Ref<engine::GameObject> AllowDontAllowButtons;
    engine::Ref<engine::ParticleSystem> scanParticles;
    engine::Ref<engine::GameObject> correctParticleBg;
    engine::Ref<engine::Localize> questionText;
    engine::Ref<engine::Image> correctPracticleImage;
    engine::Ref<engine::GameObject> continuePanel;
    int numberOfStudents = 0;
    std::vector<PracticleData> practicles;
    float studentSpeed = 3;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    engine::Ref<engine::GameObject> fineUi;
    // The tap-to-start prompt; put away when the class ends before it is tapped.
    engine::Ref<engine::GameObject> tapToStartPrompt;

    static constexpr const char* kDetentionPlacement = "Displnry_rom_fine";
    static constexpr int kAcceptFine = 10;
    static constexpr int kRefusalFine = 20;
    // Timeline, seconds of real time.
    static constexpr float kButtonsAfterArrival = 0.8f;
    static constexpr float kLeaveDelay = 2.0f;
    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kExitWalkSeconds = 2.3f;

    // The slot being checked; null once the index is past the queue.
    PracticleStudent* currentStudent() const;
    // The work of the pupil being checked; null once the index is past the list.
    const PracticleData* currentPracticle() const;

    void StartLevel() override;

    void TapToStartButton();
    void AllowButton();
    void DontAllowButton();
    void DetentionButton();
    void PayFineButton();
    void ContinueButton();
    void EndClassButton();

    void SpawnStudents();
    void StartStudentAction();
    void StudentLeave(StudentModel* model, engine::Animator* anim);
    void GetAngry();
    void NextStudent();
    void LevelFinished();

    // A wrong refusal waits on the fine panel until it is settled once.
    bool fineOpen() const { return fine_.open(); }
    bool finished() const { return finished_; }
    bool deciding() const { return deciding_; }

    bool wantsUpdate() const override { return false; }

private:
    // The selected subject's assignment into the panel and the works list;
    // false when the subject has none to check.
    bool ReadAssignment();
    void Arrive();
    // Settles the fine panel opened as `ticket`; a stale ticket (a late reward) does nothing.
    void SettleFine(int ticket, int fine);
    void ShowButtons(bool show);
    StudentModel* CurrentModel() const;
    engine::Animator* CurrentAnimator() const;

    DoorFine fine_;
    bool finished_ = false;
    bool started_ = false;
    bool deciding_ = false; // the Accept / Refuse buttons are up
};
