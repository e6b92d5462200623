/*
 * Turns text into polylines for chalk drawing, using stroke tables kept as digit strings. Write
 * looks each character up with Glyph, scales its grid points to board units and moves a pen along,
 * while Width measures the same run without building strokes. The two must share units and
 * advance, or a caller's check with Width would not match what Write returns. Nothing is kept
 * between calls.
 */
#include "game/levels/chores/ChalkFont.h"

#include <cctype>

namespace {

constexpr float kGlyphHeight = 6;
constexpr float kAdvance = 5.5f;

// Strokes as digit pairs "xy" on the 4 x 6 grid, strokes split by '|'.
const char* Glyph(char c) {
    // toupper needs a value that fits an unsigned char, so without the cast a negative char from a
    // non-ASCII byte would be undefined behaviour.
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case '0':
        // The second stroke is a slash that tells zero from the letter O, whose outline is the
        // same.
        return "10 30 41 45 36 16 05 01 10|11 35";
    case '1':
        return "15 26 20|10 30";
    case '2':
        return "05 16 36 45 44 00 40";
    case '3':
        return "05 16 36 45 44 33 13|33 42 41 30 10 01";
    case '4':
        return "30 36 02 42";
    case '5':
        return "46 06 03 33 42 41 30 10 01";
    case '6':
        return "45 36 16 05 01 10 30 41 42 33 13 02";
    case '7':
        return "06 46 10";
    case '8':
        return "13 04 05 16 36 45 44 33 13 02 01 10 30 41 42 33";
    case '9':
        return "43 13 04 05 16 36 45 41 30 10 01";
    case '+':
        return "03 43|21 25";
    case '-':
        return "13 33";
    case '=':
        return "02 42|04 44";
    case '*':
        return "12 34|14 32";
    case '/':
        return "00 46";
    case '?':
        return "05 16 36 45 44 33 23 22|20";
    case '!':
        return "26 22|20";
    case '.':
        return "20";
    case ',':
        return "21 10";
    case '\'':
        return "26 24";
    case ':':
        return "22|24";
    case 'A':
        return "00 26 40|13 33";
    case 'B':
        return "00 06 36 45 44 33 03|33 42 41 30 00";
    case 'C':
        return "45 36 16 05 01 10 30 41";
    case 'D':
        return "00 06 36 45 41 30 00";
    case 'E':
        return "40 00 06 46|03 33";
    case 'F':
        return "00 06 46|03 33";
    case 'G':
        return "45 36 16 05 01 10 30 41 43 23";
    case 'H':
        return "00 06|40 46|03 43";
    case 'I':
        return "10 30|20 26|16 36";
    case 'J':
        return "46 41 30 10 01";
    case 'K':
        return "00 06|46 03 40";
    case 'L':
        return "06 00 40";
    case 'M':
        return "00 06 23 46 40";
    case 'N':
        return "00 06 40 46";
    case 'O':
        return "10 30 41 45 36 16 05 01 10";
    case 'P':
        return "00 06 36 45 44 33 03";
    case 'Q':
        return "10 30 41 45 36 16 05 01 10|22 40";
    case 'R':
        return "00 06 36 45 44 33 03|23 40";
    case 'S':
        return "45 36 16 05 04 13 33 42 41 30 10 01";
    case 'T':
        return "06 46|20 26";
    case 'U':
        return "06 01 10 30 41 46";
    case 'V':
        return "06 20 46";
    case 'W':
        return "06 10 23 30 46";
    case 'X':
        return "00 46|06 40";
    case 'Y':
        return "06 23 46|23 20";
    case 'Z':
        return "06 46 00 40";
    default:
        return nullptr;
    }
}

} // namespace

bool ChalkFont::Knows(char c) {
    return c == ' ' || Glyph(c) != nullptr;
}

std::vector<ChalkFont::Polyline> ChalkFont::Write(std::string_view text, engine::Vector2 origin, float height,
                                                  float aspect) {
    std::vector<Polyline> out;
    const float unitV = height / kGlyphHeight;
    // Dividing by the aspect undoes the board's stretch. With height 0.6 and aspect 2, unitV is
    // 0.1 and unitU 0.05, so from origin (0, 0) the bar of 'T' runs from (0, 0.6) to (0.2, 0.6).
    const float unitU = aspect > 0 ? unitV / aspect : unitV;
    float penU = origin.x;
    for (char c : text) {
        if (const char* g = Glyph(c)) {
            Polyline line;
            // There is no end test here because the terminator must first flush the last stroke,
            // which no '|' follows.
            for (const char* p = g;; ++p) {
                if (*p == '|' || *p == '\0') {
                    if (!line.empty()) out.push_back(std::move(line));
                    // A moved-from vector has unspecified contents, so it is cleared before the
                    // next stroke uses it.
                    line.clear();
                    if (*p == '\0') break;
                } else if (*p >= '0' && *p <= '9' && p[1] >= '0' && p[1] <= '9') {
                    line.push_back({penU + (p[0] - '0') * unitU, origin.y + (p[1] - '0') * unitV});
                    // Skips the pair's second digit; the loop's own step then lands on the
                    // separator.
                    ++p;
                }
            }
        }
        penU += kAdvance * unitU;
    }
    return out;
}

float ChalkFont::Width(std::string_view text, float height, float aspect) {
    if (text.empty()) return 0;
    const float unitV = height / kGlyphHeight;
    const float unitU = aspect > 0 ? unitV / aspect : unitV;
    // The last character counts its 4 units without the gap after it, so two letters take 9.5
    // units. Empty text has returned already, as size() - 1 would wrap around.
    return (kAdvance * (text.size() - 1) + 4) * unitU;
}
