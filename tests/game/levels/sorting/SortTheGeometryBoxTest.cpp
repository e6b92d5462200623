/*
 * Plays the geometry box level: the button scatters the items, the first three jump back to their
 * places by themselves, and the player drags the rest onto their outlines. Jumps and drops feed
 * the same count, and the level ends only when both are done, whichever comes last. The fixture
 * turns a slot's position into the finger position that makes a carried item hang over it.
 */
#include "game/levels/sorting/SortTheGeometryBox.h"
#include "content/sorting/SortingContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/levels/sorting/SortingTestSupport.h"

namespace {

class SortTheGeometryBoxTest : public SortingTest {
protected:
    // The order of the names matters: the first three items jump home, and those from index 3 on
    // are left to the player.
    SortTheGeometryBox* Start(std::vector<std::string> items) {
        GeometryBoxData data;
        data.items = std::move(items);
        return Play<SortTheGeometryBox>(content::sorting::SortTheGeometryBoxTemplate(std::move(data)),
                                        LevelType::GeometryBoxSorting);
    }
    SortTheGeometryBox* Current() const {
        return dynamic_cast<SortTheGeometryBox*>(GameManager::Instance->currentLevel.get());
    }
    // Where the finger goes for the item to hang over `target` along the view.
    engine::Vector2 Aim(const engine::Vector3& target) const {
        SortTheGeometryBox* box = Current();
        const engine::Vector3 f = camera->transform()->forward();
        const float pickY = box->pickedItemPos->position().y;
        // Walks back from the target against the view direction until the height of the carried
        // item is reached. With f = (0, -0.8, 0.6), pickY 1.2 and target.y 0.8 the step is 0.4 /
        // 0.8 = 0.5, so hang lies 0.4 higher and 0.3 nearer in z. The camera must look downwards,
        // or f.y would be zero or change the sign.
        const engine::Vector3 hang = target - f * ((pickY - target.y) / -f.y);
        // Keeps hang's x and z but uses the drag collider's height, since the finger is followed
        // on that surface and not at the item's height.
        return Screen({hang.x, box->dragCollider->transform()->position().y, hang.z});
    }
    void DropOnSlot(GeometryItem* item, const engine::Vector3& slot) {
        Drag(Screen(item->transform()->position()), Aim(slot), 40);
    }
};

TEST_F(SortTheGeometryBoxTest, ThreeJumpHomeAndThePlayerPlacesTheRest) {
    SortTheGeometryBox* box = Start({"ruler", "setSquare", "protractor", "compass", "pencil", "eraser"});
    ASSERT_NE(box, nullptr);
    // Recorded before the button is tapped, as scattering turns the items.
    std::vector<engine::Quaternion> home;
    for (const auto& it : box->geometryItems)
        home.push_back(it->transform()->rotation());
    ASSERT_TRUE(Tap(content::sorting::names::OpenBox));
    box->SortTheGeometryButton(); // a second press must not take the scattered poses for home
    Advance(SortingLevel::kSettleSeconds + 0.05);
    for (std::size_t i = 0; i < box->geometryItems.size(); ++i) {
        GeometryItem* it = box->geometryItems[i].get();
        EXPECT_EQ(it->interactable, i >= 3) << "item " << i;
        EXPECT_TRUE(it->rb->isKinematic());
    }
    // Jumps start kJumpGap apart, so the third starts after two gaps and needs kJumpSeconds more
    // to land.
    Advance(SortTheGeometryBox::kJumpGap * 2 + SortTheGeometryBox::kJumpSeconds + 0.1);
    EXPECT_EQ(box->correctChoices, 3) << "the jumps count";
    EXPECT_EQ(box->placedCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        GeometryItem* it = box->geometryItems[i].get();
        EXPECT_FALSE(it->interactable) << "never the player's";
        EXPECT_NEAR(glm::length(it->transform()->position() - it->geometryPos), 0, 1e-3f);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(it->transform()->rotation(), home[i])), 1, 1e-4f)
            << "flew home in its own turn";
    }
    // A drop over the box's floor but not its slot: back to the table, nothing counted.
    GeometryItem* fourth = box->geometryItems[3].get();
    DropOnSlot(fourth, fourth->outline->transform()->position() + engine::Vector3(0.35f, 0, 0));
    EXPECT_FALSE(fourth->placed);
    EXPECT_EQ(box->correctChoices, 3);
    Advance(0.8);
    EXPECT_NEAR(glm::length(fourth->transform()->position() - fourth->scatterPos), 0, 1e-3f);
    ASSERT_TRUE(fourth->interactable);
    for (std::size_t i = 3; i < box->geometryItems.size(); ++i) {
        GeometryItem* it = box->geometryItems[i].get();
        ASSERT_TRUE(Until([&] { return it->interactable; }));
        DropOnSlot(it, it->outline->transform()->position());
        EXPECT_TRUE(it->placed) << it->gameObject()->name();
        // With six items this is false for indexes 3 and 4 and true for 5.
        EXPECT_EQ(box->ending(), i + 1 == box->geometryItems.size());
    }
    EXPECT_EQ(box->correctChoices, 6);
}

TEST_F(SortTheGeometryBoxTest, ThePlayersDropBeforeTheLastJumpStillEnds) {
    SortTheGeometryBox* box = Start({"ruler", "setSquare", "protractor", "compass"});
    ASSERT_TRUE(Tap(content::sorting::names::OpenBox));
    GeometryItem* last = box->geometryItems[3].get();
    // The player's item is released while the jumps are still running, which makes this order of
    // events possible.
    ASSERT_TRUE(Until([&] { return last->interactable; }));
    DropOnSlot(last, last->outline->transform()->position());
    ASSERT_TRUE(last->placed);
    EXPECT_FALSE(box->ending()) << "a jump is still in the air";
    ASSERT_TRUE(Until([&] { return box->ending(); }, 3)) << "the last jump's landing ends it";
    EXPECT_EQ(box->correctChoices, 4);
}

TEST_F(SortTheGeometryBoxTest, ThreeItemsOrFewerEndOnTheirJumps) {
    SortTheGeometryBox* box = Start({"ruler", "pencil"});
    ASSERT_TRUE(Tap(content::sorting::names::OpenBox));
    ASSERT_TRUE(Until([&] { return box->ending(); }, 4));
    EXPECT_EQ(box->correctChoices, 2);
}

} // namespace

namespace {

TEST_F(SortTheGeometryBoxTest, TheSlotIsTestedFromTheItemNotTheFinger) {
    SortTheGeometryBox* box = Start({"ruler", "setSquare", "protractor", "compass"});
    ASSERT_TRUE(Tap(content::sorting::names::OpenBox));
    GeometryItem* item = box->geometryItems[3].get();
    ASSERT_TRUE(Until([&] { return item->interactable; }));
    // Both screen points are worked out before the press, because the item leaves its place once
    // it is in hand.
    const engine::Vector2 from = Screen(item->transform()->position());
    const engine::Vector2 over = Aim(item->outline->transform()->position());
    engine::InputFeed::PointerMove(from);
    engine::InputFeed::PointerDown(from);
    Frames(1);
    for (int k = 1; k <= 10; ++k) {
        engine::InputFeed::PointerMove(from + (over - from) * (k / 10.0f));
        Frames(1);
    }
    // Extra frames with a still finger let the carried item catch up and hang over the slot.
    Frames(40);
    // The finger jumps away and lifts in the same frame: the item still hangs over its slot.
    const engine::Vector2 away = Screen(item->scatterPos + engine::Vector3(0.3f, 0, -0.2f));
    engine::InputFeed::PointerMove(away);
    engine::InputFeed::PointerUp(away);
    Frames(2);
    EXPECT_TRUE(item->placed);
}

} // namespace
