/*
 * Keeps the worn outfit, the offered outfit and the unlock progress in the player prefs, and shows
 * the matching mesh on each enabled figure. SetCurrentSkinIndex stores the index and raises one
 * shared event, to which figures subscribe while enabled; UpdateSkin then reads the index back
 * from the store.
 */
#include "game/skins/Teacher.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/StoredCounters.h"

using engine::PlayerPrefs;

// Built on first use, so it exists whichever object subscribes first.
engine::Event<>& Teacher::OnUpdateSkin() {
    static engine::Event<> event;
    return event;
}

void Teacher::SetExpression(::Expression value) {
    expression_ = value;
    const int shown = static_cast<int>(value);
    for (int i = 0; i < static_cast<int>(expressions.size()); ++i)
        if (expressions[i]) expressions[i]->SetActive(i == shown);
}

int Teacher::CurrentSkinIndex() {
    return StoredCounters::Read(PrefKeys::CurrentSkinIndex, 0);
}
void Teacher::SetCurrentSkinIndex(int value) {
    // Stored before the event, because UpdateSkin reads the index from there.
    PlayerPrefs::SetInt(PrefKeys::CurrentSkinIndex, value);
    OnUpdateSkin().Invoke();
}
int Teacher::SkinIndexBeingUnlocked() {
    // Defaults to 1, since the catalogue requires outfit 0 to be owned from the start.
    return StoredCounters::Read(PrefKeys::SkinIndexBeingUnlocked, 1);
}
void Teacher::SetSkinIndexBeingUnlocked(int value) {
    PlayerPrefs::SetInt(PrefKeys::SkinIndexBeingUnlocked, value);
}
float Teacher::SkinUnlockProgress() {
    return PlayerPrefs::GetFloat(PrefKeys::SkinUnlockProgress, 0.0f);
}
void Teacher::SetSkinUnlockProgress(float value) {
    PlayerPrefs::SetFloat(PrefKeys::SkinUnlockProgress, value);
}

const Skin* Teacher::CurrentSkin() const {
    const int i = CurrentSkinIndex();
    return i >= 0 && i < static_cast<int>(skins.size()) ? &skins[i] : nullptr;
}

const Skin* Teacher::CurrentUnlockingSkin() const {
    const int i = SkinIndexBeingUnlocked();
    return i >= 0 && i < static_cast<int>(skins.size()) ? &skins[i] : nullptr;
}

void Teacher::UpdateSkin() {
    const int worn = CurrentSkinIndex();
    for (int i = 0; i < static_cast<int>(skins.size()); ++i)
        if (skins[i].meshObj) skins[i].meshObj->SetActive(i == worn && skins[i].isUnlocked());
}

void Teacher::OnEnable() {
    skinChanged_ = engine::Subscription(OnUpdateSkin(), [this] { UpdateSkin(); });
    // Catches up with a change made while the figure was disabled and unsubscribed.
    UpdateSkin();
}

void Teacher::OnDisable() {
    skinChanged_.Reset();
}

Teacher* CurrentTeacherOf(Teacher* male, Teacher* female) {
    return GameData::CharacterType() != CharacterType::Male ? female : male;
}
