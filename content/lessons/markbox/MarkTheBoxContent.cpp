/*
 * Builds the marking lesson as a prefab and registers it with the level templates. The small
 * builders make the parts (buttons, grade effects, pupil slot, answer boxes, hints), and
 * MarkTheBoxTemplate puts them together and hands them to the level, the paper and the boxes
 * through their public fields. Control then runs from the buttons to the paper or the level, while
 * free-hand marks go through one recognizer shared by the boxes' ink. The level component is
 * created first because the paper and the button handlers need to refer to it. RegisterMarkTheBox
 * connects this prefab to a parser that turns level data into values for it.
 */
#include "content/lessons/markbox/MarkTheBoxContent.h"

#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/markbox/MarkImage.h"
#include "game/levels/lessons/markbox/MarkInk.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevelValues.h"
#include "game/levels/lessons/markbox/MarkTheBoxStudent.h"
#include "game/levels/lessons/markbox/TestPaper.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <functional>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::lessons::markbox {
namespace {

const Color kPaperColour = Color::FromHex(0xFFFBEA);
const Color kInk = Color::FromHex(0x2A2A35);
// Used both for the recognizer's stroke line and for the ink bars in a box, so a mark keeps one
// colour wherever it is drawn.
const Color kPen = Color::FromHex(0x1F4FB4);
const Color kSkin = Color::FromHex(0xE9C29B);

// The marking desk stands at the back of the room, behind the class's chairs:
// the teacher faces the board, the queue runs along the room's left half
// towards the desk, and a marked pupil walks off to the right.
constexpr Vector3 kTeacherAt{0, 0, -3.7f};
// Has the same z as the queue's head, so a pupil steps 1.2 sideways to the desk without changing
// rows, and stands 1.4 in front of the teacher.
constexpr Vector3 kCheckingAt{0, 0, -2.3f};
constexpr Vector3 kQueueHead{-1.2f, 0, -2.3f};
// Allows a pupil 0.2 of depth towards the class: the front of the queue is at -2.3 + 0.2 = -2.1,
// which must lie further back than the rear edge of the last chairs. Moving the desk forward or
// widening the seat rows too far stops the build here instead of putting pupils inside chairs.
static_assert(kCheckingAt.z + 0.2f < -(content::kit::seats::kRowGap + content::kit::seats::kChairBehind +
                                       content::kit::seats::kChairSize.z * 0.5f),
              "the pupils queue clear of the back row's chairs");
// The desk in front of the teacher, its closed side to the pupils.
constexpr Vector3 kMarkingDeskAt = kTeacherAt + Vector3(0, 0, 0.62f);
constexpr float kQueueGap = 0.75f;
// Bars of ink a box can show.
constexpr int kInkSegments = 96;

// The pupils in the queue: idle, walking up, handing over, reacting, walking off.
constexpr const char* kPupilController = R"({
  "parameters": [
    {"name": "Walk", "type": "Bool", "default": false},
    {"name": "Give", "type": "Trigger"},
    {"name": "Happy", "type": "Bool", "default": false},
    {"name": "Sad", "type": "Bool", "default": false},
    {"name": "WalkMust", "type": "Bool", "default": false}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2.0, "loop": true},
    {"name": "Walk", "length": 1.0, "loop": true},
    {"name": "Give", "length": 1.0, "loop": false},
    {"name": "Happy", "length": 1.0, "loop": true},
    {"name": "Sad", "length": 1.0, "loop": true},
    {"name": "WalkAway", "length": 1.0, "loop": true}
  ],
  "transitions": [
    {"from": "Any", "to": "WalkAway", "canTransitionToSelf": false, "conditions": [{"parameter": "WalkMust", "mode": "If"}]},
    {"from": "Any", "to": "Give", "canTransitionToSelf": false, "conditions": [{"parameter": "Give", "mode": "If"}]},
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "IfNot"}]},
    {"from": "Give", "to": "Happy", "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Give", "to": "Sad", "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Give", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Idle", "to": "Happy", "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Idle", "to": "Sad", "conditions": [{"parameter": "Sad", "mode": "If"}]}
  ]
})";

// The static is built on the first call and then shared by every lesson made from the template; it
// is const, so no lesson can change it for another. In the graph, Happy and Sad have no
// transitions of their own, so a pupil leaves them only through the two "Any" transitions,
// WalkMust or Give. A Give with neither mood set falls back to Idle at its exit time.
std::shared_ptr<const engine::AnimatorController> PupilController() {
    static const auto controller = kit::Controller(kPupilController, "MarkTheBoxPupil");
    return controller;
}

// A tick or cross button: the picture says it, in every language.
engine::Button* MarkButton(const char* name, engine::Transform* parent, Vector2 pos, bool tick,
                           std::function<void()> onClick) {
    // Shared with the icon, which is a square of 0.7 times the height: 96 gives about 67, so the
    // picture keeps its shape on the wide button.
    const Vector2 size{200, 96};
    engine::Button* b = kit::MakeButton(name, parent, {0.5f, 0.5f}, pos, size, "",
                                        tick ? kit::kGreen : kit::kRed, std::move(onClick));
    // Sliced keeps the rounded corners in proportion while the sprite is stretched to 200 by 96.
    b->GetComponent<engine::Image>()->SetType(engine::Image::Type::Sliced);
    kit::Icon("Icon", b->transform(), {0.5f, 0.5f}, {0, 0}, Vector2(size.y * 0.7f),
              tick ? engine::sprites::kTick : engine::sprites::kCross);
    return b;
}

// One grade effect per number of ticks: more ticks, more and brighter stars;
// none gets a few falling question marks.
engine::ParticleSystem* Grade(int ticks, engine::Transform* parent) {
    // Indexed directly by the number of ticks, so ticks has to stay within 0 to 4. Raising
    // kPaperBoxes calls for another colour here, since the template builds one effect for each
    // count from 0 up to kPaperBoxes.
    static const Color colours[] = {Color::FromHex(0x9B7BC8), Color::FromHex(0x6C8EBF),
                                    Color::FromHex(0x4FB3BF), Color::FromHex(0x7DBE7A), kit::kGold};
    auto* go = GameObject::Create("Grade" + std::to_string(ticks), parent);
    // Placed 1.7 above the floor at the checking spot, so the effect appears over the pupil whose
    // paper is being marked.
    go->transform()->SetPosition(kCheckingAt + Vector3(0, 1.7f, 0));
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->startColor = colours[ticks];
    // Size, speed and burst all grow in step with the ticks. With 0 ticks the particles start at
    // size 0.12 and speed 1.2, 6 at a time; with 4 they start at 0.28 and 2.4, 22 at a time.
    p->startSize = 0.12f + 0.04f * static_cast<float>(ticks);
    p->startSpeed = 1.2f + 0.3f * static_cast<float>(ticks);
    p->coneAngle = 50;
    // Positive gravity pulls the question marks down, while the slightly negative value lets the
    // stars drift upwards.
    p->gravityModifier = ticks == 0 ? 0.3f : -0.05f;
    p->bursts.push_back({0, 6 + 4 * ticks});
    p->sprite = std::string(ticks == 0 ? engine::sprites::kQuestion : engine::sprites::kStar);
    return p;
}

// The slot carries no model, only the student component and an empty child, modelPos, that marks
// where a model belongs. This keeps one template usable for different pupils.
engine::Prefab PupilSlot() {
    return engine::Prefab("MarkTheBoxStudent", [] {
        auto* root = GameObject::Create("MarkTheBoxStudent");
        auto* s = root->AddComponent<MarkTheBoxStudent>();
        s->modelPos = GameObject::Create("ModelPos", root->transform())->transform();
        return root;
    });
}

// Given to the recognizer as its lineTemplate. The line is a world object, so its width of 0.05 is
// in world units, unlike the ink bars, which are sized in canvas units.
engine::Prefab StrokeTemplate() {
    return engine::Prefab("MarkStroke", [] {
        auto* go = GameObject::Create("MarkStroke");
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->SetWidth(0.05f);
        line->SetColor(kPen);
        return go;
    });
}

// One answer box: picture, label picture, text, then the mark cell on the
// right; its draw target (laid over it while the paper is read) and the ink
// that shows what is drawn there.
MarkImage* BuildBox(int index, engine::Transform* paper, engine::Transform* root,
                    GestureRecognition* recognizer) {
    // Boxes are stacked downwards 118 apart: indexes 0 to 3 sit at y 180, 62, -56 and -174. At 104
    // high they leave gaps of 14, and the 114 high borders still leave 4 between neighbours, so a
    // larger box or border needs a larger step.
    const std::string name = "Box" + std::to_string(index);
    auto* go = kit::UiBox(name.c_str(), paper, {0.5f, 0.5f}, {0, 180.0f - 118.0f * index}, {410, 104},
                          Color(0, 0, 0, 0.04f));
    // The background is decoration only and must not catch the pointer.
    go->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* box = go->AddComponent<MarkImage>();
    auto* bt = go->transform();
    box->border = kit::Icon("Border", bt, {0.5f, 0.5f}, {0, 0}, {420, 114}, engine::sprites::kRounded,
                            Color(0.95f, 0.65f, 0.25f, 0.45f));
    box->border->gameObject()->SetActive(false);
    box->iconImg = kit::Icon("Icon", bt, {0.5f, 0.5f}, {-165, 0}, {72, 72}, {});
    box->textImage = kit::Icon("LabelImage", bt, {0.5f, 0.5f}, {-40, 0}, {240, 80}, {});
    // Ends at x 105 (-45 plus half of 300), short of the mark cell, which starts at 127, so a long
    // answer does not run under the mark.
    box->text = kit::Term("Text", bt, {0.5f, 0.5f}, {-45, 0}, {300, 96}, "", kit::TextStyle(22).Colour(kInk));
    // Shares the cell's centre but is 78 wide against 66, so the colour reaches 6 past the cell on
    // each side and remains visible around it.
    box->redFade = kit::Icon("Verdict", bt, {0.5f, 0.5f}, {160, 0}, {78, 78}, engine::sprites::kRounded,
                             Color(1, 0, 0, 1));
    box->redFade->gameObject()->SetActive(false);
    kit::Icon("Cell", bt, {0.5f, 0.5f}, {160, 0}, {66, 66}, engine::sprites::kRounded);
    box->tick = kit::Icon("Tick", bt, {0.5f, 0.5f}, {160, 0}, {60, 60}, engine::sprites::kTick, kit::kGreen);
    box->cross = kit::Icon("Cross", bt, {0.5f, 0.5f}, {160, 0}, {60, 60}, engine::sprites::kCross, kit::kRed);
    // Both marks start hidden, since a box is unmarked until the player decides.
    box->tick->gameObject()->SetActive(false);
    box->cross->gameObject()->SetActive(false);
    box->markerStrokeAudioClip = engine::ClipSynth::Click();
    box->checkMarkAudioClip = engine::ClipSynth::Coin();
    box->crossAudioClip = engine::ClipSynth::Buzzer();

    // Parented to the level's root and not to the box, because it is a physics collider in the
    // world while the box lives on the canvas. Its 0.4 by 0.1 face has about the proportions of
    // the 410 by 104 box. It starts inactive, so it cannot be hit before the paper is being read.
    auto* target = GameObject::Create("DrawTarget" + std::to_string(index), root);
    target->SetLayer(kMarkTargetLayer);
    target->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.1f, 0.02f});
    target->SetActive(false);
    box->drawTarget = target;

    // The ink component sits on the box, while the collider it works with is a separate object, so
    // it needs an explicit link to that target and to the shared recognizer.
    auto* ink = go->AddComponent<MarkInk>();
    ink->recognizer = recognizer;
    ink->target = target;
    // The bars are made up front and hidden, so drawing only has to place and show them. Each box
    // has its own pool, which makes 384 images for the four boxes; raising kInkSegments costs four
    // times as many objects.
    for (int i = 0; i < kInkSegments; ++i) {
        engine::Image* bar = kit::Icon("Ink", bt, {0.5f, 0.5f}, {0, 0}, {ink->width, ink->width}, {}, kPen);
        bar->gameObject()->SetActive(false);
        ink->segments.push_back(bar);
    }
    return box;
}

// A hint over the mark buttons: a note and the one button that marks the box right.
GameObject* TutorialHint(const char* name, const char* term, bool right, engine::Transform* ct,
                         const engine::Ref<TestPaper>& paper) {
    // Uses the same anchor, position and size as the MarkButtons container, and its button uses
    // the same offset of 115. The hint's button therefore lies exactly over the real one, and
    // moving one of them means moving the other.
    auto* overlay = GameObject::Create(name, ct);
    kit::Rect(overlay, {0.5f, 0}, {0, 110}, {460, 110});
    auto* note = kit::UiBox("Hint", overlay->transform(), {0.5f, 0.5f}, {0, 110}, {460, 80}, kit::kPanel);
    // The note only informs, so it lets the pointer through.
    note->GetComponent<engine::Image>()->SetRaycastTarget(false);
    kit::Term("HintText", note->transform(), {0.5f, 0.5f}, {0, 0}, {440, 70}, term, 22);
    kit::Icon("Pointer", overlay->transform(), {0.5f, 0.5f}, {right ? -115.0f : 115.0f, 64}, {40, 40},
              engine::sprites::kArrow, kit::kGold)
        ->transform()
        ->SetLocalEulerAngles({0, 0, -90});
    // Has the same name as the real button it covers, so a lookup by name fits both. It also calls
    // the same paper method, so a mark given during the tutorial goes the normal way.
    MarkButton(right ? names::RightButton : names::WrongButton, overlay->transform(),
               {right ? -115.0f : 115.0f, 0}, right, [paper, right] {
                   // The handler holds its own copy of the reference and checks it on each tap, as
                   // the paper may be gone by then.
                   if (!paper) return;
                   if (right)
                       paper->RightButton();
                   else
                       paper->WrongButton();
               });
    // Hints are built hidden; the level gets them as rightTutorial and wrongTutorial.
    overlay->SetActive(false);
    return overlay;
}

} // namespace

// The lambda runs for each instance, so everything made inside belongs to one lesson. Only the
// pupils' controller is shared between instances.
engine::Prefab MarkTheBoxTemplate() {
    return engine::Prefab("MarkTheBox", [] {
        auto* root = GameObject::Create("MarkTheBox");
        auto* level = root->AddComponent<MarkTheBoxLevel>();
        // The handlers below capture this reference instead of the raw pointer, so they can tell
        // when the level no longer exists.
        auto self = engine::Ref<MarkTheBoxLevel>(level);
        level->type = LevelType::MarkTheBox;
        level->studentAnimController = PupilController();
        level->studentTemplate = PupilSlot();
        auto* rt = root->transform();

        // Views: from the right of the room down the queue (start), over the
        // desk (marking), and at the teacher from the class (the end).
        const Vector3 startAt{3.2f, 2.1f, -2.1f}, startEuler{14, -90, 0};
        level->startCam = kit::VirtualCam("StartCam", rt, startAt, startEuler, 10);
        // The desk view is switched on here because, unlike the start and teacher views, it is not
        // handed to the level through a field.
        kit::VirtualCam("DeskCam", rt, kTeacherAt + Vector3(0, 1.7f, -0.5f), {14, 0, 0}, 5)->SetActive(true);
        level->teacherCam = kit::VirtualCam("TeacherCam", rt, {0.3f, 1.6f, -0.2f}, {8, 185, 0}, 20);
        level->camPos = kit::Point("CamPos", rt, startAt, 0)->transform();
        // Point takes just one angle, so the full rotation, with its downward tilt of 14, has to
        // be set afterwards. CamPos then matches the start camera's pose exactly.
        level->camPos->SetEulerAngles(startEuler);
        level->roomPos = kit::Point("RoomPos", rt, {0, 0, 0}, 0)->transform();

        // The wall behind the desk, which the end-of-class view looks towards.
        kit::Prop("FrontWall", engine::PrimitiveType::Box, {0, 3, -4.45f}, {8, 6, 0.1f},
                  engine::palette::Get(engine::palette::kCream), rt);
        kit::MeshProp("MarkingDesk", rt, kit::TeacherDeskMesh(), kMarkingDeskAt, 180);
        kit::MeshProp("PaperPile", rt, kit::PaperStackMesh(9),
                      kMarkingDeskAt + Vector3(-0.3f, content::kit::room::kTeacherDeskTop, -0.15f), 8);
        // Both teachers stand on the same spot facing the class. The template does not choose
        // between them but leaves that to the level.
        level->maleTeach = kit::DressedTeacher(CharacterType::Male, rt, kTeacherAt, 0)->gameObject();
        level->femaleTeach = kit::DressedTeacher(CharacterType::Female, rt, kTeacherAt, 0)->gameObject();
        // Two capsules, 0.28 to either side of the teacher and 0.05 above the desk top, turned by
        // 90 degrees so they lie flat and point forwards. They share one parent, so a single
        // switch shows or hides the pair.
        auto* hands = GameObject::Create("Hands", rt);
        for (float side : {-1.0f, 1.0f})
            kit::Prop(side < 0 ? "HandL" : "HandR", engine::PrimitiveType::Capsule,
                      kTeacherAt + Vector3(0.28f * side, content::kit::room::kTeacherDeskTop + 0.05f, 0.5f),
                      {0.09f, 0.16f, 0.09f}, kSkin, hands->transform())
                ->transform()
                ->SetEulerAngles({90, 0, 0});
        hands->SetActive(false);
        level->hands = hands;

        // The queue faces +x, towards the desk; the pupil at the desk faces the teacher.
        level->studentSpawnPos = kit::Point("StudentSpawnPos", rt, kQueueHead, 90)->transform();
        level->studentCheckingPos = kit::Point("StudentCheckingPos", rt, kCheckingAt, 180)->transform();
        level->studentParent = GameObject::Create("Students", rt)->transform();
        level->studentPosGap = kQueueGap;
        // The position in the list is the number of ticks, so grades[3] is the effect for three
        // ticks. The loop includes kPaperBoxes, which gives five effects for four boxes, as a
        // paper with no ticks has its own.
        for (int k = 0; k <= kPaperBoxes; ++k)
            level->grades.push_back(Grade(k, rt));

        // Free-hand marks on the boxes, classified while the paper is read.
        auto* recognizer = GameObject::Create("MarkRecognizer", rt)->AddComponent<GestureRecognition>();
        recognizer->lineTemplate = StrokeTemplate();
        // A mask holds one bit per layer, so layer 9 becomes 1 << 9 = 512. Assigning the layer
        // number itself would select other layers, and the draw targets would not be found.
        recognizer->spriteLayer.value = 1 << kMarkTargetLayer;
        recognizer->SelfChecking = false;
        level->markRecognizer = recognizer;

        engine::Transform* ct = kit::LevelCanvas(rt);

        // The paper flies from the pupil's hand (low, small, tilted) to the reading pose.
        auto* startPose = GameObject::Create("TestPaperStartPos", ct);
        // The pose objects draw nothing; they exist for their position, scale and rotation. At a
        // scale of 0.15 the 460 by 560 paper starts at about 69 by 84.
        kit::Rect(startPose, {0.5f, 0.5f}, {40, -380}, {10, 10});
        startPose->transform()->SetLocalScale(Vector3(0.15f));
        startPose->transform()->SetLocalEulerAngles({0, 0, 30});
        level->testPaperStartPos = startPose->transform();
        auto* endPose = GameObject::Create("TestPaperEndPos", ct);
        // Matches the position at which the paper itself is built and keeps the default scale and
        // rotation, so the paper ends upright and full size. Change both places together.
        kit::Rect(endPose, {0.5f, 0.5f}, {0, 40}, {10, 10});
        level->testPaperEndPos = endPose->transform();

        auto* paperGo = kit::UiBox("TestPaper", ct, {0.5f, 0.5f}, {0, 40}, {460, 560}, kPaperColour,
                                   engine::sprites::kPaper);
        paperGo->GetComponent<engine::Image>()->SetRaycastTarget(false);
        auto* paper = paperGo->AddComponent<TestPaper>();
        paper->level = level;
        auto* pt = paperGo->transform();
        // The title covers y 232 to 268 measured from the paper's centre, right above the first
        // box, whose top edge is at 180 + 52 = 232.
        kit::Term("PaperTitle", pt, {0.5f, 1}, {0, -30}, {430, 36}, "MTB_PaperTitle",
                  kit::TextStyle(22).Colour(kInk));
        // The order in markImages is the order on the page from top to bottom. Box and paper refer
        // to each other, so a box can reach the paper it belongs to.
        for (int i = 0; i < kPaperBoxes; ++i) {
            MarkImage* box = BuildBox(i, pt, rt, recognizer);
            box->testPaper = paper;
            paper->markImages.push_back(box);
        }
        // Five units larger than the paper on each side and only a quarter opaque, so the tint
        // covers the whole sheet with the answers still readable.
        auto* green = kit::Icon("GreenFade", pt, {0.5f, 0.5f}, {0, 0}, {470, 570}, engine::sprites::kRounded,
                                Color(0.36f, 0.73f, 0.44f, 0.25f));
        green->gameObject()->SetActive(false);
        paper->greenFade = green->gameObject();
        // What the recognizer made of a drawing goes to the log only, never onto the paper.
        paperGo->SetActive(false);
        // Two handles to one object: the transform, to move it between the two poses, and the
        // component, to run the marking.
        level->testPaperObj = pt;
        level->testPaper = paper;

        // Verdict banners across the paper's top edge; they leave with the paper.
        for (bool good : {true, false}) {
            auto* banner = kit::UiBox(good ? "PerfectMarking" : "BadMarking", pt, {0.5f, 1}, {0, 10},
                                      {420, 80}, good ? kit::kGreen : kit::kRed);
            banner->GetComponent<engine::Image>()->SetRaycastTarget(false);
            kit::Term("Text", banner->transform(), {0.5f, 0.5f}, {0, 0}, {400, 70},
                      good ? "MTB_Perfect" : "MTB_Bad", kit::TextStyle(34).Bold());
            // The conditional below yields the field itself, not its value, so the first round
            // fills perfectMarking and the second badMarking.
            banner->SetActive(false);
            (good ? paper->perfectMarking : paper->badMarking) = banner;
        }

        auto paperRef = engine::Ref<TestPaper>(paper);
        // Parented to the canvas and not to the paper, so the buttons do not move, shrink or tilt
        // with the sheet while it flies in. They start hidden, and the paper gets the container
        // through its buttons field.
        auto* buttons = GameObject::Create("MarkButtons", ct);
        kit::Rect(buttons, {0.5f, 0}, {0, 110}, {460, 110});
        MarkButton(names::RightButton, buttons->transform(), {-115, 0}, true, [paperRef] {
            if (paperRef) paperRef->RightButton();
        });
        MarkButton(names::WrongButton, buttons->transform(), {115, 0}, false, [paperRef] {
            if (paperRef) paperRef->WrongButton();
        });
        buttons->SetActive(false);
        paper->buttons = buttons;

        level->rightTutorial = TutorialHint("RightTutorial", "MTB_TutorialRight", true, ct, paperRef);
        level->wrongTutorial = TutorialHint("WrongTutorial", "MTB_TutorialWrong", false, ct, paperRef);

        // Created with an empty handler because the real one has to refer to the button's own
        // object, which exists only after this call.
        engine::Button* start = kit::MakeButton(names::TapToStartButton, ct, {0.5f, 0}, {0, 170}, {340, 100},
                                                "MTB_TapToStart", kit::kButton, [] {});
        // Hides the button before starting the lesson, so the same button cannot be tapped a
        // second time. The two references are checked separately, since either object may be gone.
        start->onClick.Add([self, go = engine::Ref<GameObject>(start->gameObject())] {
            if (go) go->SetActive(false);
            if (self) self->TapToStartButton();
        });

        level->continuePanel = kit::BreakPanel(
            ct, "MTB_Break",
            [self] {
                if (self) self->ContinueButton();
            },
            [self] {
                if (self) self->EndClassButton();
            });

        // Has to run before the next statement, which uses the FineText it leaves in the level.
        kit::BuildLevelUi(level, ct, kit::LevelUiLook::Classroom);
        // The fine shows between the bell bar and the paper, clear of both.
        level->FineText->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 340});

        // The level has a separate field for each teacher's cheer, so both are filled even though
        // the sound is the same.
        level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->levelCompleteAudioClip = engine::ClipSynth::Bell();
        level->perfectMarkingAudioClip = engine::ClipSynth::Coin();
        level->badMarkingAudioClip = engine::ClipSynth::Buzzer();
        return root;
    });
}

// Combines the given number of pupils, passed on unchanged, with the shipped questions. The result
// is returned as const, so levels can share it without altering each other's tuning.
std::shared_ptr<const MarkTheBoxLevelValues> MakeValues(int numberOfStudents) {
    auto values = std::make_shared<MarkTheBoxLevelValues>();
    values->numberOfStudents = numberOfStudents;
    values->SubjectTestSheet = MarkTheBoxSubjectQuestions::Shipped();
    return values;
}

// The layer is named before the early return, so this happens even when the template is already
// registered, and a name that layer 9 already has is kept. The Find check turns a repeated call
// into a no-op.
void RegisterMarkTheBox() {
    if (engine::LayerMask::LayerToName(kMarkTargetLayer).empty())
        engine::LayerMask::SetLayerName(kMarkTargetLayer, "MarkTarget");
    if (LevelTemplates::Find(LevelType::MarkTheBox)) return;
    // The parser reads only numberOfStudents from the level data; the questions come from the
    // shipped sheet whatever the data says. A new tuning value has to be read here as well as
    // added to MakeValues.
    LevelTemplates::Register(
        {LevelType::MarkTheBox, MarkTheBoxTemplate(),
         [](const engine::Json& values, engine::JsonReader& reader, const std::string& context) {
             return std::shared_ptr<const ::LevelValues>(
                 MakeValues(reader.Count(values, "numberOfStudents", 4, context)));
         }});
}

} // namespace content::lessons::markbox
