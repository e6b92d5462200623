#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine
class Level;

// Pieces every door check shares (a queue of pupils let in or turned away),
// in the mini-games' plain look: the stand-in teachers, the Allow /
// Don't-allow pair, the tap-to-start prompt and the break panel.
namespace content::kit {

namespace names {
inline constexpr const char* TapToStart = "TapToStartButton";
inline constexpr const char* Allow = "AllowButton";
inline constexpr const char* DontAllow = "DontAllowButton";
} // namespace names

// The level's camera spot ("CamPos") and room origin ("RoomPos"), shared by
// every door check: eye level in front of the class, looking at the checking
// spot, so the door and the wall behind it fill the view with the pupil
// being checked whole in the middle and the queue waiting behind.
void DoorCamera(Level* level, engine::Transform* parent);

// The two dressed teachers (inactive until the level shows the chosen one)
// and the teacher camera the class ends on, framing the teacher whole.
void DoorTeachers(Level* level, engine::Transform* parent);

// The Allow / Don't-allow pair low on the screen ("AllowDontAllowButtons"),
// hidden until a pupil is checked.
engine::GameObject* DecisionButtons(engine::Transform* canvas, const std::string& allowTerm,
                                    const std::string& refuseTerm, std::function<void()> onAllow,
                                    std::function<void()> onRefuse);

// The full-width prompt the queue waits behind; a tap hides it, then calls
// `onTap`.
engine::Button* TapToStartPrompt(engine::Transform* canvas, const std::string& term,
                                 std::function<void()> onTap);

// The break after a pupil ("ContinuePanel"): the "BreakTitle" term over the
// Continue and End class buttons side by side. Inactive until shown.
engine::GameObject* DoorBreakPanel(engine::Transform* canvas, std::function<void()> onContinue,
                                   std::function<void()> onEndClass);

} // namespace content::kit
