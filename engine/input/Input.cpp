/*
 * Turns raw pointer, key and scroll events into per-frame input state. InputFeed calls go through
 * Feed, which queues the event on the current runtime's InputState and then tells the fed()
 * listeners. The first Sync of a new frame, from EarlyUpdate or from a query, runs BeginFrame,
 * which clears the edge flags and drains the queue until an event has to wait. Held flags and the
 * position carry over from frame to frame, while edges, scroll and delta are worked out afresh.
 * Input and Screen are static fronts over the same state.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <string>

namespace engine {

namespace {
InputState& State() {
    return Runtime::Current().GetSystem<InputState>();
}
// Guards the indexing of the button arrays: queueing refuses other numbers, and the queries answer
// false for them.
bool ValidButton(int button) {
    return button >= 0 && button < InputState::kMouseButtons;
}
// Maps a key to its array index, or -1 for None and for values outside the enum, which a cast from
// FedInput::code can produce. None is index 0, hence the test i > 0.
int KeyIndex(KeyCode key) {
    const int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount ? i : -1;
}
} // namespace

// Without a current runtime the stored count is -1, so the first Sync that sees another count
// begins a frame.
InputState::InputState() : frame_(Runtime::HasCurrent() ? Runtime::Current().time().frameCount : -1) {
}

// ---------------------------------------------------------------- queue

void InputState::QueuePointerDown(Vector2 pos, int button) {
    if (!ValidButton(button)) {
        Log::Warning("Input: ignored pointer down of unknown button " + std::to_string(button));
        return;
    }
    // BeginFrame indexes the button arrays with this code unchecked, so the range test above must
    // stay ahead of the push.
    queue_.push_back({Kind::Down, button, pos});
}
void InputState::QueuePointerMove(Vector2 pos) {
    queue_.push_back({Kind::Move, 0, pos});
}
void InputState::QueuePointerUp(Vector2 pos, int button) {
    if (!ValidButton(button)) {
        Log::Warning("Input: ignored pointer up of unknown button " + std::to_string(button));
        return;
    }
    queue_.push_back({Kind::Up, button, pos});
}
void InputState::QueueKeyDown(KeyCode key) {
    // Unknown keys are dropped without a log line, unlike unknown buttons.
    if (KeyIndex(key) < 0) return;
    queue_.push_back({Kind::KeyDown, KeyIndex(key), {}});
}
void InputState::QueueKeyUp(KeyCode key) {
    if (KeyIndex(key) < 0) return;
    queue_.push_back({Kind::KeyUp, KeyIndex(key), {}});
}
void InputState::QueueScroll(Vector2 delta) {
    queue_.push_back({Kind::Scroll, 0, delta});
}
void InputState::QueueReleaseAll() {
    queue_.push_back({Kind::ReleaseAll, 0, {}});
}
void InputState::QueueFrameBreak() {
    queue_.push_back({Kind::FrameBreak, 0, {}});
}

// ---------------------------------------------------------------- frame

void InputState::Sync() {
    const std::int64_t frame = Runtime::Current().time().frameCount;
    // The frame count is the guard that lets every query call Sync: a second run in one frame
    // would wipe the edges and take events meant for the next frame.
    if (frame == frame_) return;
    frame_ = frame;
    BeginFrame();
}

// Replays queued events in order until one would give a button or key a second transition this
// frame. Example: Down, Up, Move queued together give the down edge now; Up stops the loop, so Up
// and Move are both handled next frame.
void InputState::BeginFrame() {
    // Edges last one frame; held_ and keyHeld_ are left alone because they persist until a
    // release.
    down_.fill(false);
    up_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    anyKeyDown_ = false;
    scroll_ = Vector2(0);
    framePosition_ = position_;

    std::size_t consumed = 0;
    for (; consumed < queue_.size(); ++consumed) {
        const Pending& e = queue_[consumed];
        // A break inside the switch leaves just the switch, so this flag carries the decision to
        // leave the loop. A stopped event is not counted in consumed and stays at the front of the
        // queue.
        bool stop = false;
        switch (e.kind) {
        case Kind::Down:
            if (down_[e.code] || up_[e.code]) {
                stop = true;
                break;
            }
            position_ = e.value;
            // A repeated down of a held button moves the pointer but makes no new edge.
            if (!held_[e.code]) held_[e.code] = down_[e.code] = true;
            break;
        case Kind::Up:
            if (down_[e.code] || up_[e.code]) {
                stop = true;
                break;
            }
            position_ = e.value;
            // An up without a matching down still moves the pointer but reports no release.
            if (held_[e.code]) {
                held_[e.code] = false;
                up_[e.code] = true;
            }
            break;
        case Kind::Move:
            position_ = e.value;
            break;
        case Kind::KeyDown:
            if (keyDown_[e.code] || keyUp_[e.code]) {
                stop = true;
                break;
            }
            // Key repeat from a platform ends here: a key already held gives no second down edge.
            if (!keyHeld_[e.code]) keyHeld_[e.code] = keyDown_[e.code] = anyKeyDown_ = true;
            break;
        case Kind::KeyUp:
            if (keyDown_[e.code] || keyUp_[e.code]) {
                stop = true;
                break;
            }
            if (keyHeld_[e.code]) {
                keyHeld_[e.code] = false;
                keyUp_[e.code] = true;
            }
            break;
        case Kind::Scroll:
            // Scroll has no transitions, so several events in one frame add up.
            scroll_ += e.value;
            break;
        case Kind::ReleaseAll: {
            // The release waits if a held button or key changed this frame. Otherwise a key
            // pressed and released by focus loss in one batch would show down and up together. It
            // waits as a whole, so everything held is released in the same frame.
            bool changed = false;
            for (int b = 0; b < kMouseButtons; ++b)
                changed |= held_[b] && (down_[b] || up_[b]);
            for (int k = 0; k < kKeyCodeCount; ++k)
                changed |= keyHeld_[k] && (keyDown_[k] || keyUp_[k]);
            if (changed) {
                stop = true;
                break;
            }
            for (int b = 0; b < kMouseButtons; ++b)
                if (held_[b]) {
                    held_[b] = false;
                    up_[b] = true;
                }
            for (int k = 0; k < kKeyCodeCount; ++k)
                if (keyHeld_[k]) {
                    keyHeld_[k] = false;
                    keyUp_[k] = true;
                }
            break;
        }
        case Kind::FrameBreak:
            ++consumed; // the break itself is used up by this frame
            stop = true;
            break;
        }
        if (stop) break;
    }
    // Removes what was handled; waiting events keep their order for the next frame.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(consumed));
    // Net movement of the frame: from (10, 10), moves to (12, 10) and (15, 14) give (5, 4).
    delta_ = position_ - framePosition_;
}

// ---------------------------------------------------------------- queries

bool InputState::GetMouseButton(int button) {
    Sync();
    return ValidButton(button) && held_[button];
}
bool InputState::GetMouseButtonDown(int button) {
    Sync();
    return ValidButton(button) && down_[button];
}
bool InputState::GetMouseButtonUp(int button) {
    Sync();
    return ValidButton(button) && up_[button];
}
Vector2 InputState::mousePosition() {
    Sync();
    return position_;
}
Vector2 InputState::mouseDelta() {
    Sync();
    return delta_;
}
Vector2 InputState::mouseScrollDelta() {
    Sync();
    return scroll_;
}
int InputState::touchCount() {
    Sync();
    // The release frame still counts as a touch, though held_ is already false, so that callers
    // can see the Ended phase.
    return held_[0] || up_[0] ? 1 : 0;
}
Touch InputState::GetTouch(int index) {
    Sync();
    Touch t;
    if (index != 0 || touchCount() == 0) {
        Log::Warning("Input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                     " touches");
        t.phase = TouchPhase::Canceled;
        return t;
    }
    t.position = position_;
    t.deltaPosition = delta_;
    // Edges take priority over movement: a finger that lands and moves in one frame reports Began,
    // and one that moves and lifts reports Ended.
    if (down_[0])
        t.phase = TouchPhase::Began;
    else if (up_[0])
        t.phase = TouchPhase::Ended;
    else if (delta_ != Vector2(0))
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}
bool InputState::GetKey(KeyCode key) {
    Sync();
    const int i = KeyIndex(key);
    return i >= 0 && keyHeld_[i];
}
bool InputState::GetKeyDown(KeyCode key) {
    Sync();
    const int i = KeyIndex(key);
    return i >= 0 && keyDown_[i];
}
bool InputState::GetKeyUp(KeyCode key) {
    Sync();
    const int i = KeyIndex(key);
    return i >= 0 && keyUp_[i];
}
// Mouse buttons count as keys here, and in anyKeyDown too.
bool InputState::anyKey() {
    Sync();
    for (bool h : keyHeld_)
        if (h) return true;
    for (bool h : held_)
        if (h) return true;
    return false;
}
bool InputState::anyKeyDown() {
    Sync();
    // The flag covers keyboard edges alone, which saves a scan of the key array; the few buttons
    // are scanned below.
    if (anyKeyDown_) return true;
    for (bool d : down_)
        if (d) return true;
    return false;
}

void InputState::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: ignored resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // Setting the same size again must not bump the stamp, or layouts cached against it would be
    // rebuilt for nothing.
    if (width == screenWidth_ && height == screenHeight_) return;
    screenWidth_ = width;
    screenHeight_ = height;
    ++screenStamp_;
}
void InputState::SetDpi(float dpi) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(dpi > 0)) return;
    screenDpi_ = dpi;
}

// ---------------------------------------------------------------- facades

bool Input::GetMouseButton(int button) {
    return State().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    const Vector2 p = State().mousePosition();
    return {p.x, p.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() {
    return State().mouseScrollDelta();
}
int Input::touchCount() {
    return State().touchCount();
}
Touch Input::GetTouch(int index) {
    return State().GetTouch(index);
}
bool Input::GetKey(KeyCode key) {
    return State().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().GetKeyUp(key);
}
bool Input::anyKey() {
    return State().anyKey();
}
bool Input::anyKeyDown() {
    return State().anyKeyDown();
}

int Screen::width() {
    return State().screenWidth();
}
int Screen::height() {
    return State().screenHeight();
}
float Screen::dpi() {
    return State().screenDpi();
}
void Screen::SetResolution(int width, int height) {
    State().SetResolution(width, height);
}
void Screen::SetDpi(float dpi) {
    State().SetDpi(dpi);
}

Event<const FedInput&>& InputFeed::fed() {
    // One event for the whole process, created on first use, so it does not belong to any single
    // runtime.
    static Event<const FedInput&> event;
    return event;
}

// The single entry for all feeding calls, so a recorder listening to fed() sees each event in
// feeding order. Listeners are told after queueing, even when the queue refused an unknown button
// or key.
void InputFeed::Feed(const FedInput& input) {
    InputState& s = State();
    switch (input.kind) {
    case FedInput::Kind::PointerDown:
        s.QueuePointerDown(input.value, input.code);
        break;
    case FedInput::Kind::PointerMove:
        s.QueuePointerMove(input.value);
        break;
    case FedInput::Kind::PointerUp:
        s.QueuePointerUp(input.value, input.code);
        break;
    case FedInput::Kind::KeyDown:
        s.QueueKeyDown(static_cast<KeyCode>(input.code));
        break;
    case FedInput::Kind::KeyUp:
        s.QueueKeyUp(static_cast<KeyCode>(input.code));
        break;
    case FedInput::Kind::Scroll:
        s.QueueScroll(input.value);
        break;
    case FedInput::Kind::ReleaseAll:
        s.QueueReleaseAll();
        break;
    case FedInput::Kind::FrameBreak:
        s.QueueFrameBreak();
        break;
    }
    fed().Invoke(input);
}

void InputFeed::PointerDown(Vector2 pos, int button) {
    Feed({FedInput::Kind::PointerDown, pos, button});
}
void InputFeed::PointerMove(Vector2 pos) {
    Feed({FedInput::Kind::PointerMove, pos, 0});
}
void InputFeed::PointerUp(Vector2 pos, int button) {
    Feed({FedInput::Kind::PointerUp, pos, button});
}
void InputFeed::KeyDown(KeyCode key) {
    Feed({FedInput::Kind::KeyDown, {0, 0}, static_cast<int>(key)});
}
void InputFeed::KeyUp(KeyCode key) {
    Feed({FedInput::Kind::KeyUp, {0, 0}, static_cast<int>(key)});
}
void InputFeed::Scroll(Vector2 delta) {
    Feed({FedInput::Kind::Scroll, delta, 0});
}
void InputFeed::ReleaseAll() {
    Feed({FedInput::Kind::ReleaseAll, {0, 0}, 0});
}
void InputFeed::NextFrame() {
    Feed({FedInput::Kind::FrameBreak, {0, 0}, 0});
}
// Needs no NextFrame: the one-transition rule in BeginFrame pushes the up into the following
// frame.
void InputFeed::Tap(Vector2 pos) {
    PointerDown(pos);
    PointerUp(pos);
}
// Takes steps + 2 frames. With 5 steps from (0, 0) to (100, 0): down in frame 1, moves of 20
// pixels in frames 2 to 6, up in frame 7.
void InputFeed::Drag(Vector2 from, Vector2 to, int steps) {
    if (steps < 1) steps = 1;
    PointerDown(from);
    for (int i = 1; i <= steps; ++i) {
        NextFrame();
        PointerMove(from + (to - from) * (float(i) / float(steps)));
    }
    // Keeps the release out of the last move's frame, which would otherwise report Ended instead
    // of Moved.
    NextFrame();
    PointerUp(to);
}
void InputFeed::PressKey(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

} // namespace engine
