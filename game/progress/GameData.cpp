/*
 * Reads and writes the player's cash, stars, decoration number and chosen teacher straight through
 * the preference store. The numeric getters go through StoredCounters with 0 as fallback, while
 * the setters write to PlayerPrefs and then raise an event. The teacher choice is stored without
 * an event.
 */
#include "game/progress/GameData.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/StoredCounters.h"

using engine::PlayerPrefs;

int GameData::Cash() {
    return StoredCounters::Read(PrefKeys::Cash, 0);
}

void GameData::SetCash(int value) {
    PlayerPrefs::SetInt(PrefKeys::Cash, value);
    // Raised after the write, so a listener that calls Cash() sees the new value.
    OnCashUpdate().Invoke();
}

int GameData::Stars() {
    return StoredCounters::Read(PrefKeys::Stars, 0);
}

void GameData::SetStars(int value) {
    PlayerPrefs::SetInt(PrefKeys::Stars, value);
    OnStarsUpdate().Invoke();
}

int GameData::DecoreNumber() {
    return StoredCounters::Read(PrefKeys::DecoreNumber, 0);
}

void GameData::SetDecoreNumber(int value) {
    PlayerPrefs::SetInt(PrefKeys::DecoreNumber, value);
    // Shares the star event, so its listeners must not assume that the star count changed.
    OnStarsUpdate().Invoke();
}

::CharacterType GameData::CharacterType() {
    const int v = PlayerPrefs::GetInt(PrefKeys::IsCharacterSelected, -1);
    // A value outside the enumeration reads as no choice, so the first-run
    // choice is offered again rather than showing an unknown teacher.
    if (v == 0) return ::CharacterType::Male;
    if (v == 1) return ::CharacterType::Female;
    return ::CharacterType::None;
}

void GameData::SetCharacterType(::CharacterType value) {
    PlayerPrefs::SetInt(PrefKeys::IsCharacterSelected, static_cast<int>(value));
}

engine::Event<>& GameData::OnCashUpdate() {
    // A local static gives every caller the same event, built on first use.
    static engine::Event<> event;
    return event;
}

engine::Event<>& GameData::OnStarsUpdate() {
    static engine::Event<> event;
    return event;
}

void GameData::ResetMemoryState() {
    totalStudentWaitingForAdmission = 0;
    totalStudentInSchool = 0;
    CanAdmission = true;
    ComeBackFromGameSchool = false;
}
