/*
 * Declares the component that shows or hides ad placeholders by a remote flag, and the enum that
 * selects the flag.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

// A new value also needs a case in ImmersiveAdsRCName, which otherwise returns an empty name.
enum class ImmersiveAdsRC : std::int32_t {
    IM_MonitorTheHall = 0,
    IM_BusinessWall = 1,
    IM_FoodWall = 2,
    IM_GeographyWall = 3,
    IM_GeneralKnowledgeWall = 4,
    IM_SportsWall = 5,
    IM_FilmWall = 6,
    IM_SharpenColorPencilTable = 7,
    IM_SharpenPencilTable = 8,
    IM_RefillInkTable = 9,
};

const char* ImmersiveAdsRCName(ImmersiveAdsRC rc);

// Shows or hides in-scene ad placeholders by one remote flag, decided once
// when it starts.
class ADsVisibility : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }

    ImmersiveAdsRC rcName = ImmersiveAdsRC::IM_MonitorTheHall;
    std::vector<engine::Ref<engine::GameObject>> adsPlaceHodlers;
    // Holds the answer from Start; it stays false until then, even if the flag is on.
    bool rcVal = false;

    static bool CanShow(ImmersiveAdsRC rcName);
    void Start() override;
};
