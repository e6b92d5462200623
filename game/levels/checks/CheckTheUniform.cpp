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
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

#include <string>

namespace {

void PopVibrate() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

void NopeVibrate() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapNopeVibrate();
}

void SetWalking(engine::Animator* anim, bool walking) {
    if (anim) anim->SetBool(AnimParams::Walking, walking);
}

} // namespace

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
    if (!studentSpawnPos || !studentSlotTemplate) {
        engine::Log::Error("CheckTheUniform: no queue spot or slot template", this);
        return;
    }
    std::vector<StudentSlotPlacement> placements;
    for (int i = 0; i < numberOfStudents; ++i) {
        engine::GameObject* go = studentSlotTemplate.Instantiate(
            studentSpawnPos->position(), studentSpawnPos->rotation(), studentParent.get());
        auto* slot = go ? go->GetComponent<CheckTheBagStudent>() : nullptr;
        if (!slot) {
            engine::Log::Error("CheckTheUniform: the slot template built no CheckTheBagStudent", this);
            if (go) engine::Runtime::Current().Destroy(go);
            continue;
        }
        students.emplace_back(slot);
        placements.push_back({slot->transform(), slot->modelPos.get()});
    }
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        engine::Log::Error("CheckTheUniform: no GameManager to draw pupils from", this);
        return;
    }
    const std::vector<StudentModel*> models =
        StudentModelDraw::SpawnModels(gm->studentModelTemplates, placements, studentAnimController);
    for (std::size_t i = 0; i < models.size() && i < students.size(); ++i) {
        StudentModel* model = models[i];
        if (!model) continue;
        students[i]->model = model;
        model->SetExpression(engine::Random::Range(0, 3) == 1 ? Expression::Nerd : Expression::Idle);
        if (engine::Random::Range(0, 2) == 1) model->RandomStain();
    }
}

void CheckTheUniform::TapToStartButton() {
    if (started_) return;
    started_ = true;
    PopVibrate();
    SoundManager::PlayButtonClick();
    StartStudentAction();
}

void CheckTheUniform::StartStudentAction() {
    CheckTheBagStudent* student = currentStudent();
    if (!student || !studentCheckingPos) return;
    StudentModel* model = CurrentModel();
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    SetWalking(anim.get(), true);
    const engine::Vector3 target = studentCheckingPos->position();
    const float distance = glm::length(target - student->transform()->position());
    const float seconds = studentSpeed > 0 ? distance / studentSpeed : 0.0f;
    const int index = currentStudentIndex;
    engine::Ref<CheckTheUniform> self(this);
    engine::DOMove(student->transform(), target, seconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, index, anim] {
            if (!self || self->currentStudentIndex != index) return;
            CheckTheBagStudent* s = self->currentStudent();
            if (!s || !self->studentCheckingPos) return;
            engine::DORotateQuaternion(s->transform(), self->studentCheckingPos->rotation(),
                                       kTurnToCheckSeconds)
                .OnComplete([self, index, anim] {
                    SetWalking(anim.get(), false);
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
        if (model) model->SetExpression(Expression::HappyTeeth);
        engine::Tweens::DelayedCall(0.4f + 1.5f, [model] {
            if (model) model->SetExpression(Expression::Happy);
        }).SetTarget(this);
    } else {
        if (model) model->SetExpression(Expression::Shocked);
        engine::Tweens::DelayedCall(0.4f, [self = engine::Ref<CheckTheUniform>(this), model] {
            if (!model) return;
            model->SetExpression(Expression::TeethFace);
            const Expression next = engine::Random::Range(0, 2) == 1 ? Expression::Mouth : Expression::Sad;
            engine::Tweens::DelayedCall(1.0f, [model, next] {
                if (model) model->SetExpression(next);
            }).SetTarget(self.get());
        }).SetTarget(this);
    }

    // Right: let a clean pupil in, or turn a stained one away.
    const bool right = allow != currentDirty();
    const std::string face = model ? model->faceSprite : std::string();
    if (right) {
        PopVibrate();
        ++correctChoices;
    } else {
        NopeVibrate();
        if (FineText) FineText->SetActive(true);
        if (levelCompletePanel) levelCompletePanel->fineValue += kWrongFine;
    }
    if (levelCompletePanel) levelCompletePanel->AddFace(face, right);

    const int index = currentStudentIndex;
    engine::Ref<CheckTheUniform> self(this);
    engine::Tweens::DelayedCall(kLeaveDelay, [self, index, allow, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        CheckTheBagStudent* s = self->currentStudent();
        engine::Transform* exit = allow ? self->allowPos.get() : self->dontAllowPos.get();
        if (!s || !exit) {
            self->NextStudent();
            return;
        }
        engine::Ref<engine::Transform> slot(s->transform());
        const engine::Vector3 target = exit->position();
        engine::DORotateQuaternion(slot.get(), exit->rotation(), kTurnSeconds)
            .OnComplete([self, index, slot, target, model, anim] {
                if (!slot) return;
                SetWalking(anim.get(), true);
                engine::DOMove(slot.get(), target, kExitWalkSeconds)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self, index, model, anim] {
                        SetWalking(anim.get(), false);
                        if (model) model->gameObject()->SetActive(false);
                        if (self && self->currentStudentIndex == index) self->NextStudent();
                    });
            });
    }).SetTarget(this);
}

void CheckTheUniform::NextStudent() {
    if (finished_) return;
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    if (students.size() > 2 && currentStudentIndex == 2) {
        if (continuePanel) continuePanel->SetActive(true);
        return;
    }
    if (currentStudentIndex >= numberOfStudents)
        LevelFinished();
    else
        StartStudentAction();
}

void CheckTheUniform::ContinueButton() {
    if (!continuePanel || !continuePanel->activeSelf()) return;
    AdsManager::ShowInterstitilAd("Continue", true);
    continuePanel->SetActive(false);
    engine::Tweens::DelayedCall(kBreakResumeDelay, [self = engine::Ref<CheckTheUniform>(this)] {
        if (!self) return;
        if (self->currentStudentIndex >= self->numberOfStudents)
            self->LevelFinished();
        else
            self->StartStudentAction();
    }).SetTarget(this);
}

void CheckTheUniform::EndClassButton() {
    if (!continuePanel || !continuePanel->activeSelf()) return;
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
