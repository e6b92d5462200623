/*
 * Checks how events given to InputFeed turn into the per-frame state that Input reports. Fed
 * events wait in order and take effect when the next frame starts, and a button or key makes at
 * most one transition in a frame. A press and release fed together therefore spread over two
 * frames, and later events wait behind them. Tests feed first, then call Frames, then read Input;
 * reading before the frame still gives the old state.
 */
#include "engine/input/Input.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public sdtest::EngineTest {};

// The state expected of button 0 and the matching touch in one frame. The pointer drives both, so
// a single row checks them together.
struct PointerFrame {
    bool down, held, up;
    int touchCount;
    TouchPhase phase; // checked when touchCount is 1
};

void ExpectFrame(const PointerFrame& f, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    // This has to be an ASSERT because GetTouch(0) below needs a touch to exist. It leaves only
    // this helper; the calling test goes on with its next frame.
    ASSERT_EQ(Input::touchCount(), f.touchCount);
    if (f.touchCount == 1) {
        EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
    }
}

} // namespace

TEST_F(InputTest, DownAndUpFedBetweenTwoFramesShowInConsecutiveFrames) {
    InputFeed::PointerDown({10, 20});
    InputFeed::PointerUp({10, 20});
    // The release is held back one frame so that the press can be seen. The touch is still counted
    // in its Ended frame and is gone in the one after.
    const PointerFrame expected[] = {
        {true, true, false, 1, TouchPhase::Began},
        {false, false, true, 1, TouchPhase::Ended},
        {false, false, false, 0, TouchPhase::Began},
    };
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        ExpectFrame(expected[i], i);
    }
    // The pointer position outlives the release.
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
}

TEST_F(InputTest, NothingFedBeforeTheFrameIsSeenInIt) {
    Frames(1);
    InputFeed::PointerDown({1, 1});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "fed events wait for the next frame";
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, DragHelperMovesOneStepPerFrameWithTouchPhases) {
    // Three steps from x = 0 to 30 are 10 apart. With the press at 0 and the release at 30, that
    // takes five frames.
    InputFeed::Drag({0, 0}, {30, 0}, 3);
    const PointerFrame expected[] = {
        {true, true, false, 1, TouchPhase::Began},  {false, true, false, 1, TouchPhase::Moved},
        {false, true, false, 1, TouchPhase::Moved}, {false, true, false, 1, TouchPhase::Moved},
        {false, false, true, 1, TouchPhase::Ended},
    };
    const float x[] = {0, 10, 20, 30, 30};
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        ExpectFrame(expected[i], i);
        EXPECT_FLOAT_EQ(Input::mousePosition().x, x[i]);
    }
    // Held without moving is Stationary.
    InputFeed::PointerDown({5, 5});
    // The first frame is Began; only the second, with no movement fed, can be Stationary.
    Frames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0));
}

TEST_F(InputTest, KeysGetOneTransitionPerFrame) {
    InputFeed::KeyDown(KeyCode::Q);
    InputFeed::KeyUp(KeyCode::Q);
    InputFeed::KeyDown(KeyCode::Escape); // waits behind the Q up to keep the order
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Q up and Escape down belong to different keys, so both fit into this frame.
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, StrayAndRepeatedEventsChangeNothing) {
    // A release without a press before it is dropped, so game code never sees an up that lacks its
    // down.
    InputFeed::PointerUp({3, 3}); // never pressed
    InputFeed::KeyUp(KeyCode::A);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
    InputFeed::KeyDown(KeyCode::A);
    Frames(1);
    // A down for a key already held is no new transition, so GetKeyDown stays false while GetKey
    // stays true.
    InputFeed::KeyDown(KeyCode::A); // auto-repeat from the platform
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    // With no touch present, GetTouch returns one marked Canceled and logs the call, so a bad
    // index does not stop the game.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled) << "no touch to get";
    EXPECT_TRUE(log->Contains("GetTouch"));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    InputFeed::PointerDown({1, 1});
    InputFeed::KeyDown(KeyCode::LeftArrow);
    Frames(1);
    // The releases go through the feed like any others, so they appear as normal up transitions in
    // the next frame.
    InputFeed::ReleaseAll();
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, NextFrameDelaysWhatFollows) {
    // The marker uses up a whole frame: frame 1 is empty, frame 2 has the tap's press and frame 3
    // its release.
    InputFeed::NextFrame();
    InputFeed::Tap({4, 4});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ScreenResolutionIgnoresNonsense) {
    Screen::SetResolution(800, 600);
    // A size that is not positive is refused as a whole and logged, leaving 800 x 600 in place.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_TRUE(log->Contains("ignored resolution"));
}
