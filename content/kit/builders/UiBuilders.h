#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Localize;
class RectTransform;
class Slider;
class Transform;
} // namespace engine

// Builders for the portrait UI. Sizes and positions are canvas units of the
// 540x960 reference; a rect sits at `pos` from its `anchor` point of the
// parent (both anchors at that point), so it keeps its size on any screen.
namespace content::kit {

inline constexpr engine::Vector2 kReferenceSize{540, 960};
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Vector2 kBottom{0.5f, 0};

// The MREC shown with the reward panels (the next-level panel, the outfit
// pop-up) stands at the top, 70 dp down (77 to 352 from the top at the
// stand-in's 1.1 units a dp), the bottom banner from 898 down. Those panels
// stand in the room between, centred at kUnderMrecY from the middle.
inline constexpr float kMrecFoot = 352;
inline constexpr float kBannerTop = 898;
inline constexpr float kUnderMrecRoom = kBannerTop - kMrecFoot;
inline constexpr float kUnderMrecY = kReferenceSize.y / 2 - (kMrecFoot + kBannerTop) / 2;

// How a label sets its text. A bare font size converts, so `Label(..., 28)`
// reads as it always did; the rest chains: `TextStyle(36).Bold()`.
class TextStyle {
public:
    TextStyle(int fontSize = 28) : size(fontSize) {} // implicit on purpose
    TextStyle& Bold() {
        bold = true;
        return *this;
    }
    TextStyle& Colour(engine::Color c) {
        colour = c;
        return *this;
    }
    TextStyle& Align(engine::TextAnchor a) {
        align = a;
        return *this;
    }
    // One line that shrinks to fit, never a word broken over two.
    TextStyle& OneLine() {
        oneLine = true;
        return *this;
    }

    int size;
    bool bold = false;
    engine::Color colour = engine::Color::White();
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    bool oneLine = false;
};

// A button's face: its sprite, and its caption's style and rect (the
// button's size less `inset`).
struct ButtonStyle {
    TextStyle label = TextStyle(26);
    engine::Vector2 inset{0, 0};
    std::string_view sprite = engine::sprites::kRounded;
};

// Bold one-line captions inset from the edges: the classroom's buttons, and
// the smaller ones of the choice and outfit panels.
inline ButtonStyle ClassroomButton() {
    return {TextStyle(26).Bold().OneLine(), {24, 8}};
}
inline ButtonStyle PanelButton() {
    return {TextStyle(24).Bold().OneLine(), {20, 8}};
}

// Whether an image catches taps (and blocks what lies under it).
enum class Taps { Catch, Ignore };

engine::RectTransform* Rect(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 pos,
                            engine::Vector2 size);
// An empty rect, to group or place other pieces.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                         engine::Vector2 pos, engine::Vector2 size);

// A screen canvas in the portrait reference, drawn in `order` (higher on top)
// wherever it hangs.
engine::Canvas* MakeCanvas(const std::string& name, int order, engine::Transform* parent = nullptr);

// A box of colour `c` showing `sprite`; the rounded sprite is 9-sliced.
engine::GameObject* UiBox(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                          engine::Vector2 pos, engine::Vector2 size, engine::Color c,
                          std::string_view sprite = engine::sprites::kRounded, Taps taps = Taps::Catch);
// An image over the whole of its parent; it catches taps, so it blocks what
// lies under it.
engine::Image* FullScreenImage(const std::string& name, engine::Transform* parent, engine::Color c,
                               std::string_view sprite = engine::sprites::kNone);
// A picture from the sprite set, drawn over the whole rect, that never
// catches a tap.
engine::Image* Icon(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                    engine::Vector2 pos, engine::Vector2 size, std::string_view sprite,
                    engine::Color colour = engine::Color::White());

// A text shown as written. Longer texts shrink to fit the rect (down to half
// the size) rather than spill over it.
engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                    engine::Vector2 pos, engine::Vector2 size, const std::string& text,
                    const TextStyle& style = {});
// The same label showing a localization term (the term itself until the
// tables have it); its Text sits beside the returned Localize.
engine::Localize* Term(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, const std::string& term,
                       const TextStyle& style = {});

// A box that calls `onClick` when tapped, captioned with `term` (no caption
// when it is empty) in a child named "Label".
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, const std::string& term,
                           engine::Color c, std::function<void()> onClick, const ButtonStyle& style = {});
// A round button showing a chalk-white `sprite` in a child named "Icon".
engine::Button* IconButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, std::string_view sprite,
                           engine::Color c, std::function<void()> onClick);
// A two-position switch: a whole-number slider from 0 to 1, on at first.
engine::Slider* Switch(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size);

} // namespace content::kit
