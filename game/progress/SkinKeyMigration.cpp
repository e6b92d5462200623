/*
 * Does nothing until a teacher is stored, then sets that teacher's unlock flag for outfits 0 to 4
 * whose old flag is 1.
 */
#include "game/progress/SkinKeyMigration.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"

void MigrateSkinKeys() {
    const CharacterType teacher = GameData::CharacterType();
    if (teacher == CharacterType::None) return;
    for (int n = 0; n <= 4; ++n)
        if (engine::PlayerPrefs::GetInt(PrefKeys::SkinUnlockedOld(n), 0) == 1)
            engine::PlayerPrefs::SetInt(PrefKeys::SkinUnlocked(teacher, n), 1);
}
