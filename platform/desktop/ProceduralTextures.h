#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// An RGBA8 picture, rows bottom to top (OpenGL order), straight alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Draws the procedural sprites and faces of docs/ART.md on the CPU with
// anti-aliased signed-distance shapes. Most icons are white, to be tinted by
// the image or material colour; coins, faces and the ad badge carry their own
// colours. Returns false for an unknown id (the picture is then a white square).
bool DrawProceduralPicture(std::string_view id, Picture& out, int size = 128);

// 9-slice border of a sprite in its own pixels (0 for sprites that stretch).
int SpriteSliceBorder(std::string_view id, int size = 128);

} // namespace platform
