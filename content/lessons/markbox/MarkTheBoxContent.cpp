#include "content/lessons/markbox/MarkTheBoxContent.h"

#include "content/skins/SkinsContent.h"
#include "content/skins/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/markbox/MarkImage.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevel.h"
#include "game/levels/lessons/markbox/MarkTheBoxLevelValues.h"
#include "game/levels/lessons/markbox/MarkTheBoxStudent.h"
#include "game/levels/lessons/markbox/TestPaper.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <functional>

using content::uikit::Box;
using content::uikit::Label;
using content::uikit::Term;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::lessons::markbox {
namespace {

const Color kPanel = uikit::kPanel;
const Color kButton = uikit::kButton;
const Color kGreen = uikit::kGreen;
const Color kRed = uikit::kRed;
const Color kPaperColour = Color::FromHex(0xFFFBEA);
const Color kInk = Color::FromHex(0x2A2A35);
const Color kDesk = Color::FromHex(0x8A5A36);
const Color kSkin = Color::FromHex(0xE9C29B);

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

// The teacher: standing, a cheer or a sigh at the end of the class.
constexpr const char* kTeacherController = R"({
  "parameters": [
    {"name": "Happy", "type": "Trigger"},
    {"name": "Sad", "type": "Trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2.0, "loop": true},
    {"name": "Happy", "length": 1.5, "loop": false},
    {"name": "Sad", "length": 1.5, "loop": false}
  ],
  "transitions": [
    {"from": "Any", "to": "Happy", "canTransitionToSelf": false, "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
  ]
})";

std::shared_ptr<const engine::AnimatorController> Controller(const char* json, const char* name) {
    std::string error;
    auto c = engine::AnimatorController::FromJson(json, name, &error);
    if (!c) engine::Log::Error(std::string(name) + " controller: " + error);
    return c;
}

std::shared_ptr<const engine::AnimatorController> PupilController() {
    static auto controller = Controller(kPupilController, "MarkTheBoxPupil");
    return controller;
}

std::shared_ptr<const engine::AnimatorController> TeacherController() {
    static auto controller = Controller(kTeacherController, "MarkTheBoxTeacher");
    return controller;
}

GameObject* Prop(const char* name, engine::PrimitiveType type, Vector3 pos, Vector3 scale, Color colour,
                 engine::Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>(type);
    r->SetMaterial(engine::Material::Create(colour, name));
    return go;
}

engine::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// A picture that never catches a tap.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size, Color c,
                       std::string_view sprite = {}) {
    auto* img = Box(name, parent, {0.5f, 0.5f}, pos, size, c)->GetComponent<engine::Image>();
    img->SetRaycastTarget(false);
    if (!sprite.empty()) img->SetSprite(std::string(sprite));
    return img;
}

engine::Localize* TermOf(engine::Text* t) {
    return t->gameObject()->GetComponent<engine::Localize>();
}

engine::Button* Button(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& term, Color c, std::function<void()> onClick,
                       std::string_view icon = {}) {
    auto* b = uikit::MakeButton(name, parent, anchor, pos, size, icon.empty() ? term : std::string(),
                                std::move(onClick), c);
    if (!icon.empty())
        Picture("Icon", b->transform(), {0, 0}, {size.y * 0.7f, size.y * 0.7f}, Color::White(), icon);
    return b;
}

engine::Prefab FaceTemplate(const char* name, Color frame) {
    return engine::Prefab(name, [name, frame] {
        auto* go = GameObject::Create(name);
        Rect(go, {0.5f, 0.5f}, {0, 0}, {70, 70});
        go->AddComponent<engine::Image>()->SetColor(frame);
        auto* face = GameObject::Create("Face", go->transform());
        Rect(face, {0.5f, 0.5f}, {0, 0}, {56, 56});
        face->AddComponent<engine::Image>()->SetSprite(std::string(engine::sprites::kSmiley));
        return go;
    });
}

// Day banner, bell bar and fine text, as every graded level has them.
engine::Transform* BuildLevelUi(Level* level, GameObject* root) {
    auto* ct = uikit::MakeCanvas("LevelCanvas", 10, root->transform())->transform();

    auto* dayGo = Box("DayBar", ct, {0.5f, 1}, {0, -40}, {360, 64}, kPanel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    dayBar->dayText =
        TermOf(Term("DayText", dayGo->transform(), {0.5f, 0.5f}, {0, 10}, {340, 32}, "DayNumber", 26));
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-80.0f + 40.0f * i, -16};
        dayBar->dotsBg.push_back(
            Box("DotBg", dayGo->transform(), {0.5f, 0.5f}, p, {20, 20}, Color(1, 1, 1, 0.3f)));
        auto* dot = Box("Dot", dayGo->transform(), {0.5f, 0.5f}, p, {20, 20}, kButton);
        dot->transform()->SetLocalScale(Vector3(0));
        auto* anim = dot->AddComponent<engine::TweenAnimation>();
        engine::TweenAnimationDesc appear;
        appear.id = "Appear";
        appear.type = engine::TweenAnimationType::Scale;
        appear.endValue = Vector3(1);
        appear.duration = 0.3f;
        appear.ease = engine::Ease::OutBack;
        appear.autoPlay = false;
        anim->animations.push_back(appear);
        dayBar->dots.push_back(anim);
    }
    dayGo->SetActive(false);
    level->dayBar = dayBar;

    auto* bellGo = Box("BellBar", ct, {0.5f, 1}, {0, -100}, {300, 24}, Color(0, 0, 0, 0.35f));
    auto* bell = bellGo->AddComponent<BellBar>();
    auto* fill = Box("Fill", bellGo->transform(), {0.5f, 0.5f}, {0, 0}, {300, 24}, kGreen);
    bell->fillBar = fill->GetComponent<engine::Image>();
    bell->fillBar->SetType(engine::Image::Type::Filled);
    bell->fillBar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bell->fillBar->SetFillAmount(0);
    auto* units = GameObject::Create("Units", bellGo->transform());
    Rect(units, {0.5f, 0.5f}, {0, 0}, {300, 24});
    bell->fillBarUnitParent = units->transform();
    bell->fillBarUnit = engine::Prefab("BellUnit", [] {
        auto* unit = GameObject::Create("BellUnit");
        Rect(unit, {0.5f, 0.5f}, {0, 0}, {8, 24});
        auto* seg = GameObject::Create("Segment", unit->transform());
        Rect(seg, {0.5f, 0.5f}, {0, 0}, {6, 20});
        seg->AddComponent<engine::Image>()->SetColor(Color(1, 1, 1, 0.5f));
        unit->SetActive(false);
        return unit;
    });
    auto* bellIcon = Box("BellIcon", bellGo->transform(), {1, 0.5f}, {24, 0}, {36, 36}, kButton);
    bellIcon->GetComponent<engine::Image>()->SetSprite(std::string(engine::sprites::kBell));
    bell->bellSound = GameObject::Create("BellRing", bellIcon->transform());
    bell->bellSound->SetActive(false);
    level->bellBar = bell;
    level->schoolBellBar = bellGo->transform();

    level->FineText = Label("FineText", ct, {0.5f, 0.5f}, {0, 380}, {200, 40}, "-$10", 32)->gameObject();
    level->FineText->GetComponent<engine::Text>()->SetColor(kRed);
    level->FineText->SetActive(false);
    return ct;
}

void BuildCompletePanel(Level* level, engine::Transform* ct) {
    auto* panelGo = Box("LevelCompletePanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 720}, kPanel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, {0.5f, 1}, {0, -50}, {440, 50}, "ClassComplete", 36);
    panel->starsParent = GameObject::Create("Stars", pt);
    Rect(panel->starsParent.get(), {0.5f, 1}, {0, -120}, {300, 70});
    for (int i = 0; i < 3; ++i) {
        Picture("StarBg", panel->starsParent->transform(), {-90.0f + 90.0f * i, 0}, {64, 64},
                Color(1, 1, 1, 0.2f), engine::sprites::kStar);
        auto* star = Picture("Star", panel->starsParent->transform(), {-90.0f + 90.0f * i, 0}, {64, 64},
                             uikit::kGold, engine::sprites::kStar)
                         ->gameObject();
        star->SetActive(false);
        panel->filledStars.push_back(star);
    }
    auto* faces = GameObject::Create("Faces", pt);
    Rect(faces, {0.5f, 1}, {0, -210}, {340, 80});
    panel->characterFacesParent = faces->transform();
    panel->faceImgTemplateTick = FaceTemplate("FaceTick", kGreen);
    panel->faceImgTemplateCross = FaceTemplate("FaceCross", kRed);
    panel->correctChoicesText =
        TermOf(Term("CorrectText", pt, {0.5f, 1}, {0, -280}, {440, 40}, "exams marked correctly.", 26));
    panel->RewardText = Label("RewardText", pt, {0.5f, 1}, {0, -330}, {440, 36}, "+$0", 28);
    panel->FineText = Label("FineText", pt, {0.5f, 1}, {0, -370}, {440, 36}, "-$0", 28);
    panel->NetRewardText = Label("NetRewardText", pt, {0.5f, 1}, {0, -420}, {440, 44}, "+$0", 36);
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg = Box("Grade", pt, {1, 1}, {-50, -50}, {60, 60}, kButton)->GetComponent<engine::Image>();

    auto* barGo = Box("MultiplierBar", pt, {0.5f, 0}, {0, 230}, {400, 40}, Color::FromHex(0x1B2545));
    panel->bar = barGo->GetComponent<engine::RectTransform>();
    const float edges[] = {-200, -120, -40, 40, 120, 200};
    const int mult[] = {2, 3, 5, 3, 2};
    for (int i = 0; i < 5; ++i) {
        panel->zones.push_back({edges[i], edges[i + 1], mult[i]});
        const Color zc = mult[i] == 5 ? kGreen : mult[i] == 3 ? kButton : kRed;
        auto* z = Picture("Zone", barGo->transform(), {(edges[i] + edges[i + 1]) / 2, 0},
                          {edges[i + 1] - edges[i] - 2, 36}, zc);
        Label("x", z->transform(), {0.5f, 0.5f}, {0, 0}, {60, 30}, "x" + std::to_string(mult[i]), 20);
    }
    auto* arrow = Picture("Arrow", barGo->transform(), {0, 30}, {14, 30}, Color::White());
    panel->arrow = arrow->GetComponent<engine::RectTransform>();
    auto ref = engine::Ref<Level>(level);
    panel->stopButton = Button("StopButton", pt, {0.5f, 0}, {0, 160}, {300, 70}, "GetMore", kGreen, [ref] {
        if (ref) ref->TripleClaimButton();
    });
    panel->buttonText =
        Label("Amount", panel->stopButton->transform(), {0.5f, 0.5f}, {0, -20}, {280, 30}, "+$0", 22);
    Button("ClaimButton", pt, {0.5f, 0}, {0, 70}, {220, 60}, "Claim", kButton, [ref] {
        if (ref) ref->ClaimButton();
    });
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
}

engine::VirtualCamera* VCam(const char* name, engine::Transform* parent, Vector3 pos, Vector3 euler,
                            int priority) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<engine::VirtualCamera>();
    cam->SetPriority(priority);
    cam->SetFieldOfView(55);
    return cam;
}

// The marking desk stands at the back of the room: the teacher faces the
// board, pupils queue along the left and hand in their papers facing her.
constexpr Vector3 kTeacherAt{0, 0, -2.7f};
constexpr Vector3 kCheckingAt{0, 0, -1.5f};
constexpr Vector3 kQueueHead{-1.6f, 0, -1.5f};

GameObject* TeacherFigure(CharacterType type, engine::Transform* parent) {
    Teacher* teacher = content::skins::BuildTeacher(type, parent);
    GameObject* go = teacher->gameObject();
    go->transform()->SetLocalPosition(kTeacherAt);
    go->transform()->SetEulerAngles({0, 0, 0});
    auto* anim = go->AddComponent<engine::Animator>();
    anim->SetController(TeacherController());
    teacher->animator = anim;
    go->SetActive(false);
    return go;
}

engine::ParticleSystem* Grade(int ticks, engine::Transform* parent) {
    static const Color colours[] = {Color::FromHex(0x9B7BC8), Color::FromHex(0x6C8EBF),
                                    Color::FromHex(0x4FB3BF), Color::FromHex(0x7DBE7A),
                                    Color::FromHex(0xFFD23F)};
    auto* go = GameObject::Create("Grade" + std::to_string(ticks), parent);
    go->transform()->SetPosition(kCheckingAt + Vector3(0, 1.7f, 0));
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->startColor = colours[ticks];
    p->startSize = 0.12f + 0.04f * static_cast<float>(ticks);
    p->startSpeed = 1.2f + 0.3f * static_cast<float>(ticks);
    p->coneAngle = 50;
    p->gravityModifier = ticks == 0 ? 0.3f : -0.05f;
    p->bursts.push_back({0, 6 + 4 * ticks});
    p->sprite = ticks == 0 ? std::string(engine::sprites::kQuestion) : std::string(engine::sprites::kStar);
    return p;
}

engine::Prefab PupilSlot() {
    return engine::Prefab("MarkTheBoxStudent", [] {
        auto* root = GameObject::Create("MarkTheBoxStudent");
        auto* s = root->AddComponent<MarkTheBoxStudent>();
        s->modelPos = GameObject::Create("ModelPos", root->transform())->transform();
        return root;
    });
}

engine::Prefab StrokeTemplate() {
    return engine::Prefab("MarkStroke", [] {
        auto* go = GameObject::Create("MarkStroke");
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->SetWidth(0.01f);
        line->SetColor(Color::FromHex(0x1F4FB4));
        return go;
    });
}

// One answer box: picture, label picture, text, then the mark cell on the right.
MarkImage* BuildBox(int index, engine::Transform* paper, GameObject* root) {
    auto* go = Box("Box" + std::to_string(index), paper, {0.5f, 0.5f}, {0, 180.0f - 118.0f * index},
                   {410, 104}, Color(0, 0, 0, 0.04f));
    go->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* box = go->AddComponent<MarkImage>();
    auto* bt = go->transform();
    box->border = Picture("Border", bt, {0, 0}, {420, 114}, Color(0.95f, 0.65f, 0.25f, 0.45f),
                          engine::sprites::kRounded);
    box->border->gameObject()->SetActive(false);
    box->iconImg = Picture("Icon", bt, {-165, 0}, {72, 72}, Color::White());
    box->textImage = Picture("LabelImage", bt, {-40, 0}, {240, 80}, Color::White());
    auto* text = Term("Text", bt, {0.5f, 0.5f}, {-45, 0}, {300, 96}, "", 22);
    text->SetColor(kInk);
    box->text = TermOf(text);
    box->redFade = Picture("Verdict", bt, {160, 0}, {78, 78}, Color(1, 0, 0, 1), engine::sprites::kRounded);
    box->redFade->gameObject()->SetActive(false);
    Picture("Cell", bt, {160, 0}, {66, 66}, Color::White(), engine::sprites::kRounded);
    box->tick = Picture("Tick", bt, {160, 0}, {60, 60}, kGreen, engine::sprites::kTick);
    box->cross = Picture("Cross", bt, {160, 0}, {60, 60}, kRed, engine::sprites::kCross);
    box->tick->gameObject()->SetActive(false);
    box->cross->gameObject()->SetActive(false);
    box->markerStrokeAudioClip = engine::ClipSynth::Click();
    box->checkMarkAudioClip = engine::ClipSynth::Coin();
    box->crossAudioClip = engine::ClipSynth::Buzzer();

    // Where the finger draws on this box: laid over it when the paper is read.
    auto* target = GameObject::Create("DrawTarget" + std::to_string(index), root->transform());
    target->SetLayer(kMarkTargetLayer);
    target->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.1f, 0.02f});
    target->SetActive(false);
    box->drawTarget = target;
    return box;
}

} // namespace

engine::Prefab MarkTheBoxTemplate() {
    return engine::Prefab("MarkTheBox", [] {
        auto* root = GameObject::Create("MarkTheBox");
        auto* level = root->AddComponent<MarkTheBoxLevel>();
        auto self = engine::Ref<MarkTheBoxLevel>(level);
        level->type = LevelType::MarkTheBox;
        level->studentAnimController = PupilController();
        level->studentTemplate = PupilSlot();
        auto* rt = root->transform();

        // Views: over the teacher's shoulder at the queue (start), at the desk
        // (marking), and at the teacher from the front (the end of the class).
        auto* startCam = VCam("StartCam", rt, {0.6f, 2.3f, -4.6f}, {18, 0, 0}, 10);
        startCam->gameObject()->SetActive(false);
        level->startCam = startCam->gameObject();
        VCam("DeskCam", rt, kTeacherAt + Vector3(0, 1.7f, -0.5f), {14, 0, 0}, 5);
        level->teacherCam = VCam("TeacherCam", rt, {0, 1.7f, -0.4f}, {12, 180, 0}, 20)->gameObject();
        level->teacherCam->SetActive(false);
        auto* camPos = GameObject::Create("CamPos", rt);
        camPos->transform()->SetPosition({0.6f, 2.3f, -4.6f});
        camPos->transform()->SetEulerAngles({18, 0, 0});
        level->camPos = camPos->transform();
        level->roomPos = GameObject::Create("RoomPos", rt)->transform();

        Prop("MarkingDesk", engine::PrimitiveType::Box, kTeacherAt + Vector3(0, 0.4f, 0.6f),
             {1.2f, 0.8f, 0.6f}, kDesk, rt);
        level->maleTeach = TeacherFigure(CharacterType::Male, rt);
        level->femaleTeach = TeacherFigure(CharacterType::Female, rt);
        auto* hands = GameObject::Create("Hands", rt);
        Prop("HandL", engine::PrimitiveType::Capsule, kTeacherAt + Vector3(-0.28f, 0.86f, 0.5f),
             {0.09f, 0.16f, 0.09f}, kSkin, hands->transform())
            ->transform()
            ->SetEulerAngles({90, 0, 0});
        Prop("HandR", engine::PrimitiveType::Capsule, kTeacherAt + Vector3(0.28f, 0.86f, 0.5f),
             {0.09f, 0.16f, 0.09f}, kSkin, hands->transform())
            ->transform()
            ->SetEulerAngles({90, 0, 0});
        hands->SetActive(false);
        level->hands = hands;

        // The queue faces +x; the pupil at the desk faces the teacher.
        auto* spawn = GameObject::Create("StudentSpawnPos", rt);
        spawn->transform()->SetPosition(kQueueHead);
        spawn->transform()->SetEulerAngles({0, 90, 0});
        level->studentSpawnPos = spawn->transform();
        auto* checking = GameObject::Create("StudentCheckingPos", rt);
        checking->transform()->SetPosition(kCheckingAt);
        checking->transform()->SetEulerAngles({0, 180, 0});
        level->studentCheckingPos = checking->transform();
        level->studentParent = GameObject::Create("Students", rt)->transform();
        level->studentPosGap = 0.8f;
        for (int k = 0; k <= kPaperBoxes; ++k)
            level->grades.push_back(Grade(k, rt));

        engine::Transform* ct = BuildLevelUi(level, root);

        // The paper flies from the pupil's hand (low, small, tilted) to the reading pose.
        auto* startPose = GameObject::Create("TestPaperStartPos", ct);
        Rect(startPose, {0.5f, 0.5f}, {40, -380}, {10, 10});
        startPose->transform()->SetLocalScale(Vector3(0.15f));
        startPose->transform()->SetLocalEulerAngles({0, 0, 30});
        level->testPaperStartPos = startPose->transform();
        auto* endPose = GameObject::Create("TestPaperEndPos", ct);
        Rect(endPose, {0.5f, 0.5f}, {0, 40}, {10, 10});
        level->testPaperEndPos = endPose->transform();

        auto* paperGo = Box("TestPaper", ct, {0.5f, 0.5f}, {0, 40}, {460, 560}, kPaperColour);
        paperGo->GetComponent<engine::Image>()->SetSprite(std::string(engine::sprites::kPaper));
        paperGo->GetComponent<engine::Image>()->SetRaycastTarget(false);
        auto* paper = paperGo->AddComponent<TestPaper>();
        paper->level = level;
        auto* pt = paperGo->transform();
        Term("PaperTitle", pt, {0.5f, 1}, {0, -30}, {420, 40}, "MTB_PaperTitle", 24)->SetColor(kInk);
        for (int i = 0; i < kPaperBoxes; ++i) {
            MarkImage* box = BuildBox(i, pt, root);
            box->testPaper = paper;
            paper->markImages.push_back(box);
        }
        auto* green = Picture("GreenFade", pt, {0, 0}, {470, 570}, Color(0.36f, 0.73f, 0.44f, 0.25f),
                              engine::sprites::kRounded);
        green->gameObject()->SetActive(false);
        paper->greenFade = green->gameObject();
        auto* debug = Label("MarkDebug", pt, {0.5f, 0}, {0, 18}, {420, 24}, "", 14);
        debug->SetColor(Color(0, 0, 0, 0.45f));
        paperGo->SetActive(false);
        level->testPaperObj = pt;
        level->testPaper = paper;

        // Verdict banners across the paper's top edge; they leave with the paper.
        auto* perfect = Box("PerfectMarking", pt, {0.5f, 1}, {0, 10}, {420, 80}, kGreen);
        perfect->GetComponent<engine::Image>()->SetRaycastTarget(false);
        Term("Text", perfect->transform(), {0.5f, 0.5f}, {0, 0}, {400, 70}, "MTB_Perfect", 34);
        perfect->SetActive(false);
        paper->perfectMarking = perfect;
        auto* bad = Box("BadMarking", pt, {0.5f, 1}, {0, 10}, {420, 80}, kRed);
        bad->GetComponent<engine::Image>()->SetRaycastTarget(false);
        Term("Text", bad->transform(), {0.5f, 0.5f}, {0, 0}, {400, 70}, "MTB_Bad", 34);
        bad->SetActive(false);
        paper->badMarking = bad;

        auto paperRef = engine::Ref<TestPaper>(paper);
        auto* buttons = GameObject::Create("MarkButtons", ct);
        Rect(buttons, {0.5f, 0}, {0, 110}, {460, 110});
        Button(
            names::RightButton, buttons->transform(), {0.5f, 0.5f}, {-115, 0}, {200, 96}, "Right", kGreen,
            [paperRef] {
                if (paperRef) paperRef->RightButton();
            },
            engine::sprites::kTick);
        Button(
            names::WrongButton, buttons->transform(), {0.5f, 0.5f}, {115, 0}, {200, 96}, "Wrong", kRed,
            [paperRef] {
                if (paperRef) paperRef->WrongButton();
            },
            engine::sprites::kCross);
        buttons->SetActive(false);
        paper->buttons = buttons;

        // Tutorial hints: each points at the one button that marks the box right.
        auto hint = [&](const char* name, const char* term, bool right) {
            auto* overlay = GameObject::Create(name, ct);
            Rect(overlay, {0.5f, 0}, {0, 110}, {460, 110});
            auto* note = Box("Hint", overlay->transform(), {0.5f, 0.5f}, {0, 110}, {460, 80}, kPanel);
            note->GetComponent<engine::Image>()->SetRaycastTarget(false);
            Term("HintText", note->transform(), {0.5f, 0.5f}, {0, 0}, {440, 70}, term, 22);
            Picture("Pointer", overlay->transform(), {right ? -115.0f : 115.0f, 64}, {40, 40}, uikit::kGold,
                    engine::sprites::kArrow)
                ->transform()
                ->SetLocalEulerAngles({0, 0, -90});
            if (right)
                Button(
                    names::RightButton, overlay->transform(), {0.5f, 0.5f}, {-115, 0}, {200, 96}, "Right",
                    kGreen,
                    [paperRef] {
                        if (paperRef) paperRef->RightButton();
                    },
                    engine::sprites::kTick);
            else
                Button(
                    names::WrongButton, overlay->transform(), {0.5f, 0.5f}, {115, 0}, {200, 96}, "Wrong",
                    kRed,
                    [paperRef] {
                        if (paperRef) paperRef->WrongButton();
                    },
                    engine::sprites::kCross);
            overlay->SetActive(false);
            return overlay;
        };
        level->rightTutorial = hint("RightTutorial", "MTB_TutorialRight", true);
        level->wrongTutorial = hint("WrongTutorial", "MTB_TutorialWrong", false);

        auto* startButton = Button(names::TapToStartButton, ct, {0.5f, 0}, {0, 170}, {340, 100},
                                   "MTB_TapToStart", kButton, {});
        startButton->onClick.Add([self, go = engine::Ref<GameObject>(startButton->gameObject())] {
            if (go) go->SetActive(false);
            if (self) self->TapToStartButton();
        });

        auto* pause = Box("ContinuePanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 420}, kPanel);
        Term("Title", pause->transform(), {0.5f, 1}, {0, -70}, {440, 80}, "MTB_Break", 32);
        Button(names::ContinueButton, pause->transform(), {0.5f, 0}, {0, 170}, {300, 80}, "Continue", kGreen,
               [self] {
                   if (self) self->ContinueButton();
               });
        Button(names::EndClassButton, pause->transform(), {0.5f, 0}, {0, 70}, {300, 70}, "EndClass", kRed,
               [self] {
                   if (self) self->EndClassButton();
               });
        pause->SetActive(false);
        level->continuePanel = pause;

        BuildCompletePanel(level, ct);

        // Free-hand marks on the boxes, classified while the paper is read.
        auto* recognizerGo = GameObject::Create("MarkRecognizer", rt);
        auto* recognizer = recognizerGo->AddComponent<GestureRecognition>();
        recognizer->lineTemplate = StrokeTemplate();
        recognizer->spriteLayer.value = 1 << kMarkTargetLayer;
        recognizer->textDebug = debug;
        recognizer->SelfChecking = false;
        level->markRecognizer = recognizer;

        level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->levelCompleteAudioClip = engine::ClipSynth::Bell();
        level->perfectMarkingAudioClip = engine::ClipSynth::Coin();
        level->badMarkingAudioClip = engine::ClipSynth::Buzzer();
        return root;
    });
}

std::shared_ptr<const MarkTheBoxLevelValues> MakeValues(int numberOfStudents) {
    auto values = std::make_shared<MarkTheBoxLevelValues>();
    values->numberOfStudents = numberOfStudents;
    values->SubjectTestSheet = MarkTheBoxSubjectQuestions::Shipped();
    return values;
}

void RegisterMarkTheBox() {
    if (engine::LayerMask::LayerToName(kMarkTargetLayer).empty())
        engine::LayerMask::SetLayerName(kMarkTargetLayer, "MarkTarget");
    if (!LevelTemplates::Find(LevelType::MarkTheBox)) {
        LevelTemplates::Register(
            {LevelType::MarkTheBox, MarkTheBoxTemplate(),
             [](const engine::Json& values, engine::JsonReader& reader, const std::string& context) {
                 int n = reader.Optional<int>(values, "numberOfStudents", 4, context);
                 if (n < 1) {
                     reader.Fail("numberOfStudents", "must be at least 1", context);
                     n = 4;
                 }
                 return std::shared_ptr<const ::LevelValues>(MakeValues(n));
             }});
    }
}

} // namespace content::lessons::markbox
