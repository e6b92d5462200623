/*
 * Turns mouse state into press, drag, click and scroll calls on UI components. Each frame the
 * input is synced, the object under the pointer is found by a raycast, and the nearest object
 * implementing the matching interface gets the call. The handlers found at the press are kept in
 * pointer_ until the release, and pressed_ tells whether a press is in flight. Raycasts are cached
 * per frame, so queries from other code share the result.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

#include <vector>

namespace engine {

namespace {

// The nearest object from go up through its parents with an active and
// enabled component implementing I.
template <class I> GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled() && !c->pendingDestroy()) return o;
    }
    return nullptr;
}

// Sends to every active and enabled component of go implementing I. The list
// is taken first: a handler may add components or destroy the object.
template <class I, class F> bool Execute(GameObject* go, F&& call) {
    if (!go) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool sent = false;
    for (const Ref<Component>& r : targets) {
        Component* c = r.get();
        // Checked again right before the call, since an earlier handler in this loop may have
        // disabled or destroyed this one.
        if (!c || !c->isActiveAndEnabled() || c->pendingDestroy()) continue;
        call(*dynamic_cast<I*>(c));
        sent = true;
    }
    return sent;
}

} // namespace

EventSystem::EventSystem() {
    Runtime::Current().GetSystem<InputState>();
    Runtime::Current().GetSystem<UiSystem>();
}

EventSystem& EventSystem::current() {
    return Runtime::Current().GetSystem<EventSystem>();
}

void EventSystem::EarlyUpdate() {
    Process();
}

void EventSystem::OnSceneUnloading(Scene&) {
    // The press is forgotten without any up or end-drag call, so a release after the unload does
    // nothing.
    pointer_ = PointerEventData{};
    pressed_ = false;
}

void EventSystem::SetEnabled(bool value) {
    // The handlers are called before the reset because they read pointer_. With pressed_ cleared,
    // the later release of the button is ignored even if the system is enabled again by then.
    if (!value && pressed_) {
        // Let the pressed control un-press; nothing clicks.
        Execute<IPointerUpHandler>(pointer_.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        if (pointer_.dragging)
            Execute<IEndDragHandler>(pointer_.pointerDrag.get(),
                                     [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
        pointer_ = PointerEventData{};
        pressed_ = false;
    }
    enabled_ = value;
}

const UiRaycastResult& EventSystem::RaycastNow() {
    const std::int64_t frame = Runtime::Current().time().frameCount;
    // One hit test serves every query in a frame. UI that moves after it is seen by the next test,
    // not by this result.
    if (raycastFrame_ != frame) {
        raycastFrame_ = frame;
        raycast_ = UiSystem::Get().Raycast(Runtime::Current().GetSystem<InputState>().mousePosition());
        hit_ = raycast_.gameObject;
    }
    return raycast_;
}

bool EventSystem::IsPointerOverGameObject() {
    RaycastNow();
    return static_cast<bool>(hit_);
}

GameObject* EventSystem::currentRaycastObject() {
    RaycastNow();
    return hit_.get();
}

void EventSystem::Process() {
    InputState& in = Runtime::Current().GetSystem<InputState>();
    // Input is synced even when UI events are off.
    in.Sync();
    if (!enabled_) return;
    const bool down = in.GetMouseButtonDown(0);
    const bool up = in.GetMouseButtonUp(0);
    const Vector2 scroll = in.mouseScrollDelta();
    const Vector2 delta = in.mouseDelta();
    // Plain hovering ends here and leaves pointer_ as it was, so its position is not kept up to
    // date between presses.
    if (!down && !up && !pressed_ && scroll == Vector2(0)) return; // nothing to hit test
    if (!down && !up && scroll == Vector2(0) && (delta == Vector2(0) || !pointer_.pointerDrag)) {
        // A press held still, or moved with nothing to drag: no handler hears of
        // this frame, so the hit test waits for whoever asks (a walk of every
        // canvas, each frame of a long hold otherwise).
        pointer_.position = in.mousePosition();
        pointer_.delta = delta;
        pointer_.scrollDelta = scroll;
        return;
    }

    // Forces a new hit test even if one was already made this frame.
    raycastFrame_ = -1; // layout may have changed since the last query
    RaycastNow();
    GameObject* hit = hit_.get();
    pointer_.position = in.mousePosition();
    pointer_.delta = delta;
    pointer_.scrollDelta = scroll;
    pointer_.used = false;
    pointer_.pointerCurrentRaycast = hit;

    if (down) {
        pointer_.pressPosition = pointer_.position;
        pointer_.pointerPressRaycast = hit;
        pointer_.eligibleForClick = true;
        pointer_.dragging = false;
        // Set again for each press, because a potential-drag handler may have cleared it during
        // the last one.
        pointer_.useDragThreshold = true;
        GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
        GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
        // A control with only a click handler still becomes the press target, so it can lose the
        // press to a drag.
        pointer_.pointerPress = downTarget ? downTarget : clickTarget;
        pointer_.pointerClick = clickTarget;
        pointer_.pointerDrag = FindHandler<IDragHandler>(hit);
        pressed_ = true;
        // Uses downTarget, not pointerPress, which may be the click fallback. All press fields are
        // filled in by now, so handlers see the complete state.
        Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
        Execute<IInitializePotentialDragHandler>(
            pointer_.pointerDrag.get(),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
    } else if (pressed_ && delta != Vector2(0)) {
        if (GameObject* dragTarget = pointer_.pointerDrag.get()) {
            if (!pointer_.dragging) {
                // Straight distance from the press point, not the length of the path. A press at
                // (100, 100) with the pointer now at (106, 108) has moved 10, which just reaches
                // the default threshold of 10.
                const float moved = glm::length(pointer_.position - pointer_.pressPosition);
                if (!pointer_.useDragThreshold || moved >= dragThreshold_) {
                    pointer_.dragging = true;
                    Execute<IBeginDragHandler>(dragTarget,
                                               [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
                    // When the pressed object is also the drag target it keeps its press, and a
                    // release over it can still click.
                    if (pointer_.pointerPress.get() != dragTarget) {
                        // The drag belongs to someone else: the press ends without a click.
                        Execute<IPointerUpHandler>(pointer_.pointerPress.get(),
                                                   [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
                        pointer_.eligibleForClick = false;
                        pointer_.pointerPress = nullptr;
                    }
                }
            }
            // The target is read again since OnBeginDrag may have changed things. The first OnDrag
            // comes in the same frame as OnBeginDrag.
            if (pointer_.dragging)
                Execute<IDragHandler>(pointer_.pointerDrag.get(),
                                      [&](IDragHandler& h) { h.OnDrag(pointer_); });
        }
    }

    // Not an else branch: a button pressed and released within one frame gets its down, up and
    // click calls in this single pass.
    if (up && pressed_) {
        Execute<IPointerUpHandler>(pointer_.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        // Looked up again from the object now under the pointer, so a press on one button released
        // over another clicks neither.
        GameObject* clickNow = FindHandler<IPointerClickHandler>(hit);
        if (pointer_.eligibleForClick && clickNow && clickNow == pointer_.pointerClick.get()) {
            pointer_.clickCount = 1;
            Execute<IPointerClickHandler>(clickNow,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
        }
        // Comes after the up and click calls, which therefore still see dragging as true during a
        // drag. The fields are cleared only once all handlers have run.
        if (pointer_.dragging)
            Execute<IEndDragHandler>(pointer_.pointerDrag.get(),
                                     [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
        pressed_ = false;
        pointer_.dragging = false;
        pointer_.eligibleForClick = false;
        pointer_.pointerPress = nullptr;
        pointer_.pointerClick = nullptr;
        pointer_.pointerDrag = nullptr;
    }

    // Scrolling needs no press and goes to whatever is under the pointer now.
    if (scroll != Vector2(0))
        Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit),
                                [&](IScrollHandler& h) { h.OnScroll(pointer_); });
}

} // namespace engine
