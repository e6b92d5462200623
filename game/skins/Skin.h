#pragma once

#include "engine/core/Object.h"
#include "game/progress/ProgressEnums.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// One outfit of a teacher, as authored in the teacher's list.
struct Skin {
    ::CharacterType type = CharacterType::Male;
    int name = 0; // index in its teacher's list; also the key suffix
    int price = 0;
    std::string sprite;       // large picture (shop, pop-up, next-level panel)
    std::string buttonSprite; // small picture on the swap button
    engine::Ref<engine::GameObject> meshObj;
    bool isDefault = false;
    std::string maxPlacement; // ad placement of the end-of-day unlock

    // "SkinUnlocked" + teacher name + n: 1 reads true, anything else the default.
    bool isUnlocked() const;
    void SetIsUnlocked(bool value) const;
};

// The selection rules over one teacher's list, shared by the pop-up, the
// next-level panel and the swap button.
namespace SkinRules {

// The first locked outfit after `beingUnlocked`, going round the list; the
// outfit being unlocked itself is the last candidate, so a locked outfit is
// always found while one is left. 0 when every outfit is unlocked.
int NextLockedSkin(const std::vector<Skin>& skins, int beingUnlocked);

struct UnlockedPick {
    const Skin* skin = nullptr;
    int index = 0;
};
// The first unlocked outfit after `current` (the worn one excluded); none: (null, 0).
UnlockedPick NextUnlockedSkin(const std::vector<Skin>& skins, int current);

int UnlockedCount(const std::vector<Skin>& skins);
bool AllUnlocked(const std::vector<Skin>& skins);

} // namespace SkinRules
