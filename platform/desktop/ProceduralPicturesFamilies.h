#pragma once

#include "platform/desktop/ProceduralTextures.h"

#include <string_view>

// One drawer per picture family (ProceduralPictures.h); each takes the name
// after the family's prefix and returns false for a name it does not know.
namespace platform::pictures {

bool DrawClass(std::string_view subject, Picture& out, int size);
bool DrawItem(std::string_view name, Picture& out, int size);
bool DrawMiniGame(std::string_view type, Picture& out, int size);
bool DrawOutfit(std::string_view teacherAndIndex, Picture& out, int size);
bool DrawPortrait(std::string_view look, Picture& out, int size);

} // namespace platform::pictures
