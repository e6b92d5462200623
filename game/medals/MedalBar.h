#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/medals/MedalData.h"

namespace engine {
class Image;
class Text;
} // namespace engine

// One row of the medals panel.
class MedalBar : public engine::Component {
public:
    MedalData data;
    engine::Ref<engine::Image> medalImg;
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> taskText;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> claim;
    engine::Ref<engine::GameObject> claimed;

    void Setup(const MedalData& medal);
    void UpdateUi();
    // The claim button. Ignored (and logged) unless the medal is claimable,
    // so a double tap cannot claim twice.
    void Claim();

    bool wantsUpdate() const override { return false; }
};
