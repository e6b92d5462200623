#pragma once

#include "game/levels/checks/BagItem.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/DoorCheckLevel.h"

#include <vector>

namespace engine {
class Image;
class Localize;
class ParticleSystem;
} // namespace engine

// Pupils queue at the door, walk up one by one, their bag is scanned and the
// teacher allows or refuses the item found. Allowing a forbidden item is
// fined 10; refusing an allowed one makes the pupil angry and the teacher
// pays 20 or sends the pupil to detention (a rewarded ad). After the second
// of more than two pupils the break panel offers to go on or end the class.
class CheckTheBag : public FinedDoorCheck<CheckTheBagStudent> {
public:
    CheckTheBag();

    engine::Ref<engine::ParticleSystem> scanParticles;
    engine::Ref<engine::Image> bagImage;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Image> scanFiller;
    std::vector<BagItem> bagItems;
    std::vector<BagItem> randomizedBagItems;
    BagItem currentBagItem;
    // The caption under the item picture (the item's term).
    engine::Ref<engine::Localize> itemNameText;

    static constexpr int kAllowFine = 10;
    // Timeline, seconds of real time.
    static constexpr float kScanSeconds = 1.5f;
    static constexpr float kButtonsAfterArrival = 3.0f;
    static constexpr float kAllowLeaveDelay = 2.0f;
    static constexpr float kRefuseLeaveDelay = 2.4f;

    void StartLevel() override;

    void AllowButton() override;
    void DontAllowButton() override;

    std::vector<BagItem> GetRandomNonRepeatingBagItems(int count) const;
    void SpawnStudents();
    void StartStudentAction() override;

private:
    void Arrive() override;
    void StudentDone() override;
};
