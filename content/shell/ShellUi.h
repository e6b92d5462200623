/*
 * Declares the functions that assemble UI pieces under a parent object. Those that return a
 * component (canvas, image, text, slider) let the caller go on to configure it, while nodes,
 * panels and buttons come back as their GameObject. Shown text is either a localization term or a
 * string used as written, and clicks arrive as a std::function given when the button is built.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Canvas;
class GameObject;
class Image;
class Slider;
class Button;
} // namespace engine

// Small builders for the portrait UI: positions and sizes in canvas units of
// the 540x960 reference, relative to the parent's centre.
namespace content::shell::ui {

// Measured from the centre, the reference screen runs from -270 to 270 across and from -480 to 480
// in height.
constexpr float kRefWidth = 540;
constexpr float kRefHeight = 960;

engine::Canvas* AddCanvas(engine::GameObject* go, int sortingOrder);
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                         engine::Vector2 size);
engine::Image* FullScreenImage(engine::GameObject* parent, const std::string& name, engine::Color color);
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                          engine::Vector2 size, engine::Color color);
engine::Image* Icon(engine::GameObject* parent, const std::string& name, std::string_view sprite,
                    engine::Vector2 pos, engine::Vector2 size, engine::Color color);
// A text showing a localization term.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& term,
                    engine::Vector2 pos, engine::Vector2 size, int fontSize, engine::Color color,
                    bool bold = false, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
// A text shown as written (names of languages).
engine::Text* RawLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::Vector2 pos, engine::Vector2 size, int fontSize, engine::Color color);
// A two-position switch: a whole-number slider from 0 to 1.
engine::Slider* Switch(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                       engine::Vector2 size);
// onClick is taken by value, so a lambda written in the call is fine, but a raw pointer captured
// in it must stay valid for as long as the button can be clicked.
engine::GameObject* PlainButton(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                engine::Vector2 size, engine::Color color, std::function<void()> onClick);
// fontSize comes last because it has a default; a caller who wants another size must pass onClick
// first.
engine::GameObject* TextButton(engine::GameObject* parent, const std::string& name, const std::string& term,
                               engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                               std::function<void()> onClick, int fontSize = 32);
engine::GameObject* IconButton(engine::GameObject* parent, const std::string& name, std::string_view sprite,
                               engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                               std::function<void()> onClick);

} // namespace content::shell::ui
