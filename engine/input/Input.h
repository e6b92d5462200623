#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The mouse seen as the one finger. Positions are screen pixels with the
// origin at the bottom-left corner and y pointing up.
struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Per-runtime input state. Platforms and tests queue events between frames
// (through InputFeed); at the start of each frame (EarlyUpdate) the queue is
// consumed in order and this frame's edges are computed.
//
// One frame shows at most one transition per button or key: when the queue
// holds a second transition of something that already changed this frame
// (a down and an up fed between the same two frames), that event and every
// later one wait for the next frame. So a quick click is "down" in one frame
// and "up" in the next, never lost and never both at once.
class InputState : public System {
public:
    static constexpr int kMouseButtons = 3; // 0 left (the finger), 1 right, 2 middle

    // Created in the middle of a frame, it starts with that frame already
    // begun: what is fed now shows from the next frame on.
    InputState();

    void EarlyUpdate() override { Sync(); }

    // Makes sure this frame's edges are computed (idempotent per frame); every
    // query calls it, so a state created in the middle of a frame is consistent.
    void Sync();

    // Event queue (use InputFeed).
    void QueuePointerDown(Vector2 pos, int button = 0);
    void QueuePointerMove(Vector2 pos);
    void QueuePointerUp(Vector2 pos, int button = 0);
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    void QueueScroll(Vector2 delta);
    // Releases every held button and key (focus lost).
    void QueueReleaseAll();
    // Events queued after this one wait at least one more frame.
    void QueueFrameBreak();
    std::size_t pendingEventCount() const { return queue_.size(); }

    bool GetMouseButton(int button);
    bool GetMouseButtonDown(int button);
    bool GetMouseButtonUp(int button);
    Vector2 mousePosition();
    Vector2 mouseDelta();
    Vector2 mouseScrollDelta();
    int touchCount();
    Touch GetTouch(int index);

    bool GetKey(KeyCode key);
    bool GetKeyDown(KeyCode key);
    bool GetKeyUp(KeyCode key);
    bool anyKey();
    bool anyKeyDown();

    // Screen description, set by the platform (or a test).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float screenDpi() const { return screenDpi_; }
    void SetResolution(int width, int height);
    void SetDpi(float dpi);
    // Bumped on every resolution change so layouts can cache against it.
    std::uint64_t screenStamp() const { return screenStamp_; }

private:
    enum class Kind : std::uint8_t { Down, Move, Up, KeyDown, KeyUp, Scroll, ReleaseAll, FrameBreak };
    struct Pending {
        Kind kind;
        int code; // button or key
        Vector2 value;
    };
    void BeginFrame();

    std::vector<Pending> queue_;
    std::int64_t frame_ = -1;

    std::array<bool, kMouseButtons> held_{};
    std::array<bool, kMouseButtons> down_{};
    std::array<bool, kMouseButtons> up_{};
    std::array<bool, kKeyCodeCount> keyHeld_{};
    std::array<bool, kKeyCodeCount> keyDown_{};
    std::array<bool, kKeyCodeCount> keyUp_{};
    bool anyKeyDown_ = false;
    Vector2 position_{0};
    Vector2 framePosition_{0}; // position at the start of the frame
    Vector2 delta_{0};
    Vector2 scroll_{0};

    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    float screenDpi_ = 326.0f;
    std::uint64_t screenStamp_ = 1;
};

// The usual static calls, on the current runtime's input state.
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // z is always 0; pixels from the bottom-left corner.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Called by the platform when the window (or the headless screen) changes.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

// What platforms, tests and the autoplayer use to feed input to the current
// runtime. Events take effect at the start of the next frame.
// One input event as it was fed, for recording a run and playing it again.
struct FedInput {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll, ReleaseAll, FrameBreak };
    Kind kind = Kind::PointerMove;
    Vector2 value{0, 0}; // the position, or the scroll delta
    int code = 0;        // the button, or the KeyCode
};

class InputFeed {
public:
    // Every event fed (by the platform, the automatic player or a replay), as it is queued.
    static Event<const FedInput&>& fed();
    // Queues one event as the matching call below would.
    static void Feed(const FedInput& input);
    static void PointerDown(Vector2 pos, int button = 0);
    static void PointerMove(Vector2 pos);
    static void PointerUp(Vector2 pos, int button = 0);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void Scroll(Vector2 delta);
    static void ReleaseAll();
    // What is fed after this takes effect one frame later than it would.
    static void NextFrame();
    // Down in the next frame, up in the one after.
    static void Tap(Vector2 pos);
    // Down at `from`, moves in `steps` equal parts (one frame each) to `to`,
    // then up: a drag the event system recognises.
    static void Drag(Vector2 from, Vector2 to, int steps = 5);
    // Key down in the next frame, up in the one after.
    static void PressKey(KeyCode key);
};

} // namespace engine
