#include "content/classroom/ClassroomScene.h"

#include "content/checks/ChecksContent.h"
#include "content/medals/MedalsContent.h"
#include "content/selection/SelectionContent.h"
#include "content/shell/ShellContent.h"
#include "content/students/StudentModels.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/level/StandInLevel.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/LevelTemplates.h"

#include <functional>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::classroom {
namespace {

// One friendly palette for the room and the panels.
const Color kWall = Color::FromHex(0xF3E3C3);
const Color kFloor = Color::FromHex(0xB98B5E);
const Color kBoard = Color::FromHex(0x2F5D46);
const Color kDesk = Color::FromHex(0x8A5A36);
const Color kPanel = Color::FromHex(0x2B3A67);
const Color kButton = Color::FromHex(0xF2A541);
const Color kGreen = Color::FromHex(0x5BBA6F);
const Color kRed = Color::FromHex(0xE05A47);
const Color kSubjectColours[9] = {
    Color::FromHex(0x6C8EBF), Color::FromHex(0xE8A25C), Color::FromHex(0x7DBE7A),
    Color::FromHex(0xD46A6A), Color::FromHex(0x9B7BC8), Color::FromHex(0x4FB3BF),
    Color::FromHex(0xB08D57), Color::FromHex(0x5C7AEA), Color::FromHex(0xA0785A)};

GameObject* Prop(const char* name, engine::PrimitiveType type, Vector3 pos, Vector3 scale, Color colour,
                 engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>(type);
    r->SetMaterial(engine::Material::Create(colour, name));
    return go;
}

// A rect at (x, y) from its anchor, of size (w, h).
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

// A localized label: the term shows until the language tables have it.
engine::Localize* Term(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& term, int fontSize = 28) {
    auto* t = Label(name, parent, anchor, pos, size, term, fontSize);
    auto* loc = t->gameObject()->AddComponent<engine::Localize>();
    loc->SetTerm(term);
    return loc;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& term, Color c = kButton) {
    auto* go = UiBox(name, parent, anchor, pos, size, c);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(go->GetComponent<engine::Image>());
    Term("Label", go->transform(), {0.5f, 0.5f}, {0, 0}, size, term, 26);
    return b;
}

engine::Canvas* MakeCanvas(const char* name, int order, engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetReferenceResolution({540, 960});
    c->SetSortingOrder(order);
    return c;
}

engine::Prefab FaceTemplate(const char* name, Color frame) {
    return engine::Prefab(name, [name, frame] {
        auto* go = GameObject::Create(name);
        Rect(go, {0.5f, 0.5f}, {0, 0}, {70, 70});
        go->AddComponent<engine::Image>()->SetColor(frame);
        return go;
    });
}

// The day banner, bell bar and completion panel every graded level carries.
void BuildLevelUi(Level* level, GameObject* root) {
    auto* canvas = MakeCanvas("LevelCanvas", 10, root->transform());
    auto* ct = canvas->transform();

    // Day banner across the top, with up to five dots.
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

    // Bell bar under the banner.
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

    level->FineText = Label("FineText", ct, {0.5f, 0.5f}, {0, 260}, {200, 40}, "-$10", 32)->gameObject();
    level->FineText->GetComponent<engine::Text>()->SetColor(kRed);
    level->FineText->SetActive(false);

    // Completion panel.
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
        Term("CorrectText", pt, {0.5f, 1}, {0, -280}, {440, 40}, "CorrectChoices", 26);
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
    panel->stopButton = MakeButton(names::StopButton, pt, {0.5f, 0}, {0, 160}, {300, 70}, "GetMore", kGreen);
    panel->buttonText =
        Label("Amount", panel->stopButton->transform(), {0.5f, 0.5f}, {0, -20}, {280, 30}, "+$0", 22);

    auto* claim = MakeButton(names::ClaimButton, pt, {0.5f, 0}, {0, 70}, {220, 60}, "Claim");
    claim->onClick.Add([ref = engine::Ref<Level>(level)] {
        if (ref) ref->ClaimButton();
    });
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
}

engine::Prefab StandInTemplate() {
    return engine::Prefab("StandInClass", [] {
        auto* root = GameObject::Create("StandInClass");
        auto* level = root->AddComponent<StandInLevel>();
        level->tasks = 3;

        auto* camPos = GameObject::Create("CamPos", root->transform());
        camPos->transform()->SetPosition({0, 2.6f, -4.2f});
        camPos->transform()->SetEulerAngles({12, 0, 0});
        level->camPos = camPos->transform();
        auto* roomPos = GameObject::Create("RoomPos", root->transform());
        level->roomPos = roomPos->transform();

        // The teacher at the desk: body, head.
        auto* teacher = GameObject::Create("MaleTeacher", root->transform());
        Prop("Body", engine::PrimitiveType::Capsule, {1.4f, 0.9f, 2.2f}, {0.5f, 0.8f, 0.5f},
             Color::FromHex(0x3B6EA5), teacher->transform());
        Prop("Head", engine::PrimitiveType::Sphere, {1.4f, 1.95f, 2.2f}, Vector3(0.38f),
             Color::FromHex(0xE9C29B), teacher->transform());
        level->maleTeach = teacher;
        auto* female = GameObject::Create("FemaleTeacher", root->transform());
        Prop("Body", engine::PrimitiveType::Capsule, {1.4f, 0.9f, 2.2f}, {0.5f, 0.8f, 0.5f},
             Color::FromHex(0xC0504D), female->transform());
        Prop("Head", engine::PrimitiveType::Sphere, {1.4f, 1.95f, 2.2f}, Vector3(0.38f),
             Color::FromHex(0xD9A77E), female->transform());
        level->femaleTeach = female;
        level->teacherCam = GameObject::Create("TeacherCam", root->transform());
        level->teacherCam->SetActive(false);

        BuildLevelUi(level, root);
        auto* canvas = root->transform()->Find("LevelCanvas");
        auto* board = UiBox("Question", canvas, {0.5f, 0.5f}, {0, 120}, {420, 120}, kBoard);
        board->GetComponent<engine::Image>()->SetRaycastTarget(false);
        level->questionText = Label("Sum", board->transform(), {0.5f, 0.5f}, {0, 0}, {400, 100}, "", 48);
        level->rightButton =
            MakeButton(names::RightButton, canvas, {0.5f, 0}, {-110, 140}, {190, 80}, "Right", kGreen);
        level->wrongButton =
            MakeButton(names::WrongButton, canvas, {0.5f, 0}, {110, 140}, {190, 80}, "Wrong", kRed);
        return root;
    });
}

// One room per subject (in SubjectType order): wall colour and posters.
engine::Prefab RoomTemplate(int subject) {
    return engine::Prefab("Room" + std::to_string(subject), [subject] {
        auto* room = GameObject::Create("Room" + std::to_string(subject));
        const Color c = kSubjectColours[subject];
        Prop("Poster", engine::PrimitiveType::Quad, {-2.6f, 2.2f, 3.95f}, {1.0f, 0.7f, 1}, c,
             room->transform());
        Prop("Poster", engine::PrimitiveType::Quad, {2.6f, 2.2f, 3.95f}, {1.0f, 0.7f, 1}, c,
             room->transform());
        Prop("Rug", engine::PrimitiveType::Plane, {0, 0.01f, 0.5f}, {0.4f, 1, 0.25f}, c, room->transform());
        return room;
    });
}

GameObject* PanelWithButton(const char* name, engine::Transform* parent, const char* title,
                            const char* buttonName, const char* buttonTerm, std::function<void()> onClick) {
    auto* go = UiBox(name, parent, {0.5f, 0.5f}, {0, 0}, {480, 400}, kPanel);
    Term("Title", go->transform(), {0.5f, 1}, {0, -60}, {440, 60}, title, 34);
    auto* b = MakeButton(buttonName, go->transform(), {0.5f, 0}, {0, 80}, {260, 70}, buttonTerm);
    b->onClick.Add(std::move(onClick));
    go->SetActive(false);
    return go;
}

} // namespace

void RegisterLevelTemplates() {
    if (!LevelTemplates::StandIn())
        LevelTemplates::RegisterStandIn({LevelType::AskTheClass, StandInTemplate(), {}});
    checks::RegisterCheckLevels();
}

void BuildClassroomScene(engine::Scene&) {
    shell::BuildPersistentObjects();
    RegisterLevelTemplates();

    // The room: floor, walls, board, teacher's desk and two rows of pupils' desks.
    auto* room = GameObject::Create("Classroom");
    auto* rt = room->transform();
    Prop("Floor", engine::PrimitiveType::Plane, {0, 0, 0}, {0.8f, 1, 0.9f}, kFloor, rt);
    Prop("BackWall", engine::PrimitiveType::Box, {0, 2, 4}, {8, 4, 0.1f}, kWall, rt);
    Prop("LeftWall", engine::PrimitiveType::Box, {-4, 2, 0}, {0.1f, 4, 9}, kWall, rt);
    Prop("RightWall", engine::PrimitiveType::Box, {4, 2, 0}, {0.1f, 4, 9}, kWall, rt);
    Prop("Blackboard", engine::PrimitiveType::Box, {0, 2.2f, 3.9f}, {3.2f, 1.4f, 0.05f}, kBoard, rt);
    Prop("TeacherDesk", engine::PrimitiveType::Box, {1.4f, 0.45f, 2.8f}, {1.6f, 0.9f, 0.8f}, kDesk, rt);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Prop("PupilDesk", engine::PrimitiveType::Box, {-1.6f + 1.6f * col, 0.35f, 0.6f - 1.4f * row},
                 {1.0f, 0.7f, 0.6f}, kDesk, rt);

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 2.6f, -4.2f});
    camGo->transform()->SetEulerAngles({12, 0, 0});
    camGo->AddComponent<engine::Camera>()->SetFieldOfView(60);
    auto* brain = camGo->AddComponent<engine::CameraBrain>();

    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* gmGo = GameObject::Create("GameManager");
    auto* gm = gmGo->AddComponent<GameManager>();
    gm->mainCam = camGo;
    gm->mainCamBlend = brain;
    for (int s = 0; s < kSubjectTypeCount; ++s)
        gm->roomTemplates.push_back(RoomTemplate(s));
    gm->studentModelTemplates = content::students::StudentModelTemplates();
    content::medals::BuildMedalsAndLeaderboard();
    DayCatalogueResult catalogue = DayCatalogue::Load();
    if (!catalogue.ok)
        for (const std::string& e : catalogue.errors)
            engine::Log::Error(e);
    gm->days = std::move(catalogue.days);

    // Flow panels.
    auto* canvas = MakeCanvas("FlowCanvas", 50);
    auto* ct = canvas->transform();
    engine::Ref<GameManager> ref(gm);
    auto* next = UiBox("NextLevelPanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 520}, kPanel);
    gm->nextLevelPanel = next;
    gm->classCompleteText =
        Term("ClassComplete", next->transform(), {0.5f, 1}, {0, -60}, {440, 60}, "ClassComplete", 34)
            ->gameObject();
    gm->dayCompleteText =
        Term("DayComplete", next->transform(), {0.5f, 1}, {0, -60}, {440, 60}, "DayComplete", 34)
            ->gameObject();
    auto* skinImg =
        UiBox("SkinImg", next->transform(), {0.5f, 0.5f}, {0, 40}, {160, 160}, Color(1, 1, 1, 0.2f));
    gm->nextLevelPanelSkinImg = skinImg->GetComponent<engine::Image>();
    gm->nextLevelPanelSwapButton =
        UiBox("SwapButton", next->transform(), {0.5f, 0.5f}, {0, -80}, {200, 50}, kGreen);
    gm->nextLevelPanelUnlockSkinButton =
        UiBox("UnlockSkinButton", next->transform(), {0.5f, 0.5f}, {0, -80}, {200, 50}, kGreen);
    auto* mid = MakeButton(names::NextMidDay, next->transform(), {0.5f, 0}, {0, 70}, {260, 70}, "NextClass");
    mid->onClick.Add([ref] {
        if (ref) ref->NextLevelPanelNextButtonMidDay();
    });
    auto* end = MakeButton(names::NextEndDay, next->transform(), {0.5f, 0}, {0, 70}, {260, 70}, "Continue");
    end->onClick.Add([ref] {
        if (ref) ref->NextLevelPanelNextButtonEndDay();
    });
    gm->nextLevelButtonMidDay = mid->gameObject();
    gm->nextLevelButtonEndDay = end->gameObject();
    next->SetActive(false);

    gm->ShopMenuPanel =
        PanelWithButton("ShopMenuPanel", ct, "NextDay", names::TapToContinue, "TapToContinue", [ref] {
            if (ref) ref->TapToContinueShopMenuPanel();
        });
    gm->startMenu =
        PanelWithButton("StartMenu", ct, "StartDay", names::StartMenuContinue, "TapToContinue", [ref] {
            if (ref) ref->TapToContinueShopMenuPanel();
        });

    auto* school = MakeButton("SchoolButton", ct, {1, 1}, {-70, -150}, {110, 60}, "School", kGreen);
    school->onClick.Add([ref] {
        if (ref) ref->OnClickSchoolIdleGame();
    });
    gm->AdsSchoolAds = UiBox("AdBadge", school->transform(), {1, 1}, {-8, -8}, {24, 24}, kRed);

    auto* adCanvas = MakeCanvas("AdLoadingCanvas", 800);
    UiBox("Shade", adCanvas->transform(), {0.5f, 0.5f}, {0, 0}, {540, 960}, Color(0, 0, 0, 0.6f));
    gm->adLoadingCounter = Label("Counter", adCanvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 120}, "3", 96);
    adCanvas->SetEnabled(false);
    gm->adLoadingCanvas = adCanvas;

    // Teacher and class choice, the new-game panel, outfits and the shop.
    content::selection::InstallInto(gm);
}

} // namespace content::classroom
