/*
 * Builds the playground level, in which a movable light is used to pick out pairs of pupils as
 * they fight, and registers it with the level templates. RegisterSpot loads the tuning and passes
 * it to SpotTheFightingTemplate, whose lambda creates the object tree and stores pointers to its
 * parts in the level component. The world objects hang under a stage node that is built at the
 * origin and shifted once at the end, while the canvas hangs directly under the root. The code
 * here only assembles and wires; running the fights is left to the level.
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
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/discipline/spotfight/FightStudentPair.h"
#include "game/levels/discipline/spotfight/SpotTheFightingLevel.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

namespace content::discipline {

namespace {

// Applied to the stage only after it is complete, so the playground coordinates below are written
// as if its centre were the origin.
const Vector3 kPlaygroundOffset{-60, 0, 0};

// modelPos points back at this same object, not at a child, so moving the student also moves its
// model position.
SpotTheFightStudent* PairStudent(const char* name, engine::Transform* pair, float x, float yaw) {
    GameObject* go = kit::Point(name, pair, {x, 0, 0}, yaw);
    auto* s = go->AddComponent<SpotTheFightStudent>();
    go->AddComponent<DisciplinePoser>();
    s->modelPos = go->transform();
    return s;
}

FightStudentPair* BuildPair(int index, const SpotPair& at, engine::Transform* parent) {
    GameObject* go = kit::Point("Pair" + std::to_string(index), parent, {at.x, 0, at.z}, at.yaw);
    auto* pair = go->AddComponent<FightStudentPair>();
    // The pupils stand 0.84 apart on the pair's x axis, face to face: yaw 90 turns StudentA
    // towards +x and -90 turns StudentB towards -x.
    pair->spotTheFightStudent1 = PairStudent("StudentA", go->transform(), -0.42f, 90);
    pair->spotTheFightStudent2 = PairStudent("StudentB", go->transform(), 0.42f, -90);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Centred at height 1 and 2 tall, the box runs from the ground to y 2. Its half width of 0.95
    // reaches 0.53 past each pupil's spot at 0.42.
    box->SetCenter({0, 1, 0});
    box->SetSize({1.9f, 2, 1.3f});
    box->SetIsTrigger(true);
    // Off at first, so the light sweeping over a calm pair triggers nothing until the box is
    // enabled through pair->collider.
    box->SetEnabled(false);
    pair->collider = box;
    return pair;
}

void BuildPlayground(engine::Transform* rt) {
    // Centred half its thickness below zero, so the top of the grass is exactly y 0, where the
    // pupils and teachers stand.
    kit::Prop("Grass", PrimitiveType::Box, {0, -0.05f, 0}, {16, 0.1f, 12}, pal::Get(pal::kGreen), rt);
    // Lies from y 0 to 0.01, just above the grass, because two faces at the same height would
    // flicker.
    kit::Prop("Court", PrimitiveType::Box, {0, 0.005f, 0.4f}, {6.4f, 0.01f, 9}, Color::FromHex(0xD9C7A3), rt);
    // The fences follow the edges of the 16 x 12 grass at x -8, x 8 and z 6. The -z side stays
    // open, as the ending and overhead cameras look in from there.
    for (float x : {-8.0f, 8.0f})
        kit::Prop("Fence", PrimitiveType::Box, {x, 0.5f, 0}, {0.1f, 1, 12}, pal::Get(pal::kWoodDark), rt);
    kit::Prop("Fence", PrimitiveType::Box, {0, 0.5f, 6}, {16, 1, 0.1f}, pal::Get(pal::kWoodDark), rt);
    kit::Prop("SchoolWall", PrimitiveType::Box, {0, 2, 7}, {16, 4, 0.3f}, pal::Get(pal::kCream), rt);
    for (float x : {-4.2f, 4.2f}) {
        kit::Prop("Trunk", PrimitiveType::Cylinder, {x, 0.8f, 4.6f}, {0.3f, 0.8f, 0.3f},
                  pal::Get(pal::kWoodDark), rt);
        kit::Prop("Crown", PrimitiveType::Sphere, {x, 2.1f, 4.6f}, Vector3(1.6f), Color::FromHex(0x3E9B4F),
                  rt);
    }
}

engine::Transform* Spotlight(engine::Transform* rt) {
    GameObject* go = GameObject::Create("Spotlight", rt);
    go->transform()->SetLocalPosition({0, 0.03f, 0});
    // The tag constant belongs to FightStudentPair, so both sides share one definition and a
    // rename cannot split them.
    go->SetTag(FightStudentPair::kSpotlightTag);
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so physics neither drops nor pushes the light; it moves only
    // when code moves its transform.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    // Raised by its own radius, the sphere rests on the light's plane and reaches about y 1.63,
    // within the height of the pairs' boxes.
    sphere->SetCenter({0, 0.8f, 0});
    sphere->SetRadius(0.8f);
    GameObject* disc = kit::Prop("Light", PrimitiveType::Cylinder, {0, 0, 0}, {1.8f, 0.01f, 1.8f},
                                 Color::FromHex(0xFFF3A0), go->transform());
    // Unshaded, so the disc keeps its flat pale colour whatever the scene lighting.
    if (auto* r = disc->GetComponent<engine::MeshRenderer>()) r->sharedMaterial()->SetShaded(false);
    // Wider than the disc and 0.005 lower, so only its outer ring shows around the light.
    kit::Prop("Rim", PrimitiveType::Cylinder, {0, -0.005f, 0}, {2.0f, 0.01f, 2.0f}, pal::Get(pal::kYellow),
              go->transform());
    return go->transform();
}

} // namespace

// The lambda captures the tuning by value because the prefab outlives the caller's copy: in
// RegisterSpot that is a local variable.
engine::Prefab SpotTheFightingTemplate(const SpotTuning& tuning) {
    return engine::Prefab("SpotTheFighting", [tuning] {
        GameObject* root = GameObject::Create("SpotTheFighting");
        auto* level = root->AddComponent<SpotTheFightingLevel>();
        GameObject* stage = GameObject::Create("Stage", root->transform());
        engine::Transform* rt = stage->transform();
        // Counts fights, not single pupils. How many pairs stand on the playground is set
        // separately, by the length of tuning.pairs.
        level->numberOfStudentsToCatch = tuning.numOfFights;
        level->positiveXlimit = tuning.positiveXlimit;
        level->negativeXlimit = tuning.negativeXlimit;
        level->positiveZlimit = tuning.positiveZlimit;
        level->negativeZlimit = tuning.negativeZlimit;
        level->spotLightSenstivity = tuning.spotLightSenstivity;
        level->lerpVal = tuning.lerpVal;
        level->minFightingDelay = tuning.minFightingDelay;
        level->maxFightingDelay = tuning.maxFightingDelay;
        level->minFightingDuration = tuning.minFightingDuration;
        level->maxFightingDuration = tuning.maxFightingDuration;
        level->studentAnimController = FighterController();
        level->idleExpressions = {Expression::Happy, Expression::Mouth, Expression::HappyTeeth,
                                  Expression::Idle};
        BuildPlayground(rt);

        // StudentPairs keeps the tuning's order, so entry 0 is "Pair0". An empty list leaves the
        // level without pairs.
        GameObject* pairs = GameObject::Create("Pairs", rt);
        for (std::size_t i = 0; i < tuning.pairs.size(); ++i)
            level->StudentPairs.push_back(
                BuildPair(static_cast<int>(i), tuning.pairs[i], pairs->transform()));
        level->spotlight = Spotlight(rt);

        level->camPos = kit::Point("CamPos", rt, {0, 1.7f, -1.2f}, 180)->transform();
        // The ending: the teacher turned to the camera, the court, its pupils and the school behind.
        level->teacherCam = kit::VirtualCam("TeacherCam", rt, {0, 1.6f, -6.2f}, {13, 0, 0}, 40, 55);
        // Both teachers get the same spot and heading, 2.6 in front of teacherCam, so one shot
        // serves whichever is shown. Its priority of 40 also beats the overhead camera's 30 if
        // both are active.
        level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, {0, 0, -3.6f}, 180)->gameObject();
        level->femaleTeach = kit::DressedTeacher(CharacterType::Female, rt, {0, 0, -3.6f}, 180)->gameObject();
        // The overhead view: screen up is the playground's +z.
        level->standingCam = kit::VirtualCam("OverheadCam", rt, {0, 12.5f, -5.6f}, {62, 0, 0}, 30, 60);

        // Started over each fight as it breaks out.
        engine::ParticleSystem* ps = LoopingParticles("FightDust", rt, Vector3(0), Color::FromHex(0xCDBB9A),
                                                      engine::sprites::kSoft, 0.6f, 1.2f, 30, 70);
        // Keeps the dust from playing at the stage centre before any fight has begun.
        ps->playOnAwake = false;
        level->figthParticle = ps;
        level->confettiParticle =
            kit::Burst("Confetti", rt, {0, 1, 0}, pal::Get(pal::kYellow), engine::sprites::kStar);
        level->wordParticles = {
            kit::Burst("WordPow", rt, {0, 2, 0}, pal::Get(pal::kCoral), engine::sprites::kExclaim),
            kit::Burst("WordStar", rt, {0, 2, 0}, pal::Get(pal::kYellow), engine::sprites::kStar),
            kit::Burst("WordHey", rt, {0, 2, 0}, pal::Get(pal::kPurple), engine::sprites::kExclaim)};
        level->fightAudioClip = LoopSource("FightLoop", rt, engine::ClipSynth::Buzzer());
        level->whistleAudioClip = engine::ClipSynth::Whoosh();
        level->caughtAudioClip = engine::ClipSynth::Coin();
        level->buzzerAudioClip = engine::ClipSynth::Buzzer();
        level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->levelCompleteAudioClip = engine::ClipSynth::Bell();

        // Parented to the root and not the stage, so the playground offset below does not touch
        // the UI.
        engine::Transform* ct = kit::LevelCanvas(root->transform());
        // Has to come before the next line, which already reads the levelCompletePanel that this
        // call sets up.
        kit::BuildLevelUi(level, ct);
        level->levelCompletePanel->correctChoicesText->SetTerm("SF_CorrectChoices");
        GameObject* banner =
            kit::UiBox("TaskBanner", ct, kCentre, {0, 230}, {460, 110}, pal::Get(pal::kNavy));
        kit::Term("TaskText", banner->transform(), kCentre, {0, 0}, {420, 90}, "SF_Task",
                  kit::TextStyle(30).Bold().Colour(Color::White()));
        banner->SetActive(false);
        level->taskBanner = banner;
        // The button's handler holds a checked reference instead of the raw pointer, so a tap
        // after the level is destroyed does nothing.
        engine::Ref<SpotTheFightingLevel> ref(level);
        level->startButton =
            kit::MakeButton(names::SpotStart, ct, kBottom, {0, 160}, {380, 96}, "SF_Start", kit::kGreen,
                            [ref] {
                                if (ref) ref->SpotTheFightingButton();
                            })
                ->gameObject();
        // Later siblings draw on top. The banner and start button were added after the panel, so
        // it is moved to the end to cover them.
        level->levelCompletePanel->transform()->SetAsLastSibling();
        // Must stay last: VirtualCam and Burst set world positions, which match stage positions
        // only while the stage is at the origin. The overhead camera, placed at x 0, is carried to
        // x -60 here; had the stage moved first, it would have stayed at x 0, away from the
        // spotlight.
        stage->transform()->SetLocalPosition(kPlaygroundOffset);
        return root;
    });
}

// Safe to repeat: once the level type is registered, further calls return before loading the
// tuning, and the first registration stays.
void RegisterSpot() {
    if (LevelTemplates::Find(LevelType::SpotTheFighting)) return;
    // One load feeds both the prefab and the registered catch count, so the two numbers agree.
    const SpotTuning tuning = DisciplineTuning::LoadSpot();
    // Its values are the hunt's: the fights to catch are "numOfCheaters".
    LevelTemplates::Register(
        {LevelType::SpotTheFighting, SpotTheFightingTemplate(tuning), CatchCountValues(tuning.numOfFights)});
}

} // namespace content::discipline
