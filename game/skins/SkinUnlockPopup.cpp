/*
 * Runs the end-of-day outfit offer as a chain of tween sequences on the current teacher's list.
 * ShowSkinUnlockProgress settles which outfit is offered and opens the panel,
 * ShowSkinUnlockButtons brings in the two buttons, and UnlockSkin (after a rewarded ad) or MissOut
 * leads to CloseSkinUnlockPanel, which ends by asking GameManager for the next-level panel. The
 * offered index and the progress live in the store behind Teacher's static methods, so methods
 * read them again instead of passing them on. NextLevelPanelUnlockSkinButton is a separate path
 * that unlocks the outfit chosen by GameManager without opening the pop-up.
 */
#include "game/skins/SkinUnlockPopup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

void SetScale(const engine::Ref<engine::GameObject>& go, float s) {
    if (go) go->transform()->SetLocalScale(engine::Vector3(s));
}

void SetAlpha(engine::Image* image, float a) {
    if (!image) return;
    engine::Color c = image->color();
    c.a = a;
    image->SetColor(c);
}

// Scale tween of an optional object; an empty interval keeps the timeline when it is missing.
engine::Tween ScaleTo(const engine::Ref<engine::GameObject>& go, float to, float duration,
                      engine::Ease ease) {
    if (!go) return engine::Tweens::To<float>([] { return 0.0f; }, [](float) {}, 0.0f, duration);
    return engine::DOScale(go->transform(), to, duration).SetEase(ease);
}

} // namespace

Teacher* SkinUnlockPopup::CurrentTeacher() const {
    return CurrentTeacherOf(maleTeach.get(), femaleTeach.get());
}

bool SkinUnlockPopup::AllSkinsUnlocked() {
    Teacher* t = CurrentTeacher();
    return !t || t->AllSkinsUnlocked();
}

int SkinUnlockPopup::NextLockedSkin() {
    Teacher* t = CurrentTeacher();
    return t ? SkinRules::NextLockedSkin(t->skins, Teacher::SkinIndexBeingUnlocked()) : 0;
}

std::string SkinUnlockPopup::SkinSprite(int index) {
    Teacher* t = CurrentTeacher();
    if (!t || index < 0 || index >= static_cast<int>(t->skins.size())) return {};
    return t->skins[index].sprite;
}

void SkinUnlockPopup::UpdateSkin(engine::GameObject* teacher) {
    if (!teacher) return;
    if (Teacher* t = teacher->GetComponentInChildren<Teacher>(true)) t->UpdateSkin();
}

void SkinUnlockPopup::ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (Settings::isVibration() && HapticFeedbackManager::Instance)
        HapticFeedbackManager::Instance->TapPopVibrate();
}

void SkinUnlockPopup::ShowSkinUnlockProgress() {
    Teacher* t = CurrentTeacher();
    if (!t || t->skins.empty()) {
        engine::Log::Error("SkinUnlockPopup: no teacher outfits to offer; skipping the pop-up", this);
        // The next-level panel is normally requested when the pop-up has closed; as it does not
        // open here, the request is made directly.
        if (GameManager::Instance) GameManager::Instance->ShowNextLevelPanel(true);
        return;
    }
    const int offered = Teacher::SkinIndexBeingUnlocked();
    // The stored index can be stale: it may lie past the end of the list after a change of
    // teacher, or point at an outfit owned by now. With index 1 owned and 2 locked, the offer
    // moves to 2.
    if (offered < 0 || offered >= static_cast<int>(t->skins.size()) || t->skins[offered].isUnlocked())
        Teacher::SetSkinIndexBeingUnlocked(NextLockedSkin());
    open_ = true;
    closing_ = false;

    // Read again because the check above may have changed it; NextLockedSkin falls back to 0,
    // which is valid as the list is not empty.
    const Skin& skin = t->skins[Teacher::SkinIndexBeingUnlocked()];
    if (skinImg) skinImg->SetSprite(skin.sprite);
    if (fadeBg) {
        SetAlpha(fadeBg.get(), 0);
        fadeBg->gameObject()->SetActive(true);
    }
    SetActive(skinUnlockingPanel, true);
    SetScale(skinUnlockingPanel, 0);
    AdsManager::ShowMrec("Mrec_skinpopup");
    SetActive(unlockButton, false);
    SetActive(missOutButton, false);
    SetActive(skinProgressText, false);
    SetActive(sunBurst, false);

    SoundManager::PlaySfx(panelOpen);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    if (fadeBg)
        seq.Append(engine::DOFade(fadeBg.get(), 0.8f, 0.8f));
    else
        seq.AppendInterval(0.8f);
    seq.Append(ScaleTo(skinUnlockingPanel, 1, 0.8f, engine::Ease::OutBack));
    // 0.8 s of fade, 0.8 s of growth and this 1 s pause bring the buttons in 2.6 s after the
    // start.
    seq.AppendInterval(1.0f);
    seq.AppendCallback([this] {
        SoundManager::PlaySfx(skinFilled);
        ShowSkinUnlockButtons();
    });
    seq.SetTarget(this);
}

void SkinUnlockPopup::ShowSkinUnlockButtons() {
    // The progress is used up by making the offer, whatever the player answers.
    Teacher::SetSkinUnlockProgress(0);
    SetActive(skinProgressText, false);
    SetScale(skinProgressText, 1);
    SetActive(unlockButton, true);
    SetScale(unlockButton, 0);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(ScaleTo(unlockButton, 0.82f, 0.5f, engine::Ease::OutBack));
    seq.AppendInterval(1.0f);
    // Runs 1.5 s after the unlock button starts to grow (0.5 + 1.0), and zeroes the scale so the
    // second button grows from nothing.
    seq.AppendCallback([this] {
        SetActive(missOutButton, true);
        SetScale(missOutButton, 0);
    });
    seq.Append(ScaleTo(missOutButton, 1, 0.5f, engine::Ease::OutBack));
    seq.SetTarget(this);
}

void SkinUnlockPopup::UnlockSkin() {
    if (closing_) return;
    ClickFeedback();
    Teacher* t = CurrentTeacher();
    const int offered = Teacher::SkinIndexBeingUnlocked();
    if (!t || offered < 0 || offered >= static_cast<int>(t->skins.size())) {
        engine::Log::Error(
            "SkinUnlockPopup: the offered outfit " + std::to_string(offered) + " does not exist", this);
        return;
    }
    // The reward may arrive later, so the callback holds a Ref it can test and looks up the
    // teacher and the index again.
    AdsManager::ShowRewardedAd(t->skins[offered].maxPlacement, [self = engine::Ref<SkinUnlockPopup>(this)] {
        if (!self || self->closing_) return;
        Teacher* teacher = self->CurrentTeacher();
        if (!teacher) return;
        self->closing_ = true;
        const int index = Teacher::SkinIndexBeingUnlocked();
        if (index < 0 || index >= static_cast<int>(teacher->skins.size())) return;
        // Unlock first: SetCurrentSkinIndex raises the event on which figures redraw, and a still
        // locked outfit would show no mesh. NextLockedSkin needs it too, as it could otherwise
        // return this same outfit.
        teacher->skins[index].SetIsUnlocked(true);
        Teacher::SetCurrentSkinIndex(index);
        Teacher::SetSkinIndexBeingUnlocked(self->NextLockedSkin());
        Teacher::SetSkinUnlockProgress(0);

        engine::Sequence seq = engine::Tweens::CreateSequence();
        seq.Append(ScaleTo(self->unlockButton, 0, 0.5f, engine::Ease::InBack));
        seq.Append(ScaleTo(self->missOutButton, 0, 0.5f, engine::Ease::InBack));
        seq.AppendInterval(0.5f);
        // Comes at 1.5 s, after both buttons have shrunk and a 0.5 s pause; the close follows at
        // 3.0 s.
        seq.AppendCallback([p = self.get()] {
            SoundManager::PlaySfx(p->skinUnlocked);
            SetActive(p->sunBurst, true);
            SetActive(p->burstParticles, true);
        });
        if (self->skinImg)
            seq.Append(engine::DOScale(self->skinImg->transform(), 1.2f, 0.5f).SetEase(engine::Ease::InBack));
        else
            seq.AppendInterval(0.5f);
        seq.AppendInterval(1.0f);
        seq.AppendCallback([p = self.get()] {
            p->CloseSkinUnlockPanel();
            SetActive(p->burstParticles, false);
        });
        seq.SetTarget(self.get());
    });
}

void SkinUnlockPopup::MissOut() {
    if (closing_) return;
    Teacher::SetSkinUnlockProgress(0);
    // The declined outfit stays locked and comes round again: with 1 and 3 locked, missing 1
    // offers 3 next time, and missing 3 offers 1.
    Teacher::SetSkinIndexBeingUnlocked(NextLockedSkin());
    CloseSkinUnlockPanel();
}

void SkinUnlockPopup::CloseSkinUnlockPanel() {
    // Does not test closing_ first, because UnlockSkin's sequence calls it with the flag already
    // set; the button handlers do the testing.
    closing_ = true;
    SoundManager::PlaySfx(panelClose);
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(ScaleTo(skinUnlockingPanel, 0, 0.5f, engine::Ease::InBack));
    seq.AppendCallback([this] {
        SetActive(skinUnlockingPanel, false);
        AdsManager::HideMrec();
        SetActive(sunBurst, false);
    });
    if (fadeBg)
        seq.Append(engine::DOFade(fadeBg.get(), 0, 0.5f));
    else
        seq.AppendInterval(0.5f);
    seq.AppendCallback([this] {
        if (fadeBg) {
            fadeBg->gameObject()->SetActive(false);
            SetAlpha(fadeBg.get(), 0.8f);
        }
        // Undoes the 1.2 scale left by a successful unlock, so the next opening shows the picture
        // at normal size.
        if (skinImg) skinImg->transform()->SetLocalScale(engine::Vector3(1));
        open_ = false;
        if (GameManager::Instance) GameManager::Instance->ShowNextLevelPanel(true);
    });
    seq.SetTarget(this);
}

void SkinUnlockPopup::NextLevelPanelUnlockSkinButton() {
    AdsManager::ShowRewardedAd(kNextLevelPanelPlacement, [self = engine::Ref<SkinUnlockPopup>(this)] {
        if (!self) return;
        GameManager* gm = GameManager::Instance.get();
        Teacher* t = self->CurrentTeacher();
        if (!gm || !t) return;
        self->ClickFeedback();
        const int index = gm->NextLevelPanelSkinIndex;
        if (index < 0 || index >= static_cast<int>(t->skins.size()) || t->skins[index].isUnlocked()) {
            // Never "unlock" an outfit the player owns: the panel offers the swap instead.
            engine::Log::Warning("SkinUnlockPopup: outfit " + std::to_string(index) +
                                     " is not a locked outfit of the teacher; nothing to unlock",
                                 self.get());
        } else {
            t->skins[index].SetIsUnlocked(true);
            Teacher::SetCurrentSkinIndex(index);
            // Only the outfit on offer resets the progress; unlocking a different one leaves the
            // pop-up's own offer as it was.
            if (index == Teacher::SkinIndexBeingUnlocked()) {
                Teacher::SetSkinUnlockProgress(0);
                Teacher::SetSkinIndexBeingUnlocked(self->NextLockedSkin());
            }
        }
        // Runs even when nothing was unlocked, so the panel does not keep offering the ad.
        SetActive(gm->nextLevelPanelSwapButton, true);
        SetActive(gm->nextLevelPanelUnlockSkinButton, false);
    });
}
