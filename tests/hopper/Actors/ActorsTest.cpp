/*
 * Checks the way from a touch or key to a moving, animated avatar. UIJoystick publishes on an
 * InputChannel, HopperMover turns the published vector into a velocity and a facing, and
 * HumanoidAnimationManager turns the distance moved into the animator's "Move" value. The joystick
 * tests inject raw input and step frames, while the mover tests raise the channel directly, so the
 * two sides are tested apart and share only the channel. The animation tests move the transform by
 * hand and need neither.
 */
#include "hopper/Actors/HopperMover.h"
#include "hopper/Actors/HumanoidAnimationManager.h"
#include "hopper/Actors/InputChannel.h"
#include "hopper/Actors/UIJoystick.h"
#include "idle/IdleGameController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using namespace Hopper::Actors;

namespace {

// What the channel published, in order.
struct ChannelLog {
    std::vector<std::string> events;
    std::vector<Vector2> values;
    // Declared last and so destroyed first: the subscriptions go before the vectors that their
    // handlers write to.
    std::vector<Subscription> subs;
    // The handlers hold `this`, so a log has to stay where it was constructed; a copy or a move
    // would leave them writing to the old object.
    explicit ChannelLog(InputChannel& c) {
        subs.emplace_back(c.JoystickUpdate, [this](Vector2 v) {
            events.push_back("update");
            values.push_back(v);
        });
        subs.emplace_back(c.PointerDown, [this] { events.push_back("down"); });
        subs.emplace_back(c.PointerUp, [this] { events.push_back("up"); });
        subs.emplace_back(c.Tap, [this] { events.push_back("tap"); });
    }
    int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

class JoystickTest : public sdtest::EngineTest {
protected:
    JoystickTest() {
        // A fixed size keeps the touch points used below on screen and makes pixel distances
        // repeatable.
        Screen::SetResolution(540, 960);
        auto* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>();
        auto* panel = GameObject::Create("Joystick", canvasGo->transform());
        panel->AddComponent<RectTransform>()->Stretch();
        auto* base = GameObject::Create("Base", panel->transform());
        auto* baseRect = base->AddComponent<RectTransform>();
        baseRect->SetSizeDelta({120, 120});
        // Neither the base nor the knob is a raycast target, so they cannot catch a touch meant
        // for what lies under them.
        base->AddComponent<Image>()->SetRaycastTarget(false);
        auto* group = base->AddComponent<CanvasGroup>();
        group->SetAlpha(0.8f);
        auto* knob = GameObject::Create("Knob", base->transform());
        knob->AddComponent<RectTransform>()->SetSizeDelta({50, 50});
        knob->AddComponent<Image>()->SetRaycastTarget(false);
        // Open until the constructor ends, so the stick has its background and channel before the
        // scope closes.
        Runtime::BuildScope scope(rt);
        stick = panel->AddComponent<UIJoystick>();
        stick->_background = group;
        stick->inputChannel = channel;
    }
    Vector2 KnobScreen() const {
        // Relies on the knob being the first child of the base, as the constructor creates it.
        auto* knob = stick->_background->transform()->GetChild(0)->GetComponent<RectTransform>();
        return knob->screenRect().center();
    }
    std::shared_ptr<InputChannel> channel = std::make_shared<InputChannel>();
    UIJoystick* stick = nullptr;
};

TEST_F(JoystickTest, DragTable) {
    struct Case {
        Vector2 drag;
        bool horizontal, vertical;
        Vector2 value;
    };
    // The values follow from a range of 50 pixels. The drag (100, 30) is 104.403 long, so clamping
    // gives (0.95783, 0.28735) before one axis is dropped. Dropping the axis first would give 30 /
    // 50 = 0.6 and a plain 1 instead.
    const Case cases[] = {
        {{100, 0}, true, true, {1, 0}},       // beyond the range: full deflection
        {{25, 0}, true, true, {0.5f, 0}},     // half the range
        {{0, -50}, true, true, {0, -1}},      // down
        {{30, 40}, true, true, {0.6f, 0.8f}}, // exactly on the rim
        // Clamped to the range first, then the disabled axis is zeroed.
        {{100, 30}, false, true, {0, 0.28735f}},
        {{100, 30}, true, false, {0.95783f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
        stick->_horizontalAxisEnabled = c.horizontal;
        stick->_verticalAxisEnabled = c.vertical;
        const Vector2 start{270, 300};
        InputFeed::PointerMove(start);
        InputFeed::PointerDown(start);
        // The press needs a frame of its own, so that the stick is based at the start point before
        // the finger moves.
        Frames(1);
        InputFeed::PointerMove(start + c.drag);
        Frames(1);
        EXPECT_NEAR(stick->joystickValue().x, c.value.x, 1e-4f);
        EXPECT_NEAR(stick->joystickValue().y, c.value.y, 1e-4f);
        // The knob never leaves the range around the base.
        EXPECT_LE(glm::length(KnobScreen() - start), stick->_maxRange + 0.01f);
        InputFeed::PointerUp(start + c.drag);
        // Lets the release through, so the next row starts from an idle stick and is not measured
        // from the old base.
        Frames(2);
        EXPECT_EQ(stick->joystickValue(), Vector2(0));
    }
}

TEST_F(JoystickTest, ShortPressIsATapLongOneIsNot) {
    // (seconds held, tap expected)
    const std::pair<double, bool> cases[] = {{0.1, true}, {0.2, true}, {0.35, false}};
    for (auto [held, tap] : cases) {
        SCOPED_TRACE(held);
        ChannelLog log(*channel);
        InputFeed::PointerDown({200, 200});
        Frames(1);
        // The press frame above is the first of the hold, hence the minus one: 0.2 s is 12 frames,
        // 1 there and 11 here. Rounding guards against a product such as 0.35 * 60 landing just
        // under 21 and losing a frame.
        const int frames = int(std::lround(held * 60)) - 1;
        Frames(frames);
        // Counted just before the release, so updates sent during the hold don't affect the check
        // for a single closing zero.
        const std::size_t before = log.values.size();
        InputFeed::PointerUp({200, 200});
        Frames(1);
        EXPECT_EQ(log.Count("down"), 1);
        EXPECT_EQ(log.Count("up"), 1);
        EXPECT_EQ(log.Count("tap"), tap ? 1 : 0);
        // Releasing sends exactly one (0, 0), so the mover stops.
        ASSERT_EQ(log.values.size(), before + 1);
        EXPECT_EQ(log.values.back(), Vector2(0));
    }
}

TEST_F(JoystickTest, HidingWhilePressedReleasesIt) {
    InputFeed::PointerDown({200, 200});
    Frames(1);
    InputFeed::PointerMove({260, 200});
    Frames(30);
    // Attached only after the press and drag, so it holds nothing but what hiding the stick
    // publishes.
    ChannelLog log(*channel);
    stick->gameObject()->SetActive(false);
    // No frame is stepped after SetActive: the release has to be sent during the call itself,
    // since a hidden stick gets no further updates.
    EXPECT_EQ(log.Count("up"), 1);
    EXPECT_EQ(log.Count("tap"), 0); // held for half a second
    ASSERT_EQ(log.values.size(), 1u);
    EXPECT_EQ(log.values[0], Vector2(0));
    // Hiding an unpressed stick still raises the release path (and a tap).
    stick->gameObject()->SetActive(true);
    ChannelLog again(*channel);
    stick->gameObject()->SetActive(false);
    EXPECT_EQ(again.Count("up"), 1);
    EXPECT_EQ(again.Count("tap"), 1);
}

// A finger that went down while the stick was hidden (a panel, a pad's fade) shows no
// down edge to it; once the stick is back it takes that finger, or the drag stays at zero.
TEST_F(JoystickTest, AFingerDownWhileHiddenDrivesTheStickOnceItIsBack) {
    stick->gameObject()->SetActive(false);
    InputFeed::PointerMove({270, 300});
    InputFeed::PointerDown({270, 300});
    // These frames use up the press edge while the stick is inactive, leaving only a finger that
    // is already held.
    Frames(2);
    ChannelLog log(*channel);
    stick->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(log.Count("down"), 1);
    InputFeed::PointerMove({270, 325});
    Frames(1);
    // The finger moved from y = 300 to 325, which is 25 of the 50 pixel range.
    EXPECT_NEAR(stick->joystickValue().y, 0.5f, 1e-4f); // based where the finger was when it came back
    InputFeed::PointerUp({270, 325});
    Frames(1);
    EXPECT_EQ(log.Count("up"), 1);
    EXPECT_EQ(stick->joystickValue(), Vector2(0));
    // A stick shown again with no finger down takes nothing.
    stick->gameObject()->SetActive(false);
    stick->gameObject()->SetActive(true);
    Frames(2);
    // Still the one press from the first half of the test, as the log has been listening
    // throughout.
    EXPECT_EQ(log.Count("down"), 1);
}

TEST_F(JoystickTest, SetActiveInputShowsAndHidesTheStick) {
    channel->OnSetActiveInput(false);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    // The stick is inactive by now, so its subscription to this event has to survive being
    // disabled. If it were dropped along with the object, the channel could hide the stick but
    // never bring it back.
    channel->OnSetActiveInput(true);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
}

TEST_F(JoystickTest, ArrowKeysPushTheStickAndLettingGoStopsIt) {
    ChannelLog log(*channel);
    InputFeed::KeyDown(KeyCode::RightArrow);
    // One arrow and one letter key, so both key sets are shown to work and to combine.
    InputFeed::KeyDown(KeyCode::W);
    Frames(1);
    ASSERT_FALSE(log.values.empty());
    // The diagonal is published unnormalised, with a length of about 1.41; the mover does the
    // normalising.
    EXPECT_EQ(log.values.back(), Vector2(1, 1));
    InputFeed::KeyUp(KeyCode::RightArrow);
    InputFeed::KeyUp(KeyCode::W);
    Frames(3);
    EXPECT_EQ(log.values.back(), Vector2(0));
    // Three idle frames passed but only one zero was sent: stopping is published once, not on each
    // frame without input.
    EXPECT_EQ(std::count(log.values.begin(), log.values.end(), Vector2(0)), 1);
}

TEST(InputChannelTest, RaisersWithoutListenersDoNothing) {
    InputChannel c;
    c.OnJoystickUpdated({1, 0});
    c.OnPointerDown();
    c.OnPointerUp();
    c.OnTap();
    c.OnSetActiveInput(true);
    int n = 0;
    // After the silent calls, a late listener still gets exactly the next tap and none of the
    // earlier ones.
    Subscription s(c.Tap, [&] { ++n; });
    c.OnTap();
    EXPECT_EQ(n, 1);
}

class MoverTest : public sdtest::EngineTest {
protected:
    // `pos` is the centre of the box. A floor at y = -0.5 with height 1 therefore has its top at y
    // = 0.
    GameObject* MakeBox(const char* name, Vector3 pos, Vector3 size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    HopperMover* MakeAvatar(Vector3 pos) {
        auto* go = GameObject::Create("Teacher");
        go->SetTag("Player");
        go->transform()->SetPosition(pos);
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(1.8f);
        // Half the height of 1.8, which puts the bottom of the capsule at the object's origin. An
        // avatar placed at y = 0 thus stands on the floor instead of sinking into it.
        cap->SetCenter({0, 0.9f, 0});
        // The mover listens to the channel while enabled, so data and channel are assigned before
        // the scope closes.
        Runtime::BuildScope scope(rt);
        go->AddComponent<CharacterBody>();
        auto* mover = go->AddComponent<HopperMover>();
        mover->actorMovementData = data;
        mover->inputChannel = channel;
        return mover;
    }
    // The first number is the sideways speed, the second the forward one, as the velocity table
    // below shows.
    std::shared_ptr<ActorMovementData> data = std::make_shared<ActorMovementData>(ActorMovementData{4, 6});
    std::shared_ptr<InputChannel> channel = std::make_shared<InputChannel>();
};

TEST_F(MoverTest, VelocityTableFromTheStick) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    HopperMover* mover = MakeAvatar({0, 0, 0});
    struct Case {
        Vector2 stick;
        Vector3 velocity;
        bool interactable;
    };
    const float d = 1 / std::sqrt(2.0f);
    // Each speed is scaled by 0.9. Only sticks longer than 1 are shortened: (1, 1) becomes 0.7071
    // on each axis, giving about 2.55 sideways and 3.82 forward, while (0, -0.5) keeps its half
    // deflection and gives -2.7.
    const Case cases[] = {
        {{1, 0}, {4 * 0.9f, 0, 0}, false},
        {{0, 1}, {0, 0, 6 * 0.9f}, false},
        {{0, -0.5f}, {0, 0, -3 * 0.9f}, false},
        {{1, 1}, {d * 4 * 0.9f, 0, d * 6 * 0.9f}, false}, // diagonal normalised first
        {{0.1f, 0}, {0.36f, 0, 0}, true},                 // 0.1296 < 0.2: still counts as standing
        {{0, 0}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
        // No frame is stepped in this loop, so velocity and Interactable() have to be up to date
        // as soon as the raiser returns.
        channel->OnJoystickUpdated(c.stick);
        EXPECT_NEAR(mover->currentInputVector().x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(mover->currentInputVector().z, c.velocity.z, 1e-4f);
        EXPECT_EQ(mover->Interactable(), c.interactable);
    }
}

TEST_F(MoverTest, TurnsToFaceTheMoveAndKeepsFacingWhenStopped) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    HopperMover* mover = MakeAvatar({0, 0, 0});
    channel->OnJoystickUpdated({1, 0});
    EXPECT_NEAR(mover->transform()->forward().x, 1, 1e-4f);
    channel->OnJoystickUpdated({0, 0});
    // A zero vector has no direction to turn to, so the facing from the last real move must
    // remain.
    EXPECT_NEAR(mover->transform()->forward().x, 1, 1e-4f);
}

TEST_F(MoverTest, WalksIntoAWallAndStaysOnThisSide) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    MakeBox("wall", {0, 1.5f, 5.1f}, {10, 3, 0.2f}); // face at z = 5
    HopperMover* mover = MakeAvatar({0, 0, 0});
    // Gives the avatar half a second to settle on the floor before it is pushed.
    Advance(0.5);
    channel->OnJoystickUpdated({0, 1});
    // At 5.4 units/s the wall is 5 units off; after 3 s the avatar presses against it.
    Advance(3.0);
    const Vector3 p = mover->transform()->position();
    // With a radius of 0.3 the centre should stop near z = 4.7, and the limit of 4.75 leaves a
    // little room for contact tolerance. Unblocked, 3 s at 5.4 units/s would carry it 16.2 units,
    // so passing means that the wall held. The lower bound shows that it walked at all.
    EXPECT_LT(p.z, 5.0f - 0.25f);
    EXPECT_GT(p.z, 4.0f);
    EXPECT_NEAR(p.x, 0, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.1f); // gravity keeps it on the floor
    // Releasing stops it where it is.
    channel->OnJoystickUpdated({0, 0});
    Advance(0.5);
    EXPECT_LT(glm::length(mover->transform()->position() - p), 0.1f);
}

TEST_F(MoverTest, UnsubscribesWhenDisabled) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    HopperMover* mover = MakeAvatar({0, 0, 0});
    mover->SetEnabled(false);
    channel->OnJoystickUpdated({1, 0});
    // Disabled before any input came, so the vector is still at its initial zero.
    EXPECT_EQ(mover->currentInputVector(), Vector3(0));
}

class AnimationTest : public sdtest::EngineTest {};

TEST_F(AnimationTest, SpeedFollowsMovementAndSkipsFrozenFrames) {
    auto* go = GameObject::Create("Teacher");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(R"({
      "parameters": [ {"name": "Move", "type": "Float", "default": 0} ],
      "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1, "loop": true} ] })",
                                                         "Avatar"));
    auto* manager = go->AddComponent<HumanoidAnimationManager>();
    manager->_animator = animator;
    // Frames at rest first, so the measured movement starts from a known position.
    Frames(2);
    // 3 units/s for half a second: the value settles at 0.1 * 3.
    for (int i = 0; i < 30; ++i) {
        // 3 / 60 is 0.05 units a frame, or 3 units/s at 60 frames a second.
        go->transform()->SetPosition(go->transform()->position() + Vector3(3.0f / 60, 0, 0));
        Frames(1);
    }
    EXPECT_NEAR(animator->GetFloat("Move"), 0.3f, 0.01f);
    // Time scale 0: no division by a zero frame time, the value holds.
    Time::SetTimeScale(0);
    Frames(3);
    EXPECT_FALSE(std::isnan(animator->GetFloat("Move")));
    EXPECT_NEAR(animator->GetFloat("Move"), 0.3f, 0.01f);
    // The scale is set through a static call and not tied to these objects, so it is put back at
    // the end.
    Time::SetTimeScale(1);
}

TEST_F(AnimationTest, RegistersTheAvatarWithTheSchool) {
    GameObject* avatar = nullptr;
    {
        // Controller and avatar are built in one scope, so they come up together as they would in
        // a loaded scene. No animator is assigned: registering must work without one.
        Runtime::BuildScope scope(rt);
        GameObject::Create("Controller")->AddComponent<IdleGameController>();
        avatar = GameObject::Create("Teacher");
        avatar->AddComponent<HumanoidAnimationManager>();
    }
    Frames(1);
    ASSERT_TRUE(IdleGameController::Instance);
    // What gets registered is the object that carries the animation manager, not the component.
    EXPECT_EQ(IdleGameController::Instance->player.get(), avatar);
}

} // namespace
