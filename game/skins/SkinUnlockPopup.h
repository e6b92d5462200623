#pragma once

#include "engine/core/Object.h"
#include "game/flow/FlowHooks.h"
#include "game/settings/SoundManager.h"

#include <string>

namespace engine {
class AudioSource;
class GameObject;
class Image;
} // namespace engine

class Teacher;

// The end-of-day outfit pop-up and the next-level panel's unlock button: the
// outfit progress of the current teacher as the level flow uses it.
class SkinUnlockPopup : public SkinProgressBase {
public:
    // The character selection's figures: their lists define the outfits.
    engine::Ref<Teacher> maleTeach, femaleTeach;

    engine::Ref<engine::GameObject> skinUnlockingPanel;
    engine::Ref<engine::Image> skinUnlockFiller;
    engine::Ref<engine::GameObject> skinProgressText;
    engine::Ref<engine::Image> skinImg;
    engine::Ref<engine::GameObject> unlockButton;
    engine::Ref<engine::GameObject> missOutButton;
    engine::Ref<engine::Image> fadeBg;
    engine::Ref<engine::GameObject> sunBurst;
    engine::Ref<engine::GameObject> burstParticles;
    SoundClip panelClose, panelOpen, skinFilled, skinUnlocked;
    engine::Ref<engine::AudioSource> skinFillLoop;

    static constexpr const char* kNextLevelPanelPlacement = "Skin_unlklvl_cmplt";

    Teacher* CurrentTeacher() const;

    // SkinProgressBase.
    bool AllSkinsUnlocked() override;
    void ShowSkinUnlockProgress() override;
    int NextLockedSkin() override;
    std::string SkinSprite(int index) override;
    void UpdateSkin(engine::GameObject* teacher) override;

    void ShowSkinUnlockButtons();
    void UnlockSkin();
    void MissOut();
    void CloseSkinUnlockPanel();
    // The next-level panel's button: unlocks GameManager.NextLevelPanelSkinIndex for an ad.
    void NextLevelPanelUnlockSkinButton();

    // The pop-up is up (from its opening until it has closed).
    bool isOpen() const { return open_; }

    bool wantsUpdate() const override { return false; }

private:
    void ClickFeedback();
    bool open_ = false;
    // Set once the pop-up starts closing: a second tap on either button must
    // not queue a second close (and a second next-level panel).
    bool closing_ = false;
};
