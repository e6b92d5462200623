/*
 * Builds the pencil sharpening chore: blunt pencils on a desk, a sharpener with a turning crank,
 * wood shavings, the anchor poses, a looping sound and the UI. Each pencil is a body and a
 * separate tip, both with blend shapes, and the level receives their renderers in the Pencil
 * records. The sharpener's position is chosen first, since the shavings and the sharpening pose
 * are measured from it. The tuning is copied into the prefab's builder, which can therefore run
 * after the template function has returned.
 */
#include "content/chores/ChoresContent.h"
#include "content/chores/ChoresKit.h"
#include "content/kit/LevelKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "game/levels/chores/SharpenThePencilLevel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content::chores {
using namespace content::kit;
using kit::kDeskTop;
namespace pal = engine::palette;

namespace {

constexpr float kBodyLength = 0.2f;
constexpr float kTipLength = 0.045f;
constexpr float kRadius = 0.011f;

// Blend shape weights are set on the result, hence a skinned renderer and not a plain one. The
// material is white because the pencil's colours go to the mesh builders instead.
engine::SkinnedMeshRenderer* Skinned(GameObject* go, std::shared_ptr<engine::Mesh> mesh) {
    auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(engine::Material::Create(Color::White(), go->name()));
    return r;
}

// One pencil lying on the mat, tip to the right, blunt.
Pencil BuildPencil(engine::Transform* parent, int index, Color colour) {
    Pencil p;
    // Rows are 0.07 apart in depth, turned by 0, -6 and 8 degrees for the first three pencils.
    auto* go = kit::LayOnDesk(p, "Pencil" + std::to_string(index), parent,
                              kDeskTop + Vector3(-0.1f, kRadius + 0.01f, 0.0f + 0.07f * index),
                              {0, index == 1 ? -6.0f : 4.0f * index, 0});
    auto* body = GameObject::Create("Body", go->transform());
    p.lengthRenderer = Skinned(body, kit::PencilBodyMesh(kBodyLength, kRadius, colour, kBodyLength * 0.55f));
    auto* tip = GameObject::Create("Tip", go->transform());
    // The pencil's origin is the middle of the body, so the tip joins it at half the length, 0.1,
    // and ends at 0.145.
    tip->transform()->SetLocalPosition({kBodyLength / 2, 0, 0});
    p.nibRenderer =
        Skinned(tip, kit::PencilTipMesh(kTipLength, kRadius, pal::Get(pal::kWood), pal::Get(pal::kInk)));
    // Takes the blunt weight from the level class, so the starting shape and the level's own idea
    // of blunt cannot drift apart.
    p.nibRenderer->SetBlendShapeWeight(0, SharpenThePencilLevel::kBluntTip); // pencils start blunt
    p.lengthRenderer->SetBlendShapeWeight(0, 0);
    return p;
}

// The sharpener: a box with a hole on its left face and a crank on its right that turns ("Sharp").
engine::TweenAnimation* BuildSharpener(engine::Transform* parent, Vector3 at) {
    auto* root = GameObject::Create("Sharpener", parent);
    root->transform()->SetPosition(at);
    Prop("Case", engine::PrimitiveType::Box, {0, 0, 0}, {0.1f, 0.1f, 0.11f}, pal::Get(pal::kBlue),
         root->transform());
    // Turned a quarter about Z so that the thin disc lies flat on the left face, at x -0.05,
    // instead of facing up.
    Prop("Hole", engine::PrimitiveType::Cylinder, {-0.05f, 0.01f, 0}, {0.03f, 0.002f, 0.03f},
         pal::Get(pal::kInk), root->transform())
        ->transform()
        ->SetLocalEulerAngles({0, 0, 90});
    Prop("Drawer", engine::PrimitiveType::Box, {0, -0.03f, -0.056f}, {0.08f, 0.03f, 0.004f},
         pal::Get(pal::kNavy), root->transform());
    // The tween turns this empty pivot, which carries axle, arm and knob round together. It stands
    // just outside the right face, which is at x 0.05.
    auto* crank = GameObject::Create("Crank", root->transform());
    crank->transform()->SetLocalPosition({0.055f, 0.01f, 0});
    Prop("Axle", engine::PrimitiveType::Cylinder, {0.005f, 0, 0}, {0.012f, 0.006f, 0.012f},
         pal::Get(pal::kGrey), crank->transform())
        ->transform()
        ->SetLocalEulerAngles({0, 0, 90});
    Prop("Arm", engine::PrimitiveType::Box, {0.012f, 0.025f, 0}, {0.008f, 0.06f, 0.012f},
         pal::Get(pal::kGrey), crank->transform());
    Prop("Knob", engine::PrimitiveType::Sphere, {0.02f, 0.055f, 0}, Vector3(0.02f), pal::Get(pal::kCoral),
         crank->transform());
    auto* anim = root->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc turn;
    turn.id = "Sharp";
    turn.type = engine::TweenAnimationType::LocalRotate;
    turn.target = crank->transform();
    // A full turn is added about the crank's own X axis. As a plain target angle, 360 would be the
    // same pose as 0. At 0.5 seconds a turn the crank makes two turns a second, and the linear
    // ease keeps the speed even where one loop meets the next.
    turn.endValue = {360, 0, 0};
    turn.rotateMode = engine::RotateMode::LocalAxisAdd;
    turn.duration = 0.5f;
    turn.ease = engine::Ease::Linear;
    turn.loops = -1;
    // The crank stays still until the animation is played, and the tween is kept for reuse rather
    // than dropped.
    turn.autoPlay = false;
    turn.autoKill = false;
    // The list stores a copy, so the description must be complete before this call.
    anim->animations.push_back(turn);
    return anim;
}

engine::ParticleSystem* Shavings(engine::Transform* parent, Vector3 at) {
    auto* go = GameObject::Create("Shavings", parent);
    go->transform()->SetPosition(at);
    return kit::Spray(go, {40, 0.7f, 0.35f, 0.012f, 60, pal::Get(pal::kWood), Color::FromHex(0xE8C9A0, 0)});
}

} // namespace

engine::Prefab SharpenThePencilTemplate() {
    return SharpenThePencilTemplate(SharpenData());
}

engine::Prefab SharpenThePencilTemplate(SharpenTuning tuning) {
    return engine::Prefab("SharpenThePencil", [tuning] {
        auto* root = GameObject::Create("SharpenThePencil");
        auto* level = root->AddComponent<SharpenThePencilLevel>();
        auto* rt = root->transform();
        kit::ApplyDesk(level, tuning);
        level->lengthSpeed = tuning.lengthSpeed;
        kit::DeskStage(level, rt);

        // Half the case's height of 0.1 is added to the desk top, so the sharpener stands on it.
        const Vector3 sharpenerAt = kDeskTop + Vector3(0.16f, 0.05f, -0.12f);
        level->sharpner = BuildSharpener(rt, sharpenerAt);
        level->sharpnerParticles = Shavings(rt, sharpenerAt + Vector3(-0.055f, 0.02f, -0.01f));
        // Lifted in front of the camera; in the sharpener with the tip through the hole.
        level->pickedPencilPos =
            Point("PickedPencilPos", rt, kDeskTop + Vector3(-0.03f, 0.2f, -0.3f), 0)->transform();
        // Works back from the hole at x -0.05: half the body, then the tip, less the 0.03 that
        // goes inside. The pencil's centre is then at -0.165 from the sharpener's, and its point
        // at -0.165 + 0.1 + 0.045 = -0.02, which is 0.03 past the hole. The height of 0.01 matches
        // the hole's. A change to the case's width or the hole's place needs the same change here.
        level->sharpeningPencilPos =
            Point("SharpeningPencilPos", rt,
                  sharpenerAt + Vector3(-0.05f - kBodyLength / 2 - kTipLength + 0.03f, 0.01f, 0), 0)
                ->transform();
        for (std::size_t i = 0; i < tuning.pencils.size(); ++i)
            level->pencils.push_back(BuildPencil(rt, static_cast<int>(i), tuning.pencils[i]));

        level->sharpnerLoopAudioSource = kit::LoopSound("SharpenLoop", rt, 0.6f, 1.0f);

        auto* ct = kit::ChoreCanvas(level, rt);
        kit::DeskChoreUi(level, ct, "HoldToSharpen");
        return root;
    });
}

} // namespace content::chores
