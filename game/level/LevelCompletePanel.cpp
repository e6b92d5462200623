/*
 * Presents the result of a class: stars, faces, the count sentence and the multiplier game for the
 * pay. Update slides the arrow along the bar and previews the pay for the zone under it. The stop
 * button freezes the arrow, fixes finalMultiplier and hands over to the current level's
 * TripleClaimButton. Level fills rewardValue and calls OfferMultiplier first, so the preview and
 * the stop work from the net pay.
 */
#include "game/level/LevelCompletePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/progress/CashLabel.h"
#include "game/progress/GameData.h"
#include "game/progress/StoredCounters.h"

#include <algorithm>

void LevelCompletePanel::Awake() {
    if (!stopButton) return;
    stopButton->onClick.Add([self = engine::Ref<LevelCompletePanel>(this)] {
        if (!self) return;
        // StopArrow has to come first, because the level's claim reads finalMultiplier.
        self->StopArrow();
        GameManager* gm = GameManager::Instance.get();
        if (gm && gm->currentLevel) gm->currentLevel->TripleClaimButton();
    });
}

// Moves x by one frame and turns round at the ends, with 0 as the middle of the bar. An overshoot
// is cut to the edge: on a bar 200 wide, moving right from 95 by 10 gives 100, not 105, and the
// next step goes left. A long frame therefore cannot carry the arrow off the bar.
float LevelCompletePanel::StepArrow(float x, float dt, float barWidth) {
    const float half = barWidth / 2;
    if (movingRight) {
        x += moveSpeed * dt;
        if (x > half) {
            x = half;
            movingRight = false;
        }
    } else {
        x -= moveSpeed * dt;
        if (x < -half) {
            x = -half;
            movingRight = true;
        }
    }
    return x;
}

void LevelCompletePanel::Update() {
    if (!isMoving || !arrow || !bar) return;
    engine::Vector3 p = arrow->transform()->localPosition();
    p.x = StepArrow(p.x, engine::Time::deltaTime(), bar->rect().width);
    arrow->transform()->SetLocalPosition(p);
    if (buttonText) buttonText->SetText(CashText(GetCurrentMultiplier(p.x) * rewardValue));
}

std::string LevelCompletePanel::CashText(int amount) {
    // Only the plus sign is added here; the text of a negative amount is left to CashLabel.
    return amount < 0 ? CashLabel(amount) : "+" + CashLabel(amount);
}

void LevelCompletePanel::OfferMultiplier(bool offered) {
    multiplierOffered_ = offered;
    if (!offered) {
        isMoving = false;
        // A multiplier left from an earlier stop must not apply when none is offered. Offering one
        // does not start the arrow; isMoving is left as it was.
        finalMultiplier = 1;
    }
    // The whole bar object is preferred, with the bar's own object as fallback when multiplierBar
    // is not set.
    engine::GameObject* barObject = multiplierBar ? multiplierBar.get() : bar ? bar->gameObject() : nullptr;
    if (barObject) barObject->SetActive(offered);
    if (stopButton) stopButton->gameObject()->SetActive(offered);
}

// Both ends of a zone count as inside and the first match wins, so an arrow exactly on a shared
// edge gets the zone listed earlier. Outside every zone the pay is unchanged.
int LevelCompletePanel::GetCurrentMultiplier(float arrowX) const {
    for (const MultiplierZone& z : zones)
        if (z.startX <= arrowX && arrowX <= z.endX) return z.multiplier;
    return 1;
}

void LevelCompletePanel::StopArrow() {
    isMoving = false;
    const float x = arrow ? arrow->transform()->localPosition().x : 0.0f;
    finalMultiplier = GetCurrentMultiplier(x);
    if (buttonText) buttonText->SetText(CashText(finalMultiplier * rewardValue));
    engine::Log::Info("Hit Multiplier: " + std::to_string(finalMultiplier), this);
}

// Three stars for no mistakes, one less per mistake, never below one: of 5 tasks, 5 correct give
// 3, 4 give 2, and 3 or fewer give 1. The stars are also added to the stored total, so a repeated
// call would count them twice.
void LevelCompletePanel::ShowStars(int correctChoices, int totalChoices) {
    if (starsParent) starsParent->SetActive(true);
    // A count above the total would give more stars than the row holds.
    const int stars = std::clamp(correctChoices - totalChoices + 3, 1, 3);
    GameData::SetStars(StoredCounters::Add(GameData::Stars(), stars));
    for (std::size_t i = 0; i < filledStars.size(); ++i)
        if (filledStars[i]) filledStars[i]->SetActive(static_cast<int>(i) < stars);
}

void LevelCompletePanel::AddFace(const std::string& modelFace, bool isTick) {
    // Counted before any early return, so faces past the limit still raise the \"+N\" text: two
    // beyond kMaxFaces show +2.
    ++facesJudged_;
    if (characterFacesParent && moreFacesText) {
        const int hidden = facesJudged_ - kMaxFaces;
        moreFacesText->SetText(hidden > 0 ? "+" + std::to_string(hidden) : std::string());
    }
    if (!characterFacesParent || static_cast<int>(characterFacesParent->childCount()) >= kMaxFaces) return;
    const engine::Prefab& tpl = isTick ? faceImgTemplateTick : faceImgTemplateCross;
    if (!tpl) return;
    engine::GameObject* face = tpl.Instantiate(characterFacesParent.get());
    if (!face) return;
    // The template may carry its image on the root or on its first child; the root is tried first.
    engine::Image* img = face->GetComponent<engine::Image>();
    if (!img && face->transform()->childCount() > 0)
        img = face->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    if (img) img->SetSprite(modelFace);
    face->transform()->SetLocalScale(engine::Vector3(1));
}

void LevelCompletePanel::ShowCount(LevelType levelType, int correct, int total) {
    if (!countText) return;
    const std::string term = "Result_" + std::string(ToString(levelType));
    std::string words;
    // A level type without its own translated sentence falls back to the term of
    // correctChoicesText, which gets CORRECT but not TOTAL. If that text is missing too, countText
    // stays as it was.
    if (engine::LocalizationManager::TryGetTranslation(term, words)) {
        countText->SetTerm(term);
        countText->SetParameterValue("CORRECT", correct);
        countText->SetParameterValue("TOTAL", total);
    } else if (correctChoicesText) {
        countText->SetTerm(correctChoicesText->Term());
        countText->SetParameterValue("CORRECT", correct);
    }
}
