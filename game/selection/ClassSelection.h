#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flow/FlowHooks.h"
#include "game/progress/Day.h"
#include "game/settings/SoundManager.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
class TweenAnimation;
} // namespace engine

// The day's class offers as rooms on a table: page through them, see the
// title and pay range, take one (some through a rewarded ad). The first
// offer is dressed as the best offer.
class ClassSelection : public ClassSelectionBase {
public:
    engine::Ref<engine::Text> titleText; // carries a Localize for the term
    engine::Ref<engine::Text> payBarText;
    engine::Ref<engine::Button> prevButton, nextButton, confirmButton, confirmAdButton;
    engine::Ref<engine::GameObject> adIcon;
    int currentShowingClass = 0;
    engine::Ref<engine::Transform> tableCam;
    std::vector<engine::Ref<engine::Transform>> classPositions;
    std::vector<engine::Ref<engine::GameObject>> spawnedRooms;
    std::vector<SubjectData> datas;
    engine::Ref<engine::Transform> classParent;
    std::vector<engine::Ref<engine::Transform>> spawnPositions;
    engine::Ref<engine::Image> topBannerBG, priceBannerBG, payBG;
    engine::Ref<engine::GameObject> sparkles;
    SoundClip bestOfferAudioClip;
    std::vector<std::string> classSprites; // by SubjectType
    std::vector<std::string> classSpawnSprite;
    engine::Ref<engine::Image> classImage;
    engine::Color premiumSalaryColor = engine::Color::FromHex(0xFFD23F);
    engine::Color simpleSalaryColor = engine::Color::White();
    engine::Ref<engine::TweenAnimation> bestOffer;

    static constexpr float kTableMoveDuration = 0.4f;
    static constexpr const char* kRewardPlacement = "Reward_ Bst_offer_job";

    // Stored choice: the SubjectType of the taken class (room, question bank).
    static int SelectedClassIndex();
    static void SetSelectedClassIndex(int value);
    static int SelectedSubject();
    static void SetSelectedSubject(int value);

    void SetUp() override;
    void Next();
    void Prev();
    void ConfirmButton();
    void ConfirmAdButton();

    // The mini-game of the slot this selection waits to open (slot LevelNum,
    // a negative LevelNum reading as 0); decides the no-fade path.
    static LevelType WaitingLevelType();
    // The offer on display needs a rewarded ad.
    bool OfferNeedsAd() const;

    bool wantsUpdate() const override { return false; }

private:
    void TableMove(bool instant);
    void RefreshUi();
    void TakeClass(bool plainConfirm);
    void ClickFeedback();
    bool taking_ = false;
};
