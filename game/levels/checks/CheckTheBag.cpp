/*
 * Runs a door check in which each pupil's bag is scanned and the player judges the item found.
 * StartLevel draws a shuffled list of items and spawns the queue; StartStudentAction then walks
 * the current pupil up, and Arrive picks that pupil's item, plays the scan and brings up the
 * buttons. The item stays in currentBagItem, which both buttons read to judge the decision, so
 * Arrive has to run before either of them. An empty item list or an item without a picture ends
 * the class through LevelFinished.
 */
#include "game/levels/checks/CheckTheBag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/level/BellBar.h"
#include "game/levels/checks/CheckTheBagLevelValues.h"
#include "game/levels/checks/DoorQueue.h"
#include "game/levels/students/StudentModel.h"

#include <algorithm>
#include <string>

CheckTheBag::CheckTheBag() : FinedDoorCheck("CheckTheBag", "CheckTheBagStudent", kRefuseLeaveDelay) {
    type = LevelType::CheckTheBag;
    RewardCash = 10;
    instant = true;
}

void CheckTheBag::StartLevel() {
    Level::StartLevel();
    // Comes first because the bell bar, the item draw and the queue below all depend on the pupil
    // count.
    ReadStudentCount<CheckTheBagLevelValues>();
    if (bellBar) bellBar->Setup(numberOfStudents);
    randomizedBagItems = GetRandomNonRepeatingBagItems(numberOfStudents);
    SpawnStudents();
}

// Shuffles a copy of the catalogue and cuts it to count, leaving bagItems untouched. No catalogue
// entry is drawn twice, though two entries with equal content can both appear. The clamp means 6
// pupils with 4 items get a list of 4, and a negative count gives an empty list.
std::vector<BagItem> CheckTheBag::GetRandomNonRepeatingBagItems(int count) const {
    std::vector<BagItem> items = bagItems;
    const int n = static_cast<int>(items.size());
    if (n == 0) {
        engine::Log::Warning("No allowed items found!", this);
        return {};
    }
    // Each slot swaps with one from itself onward, so slots already filled are not disturbed.
    // Drawing the slot itself simply leaves the item in place.
    for (int i = 0; i < n; ++i)
        std::swap(items[i], items[engine::Random::Range(i, n)]);
    items.resize(std::clamp(count, 0, n));
    return items;
}

void CheckTheBag::SpawnStudents() {
    SpawnQueue(studentPosGap, [](std::size_t, StudentModel& model) {
        if (model.bag) model.bag->SetActive(true);
        model.RandomBagMaterial();
    });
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
    WalkCurrentUp();
}

void CheckTheBag::Arrive() {
    DoorQueue::SetWalking(CurrentAnimator(), false);
    if (scanParticles) scanParticles->Play();

    // Wraps round when there are more pupils than items: with 4 items, pupil index 5 gets item 1.
    // The modulo needs a non-empty list, which StartStudentAction checks before anyone walks up. A
    // negative index counts as 0.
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
        // The last scan's tween may have left the picture at scale 2 and the bag at 0, so both are
        // put back to 1 for this pupil.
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
    // Seconds after arrival: the scan stops at 1.5, the bag shrinks from 1.75 to 2.25, and the
    // item grows from 2.75 to 3.25. The buttons come at 3.0, while the item is still growing.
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
                    // The growth hangs on the end of the bag's shrinking, so without a bag image
                    // the item stays at scale 1.
                    if (item)
                        engine::DOScale(item->transform(), 2, 0.5f)
                            .SetEase(engine::Ease::OutBack)
                            .SetDelay(0.5f)
                            .SetUpdate(true);
                });
        engine::Tweens::DelayedCall(kButtonsAfterArrival - kScanSeconds, [self] {
            // Tested again here because the class may have finished during the wait.
            if (self && !self->finished_) self->ShowButtons(true);
        }).SetTarget(self.get());
    }).SetTarget(this);
}

void CheckTheBag::AllowButton() {
    if (!BeginDecision() || !currentStudent()) return;
    LetIn(currentBagItem.allowed, kAllowFine, kAllowLeaveDelay);
}

void CheckTheBag::DontAllowButton() {
    if (!BeginDecision()) return;
    TurnAway(currentBagItem.allowed);
}

// Hides the judged item so it does not stay on screen while the next pupil walks up; Arrive shows
// the picture again.
void CheckTheBag::StudentDone() {
    if (itemImage) itemImage->gameObject()->SetActive(false);
}
