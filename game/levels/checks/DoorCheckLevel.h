#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/level/Level.h"
#include "game/levels/checks/DoorFine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
} // namespace engine
class StudentModel;

// The door check every queue level plays: pupils spawned in `Slot`s (a
// component with `model` and `modelPos`), tap to start, walking up, the
// decision buttons, letting in or turning away with the faces and the
// fine for a wrong decision, the walk out, the break panel after the
// second of more than two pupils and the graded result. A level adds what
// happens on arrival and how it judges.
template <class Slot> class DoorCheckLevel : public Level {
public:
    engine::Prefab studentSlotTemplate; // builds a Slot
    engine::Ref<engine::Transform> studentCheckingPos;
    engine::Ref<engine::Transform> studentSpawnPos;
    engine::Ref<engine::Transform> allowPos;
    engine::Ref<engine::Transform> dontAllowPos;
    std::vector<engine::Ref<Slot>> students;
    std::shared_ptr<const engine::AnimatorController> studentAnimController;
    int currentStudentIndex = 0;
    float studentPosGap = 1;
    engine::Ref<engine::Transform> studentParent;
    engine::Ref<engine::GameObject> AllowDontAllowButtons;
    engine::Ref<engine::GameObject> continuePanel;
    int numberOfStudents = 0;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
    float studentSpeed = 3;

    // The walk out, seconds of real time.
    static constexpr float kTurnSeconds = 0.3f;
    static constexpr float kExitWalkSeconds = 2.3f;

    // The slot being checked; null once the index is past the queue.
    Slot* currentStudent() const;

    void TapToStartButton();
    virtual void AllowButton() = 0;
    virtual void DontAllowButton() = 0;
    void ContinueButton();
    void EndClassButton();

    virtual void StartStudentAction() = 0;
    void NextStudent();
    void LevelFinished();

    bool finished() const { return finished_; }
    bool deciding() const { return deciding_; }

    bool wantsUpdate() const override { return false; }

protected:
    // `logName` names the level in the log, `slotName` its slot component.
    DoorCheckLevel(std::string logName, std::string slotName)
        : logName_(std::move(logName)), slotName_(std::move(slotName)) {}

    // numberOfStudents from level values of type `Values` (a warning when
    // there are none).
    template <class Values> void ReadStudentCount() {
        if (auto* values = dynamic_cast<const Values*>(LevelValues.get()))
            numberOfStudents = values->numOfStudents;
        else
            engine::Log::Warning(
                logName_ + ": no level values; " + std::to_string(numberOfStudents) + " pupils", this);
    }
    // numberOfStudents slots `gap` apart; `dress` readies pupil i.
    void SpawnQueue(float gap, const std::function<void(std::size_t, StudentModel&)>& dress);
    // Walks the current pupil to the checking spot; Arrive() when it gets
    // there while it is still the one being checked.
    void WalkCurrentUp();
    virtual void Arrive() = 0;
    // Called after the index moves on to the next pupil.
    virtual void StudentDone() {}
    // Called as the class ends, before the result.
    virtual void BeforeResult() {}

    // A press of a decision button while the buttons are up: the click, the
    // buttons away; false (nothing done) otherwise.
    bool BeginDecision();
    // The pupil is let in: a cheer, the decision judged (`wrongFine` at once
    // when wrong) and the walk to allowPos after `leaveDelay`.
    void LetIn(bool right, int wrongFine, float leaveDelay);
    // The pupil's first look at a refusal: the sad trigger, a shocked face.
    void ShowRefused();
    // Counts the decision on the pupil being checked.
    void Judge(bool right);
    // After `delay`, the pupil turns to its exit (allowPos or dontAllowPos),
    // walks there and the next pupil comes.
    void LeaveAfter(float delay, bool allowed, engine::Ref<StudentModel> model,
                    engine::Ref<engine::Animator> anim);
    void ShowButtons(bool show);
    StudentModel* CurrentModel() const;
    engine::Animator* CurrentAnimator() const;

    std::string logName_;
    std::string slotName_;
    bool writesTutorialKey_ = true;
    bool finished_ = false;
    bool started_ = false;
    bool deciding_ = false; // the decision buttons are up
};

// A door check whose wrong refusal opens the fine panel: the pupil stays,
// angry, until the teacher pays 20 or sends it to detention (a rewarded ad).
template <class Slot> class FinedDoorCheck : public DoorCheckLevel<Slot> {
public:
    engine::Ref<engine::GameObject> fineUi;

    static constexpr const char* kDetentionPlacement = "Displnry_rom_fine";
    static constexpr int kRefusalFine = 20;

    void DetentionButton();
    void PayFineButton();

    void GetAngry();
    // The refused pupil sulks and walks out of dontAllowPos.
    void StudentLeave(StudentModel* model, engine::Animator* anim);

    // A wrong refusal waits on the fine panel until it is settled once.
    bool fineOpen() const { return fine_.open(); }

protected:
    // A refused pupil starts to leave `refuseLeaveDelay` after the refusal.
    FinedDoorCheck(std::string logName, std::string slotName, float refuseLeaveDelay)
        : DoorCheckLevel<Slot>(std::move(logName), std::move(slotName)), refuseLeaveDelay_(refuseLeaveDelay) {
    }

    // A refusal: a wrong one opens the fine panel, a right one sends the pupil away.
    void TurnAway(bool wrongRefusal);

private:
    // Settles the fine panel opened as `ticket`; a stale ticket (a late reward) does nothing.
    void SettleFine(int ticket, int fine);

    float refuseLeaveDelay_;
    DoorFine fine_;
};
