/*
 * Builds the shared set for the sorting levels from kit pieces: ray layers, stage root, camera
 * spots, teachers, room, trigger volumes, sounds and canvas. The functions keep no state of their
 * own; they hang new objects under the parent they are given and either return them or store them
 * in the fields of the SortingLevel passed in. Positions are local, so the stage root has to exist
 * before the pieces placed under it. The teacher camera, the sparkles and the perfect badge are
 * built inactive and wait to be switched on.
 */
#include "content/sorting/SortingStage.h"

#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/levels/sorting/SortingLevel.h"
#include "game/skins/Teacher.h"

#include <utility>

namespace pal = engine::palette;
using engine::GameObject;
using engine::Vector3;

namespace content::sorting {
using namespace content::kit;

namespace {
// Above the other levels' shots, as the door checks' camera.
constexpr int kCameraPriority = 30;
// Ten above the level camera's 30, so TeacherCam takes over when it is switched on although CamPos
// stays active.
constexpr int kTeacherCameraPriority = 40;
} // namespace

// Can run again for each new level: a layer that already has a name is left alone, and ignoring
// the same pair of layers twice changes nothing.
void RegisterSortingLayers() {
    const std::pair<int, const char*> layers[] = {
        {kItemLayer, "SortItem"}, {kTargetLayer, "SortTarget"}, {kDragLayer, "SortDrag"}};
    for (const auto& [layer, name] : layers)
        if (engine::LayerMask::LayerToName(layer).empty()) engine::LayerMask::SetLayerName(layer, name);
    // Thrown pieces pass through each other: landing inside one another they
    // would be shot off the table by the overlap.
    engine::Physics::IgnoreLayerCollision(kItemLayer, kItemLayer);
}

// The offset is local to the level root: with an unturned, unscaled root at the origin the stage
// stands at x 60, and a table top at local height 0.8 ends up at (60, 0.8, 0).
engine::Transform* Stage(engine::Transform* levelRoot) {
    auto* stage = GameObject::Create("Stage", levelRoot)->transform();
    stage->SetLocalPosition(kStageOffset);
    return stage;
}

// Both values count from the parent, so the pose is in stage coordinates only when the stage, or
// an unmoved child of it, is passed as parent.
engine::Transform* HeldPose(const std::string& name, engine::Transform* parent, Vector3 pos, Vector3 euler) {
    auto* pose = GameObject::Create(name, parent)->transform();
    pose->SetLocalPosition(pos);
    pose->SetLocalEulerAngles(euler);
    return pose;
}

void StageCamera(SortingLevel* level, engine::Transform* parent, Vector3 pos, Vector3 euler,
                 float fieldOfView) {
    auto* cam = VirtualCam("CamPos", parent, pos, euler, kCameraPriority, fieldOfView);
    // The local values are written again after VirtualCam has had the same numbers, so they count
    // from the parent: under a stage at x 60, a pos with x 1 gives world x 61.
    cam->transform()->SetLocalPosition(pos); // the stage's own coordinates
    cam->transform()->SetLocalEulerAngles(euler);
    cam->SetActive(true);
    level->camPos = cam->transform();
}

// Both figures get the same spot and yaw, so they fill the same space whenever both are active. A
// teacher that comes back null leaves its field on the level as it was.
void StageTeachers(SortingLevel* level, engine::Transform* parent, Vector3 pos, float yaw, Vector3 camPos,
                   Vector3 camEuler) {
    if (Teacher* male = DressedTeacher(CharacterType::Male, parent, pos, yaw))
        level->maleTeach = male->gameObject();
    if (Teacher* female = DressedTeacher(CharacterType::Female, parent, pos, yaw))
        level->femaleTeach = female->gameObject();
    level->teacherCam = VirtualCam("TeacherCam", parent, camPos, camEuler, kTeacherCameraPriority, 50);
    level->teacherCam->transform()->SetLocalPosition(camPos);
    level->teacherCam->transform()->SetLocalEulerAngles(camEuler);
    // With its higher priority an active teacher camera would take the shot from CamPos at the
    // very start.
    level->teacherCam->SetActive(false);
}

void StageRoom(engine::Transform* parent, unsigned wallHex, float wallZ) {
    // The box is 0.1 thick and centred at -0.05, so its upper face lies exactly at height 0.
    // Changing one number without the other lifts or sinks the floor.
    SolidBox("Floor", parent, {0, -0.05f, 0}, {20, 0.1f, 20}, pal::Get(pal::kFloor));
    // Centred at height 2 and 4 tall, the wall runs from the floor at 0 up to 4. It is a plain
    // Prop, so no collider is added for it here.
    Prop("Wall", engine::PrimitiveType::Box, {0, 2, wallZ}, {20, 4, 0.1f}, pal::Get(wallHex), parent);
}

// A caller that leaves out the layer gets 0, which is none of the three ray layers, so such a box
// is neither a piece nor a target for the level's masks.
GameObject* SolidBox(const std::string& name, engine::Transform* parent, Vector3 pos, Vector3 scale,
                     engine::Color colour, int layer) {
    auto* go = Prop(name, engine::PrimitiveType::Box, pos, scale, colour, parent);
    go->AddComponent<engine::BoxCollider>();
    go->SetLayer(layer);
    return go;
}

engine::Collider* DropZone(engine::Transform* parent, Vector3 centre, Vector3 size) {
    auto* zone = GameObject::Create("DropZone", parent);
    zone->SetLayer(kTargetLayer);
    zone->transform()->SetLocalPosition(centre);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    // The size goes on the collider and not on the transform's scale, so anything parented to the
    // zone is not stretched.
    box->SetSize(size);
    box->SetIsTrigger(true);
    return box;
}

// The layer sets this plane apart from pieces and targets: dragMask is 1 << 22, so a ray using it
// passes both of them by.
engine::Collider* DragPlane(engine::Transform* parent, Vector3 pos, Vector3 euler, engine::Vector2 size) {
    auto* go = GameObject::Create("DragPlane", parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    go->SetLayer(kDragLayer);
    auto* quad = go->AddComponent<engine::QuadCollider>();
    quad->SetSize(size);
    quad->SetIsTrigger(true); // nothing rests on it
    return quad;
}

GameObject* ScatterArea(engine::Transform* parent, Vector3 centre, Vector3 size) {
    auto* go = Prop("SpawnArea", engine::PrimitiveType::Box, centre, size, engine::Color::White(), parent);
    // Only the drawing is switched off. The object and its renderer stay, because the renderer's
    // bounds describe the area; a size of 2 around a centre of 1 covers 0 to 2 on that axis.
    go->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    return go;
}

// The burst is made at zero and then moved in its parent's coordinates, so it follows a parent
// that moves.
GameObject* Sparkle(const std::string& name, engine::Transform* parent, Vector3 localPos,
                    engine::Color colour) {
    auto* ps = Burst(name.c_str(), parent, Vector3(0), colour, engine::sprites::kStar);
    ps->transform()->SetLocalPosition(localPos);
    ps->startSize = 0.08f; // table-top pieces: small stars
    ps->startSpeed = 0.8f;
    ps->gameObject()->SetActive(false);
    return ps->gameObject();
}

// Each field asks for its own clip, so the sound of one teacher or one ending can be replaced
// without touching its twin. PieceSounds runs this first and then fills the fields for handling
// the pieces.
void StageSounds(SortingLevel* level) {
    level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->levelCompleteAudioClip = engine::ClipSynth::Coin();
    level->perfectAudioClip = engine::ClipSynth::Coin();
}

// Returns the canvas transform so that a level can add its own widgets beside these.
engine::Transform* StageUi(SortingLevel* level, engine::Transform* parent, const std::string& hintTerm,
                           const std::string& startName, const std::string& startTerm,
                           std::function<void()> onStart) {
    auto* ct = MakeCanvas("LevelCanvas", 10, parent)->transform();
    BuildLevelUi(level, ct);
    auto* hint =
        UiBox("Hint", ct, kTop, {0, -150}, {460, 56}, kPanel, engine::sprites::kRounded, Taps::Ignore);
    Term("Text", hint->transform(), kCentre, {0, 0}, {430, 44}, hintTerm, TextStyle(22).Bold());

    auto* start =
        MakeButton(startName, ct, kBottom, {0, 130}, {380, 96}, startTerm, kButton, {}, ClassroomButton());
    // The button is hidden before the callback runs, so a second press cannot start the level
    // twice. The handler holds a Ref, not a bare pointer, and checks it first; an empty onStart is
    // allowed and just hides the button.
    start->onClick.Add([button = engine::Ref<GameObject>(start->gameObject()), onStart = std::move(onStart)] {
        if (button) button->SetActive(false);
        if (onStart) onStart();
    });

    // The badge pops in (scale 0 to 1) when every piece is in place.
    auto* badge = Node("PerfectBadge", ct, kCentre, {0, 60}, {320, 320});
    Icon("Burst", badge->transform(), kCentre, {0, 0}, {320, 320}, engine::sprites::kSunburst,
         pal::Get(pal::kYellow, 0.8f));
    Icon("Star", badge->transform(), kCentre, {0, 20}, {170, 170}, engine::sprites::kStar,
         pal::Get(pal::kYellow));
    auto* plate = UiBox("Plate", badge->transform(), kBottom, {0, 30}, {260, 64}, pal::Get(pal::kNavy),
                        engine::sprites::kRounded, Taps::Ignore);
    Term("Text", plate->transform(), kCentre, {0, 0}, {240, 52}, "Sort_Perfect",
         TextStyle(34).Bold().Colour(pal::Get(pal::kYellow)).OneLine());
    // The tween's end value is 1, so the badge has to rest at 0 for the pop to be visible. OutBack
    // swings a little past full size before it settles.
    badge->transform()->SetLocalScale(Vector3(0));
    auto* anim = badge->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc open;
    open.id = "Open";
    open.type = engine::TweenAnimationType::Scale;
    open.endValue = Vector3(1);
    open.duration = 0.45f;
    open.ease = engine::Ease::OutBack;
    open.autoPlay = false;
    // The finished tween is kept, so the level can play it again through perfectAnim.
    open.autoKill = false;
    anim->animations.push_back(open);
    // The badge is both inactive and at scale 0, so showing it takes activating the object as well
    // as running the tween.
    badge->SetActive(false);
    level->perfectAnim = anim;
    return ct;
}

} // namespace content::sorting
