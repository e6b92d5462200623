/*
 * Checks that a colour text is read only as a hash followed by exactly six hex digits, in either
 * letter case.
 */
#include "engine/serialization/HexColour.h"

#include <gtest/gtest.h>

namespace {

TEST(HexColourTest, OnlySixHexDigitsAfterAHashAreAColour) {
    struct Case {
        const char* text;
        bool reads;
        unsigned rgb;
    };
    // Signs, a space and 0x are listed because a general number parser would accept them, and
    // those texts have the right length.
    const Case cases[] = {{"#FF8000", true, 0xFF8000}, {"#ff8000", true, 0xFF8000}, {"#000000", true, 0},
                          {"#-12345", false, 0},       {"# 12345", false, 0},       {"#+12345", false, 0},
                          {"#0x1234", false, 0},       {"#12345", false, 0},        {"#1234567", false, 0},
                          {"FF8000", false, 0},        {"#GG0000", false, 0},       {"", false, 0}};
    for (const Case& c : cases) {
        // Starting from a known colour shows that a refused text leaves the output untouched.
        engine::Color colour = engine::Color::Clear();
        EXPECT_EQ(engine::ParseHexColour(c.text, colour), c.reads) << c.text;
        EXPECT_EQ(colour, c.reads ? engine::Color::FromHex(c.rgb) : engine::Color::Clear()) << c.text;
    }
}

} // namespace
