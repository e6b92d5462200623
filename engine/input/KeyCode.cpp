/*
 * Gives each KeyCode a printable name by using its numeric value as an index into a constant
 * table.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

const char* KeyCodeName(KeyCode key) {
    // Entries must follow the enum's order exactly, since nothing but position links them. A key
    // added in the middle of KeyCode needs its name at the same place; too many names fail to
    // compile, but a missing one leaves a null pointer at the end.
    static constexpr std::array<const char*, kKeyCodeCount> names = {
        "None",       "A",           "B",
        "C",          "D",           "E",
        "F",          "G",           "H",
        "I",          "J",           "K",
        "L",          "M",           "N",
        "O",          "P",           "Q",
        "R",          "S",           "T",
        "U",          "V",           "W",
        "X",          "Y",           "Z",
        "Alpha0",     "Alpha1",      "Alpha2",
        "Alpha3",     "Alpha4",      "Alpha5",
        "Alpha6",     "Alpha7",      "Alpha8",
        "Alpha9",     "Escape",      "Space",
        "Return",     "Backspace",   "Tab",
        "Delete",     "LeftArrow",   "RightArrow",
        "UpArrow",    "DownArrow",   "LeftShift",
        "RightShift", "LeftControl", "RightControl",
        "LeftAlt",    "RightAlt",    "F1",
        "F2",         "F3",          "F4",
        "F5",         "F6",          "F7",
        "F8",         "F9",          "F10",
        "F11",        "F12"};
    // KeyCode::Count equals the table size, so it falls outside the range and yields "None".
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? names[static_cast<std::size_t>(i)] : "None";
}

} // namespace engine
