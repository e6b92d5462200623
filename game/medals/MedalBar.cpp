/*
 * Shows one medal's progress and handles its claim tap. Setup copies the medal's authored data,
 * while UpdateUi reads progress and claim state from the preference store on each call, so the row
 * can be refreshed at will. Claim stores the claim first, then has the shared MedalsManager count
 * it and show the unlock panel.
 */
#include "game/medals/MedalBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/medals/MedalsManager.h"

namespace {
// A text with a Localize beside it follows the language; a bare one gets the
// translation once.
void SetTerm(engine::Text* text, const std::string& term) {
    if (!text) return;
    if (auto* localize = text->GetComponent<engine::Localize>())
        localize->SetTerm(term);
    else
        text->SetText(engine::LocalizationManager::GetTranslation(term));
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
} // namespace

void MedalBar::Setup(const MedalData& medal) {
    data = medal;
    SetTerm(nameText.get(), data.medalName);
    if (medalImg) medalImg->SetSprite(data.sprite);
    SetTerm(taskText.get(), data.Task);
    UpdateUi();
}

void MedalBar::UpdateUi() {
    const int count = data.CompletedCount();
    if (countText) countText->SetText(std::to_string(count) + "/" + std::to_string(data.RequiredCount));
    // The cast comes before the division, so 2 of 3 fills about 0.67 and not 0; a target of zero
    // counts as full.
    if (filler)
        filler->SetFillAmount(data.RequiredCount > 0 ? static_cast<float>(count) / data.RequiredCount : 1.0f);
    const bool isLocked = data.Locked();
    const bool isClaimed = data.Claimed();
    Show(locked, isLocked);
    Show(claim, !isLocked && !isClaimed);
    Show(claimed, isClaimed);
}

void MedalBar::Claim() {
    if (data.Locked() || data.Claimed()) {
        engine::Log::Warning("Medal " + std::string(ToString(data.Type)) + " is not claimable; tap ignored.",
                             this);
        return;
    }
    data.SetClaimed(true);
    MedalsManager* manager = MedalsManager::instance.get();
    // The claim is already stored here, so without a manager the row just redraws itself.
    if (!manager) {
        UpdateUi();
        return;
    }
    // A claim itself counts towards the SuperStarTeacher medal, and is added before the refresh so
    // that the new count can show.
    manager->IncreaseCount(MedalType::SuperStarTeacher, 1);
    manager->UpdateUi();
    SoundManager::PlaySfx(manager->animStartAudioClip);
    if (manager->medalUnlockImg) manager->medalUnlockImg->SetSprite(data.sprite);
    if (manager->medalUnlockPanel) manager->medalUnlockPanel->SetActive(true);
}
