#pragma once

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteIds.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AnimatorController;
class Button;
class Localize;
class RectTransform;
class Text;
class Transform;
} // namespace engine
class Level;

// Building blocks every mini-game template shares: props, spots, UI boxes,
// labels and buttons in the portrait 540x960 reference, the graded level's
// UI (day banner, bell bar, fine label, completion panel), teacher figures
// and the pupils' animator.
namespace content::kit {

// Names of the completion panel's buttons; the automatic player and tests
// look them up.
namespace names {
inline constexpr const char* Claim = "ClaimButton";
inline constexpr const char* Stop = "StopButton";
} // namespace names

inline const engine::Color kPanel = engine::Color::FromHex(0x2B3A67);
inline const engine::Color kButton = engine::Color::FromHex(0xF2A541);
inline const engine::Color kGreen = engine::Color::FromHex(0x5BBA6F);
inline const engine::Color kRed = engine::Color::FromHex(0xE05A47);

engine::GameObject* Prop(const char* name, engine::PrimitiveType type, engine::Vector3 pos,
                         engine::Vector3 scale, engine::Color colour, engine::Transform* parent);
// An empty spot at `pos`, turned `yaw` degrees about the up axis.
engine::GameObject* Point(const char* name, engine::Transform* parent, engine::Vector3 pos, float yaw);
engine::RectTransform* Rect(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 pos,
                            engine::Vector2 size);
engine::GameObject* UiBox(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                          engine::Vector2 pos, engine::Vector2 size, engine::Color c,
                          std::string_view sprite = engine::sprites::kRounded);
engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                    engine::Vector2 size, const std::string& text, int fontSize = 28);
engine::Localize* Term(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                       engine::Vector2 pos, engine::Vector2 size, const std::string& term, int fontSize = 28);
engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, const std::string& term,
                           engine::Color c, std::function<void()> onClick);
engine::Prefab FaceTemplate(const char* name, engine::Color frame);
// Day banner, bell bar, fine label and completion panel under the canvas.
void BuildLevelUi(Level* level, engine::Transform* canvas);
engine::GameObject* TeacherFigure(const char* name, engine::Transform* parent, engine::Color clothes,
                                  engine::Color skin);
// "Walking" bool, "Happy" and "Sad" triggers.
std::shared_ptr<const engine::AnimatorController> StudentController();

} // namespace content::kit
