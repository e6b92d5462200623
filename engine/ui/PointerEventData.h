#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// The one pointer (mouse or finger) as the event system sees it. Positions
// are screen pixels, bottom-left origin.
struct PointerEventData {
    int button = 0;
    Vector2 position{0};
    Vector2 delta{0};         // since the previous frame
    Vector2 pressPosition{0}; // where the current press began
    Vector2 scrollDelta{0};
    Ref<GameObject> pointerCurrentRaycast; // topmost raycast target under the pointer
    Ref<GameObject> pointerPressRaycast;   // raycast target hit when the press began
    Ref<GameObject> pointerPress;          // object that took the press (down handler or click handler)
    Ref<GameObject> pointerClick;          // click handler found at press time
    Ref<GameObject> pointerDrag;           // drag handler found at press time
    bool eligibleForClick = false;
    bool dragging = false;
    // A potential-drag handler may clear this to drag from the first move.
    bool useDragThreshold = true;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

// Interfaces a component implements to receive pointer events. An event goes
// to the nearest object, from the hit object up through its parents, that
// has an active and enabled component implementing it; every such component
// on that object receives it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace engine
