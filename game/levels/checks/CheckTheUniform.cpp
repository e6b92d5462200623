#include "game/levels/checks/CheckTheUniform.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckResult.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/CheckTheUniformLevelValues.h"
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

#include <string>

CheckTheUniform::CheckTheUniform() {
    type = LevelType::CheckTheUniform;
    RewardCash = 10;
    instant = true;
}

CheckTheBagStudent* CheckTheUniform::currentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

StudentModel* CheckTheUniform::CurrentModel() const {
    CheckTheBagStudent* s = currentStudent();
    return s ? s->model.get() : nullptr;
}

bool CheckTheUniform::currentDirty() const {
    StudentModel* m = CurrentModel();
    return m && m->IsUniformDirty;
}

void CheckTheUniform::ShowButtons(bool show) {
    deciding_ = show;
    if (AllowDontAllowButtons) AllowDontAllowButtons->SetActive(show);
}

void CheckTheUniform::StartLevel() {
    Level::StartLevel();
    if (auto* values = dynamic_cast<const CheckTheUniformLevelValues*>(LevelValues.get()))
        numberOfStudents = values->numOfStudents;
    else
        engine::Log::Warning(
            "CheckTheUniform: no level values; " + std::to_string(numberOfStudents) + " pupils", this);
    if (bellBar) bellBar->Setup(numberOfStudents);
    SpawnStudents();
}

void CheckTheUniform::SpawnStudents() {
    // The slots all start at the spawn point; about half the pupils come stained.
    DoorQueue::Spawn(*this, "CheckTheUniform", "CheckTheBagStudent", studentSlotTemplate,
                     studentSpawnPos.get(), studentParent.get(), numberOfStudents, 0.0f, students,
                     studentAnimController, [](std::size_t, StudentModel& model) {
                         if (engine::Random::Range(0, 2) == 1) model.RandomStain();
                     });
}

void CheckTheUniform::TapToStartButton() {
    if (started_) return;
    started_ = true;
    DoorQueue::PopVibrate();
    SoundManager::PlayButtonClick();
    StartStudentAction();
}

void CheckTheUniform::StartStudentAction() {
    CheckTheBagStudent* student = currentStudent();
    if (!student || !studentCheckingPos) return;
    StudentModel* model = CurrentModel();
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    const int index = currentStudentIndex;
    engine::Ref<CheckTheUniform> self(this);
    DoorQueue::WalkUp(student->transform(), studentCheckingPos.get(), anim.get(), studentSpeed,
                      [self, index, anim] {
                          if (!self || self->currentStudentIndex != index) return;
                          CheckTheBagStudent* s = self->currentStudent();
                          if (!s || !self->studentCheckingPos) return;
                          engine::DORotateQuaternion(s->transform(), self->studentCheckingPos->rotation(),
                                                     kTurnToCheckSeconds)
                              .OnComplete([self, index, anim] {
                                  DoorQueue::SetWalking(anim.get(), false);
                                  engine::Tweens::DelayedCall(kButtonsDelay, [self, index] {
                                      if (self && self->currentStudentIndex == index && !self->finished_)
                                          self->ShowButtons(true);
                                  }).SetTarget(self.get());
                              });
                      });
}

void CheckTheUniform::AllowButton() {
    Decide(true);
}

void CheckTheUniform::DontAllowButton() {
    Decide(false);
}

void CheckTheUniform::Decide(bool allow) {
    if (!deciding_) return;
    SoundManager::PlayButtonClick();
    ShowButtons(false);
    engine::Ref<StudentModel> model(CurrentModel());
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    if (anim) anim->SetTrigger(allow ? AnimParams::Happy : AnimParams::Sad);
    if (allow) {
        DoorQueue::Cheer(model, this);
    } else {
        if (model) model->SetExpression(Expression::Shocked);
        DoorQueue::Sulk(model, this);
    }

    // Right: let a clean pupil in, or turn a stained one away.
    const bool right = allow != currentDirty();
    const std::string face = model ? model->faceSprite : std::string();
    DoorQueue::Judge(*this, face, right);
    if (!right) DoorQueue::ChargeFine(*this, kWrongFine);

    const int index = currentStudentIndex;
    engine::Ref<CheckTheUniform> self(this);
    engine::Tweens::DelayedCall(kLeaveDelay, [self, index, allow, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        CheckTheBagStudent* s = self->currentStudent();
        engine::Transform* exit = allow ? self->allowPos.get() : self->dontAllowPos.get();
        DoorQueue::WalkOut("CheckTheUniform", s ? s->transform() : nullptr, exit, model, anim, kTurnSeconds,
                           kExitWalkSeconds, [self, index] {
                               if (self && self->currentStudentIndex == index) self->NextStudent();
                           });
    }).SetTarget(this);
}

void CheckTheUniform::NextStudent() {
    if (finished_) return;
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    if (DoorQueue::BreakDue(students.size(), currentStudentIndex)) {
        if (continuePanel) continuePanel->SetActive(true);
        return;
    }
    if (currentStudentIndex >= numberOfStudents)
        LevelFinished();
    else
        StartStudentAction();
}

void CheckTheUniform::ContinueButton() {
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (currentStudentIndex >= numberOfStudents)
            LevelFinished();
        else
            StartStudentAction();
    });
}

void CheckTheUniform::EndClassButton() {
    if (!BreakUp(continuePanel.get())) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

void CheckTheUniform::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    ShowButtons(false);
    CheckResultOptions options;
    options.numberOfStudents = numberOfStudents;
    options.spawnedStudents = static_cast<int>(students.size());
    options.maleHurrayAudioClip = maleHurrayAudioClip;
    options.femaleHurrayAudioClip = femaleHurrayAudioClip;
    options.levelCompleteAudioClip = levelCompleteAudioClip;
    CheckResult::Run(*this, options);
}
