/*
 * Builds the ink refilling chore from simple shapes: a desk with a row of pens, an ink bottle, the
 * anchor poses, the sound and the UI, under one root that carries the RefillInk component. The
 * builder inside the prefab sets up the desk first, then adds the bottle, poses and pens, and ends
 * with the canvas, handing each finished piece to the level as it goes. The pen's measurements
 * along X serve both its shapes and the positions the level gets for cap and refill, so a change
 * to one moves the other.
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
#include "game/levels/chores/RefillInk.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace content::chores {
using namespace content::kit;
using kit::kDeskTop;
namespace pal = engine::palette;

namespace {

// The pen along +X, nib to the right: a long barrel, a clear window where the
// ink shows, the grip and the gold nib; the cap sits over grip and nib.
constexpr float kRadius = 0.012f;
constexpr float kBarrelBack = -0.14f; // barrel from here to the window
constexpr float kWindowStart = 0.0f;
constexpr float kWindowEnd = 0.08f;
constexpr float kGripEnd = 0.1f;
constexpr float kNibLength = 0.035f;
constexpr float kRefillLength = kWindowEnd - kWindowStart;
// Positions of the cap's origin, with the shell reaching 0.03 behind it and 0.06 ahead. Closed, at
// 0.095, the shell spans 0.065 to 0.155 and covers the nib, which ends at 0.135. Open, at 0.21, it
// starts at 0.18 and clears the nib by 0.045.
const Vector3 kCoverClose{kGripEnd - 0.005f, 0, 0};
const Vector3 kCoverOpen{kGripEnd + 0.11f, 0, 0};
// The refill hides inside the barrel when empty and fills the window when full.
const Vector3 kUnfill{kWindowStart - kRefillLength / 2 - 0.005f, 0, 0};
// With its centre at 0.04 the refill spans 0 to 0.08, exactly the window. At kUnfill the centre is
// -0.045, so it spans -0.085 to -0.005 and stops just short of the window.
const Vector3 kFill{kWindowStart + kRefillLength / 2, 0, 0};

// Places a rod by its two ends on the parent's X axis: the mesh gets the length and the object
// sits at the midpoint. The grip, from 0.08 to 0.1, becomes a 0.02 rod at 0.09. The end must lie
// beyond the start, or the length is not positive.
GameObject* Rod(const char* name, engine::Transform* parent, float from, float to, float radius,
                Color colour) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({(from + to) / 2, 0, 0});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(kit::RodMesh(to - from, radius));
    r->SetMaterial(engine::Material::Create(colour, name));
    return go;
}

Pen BuildPen(engine::Transform* parent, int index, const RefillTuning::PenSpec& pen, Color ink) {
    Pen p;
    // Rows lie 0.07 apart in depth, and small turns keep them from looking ruled: 0, 5 and -6
    // degrees for the first three pens.
    auto* go = kit::LayOnDesk(p, "Pen" + std::to_string(index), parent,
                              kDeskTop + Vector3(-0.12f, kRadius + 0.01f, 0.0f + 0.07f * index),
                              {0, index == 1 ? 5.0f : -3.0f * index, 0});
    auto* pt = go->transform();
    Rod("Barrel", pt, kBarrelBack, kWindowStart, kRadius, pen.colour);
    Rod("EndCap", pt, kBarrelBack - 0.012f, kBarrelBack, kRadius * 0.85f, pal::Get(pal::kYellow));
    Rod("Grip", pt, kWindowEnd, kGripEnd, kRadius * 0.92f, pal::Get(pal::kInk));
    auto* nib = Rod("Nib", pt, kGripEnd, kGripEnd + kNibLength, kRadius * 0.35f, pal::Get(pal::kYellow));
    nib->transform()->SetLocalScale({1, 0.6f, 1});
    // Ink behind a clear window: the refill rises in it as the pen fills.
    auto* refill = Rod("Refill", pt, -kRefillLength / 2, kRefillLength / 2, kRadius * 0.7f, ink);
    p.refill = refill->transform();
    p.fillAmount = pen.fillAmount;
    // Overrides the centred position Rod gave the refill. An amount of 0.5 puts its centre at
    // -0.0025. The mix does not clamp, so an amount outside 0 to 1 would push the ink past its end
    // positions.
    p.refill->SetLocalPosition(glm::mix(kUnfill, kFill, pen.fillAmount));
    Rod("Window", pt, kWindowStart, kWindowEnd, kRadius, Color(0.85f, 0.93f, 1.0f, 0.35f));
    // An empty parent at the cap's origin, so that shell, band and clip move as one when the
    // cover's transform moves.
    auto* cover = GameObject::Create("Cap", pt);
    cover->transform()->SetLocalPosition(kCoverClose);
    Rod("Shell", cover->transform(), -0.03f, 0.06f, kRadius * 1.12f, pen.colour);
    Rod("Band", cover->transform(), -0.03f, -0.018f, kRadius * 1.16f, pal::Get(pal::kYellow));
    auto* clip = Prop("Clip", engine::PrimitiveType::Box, {0.02f, kRadius * 1.2f, 0}, {0.06f, 0.004f, 0.005f},
                      pal::Get(pal::kYellow), cover->transform());
    (void)clip;
    p.cover = cover->transform();
    return p;
}

// The ink bottle: dark glass with ink inside and an open neck, drops rising from it.
engine::ParticleSystem* BuildBottle(engine::Transform* parent, Vector3 at, Color ink) {
    auto* root = GameObject::Create("InkBottle", parent);
    root->transform()->SetPosition(at);
    Prop("Ink", engine::PrimitiveType::Cylinder, {0, 0.035f, 0}, {0.085f, 0.03f, 0.085f}, ink,
         root->transform());
    Prop("Glass", engine::PrimitiveType::Cylinder, {0, 0.045f, 0}, {0.1f, 0.045f, 0.1f},
         Color(0.75f, 0.85f, 0.95f, 0.4f), root->transform());
    Prop("Neck", engine::PrimitiveType::Cylinder, {0, 0.1f, 0}, {0.045f, 0.012f, 0.045f}, pal::Get(pal::kInk),
         root->transform());
    Prop("Label", engine::PrimitiveType::Box, {0, 0.045f, -0.049f}, {0.06f, 0.04f, 0.002f},
         pal::Get(pal::kChalk), root->transform());
    auto* drops = GameObject::Create("InkDrops", root->transform());
    drops->transform()->SetLocalPosition({0, 0.11f, 0});
    return kit::Spray(drops, {25, 0.5f, 0.25f, 0.01f, 35, ink, Color(ink.r, ink.g, ink.b, 0)});
}

} // namespace

engine::Prefab RefillInkTemplate() {
    return RefillInkTemplate(RefillData());
}

engine::Prefab RefillInkTemplate(RefillTuning tuning) {
    // The tuning is captured by value because the builder can run after this function has
    // returned.
    return engine::Prefab("RefillInk", [tuning] {
        auto* root = GameObject::Create("RefillInk");
        auto* level = root->AddComponent<RefillInk>();
        auto* rt = root->transform();
        kit::ApplyDesk(level, tuning);
        level->fillSpeed = tuning.fillSpeed;
        level->coverAnimDur = tuning.coverAnimDur;
        level->coverEase = engine::Ease::OutQuad;
        level->coverClosePos = kCoverClose;
        level->coverOpenPos = kCoverOpen;
        level->unfillPos = kUnfill;
        level->fillPos = kFill;
        kit::DeskStage(level, rt);

        const Vector3 bottleAt = kDeskTop + Vector3(0.19f, 0.008f, -0.12f);
        level->inkParticles = BuildBottle(rt, bottleAt, tuning.ink);
        level->pickedPenPos =
            Point("PickedPenPos", rt, kDeskTop + Vector3(-0.03f, 0.2f, -0.3f), 0)->transform();
        // Nib down in the bottle's neck, leaning a little.
        auto* filling =
            Point("FillingPenPos", rt, bottleAt + Vector3(-0.02f, 0.11f + kGripEnd + 0.01f, 0), 0);
        // This turn points the pen's +X mostly down. The nib tip, 0.135 along the pen, then lands
        // about 0.03 right of and 0.13 below this point, which is close to the middle of the neck
        // at a height of 0.09.
        filling->transform()->SetEulerAngles({0, 0, -78});
        level->sharpeningPenPos = filling->transform();
        for (std::size_t i = 0; i < tuning.pens.size(); ++i)
            level->pens.push_back(BuildPen(rt, static_cast<int>(i), tuning.pens[i], tuning.ink));

        level->sharpnerLoopAudioSource = kit::LoopSound("FillLoop", rt, 0.4f, 0.7f);

        auto* ct = kit::ChoreCanvas(level, rt);
        kit::DeskChoreUi(level, ct, "HoldToFill");
        return root;
    });
}

} // namespace content::chores
