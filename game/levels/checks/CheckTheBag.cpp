#include "game/levels/checks/CheckTheBag.h"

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
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckResult.h"
#include "game/levels/checks/CheckTheBagLevelValues.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

#include <algorithm>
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
        engine::Log::Error("CheckTheBag: a pupil has no exit to walk to");
        done();
        return;
    }
    const engine::Vector3 target = exit->position();
    engine::Ref<engine::Transform> slotRef(slot);
    engine::DORotateQuaternion(slot, exit->rotation(), CheckTheBag::kTurnSeconds)
        .OnComplete([slotRef, target, model, anim, done] {
            if (!slotRef) return;
            SetWalking(anim.get(), true);
            engine::DOMove(slotRef.get(), target, CheckTheBag::kExitWalkSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([model, anim, done] {
                    SetWalking(anim.get(), false);
                    if (model) model->gameObject()->SetActive(false);
                    done();
                });
        });
}

} // namespace

CheckTheBag::CheckTheBag() {
    type = LevelType::CheckTheBag;
    RewardCash = 10;
    instant = true;
}

CheckTheBagStudent* CheckTheBag::currentStudent() const {
    if (currentStudentIndex < 0 || currentStudentIndex >= static_cast<int>(students.size())) return nullptr;
    return students[currentStudentIndex].get();
}

StudentModel* CheckTheBag::CurrentModel() const {
    CheckTheBagStudent* s = currentStudent();
    return s ? s->model.get() : nullptr;
}

engine::Animator* CheckTheBag::CurrentAnimator() const {
    StudentModel* m = CurrentModel();
    return m ? m->animator.get() : nullptr;
}

void CheckTheBag::ShowButtons(bool show) {
    deciding_ = show;
    if (AllowDontAllowButtons) AllowDontAllowButtons->SetActive(show);
}

void CheckTheBag::StartLevel() {
    Level::StartLevel();
    if (auto* values = dynamic_cast<const CheckTheBagLevelValues*>(LevelValues.get()))
        numberOfStudents = values->numOfStudents;
    else
        engine::Log::Warning("CheckTheBag: no level values; " + std::to_string(numberOfStudents) + " pupils",
                             this);
    if (bellBar) bellBar->Setup(numberOfStudents);
    randomizedBagItems = GetRandomNonRepeatingBagItems(numberOfStudents);
    SpawnStudents();
}

std::vector<BagItem> CheckTheBag::GetRandomNonRepeatingBagItems(int count) const {
    std::vector<BagItem> items = bagItems;
    const int n = static_cast<int>(items.size());
    if (n == 0) {
        engine::Log::Warning("No allowed items found!", this);
        return {};
    }
    for (int i = 0; i < n; ++i)
        std::swap(items[i], items[engine::Random::Range(i, n)]);
    items.resize(std::clamp(count, 0, n));
    return items;
}

void CheckTheBag::SpawnStudents() {
    if (!studentSpawnPos || !studentSlotTemplate) {
        engine::Log::Error("CheckTheBag: no queue spot or slot template", this);
        return;
    }
    const engine::Vector3 head = studentSpawnPos->position();
    const engine::Quaternion rotation = studentSpawnPos->rotation();
    const engine::Vector3 forward = transform()->forward();
    std::vector<StudentSlotPlacement> placements;
    for (int i = 0; i < numberOfStudents; ++i) {
        engine::GameObject* go = studentSlotTemplate.Instantiate(
            head + forward * (studentPosGap * static_cast<float>(i)), rotation, studentParent.get());
        auto* slot = go ? go->GetComponent<CheckTheBagStudent>() : nullptr;
        if (!slot) {
            engine::Log::Error("CheckTheBag: the slot template built no CheckTheBagStudent", this);
            if (go) engine::Runtime::Current().Destroy(go);
            continue;
        }
        students.emplace_back(slot);
        placements.push_back({slot->transform(), slot->modelPos.get()});
    }

    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        engine::Log::Error("CheckTheBag: no GameManager to draw pupils from", this);
        return;
    }
    const std::vector<StudentModel*> models =
        StudentModelDraw::SpawnModels(gm->studentModelTemplates, placements, studentAnimController);
    for (std::size_t i = 0; i < models.size() && i < students.size(); ++i) {
        StudentModel* model = models[i];
        if (!model) continue;
        students[i]->model = model;
        model->SetExpression(engine::Random::Range(0, 3) == 1 ? Expression::Nerd : Expression::Idle);
        if (model->bag) model->bag->SetActive(true);
        model->RandomBagMaterial();
    }
}

void CheckTheBag::TapToStartButton() {
    if (started_) return; // the prompt starts the queue once
    started_ = true;
    PopVibrate();
    SoundManager::PlayButtonClick();
    StartStudentAction();
}

void CheckTheBag::StartStudentAction() {
    if (randomizedBagItems.empty()) {
        engine::Log::Error("randomizedBagItems is null or empty!", this);
        return;
    }
    CheckTheBagStudent* student = currentStudent();
    if (!student || !studentCheckingPos) return;

    SetWalking(CurrentAnimator(), true);
    const engine::Vector3 target = studentCheckingPos->position();
    const float distance = glm::length(target - student->transform()->position());
    const float seconds = studentSpeed > 0 ? distance / studentSpeed : 0.0f;
    const int index = currentStudentIndex;
    engine::DOMove(student->transform(), target, seconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<CheckTheBag>(this), index] {
            if (self && self->currentStudentIndex == index) self->Arrive();
        });
}

void CheckTheBag::Arrive() {
    SetWalking(CurrentAnimator(), false);
    if (scanParticles) scanParticles->Play();

    const int index = std::max(currentStudentIndex, 0) % static_cast<int>(randomizedBagItems.size());
    currentBagItem = randomizedBagItems[index];
    if (currentBagItem.sprite.empty()) {
        std::string message = "Sprite is null for BagItem at index {0}!";
        message.replace(message.find("{0}"), 3, std::to_string(index));
        engine::Log::Error(message, this);
        return;
    }

    if (itemImage) {
        itemImage->SetSprite(currentBagItem.sprite);
        itemImage->SetColor(currentBagItem.color);
        itemImage->transform()->SetLocalScale(engine::Vector3(1));
        itemImage->gameObject()->SetActive(true);
    }
    if (itemNameText) itemNameText->SetTerm(currentBagItem.name);
    if (bagImage) {
        bagImage->transform()->SetLocalScale(engine::Vector3(1));
        bagImage->gameObject()->SetActive(true);
    }
    if (scanFiller) {
        scanFiller->SetFillAmount(1);
        scanFiller->gameObject()->SetActive(true);
        engine::DOFillAmount(scanFiller.get(), 0, kScanSeconds);
    }

    engine::Ref<CheckTheBag> self(this);
    engine::Tweens::DelayedCall(kScanSeconds, [self] {
        if (!self) return;
        if (self->scanParticles) self->scanParticles->Stop();
        engine::Ref<engine::Image> item = self->itemImage;
        if (self->bagImage)
            engine::DOScale(self->bagImage->transform(), 0, 0.5f)
                .SetEase(engine::Ease::InBack)
                .SetDelay(0.25f)
                .SetUpdate(true)
                .OnComplete([item] {
                    if (item)
                        engine::DOScale(item->transform(), 2, 0.5f)
                            .SetEase(engine::Ease::OutBack)
                            .SetDelay(0.5f)
                            .SetUpdate(true);
                });
        engine::Tweens::DelayedCall(kButtonsAfterArrival - kScanSeconds, [self] {
            if (self && !self->finished_) self->ShowButtons(true);
        }).SetTarget(self.get());
    }).SetTarget(this);
}

void CheckTheBag::AllowButton() {
    if (!deciding_) return;
    SoundManager::PlayButtonClick();
    ShowButtons(false);
    CheckTheBagStudent* student = currentStudent();
    if (!student) return;
    engine::Ref<StudentModel> model = student->model;
    engine::Ref<engine::Animator> anim = model ? model->animator : engine::Ref<engine::Animator>();
    if (anim) anim->SetTrigger(AnimParams::Happy);
    if (model) model->SetExpression(Expression::HappyTeeth);
    engine::Tweens::DelayedCall(0.4f + 1.5f, [model] {
        if (model) model->SetExpression(Expression::Happy);
    }).SetTarget(this);

    const std::string face = model ? model->faceSprite : std::string();
    if (currentBagItem.allowed) {
        ++correctChoices;
        PopVibrate();
        if (levelCompletePanel) levelCompletePanel->AddFace(face, true);
    } else {
        NopeVibrate();
        if (levelCompletePanel) {
            levelCompletePanel->AddFace(face, false);
            levelCompletePanel->fineValue += kAllowFine;
        }
        if (FineText) FineText->SetActive(true);
    }

    const int index = currentStudentIndex;
    engine::Ref<CheckTheBag> self(this);
    engine::Tweens::DelayedCall(kAllowLeaveDelay, [self, index, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        CheckTheBagStudent* s = self->currentStudent();
        WalkOut(s ? s->transform() : nullptr, self->allowPos.get(), model, anim, [self, index] {
            if (self && self->currentStudentIndex == index) self->NextStudent();
        });
    }).SetTarget(this);
}

void CheckTheBag::DontAllowButton() {
    if (!deciding_) return;
    SoundManager::PlayButtonClick();
    ShowButtons(false);
    StudentModel* model = CurrentModel();
    engine::Animator* anim = CurrentAnimator();
    if (anim) anim->SetTrigger(AnimParams::Sad);
    if (model) model->SetExpression(Expression::Shocked);
    const std::string face = model ? model->faceSprite : std::string();

    if (currentBagItem.allowed) {
        // A wrong refusal: the pupil stays until the fine is settled.
        NopeVibrate();
        if (levelCompletePanel) levelCompletePanel->AddFace(face, false);
        GetAngry();
    } else {
        ++correctChoices;
        PopVibrate();
        if (levelCompletePanel) levelCompletePanel->AddFace(face, true);
        StudentLeave(model, anim);
    }
}

void CheckTheBag::GetAngry() {
    if (StudentModel* model = CurrentModel()) model->SetExpression(Expression::Angry);
    fineOpen_ = true;
    fineStudent_ = currentStudentIndex;
    ++fineTicket_;
    if (fineUi) fineUi->SetActive(true);
}

void CheckTheBag::PayFineButton() {
    if (!fineOpen_) return;
    SettleFine(fineTicket_, kRefusalFine);
}

void CheckTheBag::DetentionButton() {
    if (!fineOpen_) return;
    // The reward may come late (after the fine was paid, or for a later
    // pupil's panel): it only settles the fine it was asked for.
    const int ticket = fineTicket_;
    AdsManager::ShowRewardedAd(kDetentionPlacement, [self = engine::Ref<CheckTheBag>(this), ticket] {
        if (self) self->SettleFine(ticket, 0);
    });
}

void CheckTheBag::SettleFine(int ticket, int fine) {
    if (!fineOpen_ || fineTicket_ != ticket) {
        engine::Log::Info("CheckTheBag: fine " + std::to_string(ticket) + " already settled", this);
        return;
    }
    fineOpen_ = false;
    fineStudent_ = -1;
    if (fineUi) fineUi->SetActive(false);
    if (levelCompletePanel) levelCompletePanel->fineValue += fine;
    StudentLeave(CurrentModel(), CurrentAnimator());
}

void CheckTheBag::StudentLeave(StudentModel* model, engine::Animator* anim) {
    engine::Ref<StudentModel> modelRef(model);
    engine::Ref<engine::Animator> animRef(anim);
    engine::Tweens::DelayedCall(0.4f, [this_ = engine::Ref<CheckTheBag>(this), modelRef] {
        if (!modelRef) return;
        modelRef->SetExpression(Expression::TeethFace);
        const Expression next = engine::Random::Range(0, 2) == 1 ? Expression::Mouth : Expression::Sad;
        engine::Tweens::DelayedCall(1.0f, [modelRef, next] {
            if (modelRef) modelRef->SetExpression(next);
        }).SetTarget(this_.get());
    }).SetTarget(this);

    const int index = currentStudentIndex;
    engine::Ref<CheckTheBag> self(this);
    engine::Tweens::DelayedCall(kRefuseLeaveDelay, [self, index, modelRef, animRef] {
        if (!self || self->currentStudentIndex != index) return;
        CheckTheBagStudent* s = self->currentStudent();
        WalkOut(s ? s->transform() : nullptr, self->dontAllowPos.get(), modelRef, animRef, [self, index] {
            if (self && self->currentStudentIndex == index) self->NextStudent();
        });
    }).SetTarget(this);
}

void CheckTheBag::NextStudent() {
    if (finished_) return;
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    if (itemImage) itemImage->gameObject()->SetActive(false);
    if (students.size() > 2 && currentStudentIndex == 2) {
        if (continuePanel) continuePanel->SetActive(true);
        return;
    }
    if (currentStudentIndex >= numberOfStudents)
        LevelFinished();
    else
        StartStudentAction();
}

void CheckTheBag::ContinueButton() {
    if (!continuePanel || !continuePanel->activeSelf()) return;
    AdsManager::ShowInterstitilAd(kContinuePlacement, true);
    continuePanel->SetActive(false);
    engine::Tweens::DelayedCall(kBreakResumeDelay, [self = engine::Ref<CheckTheBag>(this)] {
        if (!self) return;
        if (self->currentStudentIndex >= self->numberOfStudents)
            self->LevelFinished();
        else
            self->StartStudentAction();
    }).SetTarget(this);
}

void CheckTheBag::EndClassButton() {
    if (!continuePanel || !continuePanel->activeSelf()) return;
    LevelFinished();
    continuePanel->SetActive(false);
}

void CheckTheBag::LevelFinished() {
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
