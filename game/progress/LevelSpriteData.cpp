/*
 * Stores one unlock flag per mini-game; the default is OR-ed in, so writing false cannot lock one
 * unlocked by default.
 */
#include "game/progress/LevelSpriteData.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"

bool LevelSpriteData::IsUnlocked() const {
    return engine::PlayerPrefs::GetInt(PrefKeys::GameUnlocked(type), 0) == 1 || isUnlockedByDefault;
}

void LevelSpriteData::SetIsUnlocked(bool value) const {
    engine::PlayerPrefs::SetInt(PrefKeys::GameUnlocked(type), value ? 1 : 0);
}
