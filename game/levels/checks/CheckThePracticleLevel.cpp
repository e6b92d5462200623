#include "game/levels/checks/CheckThePracticleLevel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckResult.h"
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/checks/PracticleLevelValues.h"
#include "game/levels/checks/PracticleStudent.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

#include <functional>
#include <string>

CheckThePracticleLevel::CheckThePracticleLevel() {
    type = LevelType::CheckThePracticle;
    RewardCash = 10;
    instant = true;
}

PracticleStudent* CheckThePracticleLevel::currentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

const PracticleData* CheckThePracticleLevel::currentPracticle() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(practicles.size())) return nullptr;
    return &practicles[currentStudentIndex];
}

StudentModel* CheckThePracticleLevel::CurrentModel() const {
    PracticleStudent* s = currentStudent();
    return s ? s->model.get() : nullptr;
}

engine::Animator* CheckThePracticleLevel::CurrentAnimator() const {
    StudentModel* m = CurrentModel();
    return m ? m->animator.get() : nullptr;
}

void CheckThePracticleLevel::ShowButtons(bool show) {
    deciding_ = show;
    if (AllowDontAllowButtons) AllowDontAllowButtons->SetActive(show);
}

void CheckThePracticleLevel::StartLevel() {
    Level::StartLevel();
    const bool hasWorks = ReadAssignment();
    numberOfStudents = static_cast<int>(practicles.size());
    if (bellBar) bellBar->Setup(numberOfStudents);
    // Any character other than the male teacher counts as the female one.
    const bool female = GameData::CharacterType() != CharacterType::Male;
    if (engine::GameObject* teacher = female ? femaleTeach.get() : maleTeach.get()) teacher->SetActive(true);
    SpawnStudents();
    // With nothing to check the class ends at once, rather than wait on a queue that never comes.
    if (!hasWorks) LevelFinished();
}

bool CheckThePracticleLevel::ReadAssignment() {
    const int selected = ClassSelection::SelectedSubject();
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
        if (correctParticleBg) correctParticleBg->SetActive(false);
        return false;
    }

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
    DoorQueue::Spawn(*this, "CheckThePracticleLevel", "PracticleStudent", studentSlotTemplate,
                     studentSpawnPos.get(), studentParent.get(), numberOfStudents, studentPosGap, students,
                     studentAnimController, [this](std::size_t i, StudentModel& model) {
                         // Works are handed out in list order: pupil i carries work i.
                         if (!model.practicleContainer) {
                             engine::Log::Error("CheckThePracticleLevel: pupil " + model.studentName +
                                                    " has nowhere to carry work",
                                                this);
                             return;
                         }
                         engine::GameObject* work =
                             i < practicles.size() && practicles[i].practicle
                                 ? practicles[i].practicle.Instantiate(model.practicleContainer.get())
                                 : nullptr;
                         if (work) work->transform()->SetLocalScale(engine::Vector3(1));
                     });
}

void CheckThePracticleLevel::TapToStartButton() {
    if (started_ || finished_) return; // the prompt starts the queue once
    started_ = true;
    DoorQueue::PopVibrate();
    SoundManager::PlayButtonClick();
    StartStudentAction();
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
    const int index = currentStudentIndex;
    DoorQueue::WalkUp(student->transform(), studentCheckingPos.get(), CurrentAnimator(), studentSpeed,
                      [self = engine::Ref<CheckThePracticleLevel>(this), index] {
                          if (self && self->currentStudentIndex == index) self->Arrive();
                      });
}

void CheckThePracticleLevel::Arrive() {
    DoorQueue::SetWalking(CurrentAnimator(), false);
    if (scanParticles) scanParticles->Play();
    const int index = currentStudentIndex;
    engine::Ref<CheckThePracticleLevel> self(this);
    engine::Tweens::DelayedCall(kButtonsAfterArrival, [self, index] {
        if (self && self->currentStudentIndex == index && !self->finished_) self->ShowButtons(true);
    }).SetTarget(this);
}

void CheckThePracticleLevel::AllowButton() {
    const PracticleData* work = currentPracticle();
    if (!deciding_ || !work) return;
    const bool right = work->isCorrect;
    SoundManager::PlayButtonClick();
    ShowButtons(false);
    engine::Ref<StudentModel> model(CurrentModel());
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    if (anim) anim->SetTrigger(AnimParams::Happy);
    DoorQueue::Cheer(model, this);

    const std::string face = model ? model->faceSprite : std::string();
    DoorQueue::Judge(*this, face, right);
    if (!right) DoorQueue::ChargeFine(*this, kAcceptFine);

    const int index = currentStudentIndex;
    engine::Ref<CheckThePracticleLevel> self(this);
    engine::Tweens::DelayedCall(kLeaveDelay, [self, index, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        PracticleStudent* s = self->currentStudent();
        DoorQueue::WalkOut("CheckThePracticleLevel", s ? s->transform() : nullptr, self->allowPos.get(),
                           model, anim, kTurnSeconds, kExitWalkSeconds, [self, index] {
                               if (self && self->currentStudentIndex == index) self->NextStudent();
                           });
    }).SetTarget(this);
}

void CheckThePracticleLevel::DontAllowButton() {
    const PracticleData* work = currentPracticle();
    if (!deciding_ || !work) return;
    const bool wrongRefusal = work->isCorrect;
    SoundManager::PlayButtonClick();
    ShowButtons(false);
    StudentModel* model = CurrentModel();
    engine::Animator* anim = CurrentAnimator();
    if (anim) anim->SetTrigger(AnimParams::Sad);
    if (model) model->SetExpression(Expression::Shocked);
    const std::string face = model ? model->faceSprite : std::string();

    DoorQueue::Judge(*this, face, !wrongRefusal);
    if (wrongRefusal)
        GetAngry(); // the pupil stays until the fine is settled
    else
        StudentLeave(model, anim);
}

void CheckThePracticleLevel::GetAngry() {
    if (StudentModel* model = CurrentModel()) model->SetExpression(Expression::Angry);
    fine_.Open(fineUi.get());
}

void CheckThePracticleLevel::PayFineButton() {
    if (!fine_.open()) return;
    SettleFine(fine_.ticket(), kRefusalFine);
}

void CheckThePracticleLevel::DetentionButton() {
    if (!fine_.open()) return;
    // The reward may come late: it only settles the fine it was asked for.
    const int ticket = fine_.ticket();
    AdsManager::ShowRewardedAd(kDetentionPlacement,
                               [self = engine::Ref<CheckThePracticleLevel>(this), ticket] {
                                   if (self) self->SettleFine(ticket, 0);
                               });
}

void CheckThePracticleLevel::SettleFine(int ticket, int fine) {
    if (!fine_.Close(ticket, fineUi.get())) {
        engine::Log::Info("CheckThePracticleLevel: fine " + std::to_string(ticket) + " already settled",
                          this);
        return;
    }
    if (levelCompletePanel) levelCompletePanel->fineValue += fine;
    StudentLeave(CurrentModel(), CurrentAnimator());
}

void CheckThePracticleLevel::StudentLeave(StudentModel* model, engine::Animator* anim) {
    engine::Ref<StudentModel> modelRef(model);
    engine::Ref<engine::Animator> animRef(anim);
    engine::Ref<CheckThePracticleLevel> self(this);
    DoorQueue::Sulk(modelRef, this);

    const int index = currentStudentIndex;
    engine::Tweens::DelayedCall(kLeaveDelay, [self, index, modelRef, animRef] {
        if (!self || self->currentStudentIndex != index) return;
        PracticleStudent* s = self->currentStudent();
        DoorQueue::WalkOut("CheckThePracticleLevel", s ? s->transform() : nullptr, self->dontAllowPos.get(),
                           modelRef, animRef, kTurnSeconds, kExitWalkSeconds, [self, index] {
                               if (self && self->currentStudentIndex == index) self->NextStudent();
                           });
    }).SetTarget(this);
}

void CheckThePracticleLevel::NextStudent() {
    if (finished_) return;
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    if (DoorQueue::BreakDue(static_cast<std::size_t>(numberOfStudents), currentStudentIndex)) {
        ShowButtons(false);
        if (continuePanel) continuePanel->SetActive(true);
        return;
    }
    if (currentStudentIndex >= numberOfStudents)
        LevelFinished();
    else
        StartStudentAction();
}

void CheckThePracticleLevel::ContinueButton() {
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (currentStudentIndex >= numberOfStudents)
            LevelFinished();
        else
            StartStudentAction();
    });
}

void CheckThePracticleLevel::EndClassButton() {
    if (!BreakUp(continuePanel.get())) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

void CheckThePracticleLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    ShowButtons(false);
    if (correctParticleBg) correctParticleBg->SetActive(false);
    if (tapToStartPrompt) tapToStartPrompt->SetActive(false);
    CheckResultOptions options;
    options.numberOfStudents = numberOfStudents;
    options.spawnedStudents = static_cast<int>(students.size());
    options.writeTutorialKey = false;
    options.maleHurrayAudioClip = maleHurrayAudioClip;
    options.femaleHurrayAudioClip = femaleHurrayAudioClip;
    options.levelCompleteAudioClip = levelCompleteAudioClip;
    CheckResult::Run(*this, options);
}
