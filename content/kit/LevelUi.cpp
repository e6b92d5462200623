#include "content/kit/LevelUi.h"

#include "content/kit/builders/Palette.h"
#include "content/kit/builders/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/Portrait.h"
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

// The one completion panel of every graded level (declared here, built below
// beside its face slots).
void BuildCompletionPanel(Level* level, engine::Transform* ct);

void BuildPlain(Level* level, engine::Transform* ct) {
    const LookColours& colours = ColoursOf(LevelUiLook::Plain);
    // The same width as the classroom look's banner: the corners hold the
    // school button and the cash.
    auto* dayGo = UiBox("DayBar", ct, kTop, {0, -44}, {280, 68}, colours.panel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    dayBar->dayText = Term("DayText", dayGo->transform(), kCentre, {0, 12}, {260, 32}, "DayNumber", 26);
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-64.0f + 32.0f * i, -16};
        dayBar->dotsBg.push_back(
            UiBox("DotBg", dayGo->transform(), kCentre, p, {20, 20}, Color(1, 1, 1, 0.3f), sprites::kCircle));
        dayBar->dots.push_back(AppearingDot(
            UiBox("Dot", dayGo->transform(), kCentre, p, {20, 20}, colours.button, sprites::kCircle)));
    }
    dayGo->SetActive(false);
    level->dayBar = dayBar;

    auto* bellGo = UiBox("BellBar", ct, kTop, {-16, -104}, {248, 24}, Color(0, 0, 0, 0.35f));
    auto* bell = bellGo->AddComponent<BellBar>();
    bell->fillBar = BellFill(bellGo->transform(), {248, 24}, colours.green, sprites::kRounded);
    bell->fillBarUnitParent = Node("Units", bellGo->transform(), kCentre, {0, 0}, {248, 24})->transform();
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

    BuildCompletionPanel(level, ct);
}

// Lays a pupil's face on the completion panel in a row by arrival. A pupil's
// portrait pulls a happy face beside a tick and a sad one beside a cross; a
// bare face picture (features only) gets a head-coloured disc behind it.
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
        engine::Transform* faceT = t->childCount() > 0 ? t->GetChild(0) : nullptr;
        auto* face = faceT ? faceT->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (face && sprites::ParsePortraitId(face->sprite())) {
            face->SetSprite(sprites::WithPortraitFace(face->sprite(), tick ? engine::FaceExpression::Happy
                                                                           : engine::FaceExpression::Sad));
            return;
        }
        auto* disc = Icon("Disc", t, kCentre, {0, 0}, {70, 70}, sprites::kCircle, pal::Get(pal::kSkinLight));
        disc->transform()->SetAsFirstSibling();
    }

    bool tick = true;
};

// A face slot: the face picture first (the panel sets its sprite), then a
// tick or cross badge in the corner, so the mark never rests on colour alone.
engine::Prefab FaceSlotTemplate(const char* name, bool tick, const LookColours& colours) {
    const Color badgeColour = tick ? colours.green : colours.red;
    return engine::Prefab(name, [name, tick, badgeColour] {
        auto* go = GameObject::Create(name);
        Rect(go, kCentre, {0, 0}, {72, 72});
        Icon("Face", go->transform(), kCentre, {0, 0}, {72, 72}, sprites::kFaces[1]);
        auto* badge =
            Icon("Badge", go->transform(), kCentre, {27, -27}, {30, 30}, sprites::kCircle, badgeColour);
        Icon("Mark", badge->transform(), kCentre, {0, 0}, {20, 20}, tick ? sprites::kTick : sprites::kCross);
        go->AddComponent<FaceSlot>()->tick = tick;
        return go;
    });
}

// The completion panel every graded level shows, whatever its look: stars,
// the row of faces each with its tick or cross (and "+N" for pupils beyond
// the four faces), the count in the level's words, salary, fines and net,
// the multiplier bar with a pointer over the zones, "Get more" with its
// amount on a line of its own, and the plain claim.
void BuildCompletionPanel(Level* level, engine::Transform* ct) {
    const LookColours& colours = ColoursOf(LevelUiLook::Classroom);
    auto* panelGo = UiBox("LevelCompletePanel", ct, kCentre, {0, 0}, {480, 780}, colours.panel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, kTop, {0, -46}, {400, 50}, "ClassComplete", TextStyle(34).Bold().OneLine());
    panel->starsParent = Node("Stars", pt, kTop, {0, -118}, {300, 80});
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
    panel->characterFacesParent = Node("Faces", pt, kTop, {0, -206}, {340, 80})->transform();
    panel->faceImgTemplateTick = FaceSlotTemplate("FaceTick", true, colours);
    panel->faceImgTemplateCross = FaceSlotTemplate("FaceCross", false, colours);
    panel->moreFacesText = Label("MoreFaces", pt, kTop, {204, -206}, {56, 40}, "", TextStyle(24).Bold());
    // The level's sentence (the term it names) is kept for the level; the
    // player reads the count line in the level's own words in its place.
    panel->correctChoicesText =
        Term("CorrectText", pt, kTop, {0, -270}, {430, 38}, "CorrectChoices", TextStyle(24).OneLine());
    panel->correctChoicesText->gameObject()->SetActive(false);
    panel->countText =
        Term("CountText", pt, kTop, {0, -270}, {430, 38}, "CorrectChoices", TextStyle(24).OneLine());
    // Money lines with a coin beside them, fines in coral.
    Icon("RewardCoin", pt, kTop, {-110, -316}, {30, 30}, sprites::kCoin);
    panel->RewardText = Label("RewardText", pt, kTop, {10, -316}, {200, 36}, "+$0", 28);
    panel->FineText =
        Label("FineText", pt, kTop, {10, -354}, {200, 36}, "-$0", TextStyle(28).Colour(colours.red));
    auto* net = UiBox("NetReward", pt, kTop, {0, -406}, {260, 56}, pal::Get(pal::kGreen, 0.25f),
                      sprites::kRounded, Taps::Ignore);
    Icon("NetCoin", net->transform(), kCentre, {-92, 0}, {38, 38}, sprites::kCoin);
    panel->NetRewardText = Label("NetRewardText", net->transform(), kCentre, {16, 0}, {180, 48}, "+$0",
                                 TextStyle(36).Bold().Colour(colours.star));
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg = Icon("Grade", pt, {1, 1}, {-46, -46}, {56, 56}, sprites::kStar, colours.star);

    // The zones sit in a dark frame; the arrow travels the zones only, so
    // every stop lands on one of them. The pointer is a chalk needle through
    // the zones under a yellow head, readable on every zone colour.
    auto* barGo =
        UiBox("MultiplierBar", pt, kBottom, {0, 262}, {404, 44}, pal::Get(pal::kInk), sprites::kNone);
    panel->multiplierBar = barGo;
    panel->bar = Rect(GameObject::Create("Track", barGo->transform()), kCentre, {0, 0}, {400, 44});
    BuildZones(panel, barGo->transform(), colours, sprites::kNone, TextStyle(22).Bold());
    panel->arrow = Rect(GameObject::Create("Arrow", barGo->transform()), kCentre, {0, 0}, {30, 80});
    auto* at = panel->arrow->transform();
    Icon("Needle", at, kCentre, {0, -4}, {6, 52}, sprites::kSquare, pal::Get(pal::kChalk));
    auto* head = Icon("Head", at, kCentre, {0, 30}, {30, 26}, sprites::kArrow, colours.star);
    head->transform()->SetLocalEulerAngles({0, 0, -90}); // points down at the zones

    // "Get more": its caption, and under it the amount the arrow's zone pays.
    panel->stopButton =
        MakeButton(names::Stop, pt, kBottom, {0, 160}, {300, 86}, "", colours.green, {}, ClassroomButton());
    Term("Caption", panel->stopButton->transform(), kCentre, {0, 16}, {270, 34}, "Result_GetMore",
         TextStyle(26).Bold().OneLine());
    panel->buttonText = Label("Amount", panel->stopButton->transform(), kCentre, {0, -18}, {270, 32}, "+$0",
                              TextStyle(26).Bold().Colour(colours.star).OneLine());
    MakeButton(
        names::Claim, pt, kBottom, {0, 62}, {220, 60}, "Claim", colours.button,
        [ref = engine::Ref<Level>(level)] {
            if (ref) ref->ClaimButton();
        },
        ClassroomButton());
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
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

    BuildCompletionPanel(level, ct);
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
