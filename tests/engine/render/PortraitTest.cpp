// A portrait id carries a figure's whole look, so it must read back exactly,
// and anything that is not such an id must be refused rather than misread.
#include "engine/render/Portrait.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using engine::sprites::ParsePortraitId;
using engine::sprites::PortraitId;
using engine::sprites::PortraitLook;

TEST(PortraitId, ReadsBackEveryStyleMarkAndFace) {
    // The two low bits of marks stand for glasses and tie, so 0 to 3 covers neither, one, the
    // other and both.
    for (int style = 0; style < 5; ++style)
        for (int face = 0; face < kFaceExpressionCount; ++face)
            for (int marks = 0; marks < 4; ++marks) {
                PortraitLook look;
                // Three different colours, so that two fields swapped in writing or reading would
                // show up in the comparison.
                look.skin = 0x8D5A3C;
                look.hair = 0xE8C16A;
                look.top = 0x00FF7F;
                look.hairStyle = static_cast<HairStyle>(style);
                look.glasses = marks & 1;
                look.tie = marks & 2;
                look.expression = static_cast<FaceExpression>(face);
                const std::string id = PortraitId(look);
                SCOPED_TRACE(id);
                ASSERT_TRUE(id.starts_with(sprites::kPortraitPrefix));
                const auto back = ParsePortraitId(id);
                ASSERT_TRUE(back.has_value());
                EXPECT_EQ(*back, look);
                // The family drawer gets the name without the prefix.
                EXPECT_EQ(ParsePortraitId(id.substr(sprites::kPortraitPrefix.size())), look);
            }
}

TEST(PortraitId, TakesTheFigureLooksColoursAndMarks) {
    FigureLook f;
    f.skin = Color::FromHex(0xC68863);
    f.hair = Color::FromHex(0xB8532F);
    f.top = Color::FromHex(0x9B6CFF);
    f.hairStyle = HairStyle::Spiky;
    f.glasses = true;
    f.tie = false;
    // Skin, hair and top come first as six upper-case digits, then the style, the marks that are
    // set and the face. A mark that is off leaves no word behind, and without a second argument
    // the face is happy.
    EXPECT_EQ(PortraitId(f), "portrait/C68863-B8532F-9B6CFF-spiky-glasses-happy");
    // This face name contains the separator itself, so a reader cannot take just the last word as
    // the face.
    EXPECT_EQ(PortraitId(f, FaceExpression::HappyTeeth),
              "portrait/C68863-B8532F-9B6CFF-spiky-glasses-happy-teeth");
}

TEST(PortraitId, TwoPupilsWhoDifferInOneThingGetTwoPictures) {
    FigureLook a;
    FigureLook b = a;
    b.hairStyle = HairStyle::Bun;
    FigureLook c = a;
    c.skin = Color::FromHex(0x8D5A3C);
    EXPECT_NE(PortraitId(a), PortraitId(b));
    EXPECT_NE(PortraitId(a), PortraitId(c));
}

TEST(PortraitId, RefusesWhatIsNoPortrait) {
    // The longer entries break one rule at a time: no face, an unknown face, an unknown style, a
    // five-digit colour, digits outside hex, marks in the wrong order, and a word left over. The
    // fixed order of marks means one look has one spelling.
    for (const char* id :
         {"", "face/happy", "portrait/", "portrait/FFD9B8-6B4226-3D8BFF-short",
          "portrait/FFD9B8-6B4226-3D8BFF-short-grin", "portrait/FFD9B8-6B4226-3D8BFF-curly-happy",
          "portrait/FFD9B-6B4226-3D8BFF-short-happy", "portrait/GGGGGG-6B4226-3D8BFF-short-happy",
          "portrait/FFD9B8-6B4226-3D8BFF-short-tie-glasses-happy",
          "portrait/FFD9B8-6B4226-3D8BFF-short-happy-extra"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ParsePortraitId(id).has_value());
    }
}

TEST(PortraitId, AnotherFaceKeepsTheLook) {
    PortraitLook look;
    look.hairStyle = HairStyle::Long;
    look.tie = true;
    // Swapping the face must give the same text as building the id from the changed look, since
    // ids are compared as strings.
    const std::string sad = sprites::WithPortraitFace(PortraitId(look), FaceExpression::Sad);
    look.expression = FaceExpression::Sad;
    EXPECT_EQ(sad, PortraitId(look));
    // An id that is no portrait comes back unchanged.
    EXPECT_EQ(sprites::WithPortraitFace("face/happy", FaceExpression::Sad), "face/happy");
}

} // namespace
