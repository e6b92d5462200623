/*
 * Sells the next locked mini-game and plays a reveal after the purchase. UnlockNewLevel picks an
 * entry and shows the buy button or the price, NewGameButton charges and unlocks, and RunScroll
 * plays a sequence whose last step calls UnlockNewLevel again, so the panel works through data in
 * order. offered_ is the index on sale, or -1 for none, and scrolling_ blocks opening and buying
 * while the reveal runs. TapToContinueButton ends all this and reports to the game manager.
 */
#include "game/selection/NewGamePanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"

#include <charconv>

void NewGamePanel::SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

void NewGamePanel::UnlockNewLevel() {
    // A second open while the bought entry scrolls: the scroll re-opens by itself.
    if (scrolling_) return;
    offered_ = -1;
    // The first locked entry wins whatever it costs: with entry 0 owned, entry 1 is offered even
    // if only entry 2 is affordable.
    for (std::size_t i = 0; i < data.size(); ++i)
        if (!data[i].IsUnlocked()) {
            offered_ = static_cast<int>(i);
            break;
        }
    unlockedDataIndex = offered_;
    if (offered_ < 0) {
        SetActive(commingSoonPanel, true);
        SetActive(fadePanel, false);
        return;
    }
    unlockedData = data[offered_];
    // Cash equal to the price is enough. The buy button and the price panel take opposite values
    // of this flag, so they are not switched on together.
    const bool affordable = GameData::Cash() >= unlockedData.price;
    SetActive(newGameButtonPanel, affordable);
    SoundManager::PlaySfx(newLevelClip);
    if (newGamePrice) newGamePrice->SetText("$" + std::to_string(unlockedData.price));
    SetActive(newGamePricePanel, !affordable);
    SetActive(fadePanel, affordable);
}

void NewGamePanel::NewGameButton() {
    if (scrolling_ || offered_ < 0 || offered_ >= static_cast<int>(data.size())) return;
    const LevelSpriteData& entry = data[offered_];
    // Checked again at the press, because cash or ownership may have changed since the offer was
    // shown.
    if (entry.IsUnlocked() || GameData::Cash() < entry.price) {
        engine::Log::Warning("NewGamePanel: " + std::string(ToString(entry.type)) +
                                 " is owned or no longer affordable; offering again",
                             this);
        UnlockNewLevel();
        return;
    }
    // Charge and unlock in the same step (one preference commit): whatever
    // happens to the animation, the player owns what was paid for, once.
    GameData::SetCash(GameData::Cash() - entry.price);
    entry.SetIsUnlocked(true);
    unlockedData = entry;

    SetActive(newGameButtonPanel, false);
    SetActive(newGameUnlockPanel, true);
    RunScroll();
    SoundManager::PlaySfx(newLevelButtonClip);
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

// Needs offered_ to be a valid index, which NewGameButton has checked; n is then at least 1 and
// the remainders below are defined.
void NewGamePanel::RunScroll() {
    scrolling_ = true;
    time = 0;
    const int n = static_cast<int>(data.size());
    const int i = offered_;
    if (scroll) scroll->SetVerticalNormalizedPosition(startScroll);
    if (itemToUnlock) {
        itemToUnlock->SetSprite(data[i].levelSprite);
        itemToUnlock->transform()->SetLocalScale(engine::Vector3(1));
    }
    // The neighbours wrap round: with 18 entries, entry 0 has (0 - 1 + 18) % 18 = 17 behind it,
    // and entry 17 has entry 0 ahead.
    if (itemBehind) itemBehind->SetSprite(data[(i - 1 + n) % n].levelSprite);
    if (itemAhead) itemAhead->SetSprite(data[(i + 1) % n].levelSprite);
    if (unlockedText)
        if (auto* loc = unlockedText->GetComponent<engine::Localize>()) loc->SetTerm(data[i].levelText);
    if (scrollAudio) scrollAudio->Play();

    float pos = startScroll;
    // Without a scroll view the getter falls back to startScroll, so the tween still fills its
    // time and the later steps keep their place.
    engine::Tween t = engine::Tweens::To<float>(
        [this, pos]() mutable { return scroll ? scroll->verticalNormalizedPosition() : pos; },
        [this, pos](float v) mutable {
            pos = v;
            if (scroll) scroll->SetVerticalNormalizedPosition(v);
        },
        endScroll, scrollAnimDuration);
    // A curve that has been filled in takes precedence over the preset ease.
    if (animCurve.length() > 0)
        t.SetEase(animCurve);
    else
        t.SetEase(scrollAnimEase);
    t.OnUpdate([this] { Vibrate(); });

    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(t);
    seq.AppendCallback([this] {
        if (scrollAudio) scrollAudio->Stop();
        SoundManager::PlaySfx(unlockClip);
    });
    // The interval is as long as the tween it replaces, so the timing is the same with or without
    // the image.
    if (itemToUnlock)
        seq.Append(engine::DOScale(itemToUnlock->transform(), 1.1f, 0.5f).SetEase(engine::Ease::OutBack));
    else
        seq.AppendInterval(0.5f);
    seq.AppendCallback([this] {
        if (!unlockedText) return;
        if (auto* loc = unlockedText->GetComponent<engine::Localize>()) loc->SetTerm(unlockedData.levelText);
        unlockedText->gameObject()->SetActive(true);
        // Made active at zero scale so that the next tween can grow it from nothing.
        unlockedText->transform()->SetLocalScale(engine::Vector3(0));
    });
    if (unlockedText)
        seq.Append(engine::DOScale(unlockedText->transform(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack));
    else
        seq.AppendInterval(0.4f);
    // The unlock itself was stored with the payment.
    seq.AppendCallback([this] { scrolling_ = false; });
    // scrolling_ has to be false before the last callback, or UnlockNewLevel would return at its
    // first line and no new offer would appear.
    seq.AppendInterval(kNextOfferDelay);
    seq.AppendCallback([this] {
        SetActive(newGameUnlockPanel, false);
        if (unlockedText) unlockedText->gameObject()->SetActive(false);
        UnlockNewLevel();
    });
    seq.SetTarget(this);
    // Kept so that TapToContinueButton can stop the sequence.
    scrollTween_ = seq;
}

// Runs on each scroll update and pulses when the summed frame time reaches timeOffset. With an
// offset of 0.1 and frames of 0.04 s, the third frame (0.12) pulses and the sum restarts from 0.
void NewGamePanel::Vibrate() {
    time += engine::Time::deltaTime();
    if (time >= timeOffset) {
        if (Settings::isVibration() && HapticFeedbackManager::Instance)
            HapticFeedbackManager::Instance->VibrateForTime(vibrationTime);
        time = 0;
    }
}

void NewGamePanel::TapToContinueButton() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    // Leaving mid-scroll is safe: the entry is already paid for and owned.
    scrollTween_.Kill();
    // The killed sequence can no longer clear this flag; left true, it would block the next
    // UnlockNewLevel.
    scrolling_ = false;
    if (scrollAudio) scrollAudio->Stop();
    // With no offer set, a late press on the buy button does nothing.
    offered_ = -1;
    SetActive(fadePanel, false);
    SetActive(newGameUnlockPanel, false);
    if (unlockedText) unlockedText->gameObject()->SetActive(false);
    SetActive(tapToContinueButton, false);
    SetActive(commingSoonPanel, false);
    SetActive(newGamePricePanel, false);
    SetActive(newGameButtonPanel, false);
    if (GameManager::Instance) GameManager::Instance->LevelUnlocked();
}

// The whole text must parse as a number: "0.2" is taken, while "0.2s" or an empty text leaves the
// old value.
void NewGamePanel::TimeOFfset(const std::string& text) {
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && p == text.data() + text.size()) timeOffset = v;
}

// The same rule for whole numbers: "30" is taken, but "30.5" stops at the point and is ignored.
void NewGamePanel::VibTime(const std::string& text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && p == text.data() + text.size()) vibrationTime = v;
}
