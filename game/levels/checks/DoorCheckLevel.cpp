/*
 * Takes a queue of pupils one at a time through walking up, a decision and walking out.
 * TapToStartButton starts the first; a level's Arrive leads to the decision, LeaveAfter sends the
 * pupil off, and NextStudent moves the shared index on to a break, the next pupil or the result.
 * The walk callbacks capture the index and compare it when they fire, so one left over from an
 * earlier pupil does nothing. FinedDoorCheck adds a panel that holds a wrongly refused pupil until
 * its fine is settled.
 */
#include "game/levels/checks/DoorCheckLevel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckResult.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/checks/PracticleStudent.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

template <class Slot> Slot* DoorCheckLevel<Slot>::currentStudent() const {
    // With 4 slots, index 4 is a normal state after the last pupil has left, so callers must be
    // ready for null.
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

template <class Slot> StudentModel* DoorCheckLevel<Slot>::CurrentModel() const {
    Slot* s = currentStudent();
    return s ? s->model.get() : nullptr;
}

template <class Slot> engine::Animator* DoorCheckLevel<Slot>::CurrentAnimator() const {
    StudentModel* m = CurrentModel();
    return m ? m->animator.get() : nullptr;
}

template <class Slot> void DoorCheckLevel<Slot>::ShowButtons(bool show) {
    // The flag, not the button object, is what BeginDecision tests, so it is set even when no
    // buttons are assigned.
    deciding_ = show;
    if (AllowDontAllowButtons) AllowDontAllowButtons->SetActive(show);
}

template <class Slot>
void DoorCheckLevel<Slot>::SpawnQueue(float gap,
                                      const std::function<void(std::size_t, StudentModel&)>& dress) {
    DoorQueue::Spawn(*this, logName_, slotName_, studentSlotTemplate, studentSpawnPos.get(),
                     studentParent.get(), numberOfStudents, gap, students, studentAnimController, dress);
}

template <class Slot> void DoorCheckLevel<Slot>::TapToStartButton() {
    if (started_ || finished_) return; // the prompt starts the queue once
    started_ = true;
    DoorQueue::PopVibrate();
    SoundManager::PlayButtonClick();
    StartStudentAction();
}

template <class Slot> void DoorCheckLevel<Slot>::WalkCurrentUp() {
    Slot* student = currentStudent();
    if (!student || !studentCheckingPos) return;
    const int index = currentStudentIndex;
    DoorQueue::WalkUp(student->transform(), studentCheckingPos.get(), CurrentAnimator(), studentSpeed,
                      [self = engine::Ref<DoorCheckLevel>(this), index] {
                          if (self && self->currentStudentIndex == index) self->Arrive();
                      });
}

template <class Slot> bool DoorCheckLevel<Slot>::BeginDecision() {
    if (!deciding_) return false;
    SoundManager::PlayButtonClick();
    // Clears deciding_, so a second press for the same pupil fails the test above and cannot judge
    // it twice.
    ShowButtons(false);
    return true;
}

template <class Slot> void DoorCheckLevel<Slot>::Judge(bool right) {
    StudentModel* model = CurrentModel();
    // Without a model the decision still counts, with an empty face name.
    DoorQueue::Judge(*this, model ? model->faceSprite : std::string(), right);
}

template <class Slot> void DoorCheckLevel<Slot>::LetIn(bool right, int wrongFine, float leaveDelay) {
    engine::Ref<StudentModel> model(CurrentModel());
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    if (anim) anim->SetTrigger(AnimParams::Happy);
    // The cheer changes the face for the last time after 1.9 s, so a leaveDelay of 2 s, as in
    // CheckTheUniform, lets it finish before the pupil turns to the exit.
    DoorQueue::Cheer(model, this);
    Judge(right);
    if (!right) DoorQueue::ChargeFine(*this, wrongFine);
    LeaveAfter(leaveDelay, true, model, anim);
}

template <class Slot> void DoorCheckLevel<Slot>::ShowRefused() {
    if (engine::Animator* anim = CurrentAnimator()) anim->SetTrigger(AnimParams::Sad);
    if (StudentModel* model = CurrentModel()) model->SetExpression(Expression::Shocked);
}

template <class Slot>
void DoorCheckLevel<Slot>::LeaveAfter(float delay, bool allowed, engine::Ref<StudentModel> model,
                                      engine::Ref<engine::Animator> anim) {
    // Taken now because the index may have moved on by the time the delay and the walk are over.
    const int index = currentStudentIndex;
    engine::Ref<DoorCheckLevel> self(this);
    engine::Tweens::DelayedCall(delay, [self, index, allowed, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        Slot* s = self->currentStudent();
        engine::Transform* exit = allowed ? self->allowPos.get() : self->dontAllowPos.get();
        // With no slot or exit WalkOut calls back at once, so the queue still advances to the next
        // pupil.
        DoorQueue::WalkOut(self->logName_, s ? s->transform() : nullptr, exit, model, anim, kTurnSeconds,
                           kExitWalkSeconds, [self, index] {
                               if (self && self->currentStudentIndex == index) self->NextStudent();
                           });
    }).SetTarget(this);
}

template <class Slot> void DoorCheckLevel<Slot>::NextStudent() {
    // LevelFinished leaves the index alone, so a walk out that ends after it would still pass the
    // index check; this flag keeps the bell bar and the index from moving.
    if (finished_) return;
    // Fill gets the index before it is raised: 0 for the first pupil.
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    StudentDone();
    // With 4 slots the index becomes 1, then 2, and the break comes before the third pupil. With 2
    // slots there is no break. The return leaves the next step to ContinueButton or
    // EndClassButton.
    if (DoorQueue::BreakDue(students.size(), currentStudentIndex)) {
        ShowButtons(false);
        if (continuePanel) continuePanel->SetActive(true);
        return;
    }
    if (currentStudentIndex >= numberOfStudents)
        LevelFinished();
    else
        StartStudentAction();
}

template <class Slot> void DoorCheckLevel<Slot>::ContinueButton() {
    // Makes the choice NextStudent put off for the break. The index has already been raised, so it
    // must not be raised again here.
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (currentStudentIndex >= numberOfStudents)
            LevelFinished();
        else
            StartStudentAction();
    });
}

template <class Slot> void DoorCheckLevel<Slot>::EndClassButton() {
    // Ends the class with the pupils after the break unchecked.
    if (!BreakUp(continuePanel.get())) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

template <class Slot> void DoorCheckLevel<Slot>::LevelFinished() {
    if (finished_) return;
    // Set before the hooks and the result run, so a repeated call returns above and the result is
    // run once.
    finished_ = true;
    ShowButtons(false);
    BeforeResult();
    CheckResultOptions options;
    options.numberOfStudents = numberOfStudents;
    // Can be lower than numberOfStudents, since Spawn skips a slot that the template failed to
    // build.
    options.spawnedStudents = static_cast<int>(students.size());
    options.writeTutorialKey = writesTutorialKey_;
    options.maleHurrayAudioClip = maleHurrayAudioClip;
    options.femaleHurrayAudioClip = femaleHurrayAudioClip;
    options.levelCompleteAudioClip = levelCompleteAudioClip;
    CheckResult::Run(*this, options);
}

template <class Slot> void FinedDoorCheck<Slot>::TurnAway(bool wrongRefusal) {
    this->ShowRefused();
    this->Judge(!wrongRefusal);
    // On a wrong refusal the angry face replaces the shocked one at once, and the sulk and walk
    // out wait for SettleFine.
    if (wrongRefusal)
        GetAngry(); // the pupil stays until the fine is settled
    else
        StudentLeave(this->CurrentModel(), this->CurrentAnimator());
}

template <class Slot> void FinedDoorCheck<Slot>::GetAngry() {
    if (StudentModel* model = this->CurrentModel()) model->SetExpression(Expression::Angry);
    fine_.Open(fineUi.get());
}

template <class Slot> void FinedDoorCheck<Slot>::PayFineButton() {
    if (!fine_.open()) return;
    SettleFine(fine_.ticket(), kRefusalFine);
}

template <class Slot> void FinedDoorCheck<Slot>::DetentionButton() {
    if (!fine_.open()) return;
    // The reward may come late: it only settles the fine it was asked for.
    const int ticket = fine_.ticket();
    AdsManager::ShowRewardedAd(kDetentionPlacement, [self = engine::Ref<FinedDoorCheck>(this), ticket] {
        if (self) self->SettleFine(ticket, 0);
    });
}

template <class Slot> void FinedDoorCheck<Slot>::SettleFine(int ticket, int fine) {
    // If ticket 1 is paid while its ad is still running and a later refusal opens ticket 2, the
    // reward for 1 fails here and leaves the second panel open.
    if (!fine_.Close(ticket, fineUi.get())) {
        engine::Log::Info(this->logName_ + ": fine " + std::to_string(ticket) + " already settled", this);
        return;
    }
    // Detention passes 0, so it adds nothing to the fines but sends the pupil out the same way as
    // paying.
    if (this->levelCompletePanel) this->levelCompletePanel->fineValue += fine;
    StudentLeave(this->CurrentModel(), this->CurrentAnimator());
}

template <class Slot> void FinedDoorCheck<Slot>::StudentLeave(StudentModel* model, engine::Animator* anim) {
    // The sulk and the walk outlast this call, so they get references they can test instead of the
    // raw pointers.
    engine::Ref<StudentModel> modelRef(model);
    engine::Ref<engine::Animator> animRef(anim);
    DoorQueue::Sulk(modelRef, this);
    this->LeaveAfter(refuseLeaveDelay_, false, modelRef, animRef);
}

// The door checks' slots.
template class DoorCheckLevel<CheckTheBagStudent>;
// The member bodies are in this .cpp, so a new slot type needs its own instantiation here or its
// level will not link.
template class DoorCheckLevel<PracticleStudent>;
template class FinedDoorCheck<CheckTheBagStudent>;
template class FinedDoorCheck<PracticleStudent>;
