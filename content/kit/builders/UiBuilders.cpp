/*
 * Builds UI objects in layers: Rect places an object, Node creates one with a rect, and the other
 * pieces mostly add graphics to a Node. A button is a tappable box with a Term caption, an icon
 * button is one with an empty term and an Icon instead, and Switch joins boxes, icons, a Slider
 * and a SwitchLook. Canvases and full-screen images stretch over their parent rather than take an
 * anchor and size. Each builder returns the piece a caller is likely to go on with, and the rest
 * is reached through its object.
 */
#include "content/kit/builders/UiBuilders.h"

#include "content/kit/builders/SwitchLook.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <algorithm>

using engine::GameObject;
using engine::Vector2;

namespace content::kit {

// Looks for a RectTransform before adding one, so it can also re-place an object that already has
// its rect.
engine::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt) rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

GameObject* Node(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                 Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    return go;
}

engine::Canvas* MakeCanvas(const std::string& name, int order, engine::Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution(kReferenceSize);
    canvas->SetSortingOrder(order);
    canvas->SetOverrideSorting(true);
    return canvas;
}

GameObject* UiBox(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                  Vector2 size, engine::Color c, std::string_view sprite, Taps taps) {
    auto* go = Node(name, parent, anchor, pos, size);
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(c);
    img->SetSprite(std::string(sprite));
    // Slicing keeps the rounded corners at their own size while the middle stretches to fit the
    // box.
    if (sprite == engine::sprites::kRounded) img->SetType(engine::Image::Type::Sliced);
    img->SetRaycastTarget(taps == Taps::Catch);
    return go;
}

// Unlike UiBox, this sets neither the raycast flag nor the image type, so its catching of taps
// rests on Image's defaults.
engine::Image* FullScreenImage(const std::string& name, engine::Transform* parent, engine::Color c,
                               std::string_view sprite) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->Stretch();
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(c);
    img->SetSprite(std::string(sprite));
    return img;
}

engine::Image* Icon(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, std::string_view sprite, engine::Color colour) {
    return UiBox(name, parent, anchor, pos, size, colour, sprite, Taps::Ignore)
        ->GetComponent<engine::Image>();
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, const std::string& text, const TextStyle& style) {
    auto* t = Node(name, parent, anchor, pos, size)->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(style.size);
    t->SetBold(style.bold);
    t->SetColor(style.colour);
    t->SetAlignment(style.align);
    t->SetRaycastTarget(false);
    // Longer translations shrink to fit rather than spill over the box.
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMaxSize(style.size);
    // A 28 label may shrink to 14, but a 16 one only to 10, because half of it would be 8.
    t->SetResizeTextMinSize(std::max(10, style.size / 2));
    // Overflow turns wrapping off, which is what keeps the text on one line.
    if (style.oneLine) t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    return t;
}

engine::Localize* Term(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                       Vector2 size, const std::string& term, const TextStyle& style) {
    auto* loc =
        Label(name, parent, anchor, pos, size, term, style)->gameObject()->AddComponent<engine::Localize>();
    loc->SetTerm(term);
    return loc;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& term, engine::Color c,
                           std::function<void()> onClick, const ButtonStyle& style) {
    // The box keeps UiBox's default of catching taps, while the caption's text ignores them, so a
    // tap on the words still reaches the button.
    auto* go = UiBox(name, parent, anchor, pos, size, c, style.sprite);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(go->GetComponent<engine::Image>());
    // With an inset of {20, 8}, a 300 by 90 button gives its caption 280 by 82, centred.
    if (!term.empty()) Term("Label", go->transform(), kCentre, {0, 0}, size - style.inset, term, style.label);
    // An empty function is not added, so a caller may pass none and add its own listener to the
    // returned button.
    if (onClick) b->onClick.Add(std::move(onClick));
    return b;
}

engine::Button* IconButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, std::string_view sprite, engine::Color c,
                           std::function<void()> onClick) {
    ButtonStyle round;
    round.sprite = engine::sprites::kCircle;
    // The empty term keeps MakeButton from adding a caption, which would lie under the icon.
    auto* b = MakeButton(name, parent, anchor, pos, size, {}, c, std::move(onClick), round);
    Icon("Icon", b->transform(), kCentre, {0, 0}, size * 0.6f, sprite,
         engine::palette::Get(engine::palette::kChalk));
    return b;
}

engine::Slider* Switch(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                       Vector2 size) {
    namespace pal = engine::palette;
    auto* go = UiBox(name, parent, anchor, pos, size, pal::Get(pal::kGrey));
    auto* fillArea = GameObject::Create("FillArea", go->transform());
    fillArea->AddComponent<engine::RectTransform>()->Stretch();
    // The zero size delta leaves the fill's extent to its anchors alone; the slider is given this
    // rect further down.
    auto* fill = UiBox("Fill", fillArea->transform(), kCentre, {0, 0}, {0, 0}, pal::Get(pal::kGreen),
                       engine::sprites::kRounded, Taps::Ignore);
    // The handle travels the track less its own width.
    auto* handleArea = Node("HandleArea", go->transform(), kCentre, {0, 0}, {-size.y, 0});
    // With the anchors spread to the corners, the size delta counts from the track's size: on a
    // 120 by 56 switch the area is 120 - 56 = 64 wide, so a knob centred on either end of it stays
    // inside the track.
    handleArea->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    auto* knob = UiBox("Handle", handleArea->transform(), kCentre, {0, 0}, {size.y, size.y},
                       pal::Get(pal::kChalk), engine::sprites::kCircle)
                     ->GetComponent<engine::Image>();

    // The marks lie where the knob is not: the tick on the left while it rests
    // on the right (on), the cross on the right while it rests on the left.
    const float markX = size.x / 2 - size.y / 2 - 4, mark = size.y * 0.5f;
    auto* onMark = Icon("OnMark", go->transform(), kCentre, {-markX, 0}, {mark, mark}, engine::sprites::kTick,
                        pal::Get(pal::kChalk));
    auto* offMark = Icon("OffMark", go->transform(), kCentre, {markX, 0}, {mark, mark},
                         engine::sprites::kCross, pal::Get(pal::kNavy, 0.7f));
    // Drawn under the knob.
    handleArea->transform()->SetAsLastSibling();

    auto* slider = go->AddComponent<engine::Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetWholeNumbers(true);
    slider->SetFillRect(fill->GetComponent<engine::RectTransform>());
    slider->SetHandleRect(knob->GetComponent<engine::RectTransform>());
    slider->SetTargetGraphic(knob);
    // Starts on without reporting a change; the range is set first so that 1 lies inside it.
    slider->SetValueWithoutNotify(1);
    // The track stays grey, as built, until SwitchLook first runs Apply with these fields filled
    // in.
    auto* look = go->AddComponent<SwitchLook>();
    look->slider = slider;
    look->track = go->GetComponent<engine::Image>();
    look->onMark = onMark->gameObject();
    look->offMark = offMark->gameObject();
    look->onColour = pal::Get(pal::kGreen);
    look->offColour = pal::Get(pal::kGrey);
    return slider;
}

} // namespace content::kit
