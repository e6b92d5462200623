/*
 * Assembles canvases, boxes, labels and buttons in code, for panels that have no prefab. The
 * builders stack: MakeButton starts from Box and adds a Term, and Term is a Label with a Localize
 * component on it. Except for the canvas, placement goes through Rect, so a position is an offset
 * from one anchor point. The caller gets back the component or object, to adjust further.
 */
#include "content/skins/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

using engine::GameObject;
using engine::Vector2;

namespace content::uikit {
namespace {

// Both anchors get the same point, so the rect does not stretch with its parent and size is its
// plain width and height.
engine::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

} // namespace

engine::Canvas* MakeCanvas(const char* name, int order, engine::Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetReferenceResolution({540, 960});
    c->SetSortingOrder(order);
    return c;
}

GameObject* Box(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                engine::Color c) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    go->AddComponent<engine::Image>()->SetColor(c);
    return go;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                    Vector2 size, const std::string& text, int fontSize) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    // The text takes no raycasts, so a tap on a caption reaches the graphic behind it.
    t->SetRaycastTarget(false);
    // Longer translations shrink to fit rather than spill over the box.
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMaxSize(fontSize);
    // Half the asked size, but not under 10: 24 may shrink to 12, while 16 stops at 10 rather than
    // 8.
    t->SetResizeTextMinSize(std::max(10, fontSize / 2));
    return t;
}

engine::Text* Term(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                   Vector2 size, const std::string& term, int fontSize) {
    auto* t = Label(name, parent, anchor, pos, size, term, fontSize);
    t->gameObject()->AddComponent<engine::Localize>()->SetTerm(term);
    return t;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& term, std::function<void()> onClick,
                           engine::Color c) {
    auto* go = Box(name, parent, anchor, pos, size, c);
    auto* img = go->GetComponent<engine::Image>();
    // Slicing keeps the rounded corners in shape whatever the button's size.
    img->SetSprite(std::string(engine::sprites::kRounded));
    img->SetType(engine::Image::Type::Sliced);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(img);
    if (!term.empty())
    {
        // The text box is inset by 20 across and 8 down: a 200x60 button leaves 180x52.
        engine::Text* label = Term("Label", go->transform(), {0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y - 8}, term, 24);
        label->SetBold(true);
        // One line that shrinks to fit, never a word broken over two.
        label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    }
    // An empty function is not added, since calling one would throw; listeners can still be added
    // later.
    if (onClick) b->onClick.Add(std::move(onClick));
    return b;
}

} // namespace content::uikit
