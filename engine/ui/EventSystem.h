#pragma once

#include "engine/core/System.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiSystem.h"

#include <cstdint>

namespace engine {

// Turns the input's pointer into UI events, at the start of each frame
// (EarlyUpdate, after the input has taken this frame's events), so UI
// handlers run before any Update of the frame.
//
// Per frame, in this order:
//  - pointer down: hit test; pointerPress = the nearest down handler above
//    (or on) the hit object, else the nearest click handler; it gets
//    OnPointerDown. The click and drag handlers are remembered; the drag one
//    gets OnInitializePotentialDrag.
//  - movement while pressed: once the pointer is pixelDragThreshold pixels
//    from the press (or at once when useDragThreshold was cleared), the drag
//    handler gets OnBeginDrag, then OnDrag on every frame the pointer moves.
//    When a drag begins on another object than the press, the press gets
//    OnPointerUp and can no longer click.
//  - pointer up: the press gets OnPointerUp; when the nearest click handler
//    above the object now under the pointer is the one found at the press,
//    it gets OnPointerClick; a drag gets OnEndDrag.
//  - scroll wheel: the nearest scroll handler under the pointer gets OnScroll.
class EventSystem : public System {
public:
    // Creates the input state and the UI registry first, so they exist (and run
    // their frame hooks before this one) without being created mid-frame.
    EventSystem();
    static EventSystem& current();

    void EarlyUpdate() override;
    void OnSceneUnloading(Scene& scene) override;

    // Is the pointer over a UI raycast target now? Taps in the 3D world
    // check this to ignore touches that belong to the UI.
    bool IsPointerOverGameObject();
    // The topmost raycast target under the pointer, or null.
    GameObject* currentRaycastObject();

    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float px) { dragThreshold_ = px > 0 ? px : 0; }
    bool enabled() const { return enabled_; }
    // When off, no UI events are sent (and presses in flight are dropped).
    void SetEnabled(bool value);

    const PointerEventData& pointer() const { return pointer_; }

private:
    void Process();
    const UiRaycastResult& RaycastNow();

    PointerEventData pointer_;
    bool pressed_ = false;
    bool enabled_ = true;
    float dragThreshold_ = 10.0f;
    UiRaycastResult raycast_;
    Ref<GameObject> hit_;
    std::int64_t raycastFrame_ = -1;
};

} // namespace engine
