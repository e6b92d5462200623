// Every pupil's face picture shows that pupil: its skin on the cheeks, its
// hair over the forehead, its top at the shoulders, and no two pupils share a
// picture, so a banner's face can be matched to the class by eye.
#include "content/students/StudentModels.h"
#include "engine/render/Portrait.h"
#include "platform/desktop/ProceduralTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Hex(const engine::Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// The pixel at canvas point (x, y), both -1..1 upwards, of a square picture.
Rgb At(const platform::Picture& p, float x, float y) {
    const int px = std::clamp(static_cast<int>((x + 1) / 2 * p.width), 0, p.width - 1);
    const int py = std::clamp(static_cast<int>((y + 1) / 2 * p.height), 0, p.height - 1);
    const std::uint8_t* t = &p.rgba[(static_cast<std::size_t>(py) * p.width + px) * 4];
    return {t[0], t[1], t[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 10) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

TEST(PortraitPictures, EachPupilShowsItsSkinHairAndTop) {
    for (const content::students::PupilLook& pupil : content::students::PupilLooks()) {
        SCOPED_TRACE(pupil.name);
        const std::string id = engine::sprites::PortraitId(pupil.look);
        platform::Picture p;
        ASSERT_TRUE(platform::DrawProceduralPicture(id, p, 128));
        ASSERT_EQ(p.width, 128);
        // A cheek, clear of the eyes, the mouth and the blush; long hair frames the face lower down.
        EXPECT_TRUE(Near(At(p, 0.0f, -0.02f), Hex(pupil.look.skin)));
        // Over the forehead: hair, or the bare crown.
        const engine::Color crown =
            pupil.look.hairStyle == engine::HairStyle::Bald ? pupil.look.skin : pupil.look.hair;
        EXPECT_TRUE(Near(At(p, 0.2f, 0.5f), Hex(crown)));
        // A shoulder, in the top's colour.
        EXPECT_TRUE(Near(At(p, -0.45f, -0.75f), Hex(pupil.look.top)));
        // The round picture is transparent in its corners.
        EXPECT_EQ(p.rgba[3], 0);
    }
}

TEST(PortraitPictures, NoTwoPupilsLookTheSame) {
    std::set<std::vector<std::uint8_t>> pictures;
    for (const content::students::PupilLook& pupil : content::students::PupilLooks()) {
        platform::Picture p;
        ASSERT_TRUE(platform::DrawProceduralPicture(engine::sprites::PortraitId(pupil.look), p, 64));
        EXPECT_TRUE(pictures.insert(p.rgba).second) << pupil.name << " looks like another pupil";
    }
}

TEST(PortraitPictures, TheFaceFollowsTheExpression) {
    const engine::FigureLook look = content::students::PupilLooks().front().look;
    platform::Picture happy, sad;
    ASSERT_TRUE(platform::DrawProceduralPicture(engine::sprites::PortraitId(look), happy, 64));
    ASSERT_TRUE(platform::DrawProceduralPicture(
        engine::sprites::PortraitId(look, engine::FaceExpression::Sad), sad, 64));
    EXPECT_NE(happy.rgba, sad.rgba);
}

TEST(PortraitPictures, AMalformedPortraitIsUnknown) {
    platform::Picture p;
    EXPECT_FALSE(platform::DrawProceduralPicture("portrait/not-a-look", p, 32));
    EXPECT_EQ(p.width, 32); // still a picture (a plain square), never a crash
}

} // namespace
