#pragma once

#include "platform/desktop/ProceduralTextures.h"

#include <optional>
#include <string_view>

namespace platform {

// The picture families of docs/ART.md (prefixes in engine/render/SpriteIds.h),
// in their own colours unless a family says otherwise: class posters (15:11),
// bag items (white, to take the item's colour), mini-game icons, outfits (from
// assets/skins/outfits.json) and the page dots (white). nullopt for an id of
// no family; otherwise whether the family knows the name (an unknown name
// leaves a plain white square, as an unknown id does).
std::optional<bool> DrawFamilyPicture(std::string_view id, Picture& out, int size = 128);

} // namespace platform
