/*
 * Declares the panel builders and the colours they share. The builders return pointers into the
 * object tree they have just extended, so a caller can go on to change what it was given or use it
 * as the parent of the next piece.
 */
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace engine {
// Pointers need no more than these declarations; a caller that uses a result includes that type's
// own header.
class Button;
class Canvas;
class GameObject;
class Image;
class Localize;
class Text;
class Transform;
} // namespace engine

// Small builders for the choice and outfit panels (portrait 540x960), in
// the classroom's palette.
namespace content::uikit {

// Inline gives one shared object per colour across the program. These are not constexpr, so
// another file's static initialiser should not rely on them.
inline const engine::Color kPanel = engine::Color::FromHex(0x2B3A67);
inline const engine::Color kButton = engine::Color::FromHex(0xF2A541);
inline const engine::Color kGreen = engine::Color::FromHex(0x5BBA6F);
inline const engine::Color kRed = engine::Color::FromHex(0xE05A47);
inline const engine::Color kGold = engine::Color::FromHex(0xFFD23F);

engine::Canvas* MakeCanvas(const char* name, int order, engine::Transform* parent = nullptr);
engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                        engine::Vector2 pos, engine::Vector2 size, engine::Color c);
engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                    engine::Vector2 pos, engine::Vector2 size, const std::string& text, int fontSize = 28);
// A label showing a term (the term itself until the tables have it).
engine::Text* Term(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                   engine::Vector2 pos, engine::Vector2 size, const std::string& term, int fontSize = 28);
// With a term, size must exceed 20 by 8, the inset of the label.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, const std::string& term,
                           std::function<void()> onClick, engine::Color c = kButton);

} // namespace content::uikit
