// Each tidy-up level in play, rendered offscreen (SDL's offscreen video
// driver): the PNG must show the level's pieces where its camera puts them.
#include "content/sorting/SortingContent.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/levels/sorting/SortTheBooksLevel.h"
#include "game/levels/sorting/SortTheGeometryBox.h"
#include "game/levels/sorting/SortThePencils.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/game/levels/sorting/SortingTestSupport.h"
#include "tests/support/desktop/OffscreenShot.h"

#include <cstdlib>
#include <set>

namespace {

using sdtest::Rgb;

// Joins the level-playing helpers to the offscreen renderer. A test plays a level, brings it to
// the wanted moment, calls Shoot, and then checks pixels at places worked out from world positions
// through the level's camera.
class SortingScreenshotTest : public SortingTest, protected sdtest::OffscreenShot {
protected:
    // A fatal failure here makes gtest skip the test body, so no level is played without a GL
    // context.
    void SetUp() override { ASSERT_TRUE(OpenOffscreen()) << "no GL context from the offscreen driver"; }

    // Call this before the pixel checks, and again if the scene has moved since. The assert leaves
    // only this helper, so the test body carries on after a failed shot.
    void Shoot() { ASSERT_TRUE(ShootTo(rt, dataDir / "shot.png")); }
    // The pixel where a world point shows.
    Rgb AtWorld(const engine::Vector3& world) const { return AtScreen(Screen(world)); }
    // Samples every eighth pixel both ways and cuts each channel to 16 steps, so slight shading
    // differences do not count as new colours. For example (255, 107, 107) becomes 15, 6, 6 and is
    // stored as 0xF66.
    int DistinctColours() const {
        std::set<int> colours;
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8) {
                // Pixels are three bytes each in rows without padding. The cast comes before the
                // multiplication so the index is computed in size_t.
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
                colours.insert((pixels[i] / 16) << 8 | (pixels[i + 1] / 16) << 4 | (pixels[i + 2] / 16));
            }
        return static_cast<int>(colours.size());
    }
    // Holds a press on `from` and moves it to `to` without letting go.
    void Hold(engine::Vector2 from, engine::Vector2 to) {
        // Same press and travel as Drag but with no PointerUp, so the piece is still in the hand
        // when the picture is taken.
        engine::InputFeed::PointerMove(from);
        engine::InputFeed::PointerDown(from);
        Frames(1);
        // One step a frame, so the level sees a moving pointer and not a single jump; k = 5 is the
        // halfway point.
        for (int k = 1; k <= 10; ++k) {
            engine::InputFeed::PointerMove(from + (to - from) * (k / 10.0f));
            Frames(1);
        }
        Frames(30);
    }
};

// Compares channels with each other and not with a fixed brightness, so a shaded red still passes:
// (200, 140, 100) does, while (200, 160, 100) fails because red must exceed 210.
bool Reddish(Rgb c) {
    return c.r > c.g + 50 && c.r > c.b + 50;
}
// Red and green must both stand clear of blue, so pure red fails on its green. The two are not
// compared with each other, which lets orange tones such as (240, 150, 80) pass.
bool Yellowish(Rgb c) {
    return c.r > c.b + 80 && c.g > c.b + 60;
}

TEST_F(SortingScreenshotTest, SortThePencilsWithAPencilInTheHand) {
    auto* level = Play<SortThePencils>(content::sorting::SortThePencilsTemplate(), LevelType::SortThePencils);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Tap(content::sorting::names::ArrangePencils));
    // Lets the settle time pass with 0.2 seconds to spare, because the search below depends on
    // where the pencils lie at that moment.
    Advance(SortThePencils::kSettleSeconds + 0.2);
    SortingPencil* pencil = nullptr;
    // A red one on top, so the finger takes that one.
    for (const auto& p : level->spawnedPencils()) {
        // Casts a ray through the pencil's own screen position and accepts it only if the first
        // collider hit is its own; a pencil covered by another would put the wrong one in the
        // hand. With several matches the last one is used.
        engine::RaycastHit hit;
        if (p && p->interactable && p->type == PencilType::Red &&
            engine::Physics::Raycast(camera->ScreenPointToRay(Screen(p->transform()->position())), hit,
                                     engine::Physics::kInfinity, level->pencilMask) &&
            hit.collider->gameObject() == p->gameObject())
            pencil = p.get();
    }
    ASSERT_NE(pencil, nullptr);
    const PencilHolder* red = level->HolderFor(PencilType::Red);
    const PencilHolder* yellow = level->HolderFor(PencilType::Yellow);
    Hold(Screen(pencil->transform()->position()),
         Screen(red->transform()->position() + engine::Vector3(0, 0.25f, 0)));
    // Asserted before the shot, since the final colour check means nothing unless this pencil is
    // the one held.
    ASSERT_EQ(level->currentPencilInHand.get(), pencil);
    EXPECT_TRUE(red->outlineShown()) << "the holder under the finger lights up";
    Shoot();
    EXPECT_GT(DistinctColours(), 12) << "a lit table, not a blank frame";
    // The cups where the camera puts them, in their colours.
    EXPECT_TRUE(Reddish(AtWorld(red->transform()->position() + engine::Vector3(0, 0.06f, -0.1f))));
    // The pointer is over the red cup, so this one checks a cup's colour away from the finger.
    EXPECT_TRUE(Yellowish(AtWorld(yellow->transform()->position() + engine::Vector3(0, 0.06f, -0.1f))));
    // The pencil in the hand shows in red.
    EXPECT_TRUE(Reddish(AtWorld(pencil->transform()->position())));
}

TEST_F(SortingScreenshotTest, SortTheCrayonsInTheirTins) {
    // Crayons use the same level class as the pencils; only the template look and the level type
    // differ.
    auto* level =
        Play<SortThePencils>(content::sorting::SortThePencilsTemplate(content::sorting::PencilLook::Crayons),
                             LevelType::SortTheCrayons);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Tap(content::sorting::names::ArrangePencils));
    Advance(SortThePencils::kSettleSeconds + 0.2);
    Shoot();
    EXPECT_GT(DistinctColours(), 12);
    const PencilHolder* red = level->HolderFor(PencilType::Red);
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(Reddish(AtWorld(red->transform()->position() + engine::Vector3(0, 0.06f, -0.1f))));
    const PencilHolder* blue = level->HolderFor(PencilType::Blue);
    ASSERT_NE(blue, nullptr);
    const Rgb tin = AtWorld(blue->transform()->position() + engine::Vector3(0, 0.06f, -0.1f));
    // Only blue against red is measured, which leaves the green channel free.
    EXPECT_GT(tin.b, tin.r + 60) << "the fourth tin is blue";
}

TEST_F(SortingScreenshotTest, SortTheBooksWithABookInTheHand) {
    auto* level = Play<SortTheBooksLevel>(content::sorting::SortTheBooksTemplate(), LevelType::BookSorting);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Tap(content::sorting::names::SortBooks));
    // Waits up to 20 seconds of stepped frames for a book whose collider is on. The pointer is
    // tested first because there may be no current book yet.
    ASSERT_TRUE(Until([&] { return level->currentBook && level->currentBook->coll->enabled(); }));
    Book* book = level->currentBook.get();
    const Shelf* shelf = level->ShelfFor(*book);
    Hold(Screen(book->transform()->position()),
         Screen(shelf->transform()->position() + engine::Vector3(-0.1f, 0.15f, -0.1f)));
    // The hand keeps the book's transform, not the Book itself, so that is what gets compared.
    ASSERT_EQ(level->currentBookInHand.get(), book->transform());
    Shoot();
    EXPECT_GT(DistinctColours(), 12);
    // Each shelf's plate shows in its section's colour.
    for (const auto& s : level->shelves) {
        // The offset is in the shelf's local space, so the sampled point follows the shelf if it
        // is turned or scaled.
        const Rgb plate = AtWorld(s->transform()->TransformPoint({0.12f, 0.05f, -0.2f}));
        // Measures distance from grey without naming a hue: (128, 128, 128) gives 0 and fails,
        // (200, 180, 120) gives 80 + 60 = 140 and passes.
        EXPECT_GT(std::abs(plate.r - plate.b) + std::abs(plate.g - plate.b), 60) << s->gameObject()->name();
    }
}

TEST_F(SortingScreenshotTest, LibraryDutyOnItsShelvesByGenre) {
    // The library is the same level class with another bookcase look and level type.
    auto* level = Play<SortTheBooksLevel>(
        content::sorting::SortTheBooksTemplate(content::sorting::BookcaseLook::Library),
        LevelType::LibraryDuty);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Tap(content::sorting::names::SortBooks));
    ASSERT_TRUE(Until([&] { return level->currentBook && level->currentBook->coll->enabled(); }));
    Shoot();
    EXPECT_GT(DistinctColours(), 12);
    // Stricter than the data file check, which accepts three to five shelves.
    EXPECT_EQ(level->shelves.size(), 5u);
}

TEST_F(SortingScreenshotTest, SortTheGeometryBoxWithAnInstrumentOverItsSlot) {
    auto* box = Play<SortTheGeometryBox>(content::sorting::SortTheGeometryBoxTemplate(),
                                         LevelType::GeometryBoxSorting);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Tap(content::sorting::names::OpenBox));
    GeometryItem* item = nullptr;
    // Instruments become interactable some time after the box is opened. The loop has no break, so
    // the last interactable one found is used.
    ASSERT_TRUE(Until([&] {
        for (const auto& it : box->geometryItems)
            if (it->interactable) item = it.get();
        return item != nullptr;
    }));
    Advance(1.0); // the jumps land
    const engine::Vector3 slot = item->outline->transform()->position();
    Hold(Screen(item->transform()->position()), Screen(slot + engine::Vector3(0, 0.05f, -0.1f)));
    ASSERT_EQ(box->currentItemInHand.get(), item);
    EXPECT_TRUE(item->outline->activeInHierarchy()) << "its slot lights up";
    Shoot();
    EXPECT_GT(DistinctColours(), 12);
    // The point is taken relative to the parent of the slot outlines, so it moves along with the
    // box if the level places it elsewhere.
    const Rgb floor = AtWorld(box->geometryItems[0]->outline->transform()->parent()->position() +
                              engine::Vector3(-0.43f, 0.03f, -0.25f));
    // Only red is limited: navy has little of it, while a pale surface would go over 120.
    EXPECT_LT(floor.r, 120) << "the navy box floor";
}

} // namespace
