#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class SkinUiItem;
class Teacher;

// The outfit shop: every outfit of both teachers as tiles; buy with cash,
// unlock for a video, or wear an owned one (which may switch teachers).
class Shop : public engine::Component {
public:
    static engine::Ref<Shop> Instance;

    engine::Ref<engine::GameObject> shopPanel;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> watchVideoButton;
    engine::Ref<engine::Text> priceText;
    std::vector<engine::Ref<SkinUiItem>> uiItems; // display order: female outfits, then male
    engine::Ref<SkinUiItem> currentItem;
    // Raised after an outfit is selected; the level flow and swap buttons listen.
    engine::Event<> OnSkinChange;

    // The character selection's figures, whose lists the tiles show.
    engine::Ref<Teacher> maleTeach, femaleTeach;

    static constexpr const char* kWatchVideoPlacement = "Shp_skn_unlk";

    void SetUpUI();
    void OpenShopPanel();
    void CloseShopPanel();
    void UpdateUiItems();
    void BuyButton();
    void WatchVideoButton();
    void SelectSkin(SkinUiItem* item);
    // A locked tile becomes the purchase candidate.
    void SetCandidate(SkinUiItem* item);

    void Awake() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    void ClickFeedback();
    void UnlockAndSelectCandidate();
};
