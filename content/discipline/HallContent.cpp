/*
 * Builds the hall-monitoring level as a prefab and registers it with its values factory. The
 * tuning is loaded once at registration and copied into both callbacks, so neither depends on the
 * caller's data staying alive. Building fills a single MonitorTheHallLevel component with
 * references to the corridor, pupils, cameras, dialogs and tools. Control comes back the other
 * way: buttons and tool-completion events call the level through a Ref that is tested first, so a
 * callback that outlives the level does nothing. The scenery hangs under a stage object that is
 * shifted after building, while the canvas hangs under the root and stays put.
 */
#include "content/discipline/DisciplineContent.h"
#include "content/discipline/DisciplineKit.h"
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"
#include "game/levels/discipline/tools/FireExtinguisher.h"
#include "game/levels/discipline/tools/StunGun.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <functional>

namespace content::discipline {

namespace {

// Rows in the task dialog. The fourth sits at y -272 in a panel 330 tall; a fifth at -332 would
// fall outside, so raising this means enlarging the dialog too.
constexpr int kTaskLines = 4;
// The hall runs towards negative z. The end wall, the window, the corridor's middle and the
// victim's escape target derive from this, but the lockers and the pupils' places are fixed
// numbers and have to be checked by hand when it changes.
constexpr float kHallEnd = -18;
const Vector3 kStageOffset{60, 0, 0};

// The corridor down the stage's z axis; returns its root (on the middle line).
engine::Transform* BuildCorridor(engine::Transform* rt) {
    GameObject* hall = GameObject::Create("Corridor", rt);
    engine::Transform* h = hall->transform();
    // The middle is 2 + (-18 / 2) = -7, so a length of 22 spans z 4 to -18: four units behind the
    // teacher's start and exactly up to the end wall. The length does not follow kHallEnd; moving
    // the end needs both changed.
    const float length = 22, mid = 2 + kHallEnd / 2;
    kit::Prop("Floor", PrimitiveType::Box, {0, -0.05f, mid}, {4.6f, 0.1f, length}, pal::Get(pal::kWood), h);
    kit::Prop("Ceiling", PrimitiveType::Box, {0, 3.2f, mid}, {4.6f, 0.1f, length}, pal::Get(pal::kCream), h);
    for (float x : {-2.3f, 2.3f}) {
        GameObject* wall = kit::Prop("Wall", PrimitiveType::Box, {x, 1.6f, mid}, {0.1f, 3.2f, length},
                                     pal::Get(pal::kCream), h);
        wall->AddComponent<engine::BoxCollider>();
        kit::Prop("Skirting", PrimitiveType::Box, {x * 0.98f, 0.1f, mid}, {0.04f, 0.2f, length},
                  pal::Get(pal::kWoodDark), h);
        // Lockers along each wall, a door now and then.
        for (int i = 0; i < 7; ++i) {
            // Seven places at z -2, -4.2 and so on to -15.2. Remainder 1 picks i = 1 and 4, so
            // doors stand at -4.2 and -10.8 on both walls. The factor 0.96 puts the centres at
            // 2.208, just inside the wall's inner face at 2.25.
            const float z = -2.0f - 2.2f * static_cast<float>(i);
            const bool door = i % 3 == 1;
            kit::Prop(door ? "Door" : "Locker", PrimitiveType::Box, {x * 0.96f, door ? 1.05f : 0.9f, z},
                      {0.08f, door ? 2.1f : 1.8f, door ? 1.0f : 1.4f},
                      door ? pal::Get(pal::kWoodDark) : pal::Get(x < 0 ? pal::kBlue : pal::kSky), h);
        }
    }
    GameObject* end = kit::Prop("EndWall", PrimitiveType::Box, {0, 1.6f, kHallEnd}, {4.6f, 3.2f, 0.1f},
                                pal::Get(pal::kCream), h);
    end->AddComponent<engine::BoxCollider>();
    // The centre is 0.06 in front of the wall's centre, so the pane's face stands 0.03 clear of
    // the wall's surface instead of being buried in it.
    kit::Prop("Window", PrimitiveType::Box, {0, 1.9f, kHallEnd + 0.06f}, {2.2f, 1.2f, 0.04f},
              pal::Get(pal::kSky), h);
    // The collider matches the floor slab: 0.1 thick and centred at -0.05, its top lies at y 0,
    // the height the pupils stand on.
    GameObject* floorHit = GameObject::Create("FloorCollider", h);
    floorHit->transform()->SetLocalPosition({0, -0.05f, mid});
    floorHit->AddComponent<engine::BoxCollider>()->SetSize({4.6f, 0.1f, length});
    return h;
}

// A hall pupil's slot: the model spot, the arrow over its head, the x-ray
// skeleton and the collider taps and tools find it by.
HallStudents* BuildHallStudent(const char* name, HallStudentType type, engine::Transform* parent, Vector3 pos,
                               float yaw) {
    // Positions and turns are local to the parent, so the tweens below keep working after the
    // stage is moved.
    GameObject* go = kit::Point(name, parent, pos, yaw);
    auto* s = go->AddComponent<HallStudents>();
    s->type = type;
    go->AddComponent<DisciplinePoser>();
    s->modelPos = GameObject::Create("ModelPos", go->transform())->transform();
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Up to the eyes of the teacher's level view, so a straight aim finds the pupil.
    box->SetCenter({0, 0.85f, 0});
    box->SetSize({0.7f, 1.7f, 0.6f});
    GameObject* arrow = kit::Prop("Arrow", PrimitiveType::Box, {0, 1.75f, 0}, Vector3(0.2f),
                                  pal::Get(pal::kYellow), go->transform());
    arrow->transform()->SetLocalEulerAngles({45, 0, 45});
    // Yoyo with -1 loops runs without end: half a second up from 1.75 to 1.95, half a second back.
    // It has a component of its own on the arrow, apart from the pupil's tweens in dotanim.
    auto* bob = arrow->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc up;
    up.id = "Bob";
    up.type = engine::TweenAnimationType::LocalMove;
    up.endValue = {0, 1.95f, 0};
    up.duration = 0.5f;
    up.loops = -1;
    up.loopType = engine::LoopType::Yoyo;
    bob->animations.push_back(up);
    arrow->SetActive(false);
    s->arrow = arrow;
    // Filled in by BuildSkeleton through its reference parameter, so it can be read only after
    // that call.
    GameObject* visual = nullptr;
    s->skeletonAnim = BuildSkeleton(go->transform(), visual);
    s->skeletonRenderer = visual;

    // FacePlayer turns to yaw 0, which is towards +z and so towards the teacher, whose view looks
    // down -z.
    auto* tweens = go->AddComponent<engine::TweenAnimation>();
    tweens->animations.push_back(
        HeldTween("FacePlayer", engine::TweenAnimationType::LocalRotate, Vector3(0), 0.4f));
    // From the victim's place at (-0.65, -12.5) to (-1.6, -17.2) is about 4.8 units in 1.6
    // seconds, roughly 3 units a second. Linear easing keeps that pace even, to suit the walking
    // legs.
    if (type == HallStudentType::Victim) {
        engine::TweenAnimationDesc run =
            HeldTween("Escape", engine::TweenAnimationType::LocalMove, {-1.6f, 0, kHallEnd + 0.8f}, 1.6f);
        run.ease = engine::Ease::Linear;
        engine::Ref<HallStudents> ref(s);
        // The model is not set while the pupil is built, so it is looked up when the run starts.
        // Without a model or animator the turn and the walk are skipped. Yaw 180 faces the pupil
        // down the hall, and Victim is cleared before Walk is set so that the two states are not
        // asked for together.
        run.onStart = [ref] {
            if (!ref || !ref->model || !ref->model->animator) return;
            ref->transform()->SetLocalEulerAngles({0, 180, 0});
            ref->model->animator->SetBool("Victim", false);
            ref->model->animator->SetBool("Walk", true);
        };
        // The pupil is switched off, not destroyed, so the level's students list keeps a valid
        // entry.
        run.onComplete = [ref] {
            if (ref) ref->gameObject()->SetActive(false);
        };
        tweens->animations.push_back(run);
    }
    s->dotanim = tweens;
    return s;
}

// Lays out the decision buttons in two columns, with a third row for the stun gun and the foam
// when `tools` is set. Each call appends one entry to each of the level's four icon lists, so the
// order of the calls in BuildHall decides the index: 0 for the normal grid, 1 for the bully grid.
// The grid starts hidden.
GameObject* DecisionGrid(const char* name, engine::Transform* ct, MonitorTheHallLevel* level, bool tools) {
    GameObject* grid =
        kit::Node(name, ct, kBottom, {0, tools ? 190.0f : 150.0f}, {500, tools ? 300.0f : 200.0f});
    engine::Transform* g = grid->transform();
    engine::Ref<MonitorTheHallLevel> ref(level);
    auto button = [&](const char* id, const char* term, Vector2 at, Color colour, std::function<void()> act) {
        return kit::MakeButton(id, g, kCentre, at, {236, 84}, term, colour, std::move(act));
    };
    // Rows are 96 apart and buttons 84 high. With tools they sit at 100, 4 and -92 inside a height
    // of 300; without, at 50 and -46 inside 200. Both layouts stay within the node's edges.
    const float top = tools ? 100.0f : 50.0f;
    button(names::LetGo, "HT_LetGo", {-122, top}, kit::kGreen, [ref] {
        if (ref) ref->LetGoButton();
    });
    button(names::Office, "HT_Office", {122, top}, kit::kButton, [ref] {
        if (ref) ref->SendToPrincipleOffice();
    });
    // The ruler button calls StunButton and the slap button SprayButton, and their icons go into
    // the stun and spray lists. The gun and the foam have separate handlers, StunGunButton and
    // ExtinguisherButton.
    auto* scale = button(names::Scale, "HT_Ruler", {-122, top - 96}, kit::kRed, [ref] {
        if (ref) ref->StunButton();
    });
    auto* slap = button(names::Slap, "HT_Slap", {122, top - 96}, kit::kRed, [ref] {
        if (ref) ref->SprayButton();
    });
    // The punishments' ad marks show when a rewarded ad guards them.
    level->stunAdIcon.push_back(kit::UiBox("AdBadge", scale->transform(), {1, 1}, {-14, -14}, {26, 26},
                                           kit::kRed, engine::sprites::kAdBadge));
    level->stunIcon.push_back(
        kit::Icon("Icon", scale->transform(), {0, 0.5f}, {24, 0}, {26, 26}, engine::sprites::kExclaim)
            ->gameObject());
    level->sprayAdIcon.push_back(kit::UiBox("AdBadge", slap->transform(), {1, 1}, {-14, -14}, {26, 26},
                                            kit::kRed, engine::sprites::kAdBadge));
    level->sprayIcon.push_back(
        kit::Icon("Icon", slap->transform(), {0, 0.5f}, {24, 0}, {26, 26}, engine::sprites::kExclaim)
            ->gameObject());
    if (tools) {
        button(names::StunGun, "HT_StunGun", {-122, top - 192}, pal::Get(pal::kPurple), [ref] {
            if (ref) ref->StunGunButton();
        });
        button(names::Foam, "HT_Foam", {122, top - 192}, pal::Get(pal::kBlue), [ref] {
            if (ref) ref->ExtinguisherButton();
        });
    }
    grid->SetActive(false);
    return grid;
}

// Builds the task list for a pupil and the separate bully notice, both hidden. Backgrounds and
// texts are appended in the same pass, so one index means the same row in tasksBg and tasksTexts.
void BuildTaskDialog(MonitorTheHallLevel* level, engine::Transform* ct) {
    GameObject* dialog = kit::UiBox("TaskDialog", ct, kCentre, {0, 150}, {480, 330}, kit::kPanel);
    engine::Transform* d = dialog->transform();
    kit::Term("Title", d, {0.5f, 1}, {0, -34}, {440, 40}, "HT_TaskTitle", kit::TextStyle(28).Bold());
    for (int i = 0; i < kTaskLines; ++i) {
        GameObject* bg = kit::UiBox("Line" + std::to_string(i), d, {0.5f, 1}, {0, -92.0f - 60.0f * i},
                                    {440, 52}, pal::Get(pal::kNavy));
        level->tasksBg.push_back(bg->GetComponent<engine::Image>());
        engine::Localize* text =
            kit::Term("Task", bg->transform(), kCentre, {0, 0}, {410, 46}, "HT_HomeworkDone",
                      kit::TextStyle(24).Bold().Align(engine::TextAnchor::MiddleLeft).OneLine());
        level->tasksTexts.push_back(text);
    }
    dialog->SetActive(false);
    level->studentTaskDialog = dialog;
    // Good and bad rows share one sprite; the tints alone tell them apart.
    level->goodTaskBg = std::string(engine::sprites::kRounded);
    level->badTaskBg = std::string(engine::sprites::kRounded);
    level->goodTaskTint = Color::FromHex(0x1D3B2A);
    level->badTaskTint = Color::FromHex(0x3F1D22);

    GameObject* bully = kit::UiBox("BullyDialog", ct, kCentre, {0, 160}, {480, 150}, kit::kPanel);
    kit::Term("Title", bully->transform(), kCentre, {0, 20}, {440, 50}, "HT_BullyTitle",
              kit::TextStyle(30).Bold());
    kit::Term("Note", bully->transform(), kCentre, {0, -36}, {440, 40}, "HT_BullyNote", 22);
    bully->SetActive(false);
    level->bullyStudentDialog = bully;
}

// Fills the level in dependency order: corridor and cameras first, since the tools sit on the
// player camera, then the canvas, since the tools need the reticle and the foam bar. Positions are
// given as if the stage stood at the origin.
MonitorTheHallLevel* BuildHall(const HallTuning& tuning, GameObject* root, engine::Transform* rt) {
    auto* level = root->AddComponent<MonitorTheHallLevel>();
    level->speed = tuning.speed;
    level->hallHalfWidth = 2.0f; // the walls stand at ±2.3
    level->studentAnimController = HallPupilController();
    level->skeletonAnimController = SkeletonController();
    level->hallMiddle = BuildCorridor(rt);

    // The teacher's eyes at the near end of the hall, looking down it.
    level->camPos = kit::Point("CamPos", rt, {0, 1.6f, 0}, 180)->transform();
    GameObject* eyes = kit::VirtualCam("PlayerCam", rt, {0, 1.6f, 0}, {0, 180, 0}, 30, 62);
    eyes->SetActive(true);
    level->playerCam = eyes->transform();
    // These three points are wanted for their turn: 90 faces +x, -90 faces -x and 180 looks down
    // the hall.
    level->leftRot = kit::Point("LeftRot", rt, {0, 0, 0}, 90)->transform();
    level->rightRot = kit::Point("RightRot", rt, {0, 0, 0}, -90)->transform();
    level->straightRot = kit::Point("StraightRot", rt, {0, 0, 0}, 180)->transform();
    // In the middle of the hall, 1.9 in front of the camera's start, turned to face it. The result
    // bursts below go off at nearly the same depth, at eye height.
    level->studentStandPos = kit::Point("StudentStandPos", rt, {0, 0, -1.9f}, 0)->transform();
    level->actionCam = kit::VirtualCam("ActionCam", eyes->transform(), {0, 1.6f, 0}, {0, 180, 0}, 60, 50);

    GameObject* pupils = GameObject::Create("HallStudents", rt);
    engine::Transform* p = pupils->transform();
    // The order matters: the first two entries are reused as the selectable pupils. The bully and
    // the victim stand 0.85 apart and face each other.
    level->students = {
        BuildHallStudent("Student0", HallStudentType::Normal, p, {-1.4f, 0, -5.0f}, 90),
        BuildHallStudent("Student1", HallStudentType::Normal, p, {1.4f, 0, -6.6f}, -90),
        BuildHallStudent("Bully", HallStudentType::Bully, p, {0.2f, 0, -12.5f}, -90),
        BuildHallStudent("Victim", HallStudentType::Victim, p, {-0.65f, 0, -12.5f}, 90),
    };
    level->selectableStudents = {level->students[0], level->students[1]};

    level->maleActionTeach = ActionTeacher(CharacterType::Male, rt);
    level->femaleActionTeach = ActionTeacher(CharacterType::Female, rt);
    // The end of the class: the teacher in the hall, seen from in front.
    level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, {0, 0, -10.2f}, 0)->gameObject();
    level->femaleTeach = kit::DressedTeacher(CharacterType::Female, rt, {0, 0, -10.2f}, 0)->gameObject();
    // The camera is 3.4 in front of the teacher and 0.4 to the side. Yaw 185 swings the view back
    // by about 0.3 over that distance, which nearly centres the teacher.
    level->teacherCam = kit::VirtualCam("TeacherCam", rt, {0.4f, 1.7f, -6.8f}, {8, 185, 0}, 40, 55);

    level->correctParticle =
        kit::Burst("CorrectParticle", rt, {0, 1.6f, -2}, pal::Get(pal::kYellow), engine::sprites::kSmiley);
    level->wrongParticle =
        kit::Burst("WrongParticle", rt, {0, 1.6f, -2}, pal::Get(pal::kCoral), engine::sprites::kCross);

    engine::Transform* ct = kit::LevelCanvas(root->transform());
    kit::BuildLevelUi(level, ct);
    BuildTaskDialog(level, ct);
    level->normalStudentButtons = DecisionGrid("NormalButtons", ct, level, false);
    level->bullyStudentButtons = DecisionGrid("BullyButtons", ct, level, true);

    // One reticle serves both tools. They are put on the player camera's object, so they travel
    // with the view.
    engine::RectTransform* reticle = Reticle(ct);
    level->stunGun = AddStunGun(eyes, rt, reticle);
    engine::Ref<MonitorTheHallLevel> ref(level);
    level->stunGun->onStunComplete.Add([ref] {
        if (ref) ref->StunComplete();
    });
    GameObject* bar = kit::Node("FoamBar", ct, {0.5f, 1}, {0, -160}, {320, 60});
    kit::Term("Label", bar->transform(), {0.5f, 1}, {0, -8}, {320, 26}, "HT_CalmDown", 20);
    engine::Image* fill = FillBar("Bar", bar->transform(), kBottom, {0, 14}, {300, 26}, pal::Get(pal::kSky));
    bar->SetActive(false);
    // The extinguisher is added here because SetUpExtinguisher configures an existing component,
    // while AddStunGun creates its own.
    auto* foam = eyes->AddComponent<FireExtinguisher>();
    SetUpExtinguisher(foam, rt, reticle, bar, fill);
    foam->onSprayComplete.Add([ref] {
        if (ref) ref->SprayComplete();
    });
    level->fireExtinguisher = foam;

    level->startButton =
        kit::MakeButton(names::HallStart, ct, kBottom, {0, 160}, {360, 96}, "HT_Start", kit::kGreen, [ref] {
            if (ref) ref->StartMonitoring();
        })->gameObject();
    level->footStepLoop = LoopSource("FootSteps", rt, engine::ClipSynth::Click());
    level->clickAudioClip = engine::ClipSynth::Click();
    level->happyAudioClip = engine::ClipSynth::Coin();
    level->sadAudioClip = engine::ClipSynth::Buzzer();
    level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
    level->levelCompleteAudioClip = engine::ClipSynth::Bell();
    level->slapAudioClip = engine::ClipSynth::Click();
    level->appearAudioClip = engine::ClipSynth::Whoosh();
    // Done last, once the dialogs, buttons, reticle and foam bar exist, so the completion panel
    // draws over its siblings. Canvas items added after this would end up above it.
    level->levelCompletePanel->transform()->SetAsLastSibling();
    return level;
}

} // namespace

// The builder runs when the prefab is instantiated, possibly long after this call returns, so it
// keeps its own copy of the tuning.
engine::Prefab MonitorTheHallTemplate(const HallTuning& tuning) {
    return engine::Prefab("MonitorTheHall", [tuning] {
        GameObject* root = GameObject::Create("MonitorTheHall");
        // Built at the origin, then moved clear of the classroom that stays in the scene.
        GameObject* stage = GameObject::Create("Stage", root->transform());
        MonitorTheHallLevel* level = BuildHall(tuning, root, stage->transform());
        stage->transform()->SetLocalPosition(kStageOffset);
        // Follows the move on purpose: both sides are world positions, so copying earlier would
        // give the unshifted place. With the root at the origin the result is (60, 1.6, 0).
        level->camPos->SetPosition(level->playerCam->position());
        return root;
    });
}

// Does nothing when the template is already registered, so repeated calls neither reload the
// tuning nor replace the first registration.
void RegisterHall() {
    if (LevelTemplates::Find(LevelType::MonitorTheHall)) return;
    const HallTuning tuning = DisciplineTuning::LoadHall();
    LevelTemplates::Register(
        {LevelType::MonitorTheHall, MonitorTheHallTemplate(tuning),
         [tuning](const engine::Json& values, engine::JsonReader& reader, const std::string& context) {
             // Each call makes a fresh object, so one slot's task lists cannot change another's.
             auto v = std::make_shared<MonitorTheHallLevelValues>();
             // The tuning's lists are the default. A slot's "tasksData" replaces them whole and is
             // not merged; values that are no object, or lack the key, leave the default in place.
             v->tasksData = tuning.tasksData;
             // A slot may bring its own task lists.
             if (values.is_object() && values.contains("tasksData"))
                 v->tasksData = DisciplineTuning::TaskListsFromJson(values["tasksData"], reader, context);
             return std::shared_ptr<const ::LevelValues>(v);
         }});
}

} // namespace content::discipline
