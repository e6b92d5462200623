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

// Turn to the exit's rotation, walk to it, hide the pupil, then `done`.
void WalkOut(engine::Transform* slot, engine::Transform* exit, engine::Ref<StudentModel> model,
             engine::Ref<engine::Animator> anim, std::function<void()> done) {
    if (!slot || !exit) {
        engine::Log::Error("CheckThePracticleLevel: a pupil has no exit to walk to");
        done();
        return;
    }
    const engine::Vector3 target = exit->position();
    engine::Ref<engine::Transform> slotRef(slot);
    engine::DORotateQuaternion(slot, exit->rotation(), CheckThePracticleLevel::kTurnSeconds)
        .OnComplete([slotRef, target, model, anim, done] {
            if (!slotRef) return;
            SetWalking(anim.get(), true);
            engine::DOMove(slotRef.get(), target, CheckThePracticleLevel::kExitWalkSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([model, anim, done] {
                    SetWalking(anim.get(), false);
                    if (model) model->gameObject()->SetActive(false);
                    done();
                });
        });
}

} // namespace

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
    if (!studentSpawnPos || !studentSlotTemplate) {
        engine::Log::Error("CheckThePracticleLevel: no queue spot or slot template", this);
        return;
    }
    const engine::Vector3 head = studentSpawnPos->position();
    const engine::Quaternion rotation = studentSpawnPos->rotation();
    const engine::Vector3 forward = transform()->forward();
    std::vector<StudentSlotPlacement> placements;
    for (int i = 0; i < numberOfStudents; ++i) {
        engine::GameObject* go = studentSlotTemplate.Instantiate(
            head + forward * (studentPosGap * static_cast<float>(i)), rotation, studentParent.get());
        auto* slot = go ? go->GetComponent<PracticleStudent>() : nullptr;
        if (!slot) {
            engine::Log::Error("CheckThePracticleLevel: the slot template built no PracticleStudent", this);
            if (go) engine::Runtime::Current().Destroy(go);
            continue;
        }
        students.emplace_back(slot);
        placements.push_back({slot->transform(), slot->modelPos.get()});
    }

    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        engine::Log::Error("CheckThePracticleLevel: no GameManager to draw pupils from", this);
        return;
    }
    const std::vector<StudentModel*> models =
        StudentModelDraw::SpawnModels(gm->studentModelTemplates, placements, studentAnimController);
    for (std::size_t i = 0; i < models.size() && i < students.size(); ++i) {
        StudentModel* model = models[i];
        if (!model) continue;
        students[i]->model = model;
        model->SetExpression(engine::Random::Range(0, 3) == 1 ? Expression::Nerd : Expression::Idle);
        // Works are handed out in list order: pupil i carries work i.
        if (!model->practicleContainer) {
            engine::Log::Error(
                "CheckThePracticleLevel: pupil " + model->studentName + " has nowhere to carry work", this);
            continue;
        }
        engine::GameObject* work = i < practicles.size() && practicles[i].practicle
                                       ? practicles[i].practicle.Instantiate(model->practicleContainer.get())
                                       : nullptr;
        if (work) work->transform()->SetLocalScale(engine::Vector3(1));
    }
}

void CheckThePracticleLevel::TapToStartButton() {
    if (started_ || finished_) return; // the prompt starts the queue once
    started_ = true;
    PopVibrate();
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
    SetWalking(CurrentAnimator(), true);
    const engine::Vector3 target = studentCheckingPos->position();
    const float distance = glm::length(target - student->transform()->position());
    const float seconds = studentSpeed > 0 ? distance / studentSpeed : 0.0f;
    const int index = currentStudentIndex;
    engine::DOMove(student->transform(), target, seconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<CheckThePracticleLevel>(this), index] {
            if (self && self->currentStudentIndex == index) self->Arrive();
        });
}

void CheckThePracticleLevel::Arrive() {
    SetWalking(CurrentAnimator(), false);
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
    if (model) model->SetExpression(Expression::HappyTeeth);
    engine::Tweens::DelayedCall(0.4f + 1.5f, [model] {
        if (model) model->SetExpression(Expression::Happy);
    }).SetTarget(this);

    const std::string face = model ? model->faceSprite : std::string();
    if (right) {
        PopVibrate();
        ++correctChoices;
        if (levelCompletePanel) levelCompletePanel->AddFace(face, true);
    } else {
        NopeVibrate();
        if (levelCompletePanel) {
            levelCompletePanel->AddFace(face, false);
            levelCompletePanel->fineValue += kAcceptFine;
        }
        if (FineText) FineText->SetActive(true);
    }

    const int index = currentStudentIndex;
    engine::Ref<CheckThePracticleLevel> self(this);
    engine::Tweens::DelayedCall(kLeaveDelay, [self, index, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        PracticleStudent* s = self->currentStudent();
        WalkOut(s ? s->transform() : nullptr, self->allowPos.get(), model, anim, [self, index] {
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

    if (wrongRefusal) {
        // The pupil stays until the fine is settled.
        NopeVibrate();
        if (levelCompletePanel) levelCompletePanel->AddFace(face, false);
        GetAngry();
    } else {
        PopVibrate();
        ++correctChoices;
        if (levelCompletePanel) levelCompletePanel->AddFace(face, true);
        StudentLeave(model, anim);
    }
}

void CheckThePracticleLevel::GetAngry() {
    if (StudentModel* model = CurrentModel()) model->SetExpression(Expression::Angry);
    fineOpen_ = true;
    ++fineTicket_;
    if (fineUi) fineUi->SetActive(true);
}

void CheckThePracticleLevel::PayFineButton() {
    if (!fineOpen_) return;
    SettleFine(fineTicket_, kRefusalFine);
}

void CheckThePracticleLevel::DetentionButton() {
    if (!fineOpen_) return;
    // The reward may come late (after the fine was paid, or for a later
    // pupil's panel): it only settles the fine it was asked for.
    const int ticket = fineTicket_;
    AdsManager::ShowRewardedAd(kDetentionPlacement,
                               [self = engine::Ref<CheckThePracticleLevel>(this), ticket] {
                                   if (self) self->SettleFine(ticket, 0);
                               });
}

void CheckThePracticleLevel::SettleFine(int ticket, int fine) {
    if (!fineOpen_ || fineTicket_ != ticket) {
        engine::Log::Info("CheckThePracticleLevel: fine " + std::to_string(ticket) + " already settled",
                          this);
        return;
    }
    fineOpen_ = false;
    if (fineUi) fineUi->SetActive(false);
    if (levelCompletePanel) levelCompletePanel->fineValue += fine;
    StudentLeave(CurrentModel(), CurrentAnimator());
}

void CheckThePracticleLevel::StudentLeave(StudentModel* model, engine::Animator* anim) {
    engine::Ref<StudentModel> modelRef(model);
    engine::Ref<engine::Animator> animRef(anim);
    engine::Ref<CheckThePracticleLevel> self(this);
    engine::Tweens::DelayedCall(0.4f, [self, modelRef] {
        if (!modelRef) return;
        modelRef->SetExpression(Expression::TeethFace);
        const Expression next = engine::Random::Range(0, 2) == 1 ? Expression::Mouth : Expression::Sad;
        engine::Tweens::DelayedCall(1.0f, [modelRef, next] {
            if (modelRef) modelRef->SetExpression(next);
        }).SetTarget(self.get());
    }).SetTarget(this);

    const int index = currentStudentIndex;
    engine::Tweens::DelayedCall(kLeaveDelay, [self, index, modelRef, animRef] {
        if (!self || self->currentStudentIndex != index) return;
        PracticleStudent* s = self->currentStudent();
        WalkOut(s ? s->transform() : nullptr, self->dontAllowPos.get(), modelRef, animRef, [self, index] {
            if (self && self->currentStudentIndex == index) self->NextStudent();
        });
    }).SetTarget(this);
}

void CheckThePracticleLevel::NextStudent() {
    if (finished_) return;
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    if (numberOfStudents > 2 && currentStudentIndex == 2) {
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
    if (!continuePanel || !continuePanel->activeSelf()) return;
    AdsManager::ShowInterstitilAd(kContinuePlacement, true);
    continuePanel->SetActive(false);
    engine::Tweens::DelayedCall(kBreakResumeDelay, [self = engine::Ref<CheckThePracticleLevel>(this)] {
        if (!self) return;
        if (self->currentStudentIndex >= self->numberOfStudents)
            self->LevelFinished();
        else
            self->StartStudentAction();
    }).SetTarget(this);
}

void CheckThePracticleLevel::EndClassButton() {
    if (!continuePanel || !continuePanel->activeSelf()) return;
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
