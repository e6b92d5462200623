#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Image;
class Localize;
class Text;
} // namespace engine
class ClassRoom;

// The class shop: the offer panel a room's buy pad opens (picture, name,
// price), buying with cash or by a rewarded ad, and the unlock sequence it
// starts. A room is bought once: a second purchase of an unlocked room is
// refused.
class IdleClassShop : public engine::Component {
public:
    enum class ClassStatus { Food = 0, Geography = 1, GeneralKnowledge = 2, FilmTV = 3 };
    static constexpr int kClassCount = 4;

    engine::Ref<engine::Text> textClassPrice;
    engine::Ref<engine::Localize> textClassName;
    engine::Ref<engine::Image> imgClass;
    std::array<std::string, kClassCount> classSprite;
    engine::Ref<engine::GameObject> panelUnlockClass;
    engine::Ref<engine::GameObject> panelEnoughClass;
    engine::Ref<engine::GameObject> panelJoyStick;
    const std::array<std::string, kClassCount> className = {"Food", "Geography", "General Knowledge",
                                                            "Film & TV"};
    const std::array<std::string, kClassCount> classEventName = {"SU_Food_Class", "SU_Geography_Class",
                                                                 "SU_GK_Class", "SU_TV_Class"};
    const std::array<int, kClassCount> classPrice = {1000, 750, 200, 1000};
    engine::Ref<ClassRoom> currentClass;
    int ItemPrice = 0;
    int indexClassStatusPanel = 0;

    void OpenClassUnlockPanel(ClassRoom* room, ClassStatus classStatus);
    void UnlockClass();
    void OnClickUnlockReword();
    void RewordOnUnlock();
    void CancelUnlockClass();
    void ResetAfterUnlockClass();

    // Rooms bought in this process (what the automatic player counts).
    static int unlockedThisRun;

    bool wantsUpdate() const override { return false; }

private:
    // False (and the offer closed) when the room on offer is gone or already unlocked.
    bool OfferStillValid();
    void Unlock();
};
