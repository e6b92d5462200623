#pragma once

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/flow/FlowHooks.h"
#include "game/progress/LevelSpriteData.h"
#include "game/settings/SoundManager.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Image;
class ScrollRect;
class Text;
} // namespace engine

// Spends cash on the next locked mini-game of the catalogue, shown with a
// slot-machine scroll. The price is taken and the unlock stored in one step,
// when the player presses the unlock button, so quitting mid-scroll or
// opening the panel again never loses or double-charges cash.
class NewGamePanel : public NewGamePanelBase {
public:
    engine::Ref<engine::GameObject> newGameButtonPanel, newGameUnlockPanel, fadePanel;
    engine::Ref<engine::ScrollRect> scroll;
    float startScroll = 0;
    float endScroll = 1;
    engine::Ease scrollAnimEase = engine::Ease::OutQuad; // authored; the curve is used
    float scrollAnimDuration = 2.5f;
    engine::AnimationCurve animCurve;
    engine::Ref<engine::Image> itemToUnlock, itemBehind, itemAhead;
    std::vector<LevelSpriteData> data;
    LevelSpriteData unlockedData;
    engine::Ref<engine::Text> unlockedText; // carries a Localize for the term
    engine::Ref<engine::GameObject> tapToContinueButton, commingSoonPanel, newGamePricePanel;
    engine::Ref<engine::Text> newGamePrice;
    SoundClip newLevelClip, newLevelButtonClip, unlockClip;
    engine::Ref<engine::AudioSource> scrollAudio;
    int unlockedDataIndex = -1;
    float timeOffset = 10;
    float time = 0;
    int vibrationTime = 0;

    static constexpr float kNextOfferDelay = 1.5f;

    void UnlockNewLevel() override;
    void NewGameButton();
    void TapToContinueButton();
    void TimeOFfset(const std::string& text);
    void VibTime(const std::string& text);

    // The scroll of the entry just bought is running.
    bool scrolling() const { return scrolling_; }
    // The entry on offer, or -1.
    int offeredIndex() const { return offered_; }

    bool wantsUpdate() const override { return false; }

private:
    void RunScroll();
    void Vibrate();
    static void SetActive(const engine::Ref<engine::GameObject>& go, bool value);
    int offered_ = -1;
    bool scrolling_ = false;
    engine::Tween scrollTween_;
};
