/*
 * Checks the small components that sit beside a station, each on hand-built objects. The fixture
 * makes text entries for the monitor, trigger volumes for the stations and tagged bodies that walk
 * into them. The lid is driven through real trigger contacts, so its tests run a few frames after
 * each move. The pop-up is shown and hidden by direct calls, and the monitor follows inventory
 * events.
 */
#include "engine/anim/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh3D.h"
#include "hopper/Interactables/InteractablePopup.h"
#include "hopper/Interactables/InteractableTweener.h"
#include "hopper/Interactables/InventoryMonitor.h"
#include "hopper/Interactables/LidOpener.h"
#include "tests/hopper/EconomyFixture.h"

#include <cmath>

// The stations' companions: the stock monitor, the pop-up sign, the idle
// bob and spin, and the lid.
namespace {
using namespace economytest;
using Hopper::Interactables::InteractablePopup;
using Hopper::Interactables::InteractableTweener;
using Hopper::Interactables::InventoryMonitor;
using Hopper::Interactables::LidOpener;
using Hopper::Interactables::MonitorEntrySpriteText;

class CompanionsTest : public EconomyTest {
protected:
    MonitorEntrySpriteText* Entry() {
        auto* go = engine::GameObject::Create("Entry");
        auto* entry = go->AddComponent<MonitorEntrySpriteText>();
        entry->_worldText = go->AddComponent<engine::TextMesh3D>();
        return entry;
    }
    static std::string Shown(MonitorEntrySpriteText* e) { return e->_worldText->text(); }
    // A station's trigger volume with the component, and someone walking in.
    template <class T> T* Station() {
        // The trigger is a cube of side 2 around the origin, so a walker at x = 5 is outside and
        // one at the origin is inside. T is added last, when the collider is already there.
        auto* go = engine::GameObject::Create("Station");
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        return go->AddComponent<T>();
    }
    // The body is kinematic, so it stays where a test puts it, and physics sees the move in a
    // later step. The tag decides whether the lid reacts.
    engine::GameObject* Walker(const char* tag, engine::Vector3 at) {
        auto* go = engine::GameObject::Create("Walker");
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.5f));
        return go;
    }
};

TEST_F(CompanionsTest, MonitorShowsTheNewCountOfTheStoreThatChanged) {
    auto paper = Definition("Paper"), wood = Definition("Wood");
    paper->Sprite = "paper";
    Storage::Inventory* inv = MakeInventory("Stock");
    auto* go = engine::GameObject::Create("Monitor");
    // The object stays off while the fields are wired, so that the monitor finds its inventory,
    // entries and definitions when it is enabled. Both entries then show 0 before anything is
    // added.
    go->SetActive(false);
    auto* monitor = go->AddComponent<InventoryMonitor>();
    MonitorEntrySpriteText* p = Entry();
    MonitorEntrySpriteText* w = Entry();
    monitor->_inventory = inv;
    monitor->_monitorEntry = {p, w};
    monitor->_itemDefinitions = {paper, wood};
    go->SetActive(true);
    EXPECT_EQ(Shown(p), "0");
    EXPECT_EQ(Shown(w), "0");
    Give(inv, paper, 2);
    EXPECT_EQ(Shown(p), "2");
    Give(inv, wood, 1);
    // The size of the grid that changed, not a tally of the kind.
    EXPECT_EQ(Shown(w), "3");
    EXPECT_EQ(Shown(p), "2");
    Items::Item* taken = nullptr;
    ASSERT_TRUE(inv->TryRemove(paper.get(), taken));
    // Removing an item does not update the entry: it keeps showing 2 although one paper has left.
    EXPECT_EQ(Shown(p), "2");
    go->SetActive(false); // not listening while disabled
    Give(inv, paper, 1);
    EXPECT_EQ(Shown(p), "2");
}

// Entries and definitions are paired by position. The mismatch is logged when the monitor is
// enabled; the first pair works as usual and the spare entry keeps its empty text.
TEST_F(CompanionsTest, MonitorWithMoreEntriesThanDefinitionsSaysSoAndShowsThePairs) {
    auto paper = Definition("Paper");
    Storage::Inventory* inv = MakeInventory("Stock");
    auto* go = engine::GameObject::Create("Monitor");
    go->SetActive(false);
    auto* monitor = go->AddComponent<InventoryMonitor>();
    MonitorEntrySpriteText* p = Entry();
    MonitorEntrySpriteText* spare = Entry();
    monitor->_inventory = inv;
    monitor->_monitorEntry = {p, spare};
    monitor->_itemDefinitions = {paper};
    go->SetActive(true);
    EXPECT_TRUE(log->Contains("2 entries for 1 item definitions"));
    Give(inv, paper, 1);
    EXPECT_EQ(Shown(p), "1");
    EXPECT_EQ(Shown(spare), "");
}

// The lid's angle at a time after the avatar stepped in (and out at 1 s).
struct LidCase {
    double at;
    float angle;
};
class LidTest : public CompanionsTest, public ::testing::WithParamInterface<LidCase> {};

TEST_P(LidTest, OpensWhileTheAvatarStandsByAndShutsAfter) {
    auto* lid = Station<LidOpener>();
    auto* hinge = engine::GameObject::Create("Hinge", lid->transform());
    lid->_lidTransform = hinge->transform();
    engine::GameObject* teacher = Walker("Player", {5, 0, 0});
    // The avatar starts outside and physics runs once with it there, so the move to the origin is
    // a real entry.
    Frames(2);
    teacher->transform()->SetPosition({0, 0, 0});
    Frames(2); // the step that finds it inside, then the frame the swing starts
    EXPECT_TRUE(lid->open());
    const double at = GetParam().at;
    if (at <= 1.0) {
        Advance(at);
    } else {
        Advance(1.0);
        // The avatar leaves after a full second, when the lid has long been open, so the times
        // past 1.0 measure the closing swing from 90 degrees.
        teacher->transform()->SetPosition({5, 0, 0});
        Frames(2);
        EXPECT_FALSE(lid->open());
        Advance(at - 1.0);
    }
    EXPECT_NEAR(hinge->transform()->localEulerAngles().x, GetParam().angle, 8.0f)
        << at; // a frame or two of the swing either way
}

// A swing covers 90 degrees in 0.5 s and slows towards its end. Half way in time it has done three
// quarters: 0.75 x 90 = 67.5 when opening, and 90 - 67.5 = 22.5 when closing. At 1.0 the lid is
// simply held open.
INSTANTIATE_TEST_SUITE_P(Timeline, LidTest,
                         ::testing::Values(LidCase{0.25, 67.5f}, LidCase{0.5, 90}, LidCase{1.0, 90},
                                           LidCase{1.25, 22.5f}, LidCase{1.5, 0}));

TEST_F(CompanionsTest, OnlyTheAvatarOpensTheLidAndTwoOfItsCollidersCountOnce) {
    auto* lid = Station<LidOpener>();
    auto* hinge = engine::GameObject::Create("Hinge", lid->transform());
    lid->_lidTransform = hinge->transform();
    Walker("Untagged", {0, 0, 0}); // a helper walking through
    Frames(3);
    EXPECT_FALSE(lid->open());
    engine::GameObject* teacher = Walker("Player", {0, 0, 0});
    // The bag has no body of its own, so its collider belongs to the avatar's. Its exit alone must
    // not shut the lid while the avatar's own box is still inside.
    auto* second = engine::GameObject::Create("Bag", teacher->transform());
    second->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.3f));
    Frames(3);
    EXPECT_TRUE(lid->open());
    second->transform()->SetLocalPosition({9, 0, 0}); // one collider out, the other still in
    Frames(3);
    EXPECT_TRUE(lid->open());
}

TEST_F(CompanionsTest, PopupGrowsInTurnedToTheCameraAndShrinksAwayAfter) {
    auto* camera = engine::GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 5, -5});
    auto* popup = Station<InteractablePopup>();
    auto* canvas = engine::GameObject::Create("Canvas", popup->transform());
    // Canvas and constraint both start switched off, so the checks after Show prove that Show
    // itself turns them on.
    canvas->SetActive(false);
    auto* look = popup->gameObject()->AddComponent<engine::LookAtConstraint>();
    look->AddSource(camera->transform());
    look->constraintActive = false;
    popup->_canvas = canvas;
    popup->_lookAtConstraint = look;
    popup->Show();
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(look->constraintActive);
    Advance(0.5);
    EXPECT_NEAR(canvas->transform()->localScale().x, 1, 1e-3f);
    // The sign stands at the origin, so the direction to the camera is the camera's own position.
    // A dot product of 1 means that the forward axis points straight at it.
    const engine::Vector3 f = popup->transform()->forward();
    EXPECT_NEAR(glm::dot(f, glm::normalize(engine::Vector3(0, 5, -5))), 1, 1e-3f);
    popup->Hide();
    // Turning stops at once on Hide, but the canvas has to stay active until the shrinking is
    // done, between 0.1 s and 0.25 s later; switching it off earlier would cut the animation.
    EXPECT_FALSE(look->constraintActive);
    Advance(0.1);
    EXPECT_TRUE(canvas->activeSelf()); // still shrinking
    Advance(0.15);
    EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(CompanionsTest, TweenerSpinsOnceInTwoSecondsAndBobsAUnitAndPausesWhileDisabled) {
    auto* go = engine::GameObject::Create("Badge");
    // A linear ease makes the height equal to the seconds passed, so the checks can use plain
    // numbers. The tolerance of 0.02 covers one frame, which moves 1/60 of a unit.
    go->AddComponent<InteractableTweener>()->_tweenMoveEase = engine::Ease::Linear;
    Advance(1.0);
    EXPECT_NEAR(go->transform()->position().y, 1, 0.02f);
    // A half turn may be read as 180 or -180 degrees, so the sign is dropped before comparing.
    EXPECT_NEAR(std::abs(std::abs(go->transform()->eulerAngles().y) - 180), 0, 2.0f);
    Advance(1.0);
    EXPECT_NEAR(go->transform()->position().y, 0, 0.02f);
    go->SetActive(false);
    const engine::Vector3 held = go->transform()->position();
    Advance(0.5);
    EXPECT_EQ(go->transform()->position(), held);
    go->SetActive(true);
    Advance(0.5);
    // The half second spent disabled does not count: the bob goes on from 0 and reaches 0.5 after
    // another half second.
    EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f);
}

} // namespace
