#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "game/level/Level.h"
#include "game/levels/checks/BagItem.h"
#include "game/levels/checks/DoorFine.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
class Image;
class Localize;
class ParticleSystem;
} // namespace engine
class CheckTheBagStudent;
class StudentModel;

// Pupils queue at the door, walk up one by one, their bag is scanned and the
// teacher allows or refuses the item found. Allowing a forbidden item is
// fined 10; refusing an allowed one makes the pupil angry and the teacher
// pays 20 or sends the pupil to detention (a rewarded ad). After the second
// of more than two pupils the break panel offers to go on or end the class.
class CheckTheBag : public Level {
public:
    CheckTheBag();

    engine::Prefab studentSlotTemplate; // builds a CheckTheBagStudent
    engine::Ref<engine::Transform> studentCheckingPos;
    engine::Ref<engine::Transform> studentSpawnPos;
    engine::Ref<engine::Transform> allowPos;
    engine::Ref<engine::Transform> dontAllowPos;
    std::vector<engine::Ref<CheckTheBagStudent>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    int currentStudentIndex = 0;
    float studentPosGap = 1;
    engine::Ref<engine::Transform> studentParent;
    engine::Ref<engine::GameObject> AllowDontAllowButtons;
    engine::Ref<engine::ParticleSystem> scanParticles;
    engine::Ref<engine::Image> bagImage;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Image> scanFiller;
    engine::Ref<engine::GameObject> continuePanel;
    int numberOfStudents = 0;
    std::vector<BagItem> bagItems;
    std::vector<BagItem> randomizedBagItems;
    BagItem currentBagItem;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    float studentSpeed = 3;
    engine::Ref<engine::GameObject> fineUi;
    // The caption under the item picture (the item's term).
    engine::Ref<engine::Localize> itemNameText;

    static constexpr const char* kDetentionPlacement = "Displnry_rom_fine";
    static constexpr int kAllowFine = 10;
    static constexpr int kRefusalFine = 20;
    // Timeline, seconds of real time.
    static constexpr float kScanSeconds = 1.5f;
    static constexpr float kButtonsAfterArrival = 3.0f;
    static constexpr float kAllowLeaveDelay = 2.0f;
    static constexpr float kRefuseLeaveDelay = 2.4f;
    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kExitWalkSeconds = 2.3f;

    // The slot being checked; null once the index is past the queue.
    CheckTheBagStudent* currentStudent() const;

    void StartLevel() override;

    void TapToStartButton();
    void AllowButton();
    void DontAllowButton();
    void DetentionButton();
    void PayFineButton();
    void ContinueButton();
    void EndClassButton();

    std::vector<BagItem> GetRandomNonRepeatingBagItems(int count) const;
    void SpawnStudents();
    void StartStudentAction();
    void GetAngry();
    void StudentLeave(StudentModel* model, engine::Animator* anim);
    void NextStudent();
    void LevelFinished();

    // A wrong refusal waits on the fine panel until it is settled once.
    bool fineOpen() const { return fine_.open(); }
    bool finished() const { return finished_; }
    bool deciding() const { return deciding_; }

    bool wantsUpdate() const override { return false; }

private:
    void Arrive();
    // Settles the fine panel opened as `ticket`; a stale ticket (a late reward) does nothing.
    void SettleFine(int ticket, int fine);
    void ShowButtons(bool show);
    StudentModel* CurrentModel() const;
    engine::Animator* CurrentAnimator() const;

    DoorFine fine_;
    bool finished_ = false;
    bool started_ = false;
    bool deciding_ = false; // the Allow / Don't-allow buttons are up
};
