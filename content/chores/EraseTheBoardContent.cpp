#include "content/chores/ChoresContent.h"
#include "content/chores/ChoresKit.h"
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintableMesh.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/levels/chores/EraseTheBlackboardLevel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::chores {
using namespace content::kit;
namespace pal = engine::palette;

namespace {

// The chore's board hangs over the classroom's blackboard, a little in front of it.
constexpr Vector3 kBoardCentre{0, 2.2f, 3.85f};
// The layer the pointer rays look for.
constexpr int kBoardLayer = 8;
// Off the board's surface the duster stops wiping.
constexpr float kTouchDistance = 0.06f;

// A felt block under a wooden back: +Y faces away from the board, so the
// level's turn (up along the board's normal) keeps the felt on the chalk.
GameObject* BuildDuster(engine::Transform* parent, float radiusMetres) {
    auto* duster = GameObject::Create("Duster", parent);
    const float width = 2 * radiusMetres;
    Prop("Felt", engine::PrimitiveType::Box, {0, 0.015f, 0}, {width, 0.03f, 0.12f}, pal::Get(pal::kGrey),
         duster->transform());
    Prop("Back", engine::PrimitiveType::Box, {0, 0.06f, 0}, {width * 0.96f, 0.06f, 0.1f},
         pal::Get(pal::kWood), duster->transform());
    Prop("Grip", engine::PrimitiveType::Box, {0, 0.1f, 0}, {width * 0.6f, 0.025f, 0.05f},
         pal::Get(pal::kWoodDark), duster->transform());
    return duster;
}

} // namespace

engine::Prefab EraseTheBoardTemplate() {
    return EraseTheBoardTemplate(BoardData());
}

engine::Prefab EraseTheBoardTemplate(BoardTuning tuning) {
    return engine::Prefab("EraseTheBlackboard", [tuning] {
        auto* root = GameObject::Create("EraseTheBlackboard");
        auto* level = root->AddComponent<EraseTheBlackboardLevel>();
        auto* rt = root->transform();
        level->writings = tuning.writings;
        const Vector2 size = tuning.boardSize;

        // Far enough back that the whole board spans the portrait screen.
        auto* camPos =
            VirtualCam("CamPos", rt, kBoardCentre + Vector3(0, -0.25f, -5.4f), {2.5f, 0, 0}, 30, 60);
        camPos->SetActive(true);
        level->camPos = camPos->transform();
        level->boardCam = camPos;

        auto* board = Prop("Board", engine::PrimitiveType::Quad, kBoardCentre, {size.x, size.y, 1},
                           pal::Get(pal::kBoard), rt);
        board->SetLayer(kBoardLayer);
        board->AddComponent<engine::QuadCollider>();
        level->boardMeshRenderer = board->GetComponent<engine::MeshRenderer>();
        auto* paint = board->AddComponent<engine::PaintableMesh>(static_cast<int>(tuning.maskSize.x),
                                                                 static_cast<int>(tuning.maskSize.y));
        paint->paintColor = pal::Get(pal::kChalk);
        paint->SetEnabled(false); // shown, but not erasable until the button
        level->paintableMesh = paint;
        auto* counter = board->AddComponent<engine::PaintCoverageCounter>();
        counter->target = paint;
        level->coverage = counter;
        level->targetLayerMask = 1 << kBoardLayer;
        Prop("Ledge", engine::PrimitiveType::Box, kBoardCentre + Vector3(0, -size.y / 2 - 0.04f, -0.05f),
             {size.x, 0.04f, 0.1f}, pal::Get(pal::kWoodDark), rt);

        // The duster waits on the ledge, its felt to the board.
        const float dusterRadius = tuning.dusterRadius * size.x;
        auto* duster = BuildDuster(rt, dusterRadius);
        duster->transform()->SetPosition(kBoardCentre + Vector3(size.x * 0.32f, -size.y / 2 - 0.02f, -0.12f));
        duster->transform()->SetRotation(engine::math::LookRotation({0, 1, 0}, {0, 0, -1}));
        auto* brush = duster->AddComponent<engine::EraseBrush>();
        brush->target = paint;
        brush->radius = tuning.dusterRadius;
        brush->touchDistance = kTouchDistance;
        level->duster = duster->transform();
        level->dusterLayerMask = 0;

        level->dusterLoopAudioSource = kit::LoopSound("WipeLoop", rt, 0.5f, 0.55f);
        level->readyAudioClip = engine::ClipSynth::Cheer();

        auto* ct = kit::ChoreCanvas(level, rt);
        level->readyForClass = kit::ReadyBanner(ct);
        engine::Ref<EraseTheBlackboardLevel> ref(level);
        auto* start = MakeButton(
            names::CleanTheBoard, ct, kBottom, {0, 150}, {320, 84}, "CleanTheBoard", pal::Get(pal::kGreen),
            [ref] {
                if (ref) ref->CleanTheBoardButton();
            },
            ClassroomButton());
        level->cleanButton = start->gameObject();
        auto* prompt = UiBox("CleanItTag", ct, kBottom, {0, 150}, {400, 74}, pal::Get(pal::kNavy, 0.85f),
                             engine::sprites::kRounded, Taps::Ignore);
        Term("Label", prompt->transform(), kCentre, {0, 0}, {380, 64}, "WipeTheBoard",
             TextStyle(28).Bold().OneLine().Colour(pal::Get(pal::kYellow)));
        prompt->SetActive(false);
        level->cleanItTag = prompt;
        // The kit's number, kept where a designer can see it; not shown to players.
        auto* readout = Label("Counter", ct, {1, 0}, {-60, 40}, {100, 30}, "1.0000", TextStyle(18));
        readout->gameObject()->SetActive(false);
        level->counter = readout;
        return root;
    });
}

} // namespace content::chores
