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
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

#include <algorithm>
#include <string>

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
    DoorQueue::Spawn(*this, "CheckTheBag", "CheckTheBagStudent", studentSlotTemplate, studentSpawnPos.get(),
                     studentParent.get(), numberOfStudents, studentPosGap, students, studentAnimController,
                     [](std::size_t, StudentModel& model) {
                         if (model.bag) model.bag->SetActive(true);
                         model.RandomBagMaterial();
                     });
}

void CheckTheBag::TapToStartButton() {
    if (started_) return; // the prompt starts the queue once
    started_ = true;
    DoorQueue::PopVibrate();
    SoundManager::PlayButtonClick();
    StartStudentAction();
}

void CheckTheBag::StartStudentAction() {
    if (randomizedBagItems.empty()) {
        // Nothing to scan: end the class through the normal result rather than
        // leave the player at a queue that never moves.
        engine::Log::Error("randomizedBagItems is null or empty!", this);
        engine::Log::Error("CheckTheBag: no bag item to show; ending the class", this);
        LevelFinished();
        return;
    }
    CheckTheBagStudent* student = currentStudent();
    if (!student || !studentCheckingPos) return;

    const int index = currentStudentIndex;
    DoorQueue::WalkUp(student->transform(), studentCheckingPos.get(), CurrentAnimator(), studentSpeed,
                      [self = engine::Ref<CheckTheBag>(this), index] {
                          if (self && self->currentStudentIndex == index) self->Arrive();
                      });
}

void CheckTheBag::Arrive() {
    DoorQueue::SetWalking(CurrentAnimator(), false);
    if (scanParticles) scanParticles->Play();

    const int index = std::max(currentStudentIndex, 0) % static_cast<int>(randomizedBagItems.size());
    currentBagItem = randomizedBagItems[index];
    if (currentBagItem.sprite.empty()) {
        std::string message = "Sprite is null for BagItem at index {0}!";
        message.replace(message.find("{0}"), 3, std::to_string(index));
        engine::Log::Error(message, this);
        engine::Log::Error("CheckTheBag: a bag item has no picture; ending the class", this);
        LevelFinished();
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
        // Real time, like the scan's own timer, so the bar empties as the buttons come.
        engine::DOFillAmount(scanFiller.get(), 0, kScanSeconds).SetUpdate(true).SetTarget(this);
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
    DoorQueue::Cheer(model, this);

    const std::string face = model ? model->faceSprite : std::string();
    DoorQueue::Judge(*this, face, currentBagItem.allowed);
    if (!currentBagItem.allowed) DoorQueue::ChargeFine(*this, kAllowFine);

    const int index = currentStudentIndex;
    engine::Ref<CheckTheBag> self(this);
    engine::Tweens::DelayedCall(kAllowLeaveDelay, [self, index, model, anim] {
        if (!self || self->currentStudentIndex != index) return;
        CheckTheBagStudent* s = self->currentStudent();
        DoorQueue::WalkOut("CheckTheBag", s ? s->transform() : nullptr, self->allowPos.get(), model, anim,
                           kTurnSeconds, kExitWalkSeconds, [self, index] {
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

    DoorQueue::Judge(*this, face, !currentBagItem.allowed);
    if (currentBagItem.allowed)
        GetAngry(); // a wrong refusal: the pupil stays until the fine is settled
    else
        StudentLeave(model, anim);
}

void CheckTheBag::GetAngry() {
    if (StudentModel* model = CurrentModel()) model->SetExpression(Expression::Angry);
    fine_.Open(fineUi.get());
}

void CheckTheBag::PayFineButton() {
    if (!fine_.open()) return;
    SettleFine(fine_.ticket(), kRefusalFine);
}

void CheckTheBag::DetentionButton() {
    if (!fine_.open()) return;
    // The reward may come late: it only settles the fine it was asked for.
    const int ticket = fine_.ticket();
    AdsManager::ShowRewardedAd(kDetentionPlacement, [self = engine::Ref<CheckTheBag>(this), ticket] {
        if (self) self->SettleFine(ticket, 0);
    });
}

void CheckTheBag::SettleFine(int ticket, int fine) {
    if (!fine_.Close(ticket, fineUi.get())) {
        engine::Log::Info("CheckTheBag: fine " + std::to_string(ticket) + " already settled", this);
        return;
    }
    if (levelCompletePanel) levelCompletePanel->fineValue += fine;
    StudentLeave(CurrentModel(), CurrentAnimator());
}

void CheckTheBag::StudentLeave(StudentModel* model, engine::Animator* anim) {
    engine::Ref<StudentModel> modelRef(model);
    engine::Ref<engine::Animator> animRef(anim);
    DoorQueue::Sulk(modelRef, this);

    const int index = currentStudentIndex;
    engine::Ref<CheckTheBag> self(this);
    engine::Tweens::DelayedCall(kRefuseLeaveDelay, [self, index, modelRef, animRef] {
        if (!self || self->currentStudentIndex != index) return;
        CheckTheBagStudent* s = self->currentStudent();
        DoorQueue::WalkOut("CheckTheBag", s ? s->transform() : nullptr, self->dontAllowPos.get(), modelRef,
                           animRef, kTurnSeconds, kExitWalkSeconds, [self, index] {
                               if (self && self->currentStudentIndex == index) self->NextStudent();
                           });
    }).SetTarget(this);
}

void CheckTheBag::NextStudent() {
    if (finished_) return;
    if (bellBar) bellBar->Fill(currentStudentIndex);
    ++currentStudentIndex;
    if (itemImage) itemImage->gameObject()->SetActive(false);
    if (DoorQueue::BreakDue(students.size(), currentStudentIndex)) {
        if (continuePanel) continuePanel->SetActive(true);
        return;
    }
    if (currentStudentIndex >= numberOfStudents)
        LevelFinished();
    else
        StartStudentAction();
}

void CheckTheBag::ContinueButton() {
    ResumeAfterBreak(continuePanel.get(), [this] {
        if (currentStudentIndex >= numberOfStudents)
            LevelFinished();
        else
            StartStudentAction();
    });
}

void CheckTheBag::EndClassButton() {
    if (!BreakUp(continuePanel.get())) return;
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
