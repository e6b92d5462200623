#pragma once

#include "game/levels/lessons/gesture/Gesture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PDollar {

// Raw (not yet normalised) content of one $P XML gesture file.
struct GestureData {
    std::string name;
    std::vector<Point> points; // stroke ids 0, 1, ... in the order of the Stroke elements
};

// Reading and writing the $P XML format:
//   <Gesture Name="Checkmark" ...><Stroke index="1"><Point X=".." Y=".." T=".." Pressure=".."/>...
// Stroke ids follow the order of the Stroke elements. A name of the form
// "Name~3" is the sample "3" of class "Name"; '_' in a name reads as a space.
class GestureIO {
public:
    // Coordinates beyond this are refused: drawings are a few hundred units
    // across, and far larger ones lose the precision the matcher needs.
    static constexpr double kMaxCoordinate = 1e6;

    // Parses one file's text. On failure returns nothing and sets `error` to a
    // message naming what is wrong (the caller adds the file name).
    static std::optional<GestureData> Parse(std::string_view xml, std::string& error);
    static std::optional<Gesture> ReadGesture(std::string_view xml, std::string& error);

    // Every ".xml" text resource in the folder (engine::Resources), in name
    // order. Unreadable or malformed files are logged with their name and skipped.
    static std::vector<Gesture> LoadFolder(std::string_view resourceFolder);
};

} // namespace PDollar
