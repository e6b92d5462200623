/*
 * Builds the exam level, in which the player watches a class from the front and catches pupils
 * copying, and registers it. The template closure copies the tuning into the level, sets up the
 * cameras and the look-around view, then makes one desk with its pupil for each tuned entry. The
 * interface comes after the view, because the level and the LookAroundCam share one reticle. The
 * tuned number of cheaters serves twice: as the level's own setting and as the default of the
 * values factory.
 */
#include "content/discipline/DisciplineContent.h"
#include "content/discipline/DisciplineKit.h"
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/discipline/cheater/LookAroundCam.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

namespace content::discipline {

namespace {

// Makes one pupil's place with its paper, detection box and copying bubble, and returns the
// component for level->students. No figure is created here; ModelPos marks where one belongs.
CheaterStudent* BuildDesk(int index, const CheaterDesk& desk, engine::Transform* parent) {
    GameObject* go = kit::Point("Desk" + std::to_string(index), parent, {desk.x, 0, desk.z}, 0);
    auto* s = go->AddComponent<CheaterStudent>();
    // With seated set, the poser puts the figure on the chair while it is idle, writing or
    // copying, and gives it its legs back in other states such as walking.
    go->AddComponent<DisciplinePoser>()->seated = true;
    s->Left = desk.left;
    s->Right = desk.right;
    engine::Transform* t = go->transform();
    s->modelPos = GameObject::Create("ModelPos", t)->transform();
    // Desks behind the room's two rows bring their own desk and chair.
    if (!kit::seats::IsRoomSeat({desk.x, 0, desk.z})) kit::SeatFurniture(t);
    // The test paper lies on the desk top, in front of the pupil.
    kit::Prop("Paper", PrimitiveType::Box,
              {0, kit::seats::kDeskSize.y + 0.004f, kit::seats::kDeskAhead - 0.1f}, {0.3f, 0.008f, 0.4f},
              pal::Get(pal::kChalk), t);
    // The box has an object of its own, so its layer or active state can change without affecting
    // the desk. It covers heights 0.3 to 1.5, roughly the seated body.
    GameObject* detect = GameObject::Create("DetectCollider", t);
    auto* box = detect->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.9f, 0});
    box->SetSize({0.9f, 1.2f, 0.8f});
    s->detectCollider = detect;
    // The copying bubble over the head, facing the teacher at the front.
    GameObject* bubble =
        kit::Prop("TalkingBubble", PrimitiveType::Quad, {0, 1.85f, 0}, {0.45f, 0.45f, 1}, Color::White(), t);
    bubble->transform()->SetLocalEulerAngles({0, 180, 0});
    // Each bubble gets a material of its own, so changing one leaves the other desks alone.
    // Shading is off so that the yellow looks the same from any side.
    if (auto* r = bubble->GetComponent<engine::MeshRenderer>()) {
        auto mat = engine::Material::Create(pal::Get(pal::kYellow), "Bubble");
        mat->SetTexture(std::string(engine::sprites::kExclaim));
        mat->SetShaded(false);
        r->SetSharedMaterial(mat);
    }
    bubble->SetActive(false);
    s->talkingBubble = bubble;
    return s;
}

// Needs a finished LookAroundCam, because the reticle made here is given to the level as an object
// and to the view as a RectTransform.
void BuildCheaterUi(FindTheCheaterLevel* level, engine::Transform* ct, LookAroundCam* look) {
    kit::BuildLevelUi(level, ct);
    // The bell bar fills by catches; its units are not used.
    SchoolBell(level);

    engine::RectTransform* reticle = Reticle(ct);
    level->reticle = reticle->gameObject();
    look->reticle = reticle;
    // A child of the reticle, so the catch bar moves with it and is hidden whenever it is hidden.
    GameObject* catchBar = kit::Node("CatchBar", reticle->transform(), kCentre, {0, -70}, {160, 24});
    level->cheaterFiller =
        FillBar("Bar", catchBar->transform(), kCentre, {0, 0}, {160, 22}, pal::Get(pal::kCoral));

    GameObject* banner = kit::UiBox("TaskBanner", ct, kCentre, {0, 230}, {460, 110}, pal::Get(pal::kNavy));
    level->taskText = kit::Term("TaskText", banner->transform(), kCentre, {0, 0}, {420, 90}, "FC_Task",
                                kit::TextStyle(32).Bold().Colour(Color::White()));
    banner->SetActive(false);
    level->taskBanner = banner;

    GameObject* gotcha = kit::UiBox("Gotcha", ct, kCentre, {0, 130}, {280, 90}, pal::Get(pal::kYellow),
                                    engine::sprites::kRounded, kit::Taps::Ignore);
    kit::Term("Text", gotcha->transform(), kCentre, {0, 0}, {260, 70}, "FC_Gotcha",
              kit::TextStyle(40).Bold().Colour(pal::Get(pal::kNavy)));
    auto* pop = gotcha->AddComponent<engine::TweenAnimation>();
    engine::TweenAnimationDesc up = PopFromNothing("scaleup", 0.45f);
    engine::Ref<GameObject> badge(gotcha);
    // Hides the badge 0.6 seconds after its 0.45 second pop, so it shows for about 1.05 seconds.
    // The level may be torn down during that wait, hence the check. The callback must be set
    // before push_back, which stores a copy of the description.
    up.onComplete = [badge] {
        engine::Tweens::DelayedCall(0.6f, [badge] {
            if (badge) badge->SetActive(false);
        });
    };
    pop->animations.push_back(up);
    gotcha->SetActive(false);
    level->gotcha = pop;

    engine::Ref<FindTheCheaterLevel> ref(level);
    level->startButton =
        kit::MakeButton(names::FindCheaters, ct, kBottom, {0, 160}, {380, 96}, "FC_Start", kit::kGreen,
                        [ref] {
                            if (ref) ref->FindCheatersButton();
                        })
            ->gameObject();
    // Done after the other canvas children exist, so that the completion panel draws above them.
    level->levelCompletePanel->transform()->SetAsLastSibling();
}

} // namespace

engine::Prefab FindTheCheaterTemplate(const CheaterTuning& tuning) {
    // The closure keeps its own copy of the tuning, so it does not depend on the caller's object.
    return engine::Prefab("FindTheCheater", [tuning] {
        GameObject* root = GameObject::Create("FindTheCheater");
        auto* level = root->AddComponent<FindTheCheaterLevel>();
        engine::Transform* rt = root->transform();
        level->numberOfCheatersToCatch = tuning.numOfCheaters;
        level->minCheatingDelay = tuning.minCheatingDelay;
        level->maxCheatingDelay = tuning.maxCheatingDelay;
        level->minCheatingDuration = tuning.minCheatingDuration;
        level->maxCheatingDuration = tuning.maxCheatingDuration;
        level->catchFillerSpeed = tuning.catchFillerSpeed;
        level->studentAnimController = ExamPupilController();
        // These are text keys, not display text. FC_Task is also the key the task banner starts
        // with.
        level->actionString = "FC_Task";
        level->studentString = "FC_Student";
        level->correctChoicesString = "FC_CorrectChoices";
        level->idleExpressions = {Expression::Idle, Expression::Nerd, Expression::Mouth};
        level->cheatingExpressions = {Expression::TeethFace, Expression::Shocked, Expression::HappyTeeth};

        // Same position and pitch as TeacherCam below; change the two together to keep the views
        // matching.
        level->camPos = kit::Point("CamPos", rt, {0, 2.6f, -4.2f}, 0)->transform();
        level->camPos->SetLocalEulerAngles({12, 0, 0});
        level->roomPos = kit::Point("RoomPos", rt, {0, 0, 0}, 0)->transform();
        level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, {1.2f, 0, 2.3f}, 200)->gameObject();
        level->femaleTeach =
            kit::DressedTeacher(CharacterType::Female, rt, {1.2f, 0, 2.3f}, 200)->gameObject();
        level->teacherCam = kit::VirtualCam("TeacherCam", rt, {0, 2.6f, -4.2f}, {12, 0, 0}, 40);
        // The standing view looks back over the class at the wall behind it.
        kit::BuildRearWall(rt);

        // The teacher's standing view from the front of the room, over the desks.
        GameObject* rig = kit::Point("StandingRig", rt, {0, 2.7f, 3.3f}, 180);
        // This replaces the whole rotation, so the half turn given above has to be repeated beside
        // the pitch. The rig stands at z 3.3 and looks back along negative z, down over the class.
        rig->transform()->SetLocalEulerAngles({24, 180, 0});
        GameObject* eyes =
            kit::VirtualCam("StandingCam", rig->transform(), {0, 2.7f, 3.3f}, {24, 180, 0}, 30, 60);
        auto* look = eyes->AddComponent<LookAroundCam>();
        look->cam = eyes->GetComponent<engine::VirtualCamera>();
        look->level = level;
        // Turns the layer's number into a mask with one bit set; layer 3, for instance, would give
        // 8. Passing the bare number would select other layers.
        look->detectionLayer = 1 << CheaterStudent::kCheatingLayer;
        look->aimLoopAudioSource = LoopSource("AimLoop", rt, engine::ClipSynth::Whoosh());
        // The view and the level share one looping source, so stopping it through either silences
        // both.
        level->aimLoopAudioSource = look->aimLoopAudioSource;
        level->standingCam = eyes;

        GameObject* desks = GameObject::Create("Desks", rt);
        for (std::size_t i = 0; i < tuning.desks.size(); ++i)
            level->students.push_back(BuildDesk(static_cast<int>(i), tuning.desks[i], desks->transform()));

        // Comes after the rig because the interface fills in the view's reticle.
        BuildCheaterUi(level, kit::LevelCanvas(rt), look);
        level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->levelCompleteAudioClip = engine::ClipSynth::Bell();
        level->buzzerAudioClip = engine::ClipSynth::Buzzer();
        level->whistleAudioClip = engine::ClipSynth::Whoosh();
        return root;
    });
}

// A second call returns before the tuning is loaded. The count also goes to CatchCountValues, so a
// level entry that names no number falls back on the tuned one.
void RegisterCheater() {
    if (LevelTemplates::Find(LevelType::FindTheCheater)) return;
    const CheaterTuning tuning = DisciplineTuning::LoadCheater();
    LevelTemplates::Register(
        {LevelType::FindTheCheater, FindTheCheaterTemplate(tuning), CatchCountValues(tuning.numOfCheaters)});
}

} // namespace content::discipline
