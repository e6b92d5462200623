#include "content/attendance/AttendanceContent.h"

#include "content/skins/SkinsContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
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
#include "game/levels/attendance/CheckAttendanceLevel.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <functional>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::attendance {
namespace {

const Color kPanel = Color::FromHex(0x2B3A67);
const Color kButton = Color::FromHex(0xF2A541);
const Color kGreen = Color::FromHex(0x5BBA6F);
const Color kRed = Color::FromHex(0xE05A47);
const Color kBanner = Color::FromHex(0x2F5D46);
const Color kFaceFrame = Color::FromHex(0xFFFBEA);

// Pupils and teacher share it: seated idles, standing, two raised-hand poses, reactions.
constexpr const char* kClassController = R"({
  "parameters": [
    {"name": "RaiseHand", "type": "Int", "default": 0},
    {"name": "SitIdle", "type": "Float", "default": 1},
    {"name": "StandIdle", "type": "Bool", "default": false},
    {"name": "Happy", "type": "Trigger"},
    {"name": "Sad", "type": "Trigger"}
  ],
  "defaultState": "SitIdle",
  "states": [
    {"name": "SitIdle", "length": 2.0, "loop": true},
    {"name": "StandIdle", "length": 2.0, "loop": true},
    {"name": "RaiseHand1", "length": 1.0, "loop": true},
    {"name": "RaiseHand2", "length": 1.0, "loop": true},
    {"name": "Happy", "length": 1.0, "loop": false},
    {"name": "Sad", "length": 1.0, "loop": false}
  ],
  "transitions": [
    {"from": "Any", "to": "RaiseHand1", "canTransitionToSelf": false,
     "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 1}]},
    {"from": "Any", "to": "RaiseHand2", "canTransitionToSelf": false,
     "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 2}]},
    {"from": "Any", "to": "Happy", "canTransitionToSelf": false, "conditions": [{"parameter": "Happy", "mode": "If"}]},
    {"from": "Any", "to": "Sad", "canTransitionToSelf": false, "conditions": [{"parameter": "Sad", "mode": "If"}]},
    {"from": "RaiseHand1", "to": "SitIdle", "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 0}]},
    {"from": "RaiseHand2", "to": "SitIdle", "conditions": [{"parameter": "RaiseHand", "mode": "Equals", "threshold": 0}]},
    {"from": "Happy", "to": "SitIdle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "SitIdle", "hasExitTime": true, "exitTime": 1.0}
  ]
})";

std::shared_ptr<const engine::AnimatorController> ClassController() {
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        std::string error;
        auto c = engine::AnimatorController::FromJson(kClassController, "CheckAttendanceClass", &error);
        if (!c) engine::Log::Error("CheckAttendanceClass controller: " + error);
        return c;
    }();
    return controller;
}

// Where seat i stands: the outer desks of the front row, then the back row,
// then the middle ones; further seats fill rows behind.
Vector3 SeatPosition(int i) {
    static const Vector3 kDesks[] = {{-1.6f, 0, 0},    {1.6f, 0, 0}, {-1.6f, 0, -1.4f},
                                     {1.6f, 0, -1.4f}, {0, 0, 0},    {0, 0, -1.4f}};
    if (i < 6) return kDesks[i];
    const int row = 2 + (i - 6) / 3, col = (i - 6) % 3;
    return {-1.6f + 1.6f * col, 0, -1.4f * row};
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

GameObject* UiBox(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                  Color c) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    go->AddComponent<engine::Image>()->SetColor(c);
    return go;
}

engine::Text* Label(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    const std::string& text, int fontSize = 28) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetRaycastTarget(false);
    return t;
}

engine::Localize* Term(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& term, int fontSize = 28) {
    auto* t = Label(name, parent, anchor, pos, size, term, fontSize);
    auto* loc = t->gameObject()->AddComponent<engine::Localize>();
    loc->SetTerm(term);
    return loc;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& term, Color c, std::function<void()> onClick) {
    auto* go = UiBox(name, parent, anchor, pos, size, c);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(go->GetComponent<engine::Image>());
    Term("Label", go->transform(), {0.5f, 0.5f}, {0, 0}, size, term, 26);
    b->onClick.Add(std::move(onClick));
    return b;
}

engine::Prefab FaceTemplate(const char* name, Color frame) {
    return engine::Prefab(name, [name, frame] {
        auto* go = GameObject::Create(name);
        Rect(go, {0.5f, 0.5f}, {0, 0}, {70, 70});
        go->AddComponent<engine::Image>()->SetColor(frame);
        return go;
    });
}

// Day banner, bell bar and fine text, as every graded level has them.
engine::Transform* BuildLevelUi(Level* level, GameObject* root) {
    auto* canvasGo = GameObject::Create("LevelCanvas", root->transform());
    canvasGo->AddComponent<engine::RectTransform>();
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({540, 960});
    canvas->SetSortingOrder(10);
    auto* ct = canvasGo->transform();

    auto* dayGo = UiBox("DayBar", ct, {0.5f, 1}, {0, -40}, {360, 64}, kPanel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    dayBar->dayText = Term("DayText", dayGo->transform(), {0.5f, 0.5f}, {0, 10}, {340, 32}, "DayNumber", 26);
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-80.0f + 40.0f * i, -16};
        dayBar->dotsBg.push_back(
            UiBox("DotBg", dayGo->transform(), {0.5f, 0.5f}, p, {20, 20}, Color(1, 1, 1, 0.3f)));
        auto* dot = UiBox("Dot", dayGo->transform(), {0.5f, 0.5f}, p, {20, 20}, kButton);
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

    auto* bellGo = UiBox("BellBar", ct, {0.5f, 1}, {0, -100}, {300, 24}, Color(0, 0, 0, 0.35f));
    auto* bell = bellGo->AddComponent<BellBar>();
    auto* fill = UiBox("Fill", bellGo->transform(), {0.5f, 0.5f}, {0, 0}, {300, 24}, kGreen);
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
    auto* bellIcon = UiBox("BellIcon", bellGo->transform(), {1, 0.5f}, {24, 0}, {36, 36}, kButton);
    bell->bellSound = GameObject::Create("BellRing", bellIcon->transform());
    bell->bellSound->SetActive(false);
    level->bellBar = bell;
    level->schoolBellBar = bellGo->transform();

    level->FineText = Label("FineText", ct, {0.5f, 0.5f}, {0, 180}, {200, 40}, "-$10", 32)->gameObject();
    level->FineText->GetComponent<engine::Text>()->SetColor(kRed);
    level->FineText->SetActive(false);
    return ct;
}

void BuildCompletePanel(Level* level, engine::Transform* ct) {
    auto* panelGo = UiBox("LevelCompletePanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 720}, kPanel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, {0.5f, 1}, {0, -50}, {440, 50}, "ClassComplete", 36);
    panel->starsParent = GameObject::Create("Stars", pt);
    Rect(panel->starsParent.get(), {0.5f, 1}, {0, -120}, {300, 70});
    for (int i = 0; i < 3; ++i) {
        UiBox("StarBg", panel->starsParent->transform(), {0.5f, 0.5f}, {-90.0f + 90.0f * i, 0}, {64, 64},
              Color(1, 1, 1, 0.2f));
        auto* star = UiBox("Star", panel->starsParent->transform(), {0.5f, 0.5f}, {-90.0f + 90.0f * i, 0},
                           {64, 64}, Color::FromHex(0xFFD23F));
        star->SetActive(false);
        panel->filledStars.push_back(star);
    }
    auto* faces = GameObject::Create("Faces", pt);
    Rect(faces, {0.5f, 1}, {0, -210}, {340, 80});
    panel->characterFacesParent = faces->transform();
    panel->faceImgTemplateTick = FaceTemplate("FaceTick", kGreen);
    panel->faceImgTemplateCross = FaceTemplate("FaceCross", kRed);
    panel->correctChoicesText =
        Term("CorrectText", pt, {0.5f, 1}, {0, -280}, {440, 40}, "questions answered correctly.", 26);
    panel->RewardText = Label("RewardText", pt, {0.5f, 1}, {0, -330}, {440, 36}, "+$0", 28);
    panel->FineText = Label("FineText", pt, {0.5f, 1}, {0, -370}, {440, 36}, "-$0", 28);
    panel->NetRewardText = Label("NetRewardText", pt, {0.5f, 1}, {0, -420}, {440, 44}, "+$0", 36);
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg =
        UiBox("Grade", pt, {1, 1}, {-50, -50}, {60, 60}, kButton)->GetComponent<engine::Image>();

    // Multiplier bar: 400 wide, zones x2 | x3 | x5 | x3 | x2.
    auto* barGo = UiBox("MultiplierBar", pt, {0.5f, 0}, {0, 230}, {400, 40}, Color::FromHex(0x1B2545));
    panel->bar = barGo->GetComponent<engine::RectTransform>();
    const float edges[] = {-200, -120, -40, 40, 120, 200};
    const int mult[] = {2, 3, 5, 3, 2};
    for (int i = 0; i < 5; ++i) {
        panel->zones.push_back({edges[i], edges[i + 1], mult[i]});
        const Color zc = mult[i] == 5 ? kGreen : mult[i] == 3 ? kButton : kRed;
        auto* z = UiBox("Zone", barGo->transform(), {0.5f, 0.5f}, {(edges[i] + edges[i + 1]) / 2, 0},
                        {edges[i + 1] - edges[i] - 2, 36}, zc);
        z->GetComponent<engine::Image>()->SetRaycastTarget(false);
        Label("x", z->transform(), {0.5f, 0.5f}, {0, 0}, {60, 30}, "x" + std::to_string(mult[i]), 20);
    }
    auto* arrowGo = UiBox("Arrow", barGo->transform(), {0.5f, 0.5f}, {0, 30}, {14, 30}, Color::White());
    arrowGo->GetComponent<engine::Image>()->SetRaycastTarget(false);
    panel->arrow = arrowGo->GetComponent<engine::RectTransform>();
    auto ref = engine::Ref<Level>(level);
    panel->stopButton =
        MakeButton("StopButton", pt, {0.5f, 0}, {0, 160}, {300, 70}, "GetMore", kGreen, [ref] {
            if (ref) ref->TripleClaimButton();
        });
    panel->buttonText =
        Label("Amount", panel->stopButton->transform(), {0.5f, 0.5f}, {0, -20}, {280, 30}, "+$0", 22);
    MakeButton("ClaimButton", pt, {0.5f, 0}, {0, 70}, {220, 60}, "Claim", kButton, [ref] {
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
    go->SetActive(false);
    return cam;
}

// The teacher at the front, facing the class, with a state machine for the verdict.
GameObject* TeacherFigure(CharacterType type, engine::Transform* parent) {
    Teacher* teacher = content::skins::BuildTeacher(type, parent);
    GameObject* go = teacher->gameObject();
    go->transform()->SetLocalPosition({1.2f, 0, 2.3f});
    go->transform()->SetEulerAngles({0, 200, 0});
    auto* anim = go->GetComponent<engine::Animator>();
    if (!anim) anim = go->AddComponent<engine::Animator>();
    anim->SetController(ClassController());
    teacher->animator = anim;
    go->SetActive(false);
    return go;
}

engine::ParticleSystem* Burst(const char* name, engine::Transform* parent, Color colour, const char* sprite) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition({0, 1.6f, 0});
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->startColor = colour;
    p->startSize = 0.25f;
    p->startSpeed = 1.5f;
    p->coneAngle = 60;
    p->gravityModifier = -0.05f;
    p->bursts.push_back({0, 12});
    p->sprite = sprite;
    return p;
}

CheckAttendanceTuning ShippedTuning() {
    CheckAttendanceTuningResult loaded = CheckAttendanceTuningLoader::Load();
    if (loaded.ok) return loaded.tuning;
    // The loader named the problem; the level still plays on a plain room of four.
    engine::Log::Error("Check attendance: using the built-in room of four seats");
    CheckAttendanceTuning fallback;
    fallback.noOfStudents = 4;
    fallback.seats = {"Seat0", "Seat1", "Seat2", "Seat3"};
    return fallback;
}

} // namespace

engine::Prefab CheckAttendanceTemplate(const CheckAttendanceTuning& tuning) {
    return engine::Prefab("CheckAttendance", [tuning] {
        auto* root = GameObject::Create("CheckAttendance");
        auto* level = root->AddComponent<CheckAttendanceLevel>();
        auto self = engine::Ref<CheckAttendanceLevel>(level);
        level->type = LevelType::CheckAttendance;
        level->noOfStudents = tuning.noOfStudents;
        level->studentAnimController = ClassController();
        auto* rt = root->transform();

        auto* camPos = GameObject::Create("CamPos", rt);
        camPos->transform()->SetPosition({0, 2.6f, -4.2f});
        camPos->transform()->SetEulerAngles({12, 0, 0});
        level->camPos = camPos->transform();
        level->roomPos = GameObject::Create("RoomPos", rt)->transform();
        level->maleTeach = TeacherFigure(CharacterType::Male, rt);
        level->femaleTeach = TeacherFigure(CharacterType::Female, rt);

        // Views: the teacher at the desk, the class from the front while calling.
        level->teacherCam = VCam("TeacherCam", rt, {0, 2.6f, -4.2f}, {12, 0, 0}, 20)->gameObject();
        level->askingCamPos = VCam("AskingCam", rt, {0, 2.5f, 3.3f}, {22, 180, 0}, 10)->transform();

        auto* seats = GameObject::Create("Seats", rt);
        for (std::size_t i = 0; i < tuning.seats.size(); ++i) {
            auto* seatGo = GameObject::Create(tuning.seats[i], seats->transform());
            seatGo->transform()->SetLocalPosition(SeatPosition(static_cast<int>(i)));
            auto* seat = seatGo->AddComponent<CheckAttendanceStudent>();
            seat->modelPos = GameObject::Create("ModelPos", seatGo->transform())->transform();
            auto* arrow = Prop("Arrow", engine::PrimitiveType::Box, {0, 2.0f, 0}, Vector3(0.18f),
                               Color::FromHex(0xFFD23F), seatGo->transform());
            arrow->transform()->SetLocalEulerAngles({45, 0, 45});
            arrow->SetActive(false);
            seat->arrow = arrow->transform();
            level->students.push_back(seat);
        }

        level->smileyParticle = Burst("SmileyParticle", rt, Color::FromHex(0xFFD23F), "circle");
        level->questionMarkParticle = Burst("QuestionMarkParticle", rt, Color::FromHex(0x9B7BC8), "circle");

        engine::Transform* ct = BuildLevelUi(level, root);

        // The verdict tint over the whole screen; never catches a tap.
        auto* border = UiBox("FadeScreenBorder", ct, {0.5f, 0.5f}, {0, 0}, {540, 960}, Color(0, 0, 0, 0));
        level->fadeScreenBorder = border->GetComponent<engine::Image>();
        level->fadeScreenBorder->SetRaycastTarget(false);
        level->rightColor = Color(0.36f, 0.73f, 0.44f, 0.35f);
        level->wrongColor = Color(0.88f, 0.35f, 0.28f, 0.35f);
        {
            Color c = level->rightColor;
            c.a = 0;
            level->fadeScreenBorder->SetColor(c);
        }

        // The call banner grows in the middle of the screen, then rises under the bell bar.
        level->questionBannerStartPos = GameObject::Create("BannerStart", ct)->transform();
        Rect(level->questionBannerStartPos->gameObject(), {0.5f, 0.5f}, {0, 60}, {10, 10});
        level->questionBannerEndPos = GameObject::Create("BannerEnd", ct)->transform();
        Rect(level->questionBannerEndPos->gameObject(), {0.5f, 0.5f}, {0, 290}, {10, 10});
        auto* banner = UiBox("QuestionBanner", ct, {0.5f, 0.5f}, {0, 290}, {500, 150}, kBanner);
        banner->GetComponent<engine::Image>()->SetRaycastTarget(false);
        auto* frame = UiBox("FaceFrame", banner->transform(), {0, 0.5f}, {75, 0}, {120, 120}, kFaceFrame);
        frame->GetComponent<engine::Image>()->SetRaycastTarget(false);
        auto* pic = UiBox("StudentPic", frame->transform(), {0.5f, 0.5f}, {0, 0}, {104, 104}, Color::White());
        level->studentPic = pic->GetComponent<engine::Image>();
        level->studentPic->SetSprite(std::string(engine::sprites::kFaces[0]));
        level->studentPic->SetRaycastTarget(false);
        level->questionBannerText = Term("QuestionText", banner->transform(), {0.5f, 0.5f}, {65, 0},
                                         {340, 130}, "CA_TakeAttendance", 30);
        banner->SetActive(false);
        level->questionBanner = banner->transform();

        auto* start = MakeButton(names::StartButton, ct, {0.5f, 0}, {0, 150}, {320, 90}, "CA_TakeAttendance",
                                 kButton, [self] {
                                     if (self) self->AskTheClassButton();
                                 });
        level->askTheClassQuestionButton = start->gameObject();

        level->RightButton = MakeButton(names::PresentButton, ct, {0.5f, 0}, {-115, 140}, {200, 86},
                                        "CA_Present", kGreen, [self] {
                                            if (self) self->PresentButtonPressed();
                                        });
        level->WrongButton =
            MakeButton(names::AbsentButton, ct, {0.5f, 0}, {115, 140}, {200, 86}, "CA_Absent", kRed, [self] {
                if (self) self->AbsentButtonPressed();
            });
        level->RightButton->gameObject()->SetActive(false);
        level->WrongButton->gameObject()->SetActive(false);

        auto* pause = UiBox("ContinuePanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 420}, kPanel);
        Term("Title", pause->transform(), {0.5f, 1}, {0, -70}, {440, 80}, "CA_Break", 32);
        MakeButton(names::ContinueButton, pause->transform(), {0.5f, 0}, {0, 170}, {300, 80}, "Continue",
                   kGreen, [self] {
                       if (self) self->ContinueButton();
                   });
        MakeButton(names::EndClassButton, pause->transform(), {0.5f, 0}, {0, 70}, {300, 70}, "EndClass", kRed,
                   [self] {
                       if (self) self->EndClassButton();
                   });
        pause->SetActive(false);
        level->continuePanel = pause;

        BuildCompletePanel(level, ct);

        level->questionAppearAudioClip = engine::ClipSynth::Whoosh();
        level->correctAnswerAudioClip = engine::ClipSynth::Coin();
        level->wrongAnswerAudioClip = engine::ClipSynth::Buzzer();
        level->kidsClapAudioClip = engine::ClipSynth::Cheer();
        level->maleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->femaleHurrayAudioClip = engine::ClipSynth::Cheer();
        level->levelCompleteAudioClip = engine::ClipSynth::Bell();
        level->idleExpressions = {Expression::Idle, Expression::Nerd};
        level->talkingExpressions = {Expression::Mouth, Expression::TeethFace};
        level->correctAnswerExpressions = {Expression::Happy, Expression::HappyTeeth};
        level->wrongAnswerExpressions = {Expression::Sad, Expression::Shocked};
        return root;
    });
}

void RegisterCheckAttendance() {
    if (!LevelTemplates::Find(LevelType::CheckAttendance)) {
        const CheckAttendanceTuning tuning = ShippedTuning();
        LevelTemplates::Register(
            {LevelType::CheckAttendance, CheckAttendanceTemplate(tuning),
             [defaultCount = tuning.noOfStudents](const engine::Json& values, engine::JsonReader& reader,
                                                  const std::string& context) {
                 auto v = std::make_shared<CheckAttendanceLevelValues>();
                 v->noOfStudents = reader.Optional<int>(values, "noOfStudents", defaultCount, context);
                 if (v->noOfStudents < 1) {
                     reader.Fail("noOfStudents", "must be at least 1", context);
                     v->noOfStudents = defaultCount;
                 }
                 return std::shared_ptr<const ::LevelValues>(v);
             }});
    }
}

} // namespace content::attendance
