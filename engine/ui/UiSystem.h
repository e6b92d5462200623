#pragma once

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/Selectable.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;

// One graphic to draw, in final screen pixels (bottom-left origin).
struct UiDrawItem {
    const Graphic* graphic = nullptr; // the component; read sprite, fill or text settings from it
    const Image* image = nullptr;     // set when the graphic is an Image
    const Text* text = nullptr;       // set when the graphic is a Text
    Rect rect{};                      // where it goes
    Vector2 pivot{0};                 // screen point the rotation turns about
    float rotation = 0;               // degrees, counter-clockwise
    Vector2 scale{1};                 // screen pixels per canvas unit here (font sizes scale by it)
    Color color{};                    // graphic colour x button tint x canvas-group alpha
    bool clipped = false;             // true when clip must be applied
    Rect clip{};                      // scissor rect in screen pixels
    bool hasSelectable = false;       // a button, slider or toggle tints this graphic
    SelectionState state = SelectionState::Normal;
};

struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float scaleFactor = 1;
    std::size_t firstItem = 0; // range in UiDrawList::items
    std::size_t itemCount = 0;
};

// Canvases back to front; within each, graphics in draw order (parents
// before children, children in sibling order). The pointers stay valid until
// the scene is next changed: consume the list right after collecting it.
struct UiDrawList {
    std::vector<UiCanvasDraw> canvases;
    std::vector<UiDrawItem> items;
    void Clear() {
        canvases.clear();
        items.clear();
    }
};

struct UiRaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    const Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

// The registry of live canvases, the hit test and the draw-list walk.
//
// Hit test: canvases from the one drawn last (highest sortingOrder) down;
// within a canvas the graphic drawn last first. A graphic is hit when it is
// a raycast target, active and enabled, its point lies inside its rect and
// every clipping RectMask2D above it, and no CanvasGroup above it (up to one
// ignoring its parents) has blocksRaycasts off. The first hit wins, so an
// enabled full-screen raycast-target image blocks everything under it.
// Objects under a disabled canvas or an inactive parent are neither drawn nor
// hit.
class UiSystem : public System {
public:
    static UiSystem& Get();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Root canvases, back to front.
    const std::vector<Canvas*>& SortedCanvases();

    UiRaycastResult Raycast(Vector2 screenPoint);
    // Fills `out` (reusing its storage).
    void CollectDrawList(UiDrawList& out);

private:
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<std::pair<const Graphic*, const Selectable*>> tints_;
    std::vector<std::uint8_t> kinds_; // UI parts by component exact type id (0 not known yet)
    std::uint64_t nextSeq_ = 0;
};

} // namespace engine
