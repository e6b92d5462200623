/*
 * Helper functions that assemble the shell's interface pieces, from a bare canvas to complete
 * buttons and switches. They build on one another: Node creates an object centred in its parent,
 * Panel, Icon and RawLabel add one graphic to it, and the labelled and clickable pieces combine
 * those. Positions therefore count from the parent's centre, except for full-screen images, which
 * stretch. The parent is dereferenced unchecked and must not be null.
 */
#include "content/shell/ShellUi.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace content::shell::ui {

using engine::Vector2;

namespace {
// Reuses a RectTransform that is already there and adds one otherwise. Both anchors are the same
// point, the parent's centre, so the size delta is the real size and does not follow the parent's.
engine::RectTransform* Rect(engine::GameObject* go, Vector2 pos, Vector2 size) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt) rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}
} // namespace

engine::Canvas* AddCanvas(engine::GameObject* go, int sortingOrder) {
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    // Without the override, a canvas nested under another would not be sorted by its own order.
    canvas->SetOverrideSorting(true);
    canvas->SetReferenceResolution({kRefWidth, kRefHeight});
    // At 0.5, differences from the reference width and height weigh equally in the scale.
    canvas->SetMatchWidthOrHeight(0.5f);
    // Stretches only a rect it has just added; an existing one keeps its layout.
    if (!go->GetComponent<engine::RectTransform>()) go->AddComponent<engine::RectTransform>()->Stretch();
    return canvas;
}

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    Rect(go, pos, size);
    return go;
}

// Does not go through Node, which would centre the image at a fixed size; stretching keeps the
// parent covered at any window shape.
engine::Image* FullScreenImage(engine::GameObject* parent, const std::string& name, engine::Color color) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    return image; // a raycast target: it blocks what lies under it
}

engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                          engine::Color color) {
    auto* go = Node(parent, name, pos, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(std::string(engine::sprites::kRounded));
    // Slicing keeps the rounded corners in shape when the panel is much wider than it is high.
    image->SetType(engine::Image::Type::Sliced);
    image->SetColor(color);
    return go;
}

engine::Image* Icon(engine::GameObject* parent, const std::string& name, std::string_view sprite, Vector2 pos,
                    Vector2 size, engine::Color color) {
    auto* go = Node(parent, name, pos, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(std::string(sprite));
    image->SetColor(color);
    image->SetPreserveAspect(true);
    // An icon often lies on a button, and as a raycast target it would take the tap meant for that
    // button.
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* RawLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                       Vector2 pos, Vector2 size, int fontSize, engine::Color color) {
    auto* go = Node(parent, name, pos, size);
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMaxSize(fontSize);
    // Long text shrinks to fit, down to half the size but not below 10: a 32-point label may go to
    // 16, a 16-point one to 10 instead of 8.
    t->SetResizeTextMinSize(std::max(10, fontSize / 2));
    return t;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& term, Vector2 pos,
                    Vector2 size, int fontSize, engine::Color color, bool bold, engine::TextAnchor anchor) {
    auto* t = RawLabel(parent, name, term, pos, size, fontSize, color);
    t->SetBold(bold);
    t->SetAlignment(anchor);
    // RawLabel has already put the term itself in as text; the Localize component holds the term,
    // so the label can follow the language.
    t->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return t;
}

// A switch is a slider restricted to whole numbers between 0 and 1. The track lies on the slider's
// own object, with the fill and the knob in child areas.
engine::Slider* Switch(engine::GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    namespace pal = engine::palette;
    auto* go = Node(parent, name, pos, size);
    auto* track = go->AddComponent<engine::Image>();
    track->SetSprite(std::string(engine::sprites::kRounded));
    track->SetColor(pal::Get(pal::kGrey));

    auto* fillArea = Node(go, "FillArea", {0, 0}, {0, 0});
    fillArea->GetComponent<engine::RectTransform>()->Stretch();
    auto* fill = Node(fillArea, "Fill", {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->SetSprite(std::string(engine::sprites::kRounded));
    fillImage->SetColor(pal::Get(pal::kGreen));
    fillImage->SetRaycastTarget(false);

    // The area is narrower than the track by one knob width, since the knob is as wide as the
    // track is high. At 120x56 the knob's centre travels 64 units, from 28 to 92, and its edges
    // stay within 0 and 120.
    auto* handleArea = Node(go, "HandleArea", {0, 0}, {-size.y, 0});
    // Replaces the centre anchors set by Node, so that the negative width above means "parent's
    // width minus this much".
    handleArea->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* handle = Node(handleArea, "Handle", {0, 0}, {size.y, size.y});
    auto* knob = handle->AddComponent<engine::Image>();
    knob->SetSprite(std::string(engine::sprites::kCircle));
    knob->SetColor(pal::Get(pal::kChalk));

    auto* slider = go->AddComponent<engine::Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetWholeNumbers(true);
    slider->SetFillRect(fill->GetComponent<engine::RectTransform>());
    slider->SetHandleRect(handle->GetComponent<engine::RectTransform>());
    slider->SetTargetGraphic(knob);
    // Begins in the on position without raising onValueChanged; whoever owns the switch sets the
    // stored value afterwards.
    slider->SetValueWithoutNotify(1);
    return slider;
}

engine::GameObject* PlainButton(engine::GameObject* parent, const std::string& name, Vector2 pos,
                                Vector2 size, engine::Color color, std::function<void()> onClick) {
    auto* go = Panel(parent, name, pos, size, color);
    auto* button = go->AddComponent<engine::Button>();
    button->onClick.Add(std::move(onClick));
    return go;
}

engine::GameObject* TextButton(engine::GameObject* parent, const std::string& name, const std::string& term,
                               Vector2 pos, Vector2 size, engine::Color color, std::function<void()> onClick,
                               int fontSize) {
    auto* go = PlainButton(parent, name, pos, size, color, std::move(onClick));
    // The caption keeps 12 units free at each side and 6 above and below: a 300x70 button leaves
    // 276x58 for the text.
    Label(go, "Text", term, {0, 0}, {size.x - 24, size.y - 12}, fontSize,
          engine::palette::Get(engine::palette::kChalk), true);
    return go;
}

engine::GameObject* IconButton(engine::GameObject* parent, const std::string& name, std::string_view sprite,
                               Vector2 pos, Vector2 size, engine::Color color,
                               std::function<void()> onClick) {
    auto* go = Node(parent, name, pos, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(std::string(engine::sprites::kCircle));
    image->SetColor(color);
    // The symbol takes 60% of the circle, so a 64-unit button shows one of 38.4 units. It ignores
    // taps, which leaves the circle behind it as the target.
    Icon(go, "Icon", sprite, {0, 0}, {size.x * 0.6f, size.y * 0.6f},
         engine::palette::Get(engine::palette::kChalk));
    go->AddComponent<engine::Button>()->onClick.Add(std::move(onClick));
    return go;
}

} // namespace content::shell::ui
