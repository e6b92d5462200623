/*
 * Checks when trigger enter and exit messages are sent, to which objects and in what order. The
 * fixture keeps a trigger pad without a body and a kinematic player, whose logs write into one
 * shared list. A test changes something, runs a physics step and then takes the list, so each
 * comparison covers what arrived since the last take. Messages come out of the step, so a change
 * without a step after it shows nothing.
 */
#include "PhysicsTestSupport.h"

using namespace engine;
using sdtest::MakeBox;
using sdtest::TriggerLog;
using Msgs = std::vector<std::string>;

namespace {

// A static pad and a kinematic "player" that the tests move around by transform.
class TriggerTest : public sdtest::EngineTest {
protected:
    TriggerTest() { SetUpPair(); }
    // Also called again inside a test to get a new pair, so it replaces the pointers and both Refs
    // and ends with an empty message list.
    void SetUpPair() {
        pad = MakeBox("pad", {0, 0, 0}, {2, 1, 2});
        pad->SetIsTrigger(true);
        pad->gameObject()->AddComponent<TriggerLog>(&events);
        player = MakeBox("player", {10, 0, 0}, Vector3(0.5f));
        // The body is what lets this pair meet: two colliders without one send no trigger
        // messages, as TwoStaticCollidersNeverMeet shows.
        player->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        player->gameObject()->AddComponent<TriggerLog>(&events);
        padObject = pad->gameObject();
        playerObject = player->gameObject();
        // Runs while the player is still far off at x = 10, so that the world knows both colliders
        // before a test moves anything.
        Step();
        Take();
    }
    // Goes through the Refs and checks them first, because a destroy case may already have removed
    // one of the two objects.
    void TearDownPair() {
        for (Ref<GameObject>* o : {&padObject, &playerObject})
            if (*o) rt.DestroyImmediate(o->get());
    }
    void Step() { rt.Step(0.02); }
    // The player then spans x 0.25 to 0.75, well within the pad's -1 to 1.
    void MoveInside() { player->transform()->SetPosition({0.5f, 0, 0}); }
    void MoveOutside() { player->transform()->SetPosition({10, 0, 0}); }
    // Swapping with an empty list hands over the messages and clears them in one go, so nothing is
    // counted twice.
    Msgs Take() {
        Msgs out;
        out.swap(events);
        return out;
    }

    Msgs events;
    BoxCollider* pad = nullptr;
    BoxCollider* player = nullptr;
    Ref<GameObject> padObject, playerObject;
};

TEST_F(TriggerTest, EnterOnceWhileInsideThenExit) {
    MoveInside();
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
    Step();
    Step();
    EXPECT_TRUE(Take().empty());
    MoveOutside();
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad<player", "player<pad"}));
}

// A pair that stays still is not tested again each step; any change to
// either side (its shape, its pose, the pad's own place) is seen at once.
TEST_F(TriggerTest, AStillPairNoticesEveryChangeOfEitherSide) {
    MoveInside();
    Step();
    Take();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(Take().empty());
    // The pad now spans x -0.1 to 0.1, while the player begins at 0.25.
    pad->SetSize({0.2f, 1, 0.2f}); // shrinks away from the player at x 0.5
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad<player", "player<pad"}));
    // Shifts the pad to x 0.4 to 0.6, within the player's 0.25 to 0.75, without touching its
    // transform.
    pad->SetCenter({0.5f, 0, 0}); // the small pad moves onto it
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
    pad->transform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad<player", "player<pad"}));
    // The pad's centre offset of 0.5 still applies, so its box lies around x = 3.5 and not around
    // 3.
    player->transform()->SetPosition({3.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
    // Another player made where the first was destroyed.
    rt.DestroyImmediate(playerObject.get());
    Step();
    Take();
    // Same name, place and size as the destroyed player, so an overlap result kept from the old
    // pair would hide the enter that is due here.
    BoxCollider* again = MakeBox("player", {3.5f, 0, 0}, Vector3(0.5f));
    again->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    again->gameObject()->AddComponent<TriggerLog>(&events);
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
}

TEST_F(TriggerTest, KinematicMovePositionEntersStaticPad) {
    // The move goes through the body and not the transform, and the enter has to arrive in the
    // same step.
    player->gameObject()->GetComponent<Rigidbody>()->MovePosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
}

// What happens to a player standing on the pad when something changes.
struct LeaveCase {
    const char* name;
    void (*leave)(TriggerTest& t, BoxCollider& pad, BoxCollider& player, Runtime& rt);
    Msgs onLeave;
    void (*back)(BoxCollider& pad, BoxCollider& player); // null: cannot come back
    Msgs onBack;
};

// Deactivating, disabling or destroying either side ends the overlap silently, unlike moving away.
// Nothing has moved when it comes back, yet the overlap counts as new and sends enter again.
const LeaveCase kLeaveCases[] = {
    {"player deactivated",
     [](TriggerTest&, BoxCollider&, BoxCollider& p, Runtime&) { p.gameObject()->SetActive(false); },
     {},
     [](BoxCollider&, BoxCollider& p) { p.gameObject()->SetActive(true); },
     {"pad>player", "player>pad"}},
    {"pad deactivated",
     [](TriggerTest&, BoxCollider& pad, BoxCollider&, Runtime&) { pad.gameObject()->SetActive(false); },
     {},
     [](BoxCollider& pad, BoxCollider&) { pad.gameObject()->SetActive(true); },
     {"pad>player", "player>pad"}},
    {"pad trigger disabled",
     [](TriggerTest&, BoxCollider& pad, BoxCollider&, Runtime&) { pad.SetEnabled(false); },
     {},
     [](BoxCollider& pad, BoxCollider&) { pad.SetEnabled(true); },
     {"pad>player", "player>pad"}},
    {"player destroyed",
     [](TriggerTest&, BoxCollider&, BoxCollider& p, Runtime& rt) { rt.Destroy(p.gameObject()); },
     {},
     nullptr,
     {}},
    {"pad destroyed",
     [](TriggerTest&, BoxCollider& pad, BoxCollider&, Runtime& rt) { rt.Destroy(pad.gameObject()); },
     {},
     nullptr,
     {}},
};

TEST_F(TriggerTest, LeavingTheWorldSendsNoExitAndComingBackEnters) {
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.name);
        // A fresh pair each round: the destroy cases take one away.
        TearDownPair();
        SetUpPair();
        MoveInside();
        Step();
        // Stops the test unless both enters arrived, since without an overlap the silence checked
        // below would prove nothing.
        ASSERT_EQ(Take().size(), 2u);
        c.leave(*this, *pad, *player, rt);
        // Two steps, so that an exit sent one step late would be caught as well.
        Step();
        Step();
        EXPECT_EQ(Take(), c.onLeave);
        // After a destroy case one of the raw pointers refers to an object that is gone, so the
        // round must end here.
        if (!c.back) continue;
        c.back(*pad, *player);
        Step();
        EXPECT_EQ(Take(), c.onBack);
    }
}

TEST_F(TriggerTest, TriggerEnabledWhileOverlappingSendsEnter) {
    pad->SetEnabled(false);
    MoveInside();
    Step();
    EXPECT_TRUE(Take().empty());
    pad->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
}

TEST_F(TriggerTest, BecomingATriggerWhileOverlappingSendsEnter) {
    // As a plain collider the pad reports nothing despite the overlap. Switching the flag is
    // enough for an enter, with no movement.
    pad->SetIsTrigger(false);
    MoveInside();
    Step();
    EXPECT_TRUE(Take().empty());
    pad->SetIsTrigger(true);
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad"}));
}

TEST_F(TriggerTest, TwoStaticCollidersNeverMeet) {
    // The floor spans y -0.6 to -0.4 and the pad starts at -0.5, so they do overlap; the silence
    // comes from neither having a body.
    MakeBox("floor", {0, -0.5f, 0}, {5, 0.2f, 5})->gameObject()->AddComponent<TriggerLog>(&events);
    Step();
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ReachesTheObjectOfTheAttachedBody) {
    // The player's collider sits on a child; the body's object hears too.
    player->SetEnabled(false);
    GameObject* feet = GameObject::Create("feet", player->transform());
    feet->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    feet->AddComponent<TriggerLog>(&events);
    Step();
    MoveInside();
    Step();
    // The pad hears once, naming the child that owns the collider. The child hears next, then the
    // parent that holds the body.
    EXPECT_EQ(Take(), (Msgs{"pad>feet", "feet>pad", "player>pad"}));
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
    player->gameObject()->SetLayer(8);
    Physics::IgnoreLayerCollision(0, 8);
    MoveInside();
    Step();
    EXPECT_TRUE(Take().empty());
    // Lifts the ignore again. The pair has stood still meanwhile, and the enter must come all the
    // same.
    Physics::IgnoreLayerCollision(0, 8, false);
    Step();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(TriggerTest, DynamicBodyFallingThroughAPad) {
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<TriggerLog>(&events);
    // The trigger does not hold the ball up: with radius 0.2 it enters at about y = 0.7 and leaves
    // at about y = -0.7.
    Advance(2.0);
    EXPECT_EQ(Take(), (Msgs{"pad>ball", "ball>pad", "pad<ball", "ball<pad"}));
}

TEST_F(TriggerTest, OrderIsDeterministicAcrossPairs) {
    // Two players enter the same step: messages follow creation order.
    BoxCollider* second = MakeBox("second", {10, 0, 0}, Vector3(0.5f));
    // This box gets no log of its own, which is why the expected list has no message starting with
    // its name.
    second->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step();
    // Moved before the first player but reported after it, so the order cannot come from the order
    // of the moves.
    second->transform()->SetPosition({-0.5f, 0, 0});
    MoveInside();
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player", "player>pad", "pad>second"}));
}

TEST_F(TriggerTest, HandlerDeactivatingThePlayerStopsFurtherMessages) {
    class Catcher : public Component {
    public:
        void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
    };
    // Switches the player off while the messages of this step are still going out, so the player's
    // own enter, next in line, is dropped.
    pad->gameObject()->AddComponent<Catcher>();
    MoveInside();
    Step();
    EXPECT_EQ(Take(), (Msgs{"pad>player"}));
    Step();
    EXPECT_TRUE(Take().empty());
    // The pair has to be forgotten as well, not merely kept silent.
    EXPECT_EQ(rt.GetSystem<PhysicsSystem>().triggerPairCount(), 0u);
}

} // namespace
