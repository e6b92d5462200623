#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>

struct DeskTuning;
namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Mesh;
class Transform;
class TweenAnimation;
} // namespace engine
class DeskChore;
class Level;

// Pieces the chore templates share: the teacher's desk seen close up, the
// chore UI (day banner, school bell, badges, the ready-for-class banner)
// and the meshes of pencils and pens.
namespace content::chores::kit {

// Where the desk chores happen: the teacher's desk of the classroom.
inline constexpr engine::Vector3 kDeskTop{1.4f, 0.9f, 2.8f};

// A live virtual camera ("CamPos") looking down at the desk, and the mat the
// things lie on.
void DeskStage(Level* level, engine::Transform* root);

// A desk object (`Item` has `t`, `startPos`, `startRot`) laid as `name` at
// `pos` turned `euler` under `parent`, remembering that place to come back to.
template <class Item>
engine::GameObject* LayOnDesk(Item& item, const std::string& name, engine::Transform* parent,
                              engine::Vector3 pos, engine::Vector3 euler) {
    auto* go = engine::GameObject::Create(name, parent);
    item.startPos = pos;
    item.startRot = euler;
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    item.t = go->transform();
    return go;
}

// The level canvas with the classroom's day banner and bell bar, whose fill
// and bell become the chore's school bell; a ringing bell beside it.
engine::Transform* ChoreCanvas(Level* level, engine::Transform* root);

// A verdict badge ("Open": pops in, then away), inactive until shown.
engine::TweenAnimation* Badge(const char* name, engine::Transform* canvas, const std::string& term,
                              engine::Color colour, engine::Vector2 pos);
// The ready-for-class banner ("Open": pops in and stays), inactive.
engine::TweenAnimation* ReadyBanner(engine::Transform* canvas);
// The badges, banner, loop sound and result sounds of a desk chore, and a
// hint under the desk.
void DeskChoreUi(DeskChore* level, engine::Transform* canvas, const std::string& hintTerm);

// A looping spray of small particles (shavings, ink drops) up from `go`,
// falling back a little, fading from `colour`.
struct SprayLook {
    float rate = 30;
    float lifetime = 0.6f;
    float speed = 0.3f;
    float size = 0.01f;
    float cone = 45;
    engine::Color colour;
    engine::Color endColour;
};
engine::ParticleSystem* Spray(engine::GameObject* go, const SprayLook& look);

// The desk chore's speeds and haptic pulse from its data file.
void ApplyDesk(DeskChore* level, const DeskTuning& tuning);
// A looping sound (not yet playing) on its own object.
engine::AudioSource* LoopSound(const char* name, engine::Transform* parent, float volume, float pitch);

// A hexagonal pencil body along +X (length, radius) with an eraser at the
// back; blend shape 0 ("Length") wears the back end forward by `wear`.
std::shared_ptr<engine::Mesh> PencilBodyMesh(float length, float radius, engine::Color body, float wear);
// A sharpened tip along +X from its base: wood then graphite; blend shape 0
// ("Blunt") rounds the point off.
std::shared_ptr<engine::Mesh> PencilTipMesh(float length, float radius, engine::Color wood,
                                            engine::Color lead);
// A cylinder along +X from -length/2 to +length/2.
std::shared_ptr<engine::Mesh> RodMesh(float length, float radius, int segments = 16);

} // namespace content::chores::kit
