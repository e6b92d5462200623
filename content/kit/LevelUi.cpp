#include "content/kit/LevelUi.h"

#include "content/kit/builders/Palette.h"
#include "content/kit/builders/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"

#include <string>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::kit {
namespace {

namespace pal = engine::palette;
namespace sprites = engine::sprites;

// The colours of one look.
struct LookColours {
    Color panel, button, green, red, star;
};

const LookColours& ColoursOf(LevelUiLook look) {
    static const LookColours plain{kPanel, kButton, kGreen, kRed, kGold};
    static const LookColours classroom{pal::Get(pal::kNavy), pal::Get(pal::kBlue), pal::Get(pal::kGreen),
                                       pal::Get(pal::kCoral), pal::Get(pal::kYellow)};
    return look == LevelUiLook::Classroom ? classroom : plain;
}

// A day dot pops in (scale 0 to 1) as the day's classes go by.
engine::TweenAnimation* AppearingDot(GameObject* dot) {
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
    return anim;
}

// One segment of the bell bar's countdown.
engine::Prefab BellUnitTemplate() {
    return engine::Prefab("BellUnit", [] {
        auto* unit = GameObject::Create("BellUnit");
        Rect(unit, kCentre, {0, 0}, {8, 24});
        UiBox("Segment", unit->transform(), kCentre, {0, 0}, {6, 20}, Color(1, 1, 1, 0.5f), sprites::kNone);
        unit->SetActive(false);
        return unit;
    });
}

// The bell bar's green fill, emptied until the class runs.
engine::Image* BellFill(engine::Transform* bar, Vector2 size, Color c, std::string_view sprite) {
    auto* fill = UiBox("Fill", bar, kCentre, {0, 0}, size, c, sprite)->GetComponent<engine::Image>();
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    return fill;
}

// The multiplier bar's zones, 400 wide: x2 | x3 | x5 | x3 | x2.
void BuildZones(LevelCompletePanel* panel, engine::Transform* bar, const LookColours& colours,
                std::string_view sprite, const TextStyle& caption) {
    const float edges[] = {-200, -120, -40, 40, 120, 200};
    const int mult[] = {2, 3, 5, 3, 2};
    for (int i = 0; i < 5; ++i) {
        panel->zones.push_back({edges[i], edges[i + 1], mult[i]});
        const Color zc = mult[i] == 5 ? colours.green : mult[i] == 3 ? colours.button : colours.red;
        auto* z = UiBox("Zone", bar, kCentre, {(edges[i] + edges[i + 1]) / 2, 0},
                        {edges[i + 1] - edges[i] - 2, 36}, zc, sprite, Taps::Ignore);
        Label("x", z->transform(), kCentre, {0, 0}, {60, 30}, "x" + std::to_string(mult[i]), caption);
    }
}

// The stop button (the panel wires it to the arrow and the rewarded claim)
// and the claim button.
void BuildClaimButtons(Level* level, LevelCompletePanel* panel, engine::Transform* pt,
                       const LookColours& colours, const ButtonStyle& style) {
    panel->stopButton =
        MakeButton(names::Stop, pt, kBottom, {0, 160}, {300, 70}, "GetMore", colours.green, {}, style);
    panel->buttonText =
        Label("Amount", panel->stopButton->transform(), kCentre, {0, -20}, {280, 30}, "+$0", 22);
    MakeButton(
        names::Claim, pt, kBottom, {0, 70}, {220, 60}, "Claim", colours.button,
        [ref = engine::Ref<Level>(level)] {
            if (ref) ref->ClaimButton();
        },
        style);
}

void BuildPlain(Level* level, engine::Transform* ct) {
    const LookColours& colours = ColoursOf(LevelUiLook::Plain);
    auto* dayGo = UiBox("DayBar", ct, kTop, {0, -40}, {360, 64}, colours.panel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    dayBar->dayText = Term("DayText", dayGo->transform(), kCentre, {0, 10}, {340, 32}, "DayNumber", 26);
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-80.0f + 40.0f * i, -16};
        dayBar->dotsBg.push_back(
            UiBox("DotBg", dayGo->transform(), kCentre, p, {20, 20}, Color(1, 1, 1, 0.3f), sprites::kCircle));
        dayBar->dots.push_back(AppearingDot(
            UiBox("Dot", dayGo->transform(), kCentre, p, {20, 20}, colours.button, sprites::kCircle)));
    }
    dayGo->SetActive(false);
    level->dayBar = dayBar;

    auto* bellGo = UiBox("BellBar", ct, kTop, {0, -100}, {300, 24}, Color(0, 0, 0, 0.35f));
    auto* bell = bellGo->AddComponent<BellBar>();
    bell->fillBar = BellFill(bellGo->transform(), {300, 24}, colours.green, sprites::kRounded);
    bell->fillBarUnitParent = Node("Units", bellGo->transform(), kCentre, {0, 0}, {300, 24})->transform();
    bell->fillBarUnit = BellUnitTemplate();
    auto* bellIcon =
        UiBox("BellIcon", bellGo->transform(), {1, 0.5f}, {24, 0}, {36, 36}, colours.button, sprites::kBell);
    bell->bellSound = GameObject::Create("BellRing", bellIcon->transform());
    bell->bellSound->SetActive(false);
    level->bellBar = bell;
    level->schoolBellBar = bellGo->transform();

    level->FineText =
        Label("FineText", ct, kCentre, {0, 300}, {200, 40}, "-$10", TextStyle(32).Colour(colours.red))
            ->gameObject();
    level->FineText->SetActive(false);

    auto* panelGo = UiBox("LevelCompletePanel", ct, kCentre, {0, 0}, {480, 720}, colours.panel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, kTop, {0, -50}, {440, 50}, "ClassComplete", 36);
    panel->starsParent = Node("Stars", pt, kTop, {0, -120}, {300, 70});
    for (int i = 0; i < 3; ++i) {
        const Vector2 p{-90.0f + 90.0f * i, 0};
        auto* stars = panel->starsParent->transform();
        UiBox("StarBg", stars, kCentre, p, {64, 64}, Color(1, 1, 1, 0.2f), sprites::kStar);
        auto* star = UiBox("Star", stars, kCentre, p, {64, 64}, colours.star, sprites::kStar);
        star->SetActive(false);
        panel->filledStars.push_back(star);
    }
    panel->characterFacesParent = Node("Faces", pt, kTop, {0, -210}, {340, 80})->transform();
    panel->faceImgTemplateTick = FaceTemplate("FaceTick", colours.green);
    panel->faceImgTemplateCross = FaceTemplate("FaceCross", colours.red);
    panel->correctChoicesText = Term("CorrectText", pt, kTop, {0, -280}, {440, 40}, "CorrectChoices", 26);
    panel->RewardText = Label("RewardText", pt, kTop, {0, -330}, {440, 36}, "+$0", 28);
    panel->FineText = Label("FineText", pt, kTop, {0, -370}, {440, 36}, "-$0", 28);
    panel->NetRewardText = Label("NetRewardText", pt, kTop, {0, -420}, {440, 44}, "+$0", 36);
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg =
        UiBox("Grade", pt, {1, 1}, {-50, -50}, {60, 60}, colours.button)->GetComponent<engine::Image>();

    auto* barGo = UiBox("MultiplierBar", pt, kBottom, {0, 230}, {400, 40}, Color::FromHex(0x1B2545));
    panel->bar = barGo->GetComponent<engine::RectTransform>();
    panel->multiplierBar = barGo;
    BuildZones(panel, barGo->transform(), colours, sprites::kRounded, 20);
    panel->arrow = UiBox("Arrow", barGo->transform(), kCentre, {0, 30}, {14, 30}, Color::White(),
                         sprites::kArrow, Taps::Ignore)
                       ->GetComponent<engine::RectTransform>();
    BuildClaimButtons(level, panel, pt, colours, ButtonStyle{});
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
}

// Lays a pupil's face on the completion panel in a row by arrival, with a
// head-coloured disc behind it (the face sprites are features only).
class FaceSlot : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    void Start() override {
        engine::Transform* t = transform();
        engine::Transform* row = t->parent();
        const int count = row ? static_cast<int>(row->childCount()) : 1;
        const int index = t->GetSiblingIndex();
        constexpr float kStep = 84;
        if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({(index - (count - 1) / 2.0f) * kStep, 0});
        auto* disc = Icon("Disc", t, kCentre, {0, 0}, {70, 70}, sprites::kCircle, pal::Get(pal::kSkinLight));
        disc->transform()->SetAsFirstSibling();
    }
};

// A face slot: the face picture first (the panel sets its sprite), then a
// tick or cross badge in the corner, so the mark never rests on colour alone.
engine::Prefab FaceSlotTemplate(const char* name, bool tick, const LookColours& colours) {
    const Color badgeColour = tick ? colours.green : colours.red;
    return engine::Prefab(name, [name, tick, badgeColour] {
        auto* go = GameObject::Create(name);
        Rect(go, kCentre, {0, 0}, {70, 70});
        Icon("Face", go->transform(), kCentre, {0, 0}, {66, 66}, sprites::kFaces[1]);
        auto* badge =
            Icon("Badge", go->transform(), kCentre, {26, -26}, {30, 30}, sprites::kCircle, badgeColour);
        Icon("Mark", badge->transform(), kCentre, {0, 0}, {20, 20}, tick ? sprites::kTick : sprites::kCross);
        go->AddComponent<FaceSlot>();
        return go;
    });
}

void BuildClassroom(Level* level, engine::Transform* ct) {
    const LookColours& colours = ColoursOf(LevelUiLook::Classroom);
    // Day banner across the top, with up to five dots; narrow enough to leave
    // the top-left corner to the school button.
    auto* dayGo = UiBox("DayBar", ct, kTop, {0, -44}, {280, 68}, colours.panel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    dayBar->dayText =
        Term("DayText", dayGo->transform(), kCentre, {0, 12}, {260, 32}, "DayNumber", TextStyle(26).Bold());
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-64.0f + 32.0f * i, -16};
        dayBar->dotsBg.push_back(
            UiBox("DotBg", dayGo->transform(), kCentre, p, {18, 18}, Color(1, 1, 1, 0.3f), sprites::kCircle));
        dayBar->dots.push_back(AppearingDot(
            UiBox("Dot", dayGo->transform(), kCentre, p, {18, 18}, colours.star, sprites::kCircle)));
    }
    dayGo->SetActive(false);
    level->dayBar = dayBar;

    // Bell bar under the banner.
    auto* bellGo = UiBox("BellBar", ct, kTop, {-16, -104}, {248, 22}, pal::Get(pal::kNavy, 0.75f));
    auto* bell = bellGo->AddComponent<BellBar>();
    bell->fillBar = BellFill(bellGo->transform(), {240, 14}, colours.green, sprites::kNone);
    bell->fillBarUnitParent = Node("Units", bellGo->transform(), kCentre, {0, 0}, {240, 22})->transform();
    bell->fillBarUnit = BellUnitTemplate();
    auto* bellIcon =
        Icon("BellIcon", bellGo->transform(), {1, 0.5f}, {24, 0}, {34, 34}, sprites::kBell, colours.star);
    bell->bellSound = GameObject::Create("BellRing", bellIcon->transform());
    bell->bellSound->SetActive(false);
    level->bellBar = bell;
    level->schoolBellBar = bellGo->transform();

    level->FineText =
        Label("FineText", ct, kCentre, {0, 260}, {200, 40}, "-$10", TextStyle(32).Colour(colours.red))
            ->gameObject();
    level->FineText->SetActive(false);

    // Completion panel.
    auto* panelGo = UiBox("LevelCompletePanel", ct, kCentre, {0, 0}, {480, 720}, colours.panel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, kTop, {0, -50}, {400, 50}, "ClassComplete", TextStyle(36).Bold());
    panel->starsParent = Node("Stars", pt, kTop, {0, -122}, {300, 80});
    for (int i = 0; i < 3; ++i) {
        // The middle star stands a little higher and bigger, like a podium.
        const Vector2 at{-92.0f + 92.0f * i, i == 1 ? 8.0f : -4.0f};
        const Vector2 size = i == 1 ? Vector2{78, 78} : Vector2{64, 64};
        auto* stars = panel->starsParent->transform();
        Icon("StarBg", stars, kCentre, at, size, sprites::kStar, Color(1, 1, 1, 0.18f));
        auto* star = Icon("Star", stars, kCentre, at, size, sprites::kStar, colours.star)->gameObject();
        star->SetActive(false);
        panel->filledStars.push_back(star);
    }
    panel->characterFacesParent = Node("Faces", pt, kTop, {0, -214}, {340, 80})->transform();
    panel->faceImgTemplateTick = FaceSlotTemplate("FaceTick", true, colours);
    panel->faceImgTemplateCross = FaceSlotTemplate("FaceCross", false, colours);
    panel->correctChoicesText = Term("CorrectText", pt, kTop, {0, -282}, {420, 40}, "CorrectChoices", 26);
    // Money lines with a coin beside them, fines in coral.
    Icon("RewardCoin", pt, kTop, {-110, -330}, {30, 30}, sprites::kCoin);
    panel->RewardText = Label("RewardText", pt, kTop, {10, -330}, {200, 36}, "+$0", 28);
    panel->FineText =
        Label("FineText", pt, kTop, {10, -370}, {200, 36}, "-$0", TextStyle(28).Colour(colours.red));
    auto* net = UiBox("NetReward", pt, kTop, {0, -424}, {260, 56}, pal::Get(pal::kGreen, 0.25f),
                      sprites::kRounded, Taps::Ignore);
    Icon("NetCoin", net->transform(), kCentre, {-92, 0}, {38, 38}, sprites::kCoin);
    panel->NetRewardText = Label("NetRewardText", net->transform(), kCentre, {16, 0}, {180, 48}, "+$0",
                                 TextStyle(36).Bold().Colour(colours.star));
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg = Icon("Grade", pt, {1, 1}, {-46, -46}, {56, 56}, sprites::kStar, colours.star);

    // The zones sit in a dark frame; the arrow travels the zones only, so
    // every stop lands on one of them.
    auto* barGo =
        UiBox("MultiplierBar", pt, kBottom, {0, 230}, {404, 44}, pal::Get(pal::kInk), sprites::kNone);
    panel->bar = Rect(GameObject::Create("Track", barGo->transform()), kCentre, {0, 0}, {400, 44});
    panel->multiplierBar = barGo;
    BuildZones(panel, barGo->transform(), colours, sprites::kNone, TextStyle(22).Bold());
    panel->arrow = UiBox("Arrow", barGo->transform(), kCentre, {0, 30}, {12, 34}, colours.star,
                         sprites::kNone, Taps::Ignore)
                       ->GetComponent<engine::RectTransform>();
    BuildClaimButtons(level, panel, pt, colours, ClassroomButton());
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
}

} // namespace

void BuildLevelUi(Level* level, engine::Transform* canvas, LevelUiLook look) {
    if (look == LevelUiLook::Classroom)
        BuildClassroom(level, canvas);
    else
        BuildPlain(level, canvas);
}

engine::Prefab FaceTemplate(const char* name, Color frame) {
    return engine::Prefab(name, [name, frame] {
        auto* go = GameObject::Create(name);
        Rect(go, kCentre, {0, 0}, {70, 70});
        go->AddComponent<engine::Image>()->SetColor(frame);
        return go;
    });
}

} // namespace content::kit
