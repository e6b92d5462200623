/*
 * Turns a picture id into pixels. The two dots are drawn here; other ids go to the drawer whose
 * prefix they start with, which receives the rest of the id. A drawer that does not know the name
 * returns false, and a plain white square is painted instead. An id that matches nothing gives
 * nullopt and leaves the picture untouched.
 */
#include "platform/desktop/ProceduralPictures.h"

#include "engine/render/Portrait.h"
#include "engine/render/SpriteIds.h"
#include "platform/desktop/ProceduralPicturesFamilies.h"
#include "platform/desktop/ProceduralPicturesPainter.h"

namespace platform {

namespace {

void DrawDot(bool open, Picture& out, int size) {
    raster::Raster r(out, size);
    pictures::Painter p(r);
    if (open)
        p.Circle(0, 0, 0.9f, raster::kWhite);
    else
        p.Ring(0, 0, 0.78f, 0.14f, raster::kWhite);
}

// Returns false so it can close the || in DrawFamilyPicture: the square is painted and the name
// still counts as unknown.
bool Plain(Picture& out, int size) {
    raster::Raster r(out, size);
    r.Fill([](float x, float y) { return raster::Box(x, y, 0, 0, 1, 1); }, raster::kWhite);
    return false;
}

} // namespace

std::optional<bool> DrawFamilyPicture(std::string_view id, Picture& out, int size) {
    namespace sprites = engine::sprites;
    if (id == sprites::kDotOpen || id == sprites::kDotClosed) {
        DrawDot(id == sprites::kDotOpen, out, size);
        return true;
    }
    using Drawer = bool (*)(std::string_view, Picture&, int);
    static constexpr std::pair<std::string_view, Drawer> kFamilies[] = {
        {sprites::kClassPrefix, pictures::DrawClass},       {sprites::kItemPrefix, pictures::DrawItem},
        {sprites::kMiniGamePrefix, pictures::DrawMiniGame}, {sprites::kOutfitPrefix, pictures::DrawOutfit},
        {sprites::kPortraitPrefix, pictures::DrawPortrait},
    };
    for (const auto& [prefix, draw] : kFamilies)
        if (id.starts_with(prefix)) return draw(id.substr(prefix.size()), out, size) || Plain(out, size);
    return std::nullopt;
}

} // namespace platform
