#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine
class SortingLevel;

// The stage every tidy-up level is built on: its layers, camera, teachers,
// room, props with colliders, the drag plane, sparkles, sounds and the UI
// (bell bar, hint, start button, perfect badge).
namespace content::sorting {

// Ray layers: what is picked up, where it is dropped, the drag plane.
inline constexpr int kItemLayer = 20;
inline constexpr int kTargetLayer = 21;
inline constexpr int kDragLayer = 22;
// Names the three layers (once); thrown pieces do not collide with each other.
void RegisterSortingLayers();

// The stage stands well clear of the classroom built around the origin (and
// of the school, where the idle mode places the level), so none of their
// furniture shows or catches a ray. The 3D pieces hang under it.
inline constexpr engine::Vector3 kStageOffset{60, 0, 0};
// The height of the tables the pieces are thrown onto.
inline constexpr float kTableTop = 0.8f;
engine::Transform* Stage(engine::Transform* levelRoot);

// The level `L` on a new root `name` (the ray layers named) with the stage
// under it in `stage`; `itemMask` picks the pieces, `targetMask` the places
// they go, dragMask the drag plane.
template <class L>
L* StageLevel(const std::string& name, int L::*itemMask, int L::*targetMask, engine::Transform*& stage) {
    RegisterSortingLayers();
    auto* root = engine::GameObject::Create(name);
    auto* level = root->AddComponent<L>();
    stage = Stage(root->transform());
    level->*itemMask = 1 << kItemLayer;
    level->*targetMask = 1 << kTargetLayer;
    level->dragMask = 1 << kDragLayer;
    return level;
}

// The empty pose a picked-up piece is held at, in the stage's coordinates.
engine::Transform* HeldPose(const std::string& name, engine::Transform* parent, engine::Vector3 pos,
                            engine::Vector3 euler);

// The level's live camera spot "CamPos" (a cut at the start, then held).
void StageCamera(SortingLevel* level, engine::Transform* parent, engine::Vector3 pos, engine::Vector3 euler,
                 float fieldOfView);
// The two dressed teachers standing at `pos` turned `yaw`, and the camera
// that shows the chosen one at the end ("TeacherCam", inactive until then).
void StageTeachers(SortingLevel* level, engine::Transform* parent, engine::Vector3 pos, float yaw,
                   engine::Vector3 camPos, engine::Vector3 camEuler);
// Floor and back wall of the room.
void StageRoom(engine::Transform* parent, unsigned wallHex, float wallZ);
// A shaded primitive of palette colour `hex` with a box collider (static
// unless it gets a body) on `layer`.
engine::GameObject* SolidBox(const std::string& name, engine::Transform* parent, engine::Vector3 pos,
                             engine::Vector3 scale, engine::Color colour, int layer = 0);
// An invisible box on the drop layer (a trigger: nothing rests on it).
engine::Collider* DropZone(engine::Transform* parent, engine::Vector3 centre, engine::Vector3 size);
// An invisible plane on the drag layer, a quad facing -Z turned by `euler`.
engine::Collider* DragPlane(engine::Transform* parent, engine::Vector3 pos, engine::Vector3 euler,
                            engine::Vector2 size);
// An invisible box whose renderer's bounds are the scatter area.
engine::GameObject* ScatterArea(engine::Transform* parent, engine::Vector3 centre, engine::Vector3 size);
// A star burst, inactive until shown.
engine::GameObject* Sparkle(const std::string& name, engine::Transform* parent, engine::Vector3 localPos,
                            engine::Color colour);
// The sounds of the ending.
void StageSounds(SortingLevel* level);
// The sounds of the pieces, on the level's own fields for a drop and a pick-up.
template <class L>
void PieceSounds(L* level, engine::AudioClipPtr L::*placed, engine::AudioClipPtr L::*grab) {
    StageSounds(level);
    level->clickAudioClip = engine::ClipSynth::Click();
    level->*placed = engine::ClipSynth::Click();
    level->bookPlacedWrongAudioClip = engine::ClipSynth::Buzzer();
    level->shelfFullAudioClip = engine::ClipSynth::Coin();
    level->bookAppearAudioClip = engine::ClipSynth::Whoosh();
    level->*grab = engine::ClipSynth::Whoosh();
}

// The level's canvas: the graded UI (bell bar), a hint, the start button and
// the perfect badge. The start button hides itself on its press.
engine::Transform* StageUi(SortingLevel* level, engine::Transform* parent, const std::string& hintTerm,
                           const std::string& startName, const std::string& startTerm,
                           std::function<void()> onStart);
// The same with the start button calling the level's `start` while it lives.
template <class L>
engine::Transform* StageUi(L* level, const std::string& hintTerm, const std::string& startName,
                           const std::string& startTerm, void (L::*start)()) {
    engine::Ref<L> ref(level);
    return StageUi(level, level->gameObject()->transform(), hintTerm, startName, startTerm, [ref, start] {
        if (ref) (ref.get()->*start)();
    });
}

} // namespace content::sorting
