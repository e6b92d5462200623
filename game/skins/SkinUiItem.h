#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/skins/Skin.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

// One tile of the shop.
class SkinUiItem : public engine::Component {
public:
    engine::Ref<engine::Image> charImg;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> outline;
    engine::Ref<engine::GameObject> checkMark;
    Skin skin;
    bool Seletected = false;
    engine::Event<> OnSkinChange; // not raised

    void SetUpUI(const Skin& skin1);
    void UpdateUi();
    void OnClick();

    // Worn: unlocked, of the chosen teacher and at CurrentSkinIndex.
    bool IsWorn() const;

    bool wantsUpdate() const override { return false; }
};
