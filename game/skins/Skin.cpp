#include "game/skins/Skin.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"

bool Skin::isUnlocked() const {
    if (engine::PlayerPrefs::GetInt(PrefKeys::SkinUnlocked(type, name), 0) == 1) return true;
    return isDefault;
}

void Skin::SetIsUnlocked(bool value) const {
    engine::PlayerPrefs::SetInt(PrefKeys::SkinUnlocked(type, name), value ? 1 : 0);
}

namespace SkinRules {
namespace {

int Wrap(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

} // namespace

int NextLockedSkin(const std::vector<Skin>& skins, int beingUnlocked) {
    const int n = static_cast<int>(skins.size());
    // i = n comes back to the outfit being unlocked: offering it again is
    // right when it is the only one left, never an outfit the player owns.
    for (int i = 1; i <= n; ++i) {
        const int index = Wrap(beingUnlocked + i, n);
        if (!skins[index].isUnlocked()) return index;
    }
    return 0;
}

UnlockedPick NextUnlockedSkin(const std::vector<Skin>& skins, int current) {
    const int n = static_cast<int>(skins.size());
    for (int i = 1; i < n; ++i) {
        const int index = Wrap(current + i, n);
        if (skins[index].isUnlocked()) return {&skins[index], index};
    }
    return {};
}

int UnlockedCount(const std::vector<Skin>& skins) {
    int count = 0;
    for (const Skin& s : skins)
        count += s.isUnlocked();
    return count;
}

bool AllUnlocked(const std::vector<Skin>& skins) {
    return UnlockedCount(skins) == static_cast<int>(skins.size());
}

} // namespace SkinRules
