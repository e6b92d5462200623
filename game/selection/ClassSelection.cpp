/*
 * Shows the current day's subject offers as spawned rooms and starts the next level with the one
 * taken. SetUp rebuilds datas, spawnedRooms and classSpawnSprite as parallel lists, all indexed by
 * currentShowingClass; Next and Prev move that index by one, then refresh the labels and slide the
 * table. A choice goes through TakeClass, either directly or from the rewarded ad's callback, and
 * the subject is stored before the level starts. SetUp has to run first, and it also clears
 * taking_ so that a new choice can be made.
 */
#include "game/selection/ClassSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

using engine::PlayerPrefs;

// The value is a SubjectType, not a place in the list of offers; with nothing stored it reads as
// 0, GeneralKnowledge.
int ClassSelection::SelectedClassIndex() {
    return PlayerPrefs::GetInt(PrefKeys::SelectedClassIndex, 0);
}
void ClassSelection::SetSelectedClassIndex(int value) {
    PlayerPrefs::SetInt(PrefKeys::SelectedClassIndex, value);
}
int ClassSelection::SelectedSubject() {
    return PlayerPrefs::GetInt(PrefKeys::SelectedSubject, 0);
}
void ClassSelection::SetSelectedSubject(int value) {
    PlayerPrefs::SetInt(PrefKeys::SelectedSubject, value);
}

// Gives AskTheClass when there is no day or the slot lies past its levels: with three levels, slot
// 2 is the last one read and slot 3 gets the fallback.
LevelType ClassSelection::WaitingLevelType() {
    GameManager* gm = GameManager::Instance.get();
    const Day* day = gm ? gm->CurrentDay() : nullptr;
    const int slot = GameManager::LevelNum() < 0 ? 0 : GameManager::LevelNum();
    if (!day || slot >= static_cast<int>(day->levelsData.size())) return LevelType::AskTheClass;
    return day->levelsData[slot].levelType;
}

void ClassSelection::ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (Settings::isVibration() && HapticFeedbackManager::Instance)
        HapticFeedbackManager::Instance->TapPopVibrate();
}

void ClassSelection::SetUp() {
    // The old rooms go first, so set-up can be repeated without leaving earlier rooms on the
    // table.
    for (auto& room : spawnedRooms)
        if (room) engine::Destroy(room.get());
    spawnedRooms.clear();
    classSpawnSprite.clear();
    taking_ = false;

    // The page shown and the manager's subject index are reset together; Next and Prev keep them
    // equal afterwards.
    currentShowingClass = 0;
    GameManager::SetCurrentSubjectIndex(0);
    GameManager* gm = GameManager::Instance.get();
    const Day* day = gm ? gm->CurrentDay() : nullptr;
    datas = day ? day->subjectDatas : std::vector<SubjectData>{};
    if (datas.empty()) engine::Log::Error("ClassSelection: the day has no class offers", this);

    for (std::size_t i = 0; i < datas.size(); ++i) {
        const int subject = static_cast<int>(datas[i].subject);
        // The template is found by subject but the place by offer: Food (1) as the first offer
        // puts roomTemplates[1] at spawnPositions[0].
        if (gm && subject >= 0 && subject < static_cast<int>(gm->roomTemplates.size()) &&
            i < spawnPositions.size() && spawnPositions[i]) {
            engine::Transform* at = spawnPositions[i].get();
            engine::GameObject* room =
                gm->roomTemplates[subject].Instantiate(at->position(), at->rotation(), classParent.get());
            spawnedRooms.push_back(room);
        } else {
            engine::Log::Warning("ClassSelection: no room or table place for offer " + std::to_string(i),
                                 this);
            // An empty entry keeps this list as long as datas, so page numbers still match the
            // offers.
            spawnedRooms.push_back({});
        }
        // Looked up by subject, stored by offer position; a subject without a picture gets an
        // empty name.
        classSpawnSprite.push_back(subject >= 0 && subject < static_cast<int>(classSprites.size())
                                       ? classSprites[subject]
                                       : std::string());
    }
    TableMove(true);
    RefreshUi();
}

// Slides the shared parent of the rooms along x to the place set for the current page, leaving y
// and z alone. The picture's pulse and sprite change happen on instant moves too.
void ClassSelection::TableMove(bool instant) {
    const int i = currentShowingClass;
    if (classParent && i >= 0 && i < static_cast<int>(classPositions.size()) && classPositions[i]) {
        const float x = classPositions[i]->localPosition().x;
        if (instant) {
            engine::Vector3 p = classParent->localPosition();
            p.x = x;
            classParent->SetLocalPosition(p);
        } else {
            engine::DOLocalMoveX(classParent.get(), x, kTableMoveDuration);
        }
    }
    if (classImage) {
        if (engine::Transform* frame = classImage->transform()->parent()) {
            // The frame around the picture shrinks to 0.8 and returns to 1.0, taking 0.1 s each
            // way.
            engine::Sequence pulse = engine::Tweens::CreateSequence();
            pulse.Append(engine::DOScale(frame, 0.8f, 0.1f));
            pulse.Append(engine::DOScale(frame, 1.0f, 0.1f));
            pulse.SetTarget(frame);
        }
        if (i >= 0 && i < static_cast<int>(classSpawnSprite.size()))
            classImage->SetSprite(classSpawnSprite[i]);
    }
}

// The remote switch outranks the offer's own flag: with it off, an offer marked onAd is taken
// without the rewarded ad.
bool ClassSelection::OfferNeedsAd() const {
    const int i = currentShowingClass;
    return ZPRemoteConfig::bestOfferRewardAdEnabled && i >= 0 && i < static_cast<int>(datas.size()) &&
           datas[i].onAd;
}

void ClassSelection::RefreshUi() {
    const int i = currentShowingClass;
    const int rooms = static_cast<int>(spawnedRooms.size());
    // With three rooms, page 0 hides the previous arrow and page 2 the next one. With no rooms
    // both are hidden and the return below skips the rest.
    if (prevButton) prevButton->gameObject()->SetActive(i > 0);
    if (nextButton) nextButton->gameObject()->SetActive(i < rooms - 1);
    if (i < 0 || i >= static_cast<int>(datas.size())) return;
    const SubjectData& offer = datas[i];
    const bool best = i == 0;
    if (titleText)
        if (auto* loc = titleText->GetComponent<engine::Localize>()) loc->SetTerm(offer.name);
    // This sets more than the look: ConfirmButton reads the icon's active state to choose the ad
    // path.
    if (adIcon) adIcon->SetActive(OfferNeedsAd());
    for (engine::Image* img : {topBannerBG.get(), priceBannerBG.get(), payBG.get()})
        if (img) engine::DOFade(img, best ? 1.0f : 0.0f, kTableMoveDuration);
    if (payBarText) {
        payBarText->SetText("$" + std::to_string(offer.minPay) + " - $" + std::to_string(offer.maxPay));
        engine::Transform* t = payBarText->transform();
        engine::Ref<engine::Text> text = payBarText;
        const engine::Color colour = best ? premiumSalaryColor : simpleSalaryColor;
        engine::Sequence seq = engine::Tweens::CreateSequence();
        seq.Append(engine::DOScale(t, 0.0f, 0.2f));
        // Runs at 0.2 s, when the label has shrunk to nothing, so the colour change is not seen.
        // The amounts themselves have changed already.
        seq.AppendCallback([text, colour] {
            if (text) text->SetColor(colour);
        });
        seq.Append(engine::DOScale(t, 1.0f, 0.2f));
        seq.SetTarget(t);
    }
    // Paging back to the first offer comes through here as well, so its banner and sound play
    // again.
    if (best) {
        if (bestOffer) bestOffer->DORestartById("Appear");
        SoundManager::PlaySfx(bestOfferAudioClip);
    }
    if (sparkles) sparkles->SetActive(best);
}

void ClassSelection::Next() {
    ClickFeedback();
    // The cast to int matters: with no rooms the limit is -1 and page 0 stops here, where an
    // unsigned size would wrap round to a huge number.
    if (currentShowingClass >= static_cast<int>(spawnedRooms.size()) - 1) return;
    // Tested before the index moves on, since only leaving the first offer takes its banner away.
    if (currentShowingClass == 0 && bestOffer) bestOffer->DORestartById("Disappear");
    ++currentShowingClass;
    GameManager::SetCurrentSubjectIndex(currentShowingClass);
    RefreshUi();
    TableMove(false);
}

void ClassSelection::Prev() {
    ClickFeedback();
    if (currentShowingClass <= 0) return;
    --currentShowingClass;
    GameManager::SetCurrentSubjectIndex(currentShowingClass);
    RefreshUi();
    TableMove(false);
}

void ClassSelection::ConfirmButton() {
    if (adIcon && adIcon->activeSelf()) {
        ConfirmAdButton();
        return;
    }
    if (taking_) return;
    classSelectionDone = true;
    if (AdsManager::instance && ZPRemoteConfig::Take_job) AdsManager::ShowInterstitilAd("Take_job", true);
    ClickFeedback();
    TakeClass(true);
}

void ClassSelection::ConfirmAdButton() {
    ClickFeedback();
    GameManager::EventDelay = 0;
    if (taking_) return;
    if (ZPRemoteConfig::bestOfferRewardAdEnabled) {
        AdsManager::ShowRewardedAd(kRewardPlacement, [self = engine::Ref<ClassSelection>(this)] {
            // Time has passed since the ad was asked for, so both the panel and taking_ are
            // checked again. taking_ stays false until the offer is really taken, so asking for
            // the ad alone does not use it up.
            if (!self || self->taking_) return;
            self->classSelectionDone = true;
            self->TakeClass(false);
        });
    } else {
        classSelectionDone = true;
        TakeClass(false);
    }
}

// plainConfirm only decides whether EventDelay is zeroed here; ConfirmAdButton has already done
// that at the click.
void ClassSelection::TakeClass(bool plainConfirm) {
    const int i = currentShowingClass;
    if (i < 0 || i >= static_cast<int>(datas.size())) {
        engine::Log::Error("ClassSelection: no offer " + std::to_string(i) + " to take", this);
        return;
    }
    // One take per set-up: the fade that follows must not be started twice.
    taking_ = true;
    const int subject = static_cast<int>(datas[i].subject);
    // Two different numbers are kept: the stored choice is the subject, while the manager gets the
    // offer's place in the day. Sports taken as the second offer stores 3 and passes 1.
    SetSelectedClassIndex(subject);
    SetSelectedSubject(subject);
    GameManager::SetCurrentSubjectIndex(i);
    gameObject()->SetActive(false);
    if (plainConfirm) GameManager::EventDelay = 0;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (WaitingLevelType() == LevelType::SharpenThePencil)
        gm->StartNextLevelWithoutTransition(false);
    else
        gm->StartNextLevel(false);
}
