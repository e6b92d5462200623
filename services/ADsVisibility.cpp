/*
 * Turns an ad placement into the name of a remote config flag and switches a list of placeholder
 * objects by that flag. Start asks CanShow once, keeps the answer in rcVal and applies it to the
 * non-empty entries, so a config value that arrives later changes nothing here.
 */
#include "services/ADsVisibility.h"

#include "services/ZPRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

const char* ImmersiveAdsRCName(ImmersiveAdsRC rc) {
    switch (rc) {
    case ImmersiveAdsRC::IM_MonitorTheHall:
        return "IM_MonitorTheHall";
    case ImmersiveAdsRC::IM_BusinessWall:
        return "IM_BusinessWall";
    case ImmersiveAdsRC::IM_FoodWall:
        return "IM_FoodWall";
    case ImmersiveAdsRC::IM_GeographyWall:
        return "IM_GeographyWall";
    case ImmersiveAdsRC::IM_GeneralKnowledgeWall:
        return "IM_GeneralKnowledgeWall";
    case ImmersiveAdsRC::IM_SportsWall:
        return "IM_SportsWall";
    case ImmersiveAdsRC::IM_FilmWall:
        return "IM_FilmWall";
    case ImmersiveAdsRC::IM_SharpenColorPencilTable:
        return "IM_SharpenColorPencilTable";
    case ImmersiveAdsRC::IM_SharpenPencilTable:
        return "IM_SharpenPencilTable";
    case ImmersiveAdsRC::IM_RefillInkTable:
        return "IM_RefillInkTable";
    }
    // Reached only by a value outside the enum, for example 10 cast from an integer.
    return "";
}

bool ADsVisibility::CanShow(ImmersiveAdsRC rcName) {
    bool value = false;
    // A missing field counts as hidden, and nothing is logged for it.
    if (!ZPRemoteConfig::FindBoolField(ImmersiveAdsRCName(rcName), value)) return false;
    engine::Log::Info(std::string("Field Exists ") + (value ? "True" : "False"));
    return value;
}

void ADsVisibility::Start() {
    rcVal = CanShow(rcName);
    for (auto& placeholder : adsPlaceHodlers)
        if (placeholder) placeholder->SetActive(rcVal);
}
