/*
 * Runs a door check in which each pupil carries a piece of practical work to be judged against the
 * selected subject's assignment. ReadAssignment copies the assignment's works into practicles, and
 * that list drives the rest: its length sets the number of pupils, and its order ties work i to
 * pupil i both when spawning and when judging. StartStudentAction walks a pupil up, Arrive shows
 * the buttons after a pause, and the buttons compare the decision with the current work's
 * isCorrect. An assignment that can't be used ends the class from StartLevel.
 */
#include "game/levels/checks/CheckThePracticleLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/level/BellBar.h"
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/checks/PracticleLevelValues.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"

#include <string>

CheckThePracticleLevel::CheckThePracticleLevel()
    : FinedDoorCheck("CheckThePracticleLevel", "PracticleStudent", kLeaveDelay) {
    writesTutorialKey_ = false;
    type = LevelType::CheckThePracticle;
    RewardCash = 10;
    instant = true;
}

// Points into practicles, so the result must not be kept across a change to that list. A negative
// index also gives null.
const PracticleData* CheckThePracticleLevel::currentPracticle() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(practicles.size())) return nullptr;
    return &practicles[currentStudentIndex];
}

void CheckThePracticleLevel::StartLevel() {
    Level::StartLevel();
    const bool hasWorks = ReadAssignment();
    // The works decide the class size: an assignment with five works brings five pupils. It must
    // follow ReadAssignment and precede the bell bar and the spawning, which use the count.
    numberOfStudents = static_cast<int>(practicles.size());
    if (bellBar) bellBar->Setup(numberOfStudents);
    // Any character other than the male teacher counts as the female one.
    const bool female = GameData::CharacterType() != CharacterType::Male;
    if (engine::GameObject* teacher = female ? femaleTeach.get() : maleTeach.get()) teacher->SetActive(true);
    SpawnStudents();
    // With nothing to check the class ends at once, rather than wait on a queue that never comes.
    if (!hasWorks) LevelFinished();
}

// Walks down a chain of checks where each failure logs its own reason and leaves entry null: the
// level values must be of the right type and hold assignments, the selected subject must be in
// range, and it must have an assignment.
bool CheckThePracticleLevel::ReadAssignment() {
    const int selected = ClassSelection::SelectedSubject();
    // Gives null both when there are no level values and when they belong to another kind of
    // level, so one test below covers both.
    const auto* values = dynamic_cast<const PracticleLevelValues*>(LevelValues.get());
    const CheckThePracticleData* entry = nullptr;
    if (!values || !values->subjectQuestions)
        engine::Log::Error(
            "CheckThePracticleLevel: no practical assignments in the level values; the class ends", this);
    else if (selected < 0 || selected >= kSubjectTypeCount)
        engine::Log::Error("CheckThePracticleLevel: the selected subject " + std::to_string(selected) +
                               " is no subject; the class ends",
                           this);
    else if (!(entry = values->subjectQuestions->GetPracticle(static_cast<SubjectType>(selected))))
        engine::Log::Error("CheckThePracticleLevel: no practical assignment for the subject " +
                               std::string(ToString(static_cast<SubjectType>(selected))) + "; the class ends",
                           this);
    if (!entry) {
        // Without an assignment there is nothing to put in the panel, so it is hidden rather than
        // left with old or blank content.
        if (correctParticleBg) correctParticleBg->SetActive(false);
        return false;
    }

    // A copy, so the level's list does not depend on the loaded assignments and changing it leaves
    // them alone.
    practicles = entry->practicles;
    if (correctParticleBg) correctParticleBg->SetActive(true);
    if (correctPracticleImage) correctPracticleImage->SetSprite(entry->correctPracticle);
    if (questionText) questionText->SetTerm(entry->questionStatement);
    if (practicles.empty()) {
        engine::Log::Error("CheckThePracticleLevel: the assignment " + std::to_string(entry->id) +
                               " lists no works; the class ends",
                           this);
        return false;
    }
    return true;
}

void CheckThePracticleLevel::SpawnStudents() {
    if (numberOfStudents <= 0) return;
    SpawnQueue(studentPosGap, [this](std::size_t i, StudentModel& model) {
        // Works are handed out in list order: pupil i carries work i.
        if (!model.practicleContainer) {
            // Only this pupil goes without work; the callback returns and the rest of the queue is
            // still set up.
            engine::Log::Error(
                "CheckThePracticleLevel: pupil " + model.studentName + " has nowhere to carry work", this);
            return;
        }
        engine::GameObject* work = i < practicles.size() && practicles[i].practicle
                                       ? practicles[i].practicle.Instantiate(model.practicleContainer.get())
                                       : nullptr;
        // Sets the local scale to 1 whatever scale the template had, so works keep a uniform size
        // relative to their containers.
        if (work) work->transform()->SetLocalScale(engine::Vector3(1));
    });
}

void CheckThePracticleLevel::StartStudentAction() {
    PracticleStudent* student = currentStudent();
    if (!student) {
        engine::Log::Error("No current student available", this);
        return;
    }
    if (!studentCheckingPos) {
        engine::Log::Error("CheckThePracticleLevel: no checking spot", this);
        return;
    }
    WalkCurrentUp();
}

void CheckThePracticleLevel::Arrive() {
    DoorQueue::SetWalking(CurrentAnimator(), false);
    if (scanParticles) scanParticles->Play();
    // Remembered so that the delayed call can tell whether the same pupil is still at the door. If
    // the index has moved on within the 0.8 s, the buttons are not shown on behalf of a pupil who
    // has left.
    const int index = currentStudentIndex;
    engine::Ref<CheckThePracticleLevel> self(this);
    engine::Tweens::DelayedCall(kButtonsAfterArrival, [self, index] {
        if (self && self->currentStudentIndex == index && !self->finished_) self->ShowButtons(true);
    }).SetTarget(this);
}

void CheckThePracticleLevel::AllowButton() {
    const PracticleData* work = currentPracticle();
    // The work is looked up first, so a press with no current work returns before a decision is
    // begun.
    if (!work || !BeginDecision()) return;
    LetIn(work->isCorrect, kAcceptFine, kLeaveDelay);
}

void CheckThePracticleLevel::DontAllowButton() {
    const PracticleData* work = currentPracticle();
    if (!work || !BeginDecision()) return;
    TurnAway(work->isCorrect);
}

// Clears the assignment panel and the start prompt off the screen. The prompt can still be up here
// when StartLevel ends the class at once, before the player has tapped it.
void CheckThePracticleLevel::BeforeResult() {
    if (correctParticleBg) correctParticleBg->SetActive(false);
    if (tapToStartPrompt) tapToStartPrompt->SetActive(false);
}
