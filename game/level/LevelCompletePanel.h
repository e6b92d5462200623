#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/progress/ProgressEnums.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Localize;
class RectTransform;
class Text;
class Transform;
} // namespace engine

// The completion screen of a graded level: faces, fines, net salary, stars
// and the moving multiplier arrow that multiplies the salary for a rewarded ad.
class LevelCompletePanel : public engine::Component {
public:
    struct MultiplierZone {
        float startX = 0;
        float endX = 0;
        int multiplier = 1;
    };

    engine::Ref<engine::GameObject> endOfDayIcon;
    engine::Ref<engine::Transform> characterFacesParent;
    engine::Prefab faceImgTemplateTick; // an image (in the root or its first child)
    engine::Prefab faceImgTemplateCross;
    engine::Ref<engine::Localize> correctChoicesText;
    engine::Ref<engine::Text> GoodBadText;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::Text> FineText;
    engine::Ref<engine::Text> NetRewardText;
    engine::Ref<engine::GameObject> Shower;
    engine::Ref<engine::GameObject> RewardAdItems;
    engine::Ref<engine::Image> gradeImg;
    std::vector<std::string> grades;
    engine::Ref<engine::GameObject> starsParent;
    std::vector<engine::Ref<engine::GameObject>> filledStars;
    engine::Ref<engine::Text> multiplyerButtonText;
    int fineValue = 0;
    int rewardValue = 0;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::RectTransform> bar;
    engine::Ref<engine::Button> stopButton;
    engine::Ref<engine::Text> buttonText;
    float moveSpeed = 400;
    bool movingRight = true;
    bool isMoving = true;
    std::vector<MultiplierZone> zones;
    int finalMultiplier = 1;
    // The bar the arrow travels (with its zones); hidden with the stop button
    // when there is nothing to multiply.
    engine::Ref<engine::GameObject> multiplierBar;

    // Beside the faces: "+N" for the judged pupils beyond the four faces shown,
    // so the row and the count line always tell the same story.
    engine::Ref<engine::Text> moreFacesText;

    // The count line the player reads: in the level's own words when the
    // language has a term "Result_" + the level type's name (CORRECT of TOTAL),
    // else correctChoicesText's sentence. Without it, correctChoicesText shows.
    engine::Ref<engine::Localize> countText;
    void ShowCount(LevelType levelType, int correct, int total);
    // Pupils judged so far (every AddFace call, also beyond the four faces shown).
    int facesJudged() const { return facesJudged_; }

    // A net amount as the panel shows it: "+$46" for a gain, "-$46" for a loss.
    static std::string CashText(int amount);
    // The multiplier bar and its "Get more" button are offered only for a
    // positive net: multiplying a loss (or nothing) would only cost the player.
    void OfferMultiplier(bool offered);
    bool multiplierOffered() const { return multiplierOffered_; }

    // Adds max(correct - total + 3, 1) stars and shows that many.
    void ShowStars(int correctChoices, int totalChoices);
    // At most 4 faces are shown.
    static constexpr int kMaxFaces = 4;
    void AddFace(const std::string& modelFace, bool isTick);
    int GetCurrentMultiplier(float arrowX) const;
    void StopArrow();

    // The arrow's next x after dt seconds, turning at the bar's edges.
    float StepArrow(float x, float dt, float barWidth);

    void Awake() override;
    void Update() override;

private:
    bool multiplierOffered_ = true;
    int facesJudged_ = 0;
};
