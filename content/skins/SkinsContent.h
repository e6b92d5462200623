#pragma once

#include "game/progress/ProgressEnums.h"

namespace engine {
class Transform;
}

class GameManager;
class Shop;
class SkinUnlockPopup;
class Teacher;

// Teacher figures dressed from assets/skins/outfits.json, and the outfit UI:
// the end-of-day pop-up, the shop and the swap buttons.
namespace content::skins {

// A teacher figure with one outfit object per authored outfit (shown when
// worn), its faces as expressions and a collider for taps.
Teacher* BuildTeacher(CharacterType type, engine::Transform* parent = nullptr);

struct OutfitUi {
    SkinUnlockPopup* popup = nullptr;
    Shop* shop = nullptr;
};

// Builds the pop-up and the shop over the classroom's panels and joins them
// to the level flow: gm->skins, the next-level panel's unlock and swap
// buttons, and the shop's OnSkinChange to GameManager::SwitchTeachers. The
// outfit lists are those of `male` and `female` (the character selection's).
OutfitUi BuildOutfitUi(GameManager* gm, Teacher* male, Teacher* female);

namespace names {
inline constexpr const char* UnlockOutfit = "UnlockOutfitButton";
inline constexpr const char* MissOut = "MissOutButton";
inline constexpr const char* NextLevelUnlockOutfit = "NextLevelUnlockOutfitButton";
inline constexpr const char* SwapOutfit = "SwapOutfitButton";
inline constexpr const char* OpenShop = "ShopButton";
inline constexpr const char* CloseShop = "CloseShopButton";
inline constexpr const char* Buy = "BuyOutfitButton";
inline constexpr const char* WatchVideo = "WatchVideoOutfitButton";
inline constexpr const char* ShopTile = "OutfitTile";
} // namespace names

} // namespace content::skins
