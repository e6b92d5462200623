/*
 * Builds the playground level in which the player breaks up a scuffle, and registers it as a
 * template. RegisterBreak loads the tuning and hands it to BreakTheFightTemplate, whose prefab
 * closure assembles a fresh level from it. World objects go under a Stage object and the interface
 * under a canvas beside it, so the stage can be shifted without touching the interface. The
 * fighters come first, because the row of calm-down bars is built from level->students. The
 * buttons call back into the level through a checked reference.
 */
#include "content/discipline/DisciplineContent.h"
#include "content/discipline/DisciplineKit.h"
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/breakfight/BreakTheFightLevel.h"
#include "game/levels/discipline/breakfight/FightingStudent.h"
#include "game/levels/discipline/tools/MultiAimFireExtinguisher.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <cmath>

namespace content::discipline {

namespace {

// Added to the stage as the last step, so positions in the builder are yard positions. With the
// root at the origin, the teacher at {0, 0, 0.6} ends up at {-60, 0, 40.6}.
const Vector3 kYardOffset{-60, 0, 40};

// The playground round the scuffle, in one mesh: the tarmac with its painted
// hopscotch, the school's double door with its steps, benches and trees, so
// the yard still reads as a school's when the fighters have walked off.
std::shared_ptr<const engine::Mesh> YardMesh() {
    // Built on the first call and then shared as a const mesh, so a second level instance costs no
    // new geometry.
    static const auto mesh = [] {
        engine::MeshBuilder b;
        const Color tarmac = kit::Shade(pal::kGrey, 0.85f), paint = pal::Get(pal::kChalk);
        const Color wood = pal::Get(pal::kWood), dark = pal::Get(pal::kWoodDark);
        const engine::Quaternion none(1, 0, 0, 0);
        // Flat layers are stacked by a few millimetres so that they do not flicker against each
        // other: the tarmac's top is at 0.008, the paint's at 0.013 and the squares' inner tarmac
        // at 0.015.
        b.AppendBox({0, 0.004f, 0.2f}, {6.0f, 0.008f, 4.5f}, tarmac);
        // Hopscotch in painted outlines (single, single, pair, single) and a line across.
        const engine::Vector2 squares[] = {{0, -2.2f}, {0, -1.6f}, {-0.3f, -1.0f}, {0.3f, -1.0f}, {0, -0.4f}};
        for (const engine::Vector2& q : squares) {
            // A painted square of 0.56 with a tarmac square of 0.48 laid over it leaves an outline
            // 0.04 wide on each side.
            b.AppendBox({q.x, 0.01f, q.y}, {0.56f, 0.006f, 0.56f}, paint);
            b.AppendBox({q.x, 0.012f, q.y}, {0.48f, 0.006f, 0.48f}, tarmac);
        }
        b.AppendBox({0, 0.01f, 2.3f}, {5.6f, 0.006f, 0.08f}, pal::Get(pal::kYellow));
        // The school door in the wall (its face at z 5.35), two leaves and a step.
        b.AppendBox({0, 1.25f, 5.33f}, {1.9f, 2.5f, 0.06f}, dark);
        // Each leaf spans 0.03 to 0.85 from the middle, which leaves a dark gap of 0.06 between
        // them. In depth the parts step towards the yard: frame face at 5.30, leaf at 5.27, pane
        // at 5.26.
        for (float x : {-0.44f, 0.44f}) {
            b.AppendBox({x, 1.15f, 5.29f}, {0.82f, 2.2f, 0.04f}, wood);
            b.AppendBox({x, 1.6f, 5.265f}, {0.4f, 0.6f, 0.01f}, pal::Get(pal::kSky));
            b.AppendPrimitive(engine::PrimitiveType::Sphere, {x * 0.2f, 1.05f, 5.25f}, engine::Vector3(0.08f),
                              none, pal::Get(pal::kYellow));
        }
        b.AppendBox({0, 0.08f, 5.1f}, {2.3f, 0.16f, 0.5f}, pal::Get(pal::kGrey));
        // Benches either side of the door, backs to the wall.
        for (float x : {-2.0f, 2.0f}) {
            b.AppendBox({x, 0.45f, 4.7f}, {1.4f, 0.06f, 0.4f}, wood);
            b.AppendBox({x, 0.75f, 4.9f}, {1.4f, 0.3f, 0.05f}, wood);
            // The legs reach from the ground to 0.44 and the seat starts at 0.42, so they run
            // slightly into it and leave no gap.
            for (float lx : {-0.6f, 0.6f})
                b.AppendBox({x + lx, 0.22f, 4.7f}, {0.06f, 0.44f, 0.36f}, dark);
        }
        // Trees in the corners.
        for (float x : {-3.3f, 3.3f}) {
            b.AppendPrimitive(engine::PrimitiveType::Cylinder, {x, 0.8f, 4.4f}, {0.3f, 0.8f, 0.3f}, none,
                              dark);
            b.AppendPrimitive(engine::PrimitiveType::Sphere, {x, 2.1f, 4.4f}, engine::Vector3(1.5f), none,
                              kit::Shade(pal::kGreen, 0.8f));
            // Scaling x by 0.92 draws the upper crown towards the middle on both sides, from 3.3
            // to 3.036 and from -3.3 to -3.036.
            b.AppendPrimitive(engine::PrimitiveType::Sphere, {x * 0.92f, 2.7f, 4.3f}, engine::Vector3(1.0f),
                              none, pal::Get(pal::kGreen));
        }
        return b.Build("Yard");
    }();
    return mesh;
}

// Puts one fighter at its tuned place and returns the component for level->students. The yaw is
// the direction from the fighter to the origin, in degrees: at x 0.5, z 0 it is atan2(-0.5, 0), or
// -90, which looks along negative x.
FightingStudent* BuildFighter(int index, const BreakFighter& f, engine::Transform* parent) {
    // Each fighter faces the middle of the scuffle.
    const float yaw = std::atan2(-f.x, -f.z) * 57.2958f;
    GameObject* go = kit::Point("Fighter" + std::to_string(index), parent, {f.x, 0, f.z}, yaw);
    auto* s = go->AddComponent<FightingStudent>();
    // The poser can be added before there is a figure to pose, because it searches its children
    // again until it finds one.
    go->AddComponent<DisciplinePoser>();
    s->modelPos = go->transform();
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Centre 0.85 and height 1.7 make the box stand on the ground and end at 1.7.
    box->SetCenter({0, 0.85f, 0});
    box->SetSize({0.7f, 1.7f, 0.6f});
    // The exit hangs from the group, not from the fighter, so it stays where it is when the
    // fighter moves.
    s->finalPos = kit::Point("Exit" + std::to_string(index), parent, {f.exitX, 0, f.exitZ}, 0)->transform();
    return s;
}

// One fighter's calm-down bar in the row at the top: its face, the bar, the tick.
void FighterBar(FightingStudent* s, engine::Transform* row, int index, int count) {
    // Centres the row on x 0 whatever the count: two bars sit at -62 and 62, three at -124, 0 and
    // 124. Slots are 116 wide, so 8 is left between neighbours, and four of them take 488 of the
    // row's 520.
    const float x = (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * 124.0f;
    GameObject* slot = kit::Node("FighterBar" + std::to_string(index), row, kCentre, {x, 0}, {116, 96});
    // The face's features lie on a head-coloured disc.
    engine::Image* disc = kit::Icon("Disc", slot->transform(), {0.5f, 1}, {0, -26}, {52, 52},
                                    engine::sprites::kCircle, pal::Get(pal::kSkinLight));
    s->face = kit::Icon("Face", disc->transform(), kCentre, {0, 0}, {52, 52}, engine::sprites::kFaces[5]);
    s->filler = FillBar("Bar", slot->transform(), kBottom, {0, 14}, {108, 22}, pal::Get(pal::kSky));
    // FillBar returns the inner fill, so the track has to be fetched from its parent. This line
    // depends on FillBar keeping that nesting.
    s->fillbar = s->filler->transform()->parent()->GetComponent<engine::Image>();
    s->fillbarCheckmark = kit::Icon("Tick", slot->transform(), {1, 1}, {-12, -12}, {30, 30},
                                    engine::sprites::kTick, pal::Get(pal::kGreen));
    s->fillbarCheckmark->gameObject()->SetActive(false);
}

} // namespace

engine::Prefab BreakTheFightTemplate(const BreakTuning& tuning) {
    // The tuning is captured by value. RegisterBreak passes a temporary, which is gone by the time
    // the closure runs.
    return engine::Prefab("BreakTheFight", [tuning] {
        GameObject* root = GameObject::Create("BreakTheFight");
        auto* level = root->AddComponent<BreakTheFightLevel>();
        GameObject* stage = GameObject::Create("Stage", root->transform());
        engine::Transform* rt = stage->transform();
        level->incSpeed = tuning.incSpeed;
        level->decSpeed = tuning.decSpeed;
        level->studentAnimController = FighterController();

        kit::Prop("Grass", PrimitiveType::Box, {0, -0.05f, 0}, {14, 0.1f, 12}, pal::Get(pal::kGreen), rt);
        kit::Prop("SchoolWall", PrimitiveType::Box, {0, 2, 5.5f}, {14, 4, 0.3f}, pal::Get(pal::kCream), rt)
            ->AddComponent<engine::BoxCollider>();
        // The panes span z 5.31 to 5.35, so their backs touch the wall's face.
        for (float x : {-3.5f, 3.5f})
            kit::Prop("Window", PrimitiveType::Box, {x, 2.2f, 5.33f}, {2, 1.2f, 0.04f}, pal::Get(pal::kSky),
                      rt);
        kit::MeshProp("Yard", rt, YardMesh(), {0, 0, 0});
        // Has the same centre and size as the grass, with its top at y 0 where the fighters stand.
        // Change the two together.
        GameObject* ground = GameObject::Create("GroundCollider", rt);
        ground->transform()->SetLocalPosition({0, -0.05f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({14, 0.1f, 12});

        GameObject* group = GameObject::Create("Fighters", rt);
        // Keeps the tuning's order, and the bars below reuse the same index, so bar 2 belongs to
        // fighter 2.
        for (std::size_t i = 0; i < tuning.fighters.size(); ++i)
            level->students.push_back(
                BuildFighter(static_cast<int>(i), tuning.fighters[i], group->transform()));

        engine::ParticleSystem* ps =
            LoopingParticles("FightDust", rt, {0, 0.6f, 0.3f}, Color::FromHex(0xCDBB9A),
                             engine::sprites::kSoft, 0.7f, 1.0f, 30, 80);
        engine::ParticleSystem* st =
            LoopingParticles("FightStars", rt, {0, 2.0f, 0.3f}, pal::Get(pal::kYellow),
                             engine::sprites::kStar, 0.25f, 0.8f, 8, 90);
        level->fightParticles = {ps, st};

        // The teacher's view of the scuffle; the extinguisher sits on it.
        level->camPos = kit::Point("CamPos", rt, {0, 1.75f, -4.4f}, 0)->transform();
        GameObject* eyes = kit::VirtualCam("SprayCam", rt, {0, 1.75f, -4.4f}, {12, 0, 0}, 30, 60);
        // The view object stays active; the extinguisher added to it further down is held back by
        // its own enabled flag instead.
        eyes->SetActive(true);

        // The end of the scuffle: the chosen teacher in the middle of the yard, seen from in
        // front with the school behind.
        const Vector3 teacherAt{0, 0, 0.6f};
        level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, teacherAt, 180)->gameObject();
        level->femaleTeach = kit::DressedTeacher(CharacterType::Female, rt, teacherAt, 180)->gameObject();
        // The aim point is 1.05 above the teacher's feet. From here it lies at (-0.3, -0.55, 4.2),
        // so the camera turns about 4 degrees left and 7 down. The angles follow if either
        // position is changed.
        const Vector3 shotFrom{0.3f, 1.6f, -3.6f};
        const Vector3 shotEuler =
            engine::math::ToEuler(engine::math::LookRotation(teacherAt + Vector3(0, 1.05f, 0) - shotFrom));
        level->teacherCam = kit::VirtualCam("TeacherCam", rt, shotFrom, shotEuler, 40, 46);

        engine::Transform* ct = kit::LevelCanvas(root->transform());
        kit::BuildLevelUi(level, ct);
        // SchoolBell returns without doing anything while level->bellBar is null, so it has to
        // come after the level's interface is built.
        SchoolBell(level);

        // The button closures hold this handle and test it before each call, so a press does
        // nothing once the level is gone.
        engine::Ref<BreakTheFightLevel> ref(level);
        GameObject* buttons = kit::Node("Buttons", ct, kBottom, {0, 170}, {500, 120});
        kit::MakeButton(names::BreakItUp, buttons->transform(), kCentre, {-110, 0}, {260, 110},
                        "BF_BreakItUp", kit::kRed, [ref] {
                            if (ref) ref->BreakItUpButton();
                        });
        auto* spray = kit::MakeButton(names::Spray, buttons->transform(), kCentre, {150, 0}, {190, 96},
                                      "BF_Spray", pal::Get(pal::kBlue), [ref] {
                                          if (ref) ref->SprayButton();
                                      });
        level->sprayAdIcon.push_back(kit::UiBox("AdBadge", spray->transform(), {1, 1}, {-14, -14}, {26, 26},
                                                kit::kRed, engine::sprites::kAdBadge));
        level->sprayIcon.push_back(
            kit::Icon("Icon", spray->transform(), {0, 0.5f}, {22, 0}, {24, 24}, engine::sprites::kSmiley)
                ->gameObject());
        // The button pair and both groups of bars are switched off once filled, and the level
        // keeps the objects to show them by.
        buttons->SetActive(false);
        level->buttons = buttons;

        GameObject* bar = kit::Node("FightBar", ct, {0.5f, 1}, {0, -170}, {360, 70});
        kit::Term("Label", bar->transform(), {0.5f, 1}, {0, -8}, {360, 28}, "BF_Bar", 22);
        level->fightBarFiller =
            FillBar("Bar", bar->transform(), kBottom, {0, 10}, {340, 30}, pal::Get(pal::kGreen));
        bar->SetActive(false);
        level->fightBar = bar;

        GameObject* row = kit::Node("StudentBars", ct, {0.5f, 1}, {0, -190}, {520, 100});
        for (std::size_t i = 0; i < level->students.size(); ++i)
            FighterBar(level->students[i].get(), row->transform(), static_cast<int>(i),
                       static_cast<int>(level->students.size()));
        row->SetActive(false);
        level->studentBars = row;

        engine::RectTransform* reticle = Reticle(ct);
        auto* foam = eyes->AddComponent<MultiAimFireExtinguisher>();
        // The tool sits on the spray camera's object, so its model moves with the view. It gets no
        // bar or filler of its own; here each fighter has a bar instead.
        SetUpExtinguisher(foam, rt, reticle, nullptr, nullptr);
        foam->fillRate = tuning.fillRate;
        foam->emptyRate = tuning.emptyRate;
        level->fireExtinguisher = foam;

        // High in the view, clear of the teacher's face in the closing shot.
        GameObject* ready = kit::UiBox("ReadyForClass", ct, kCentre, {0, 250}, {420, 110},
                                       pal::Get(pal::kNavy), engine::sprites::kRounded, kit::Taps::Ignore);
        kit::Term("Text", ready->transform(), kCentre, {0, 0}, {400, 100}, "BF_Ready",
                  kit::TextStyle(36).Bold().Colour(Color::White()));
        auto* open = ready->AddComponent<engine::TweenAnimation>();
        open->animations.push_back(PopFromNothing("Open", 0.5f));
        ready->SetActive(false);
        level->readyForClass = open;

        level->startButton =
            kit::MakeButton(names::BreakStart, ct, kBottom, {0, 160}, {400, 96}, "BF_Start", kit::kGreen,
                            [ref] {
                                if (ref) ref->BreakTheFightButton();
                            })
                ->gameObject();
        level->whistleAudioClip = engine::ClipSynth::Whoosh();
        // Later siblings draw over earlier ones. Canvas children added after this line would cover
        // the completion panel.
        level->levelCompletePanel->transform()->SetAsLastSibling();
        // Until now the stage stood at its parent's origin, so the parts could be placed by plain
        // yard coordinates. Moving it last carries them along, cameras and exits included.
        stage->transform()->SetLocalPosition(kYardOffset);
        return root;
    });
}

// Does nothing when the level is already registered, so the tuning is not loaded again. The empty
// last member means this level brings no values factory.
void RegisterBreak() {
    if (LevelTemplates::Find(LevelType::BreakTheFight)) return;
    LevelTemplates::Register(
        {LevelType::BreakTheFight, BreakTheFightTemplate(DisciplineTuning::LoadBreak()), {}});
}

} // namespace content::discipline
