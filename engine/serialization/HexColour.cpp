/*
 * Builds a colour from hex text by folding its digits into one number, and writes the result only
 * once all have passed.
 */
#include "engine/serialization/HexColour.h"

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool ParseHexColour(std::string_view text, Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (char c : text.substr(1)) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        // "#1A2B3C" gives 1, 26, 418 and finally 0x1A2B3C; six digits stay within 24 bits.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    out = Color::FromHex(value);
    return true;
}

} // namespace engine
