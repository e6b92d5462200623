#include "content/medals/MedalsContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/medals/LeaderboardManager.h"
#include "game/medals/MedalBar.h"
#include "game/medals/MedalsManager.h"

#include <functional>

namespace content::medals {

namespace {
namespace pal = engine::palette;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr float kRowHeight = 72.0f;

engine::RectTransform* Rect(GameObject* go, Vector2 anchoredPos, Vector2 size,
                            Vector2 anchor = Vector2(0.5f)) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(anchoredPos);
    rt->SetSizeDelta(size);
    return rt;
}

GameObject* Node(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    Rect(go, pos, size);
    return go;
}

engine::Image* AddImage(GameObject* go, std::string_view sprite, Color color, bool hits = false) {
    auto* img = go->AddComponent<engine::Image>();
    img->SetSprite(std::string(sprite));
    img->SetColor(color);
    img->SetRaycastTarget(hits);
    return img;
}

GameObject* ImageNode(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                      std::string_view sprite, Color color) {
    GameObject* go = Node(name, parent, pos, size);
    AddImage(go, sprite, color);
    return go;
}

engine::Text* TextNode(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                       int fontSize, Color color, const std::string& term = {},
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    GameObject* go = Node(name, parent, pos, size);
    auto* text = go->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(align);
    text->SetRaycastTarget(false);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMaxSize(fontSize);
    text->SetResizeTextMinSize(fontSize / 2);
    if (!term.empty()) go->AddComponent<engine::Localize>()->SetTerm(term);
    return text;
}

GameObject* ButtonNode(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                       Color color, const std::string& term, std::function<void()> onClick,
                       std::string_view sprite = {}) {
    GameObject* go = Node(name, parent, pos, size);
    auto* img = AddImage(go, sprite.empty() ? engine::sprites::kRounded : sprite, color, true);
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(img);
    button->onClick.Add(std::move(onClick));
    if (!term.empty())
        TextNode("Label", go->transform(), Vector2(0), size - Vector2(16, 8), 26, pal::Get(pal::kCream),
                 term);
    return go;
}

// A full-screen dimmer that blocks what lies under the panel, and its window.
GameObject* Panel(const std::string& name, engine::Transform* parent, Vector2 windowSize,
                  GameObject*& window) {
    GameObject* panel = GameObject::Create(name, parent);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    AddImage(panel, engine::sprites::kSquare, pal::Get(pal::kNavy, 0.65f), true);
    window = ImageNode("Window", panel->transform(), Vector2(0), windowSize, engine::sprites::kRounded,
                       pal::Get(pal::kCream));
    return panel;
}

GameObject* CloseButton(engine::Transform* window, Vector2 windowSize, std::function<void()> onClick) {
    return ButtonNode("Close", window, Vector2(windowSize.x / 2 - 30, windowSize.y / 2 - 30), Vector2(52),
                      pal::Get(pal::kCoral), {}, std::move(onClick), engine::sprites::kCross);
}

// Medal colours by MedalType value: a picture that reads at a glance.
Color MedalColor(int type) {
    static const unsigned kColors[] = {pal::kBlue, pal::kOrange, pal::kPurple, pal::kYellow};
    return pal::Get(kColors[type >= 0 && type < 4 ? type : 3]);
}

MedalBar* BuildMedalBar(engine::Transform* parent, int index, float y) {
    const Vector2 size(480, 150);
    GameObject* row = ImageNode("MedalBar" + std::to_string(index), parent, Vector2(0, y), size,
                                engine::sprites::kRounded, pal::Get(pal::kChalk));
    auto* bar = row->AddComponent<MedalBar>();
    engine::Transform* t = row->transform();
    ImageNode("Badge", t, Vector2(-180, 0), Vector2(104), engine::sprites::kCircle, MedalColor(index));
    bar->medalImg = AddImage(Node("MedalImg", t, Vector2(-180, 0), Vector2(68)), {}, pal::Get(pal::kCream));
    bar->nameText = TextNode("Name", t, Vector2(40, 44), Vector2(340, 40), 28, pal::Get(pal::kNavy), {},
                             engine::TextAnchor::MiddleLeft);
    bar->nameText->SetBold(true);
    bar->nameText->gameObject()->AddComponent<engine::Localize>();
    bar->taskText = TextNode("Task", t, Vector2(40, 4), Vector2(340, 44), 20, pal::Get(pal::kNavy, 0.8f), {},
                             engine::TextAnchor::MiddleLeft);
    bar->taskText->gameObject()->AddComponent<engine::Localize>();
    ImageNode("FillBg", t, Vector2(-10, -44), Vector2(260, 24), engine::sprites::kRounded,
              pal::Get(pal::kGrey));
    GameObject* fill = Node("Filler", t, Vector2(-10, -44), Vector2(260, 24));
    bar->filler = AddImage(fill, engine::sprites::kRounded, MedalColor(index));
    bar->filler->SetType(engine::Image::Type::Filled);
    bar->filler->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->filler->SetFillOrigin(0);
    bar->countText = TextNode("Count", t, Vector2(-10, -44), Vector2(120, 24), 20, pal::Get(pal::kNavy));

    bar->locked =
        ImageNode("Locked", t, Vector2(180, -44), Vector2(40), engine::sprites::kLock, pal::Get(pal::kGrey));
    engine::Ref<MedalBar> self(bar);
    bar->claim = ButtonNode("Claim", t, Vector2(180, -44), Vector2(110, 44), pal::Get(pal::kGreen),
                            "Medals_Claim", [self] {
                                if (self) self->Claim();
                            });
    bar->claimed = Node("Claimed", t, Vector2(180, -44), Vector2(110, 44));
    ImageNode("Tick", bar->claimed->transform(), Vector2(-36, 0), Vector2(36), engine::sprites::kTick,
              pal::Get(pal::kGreen));
    TextNode("Label", bar->claimed->transform(), Vector2(18, 0), Vector2(80, 40), 22, pal::Get(pal::kGreen),
             "Medals_Claimed");
    bar->locked->SetActive(true);
    bar->claim->SetActive(false);
    bar->claimed->SetActive(false);
    return bar;
}

LeaderboardItem* BuildRow(engine::Transform* parent, int index) {
    GameObject* row = Node("Row" + std::to_string(index), parent, Vector2(0), Vector2(460, kRowHeight - 8));
    auto* item = row->AddComponent<LeaderboardItem>();
    item->bgImg = AddImage(row, engine::sprites::kRounded, pal::Get(pal::kChalk));
    engine::Transform* t = row->transform();
    item->rankText = TextNode("Rank", t, Vector2(-170, 0), Vector2(100, 44), 24, pal::Get(pal::kNavy), {},
                              engine::TextAnchor::MiddleLeft);
    item->nameText = TextNode("Name", t, Vector2(-10, 0), Vector2(200, 44), 24, pal::Get(pal::kNavy), {},
                              engine::TextAnchor::MiddleLeft);
    ImageNode("Star", t, Vector2(120, 0), Vector2(30), engine::sprites::kStar, pal::Get(pal::kYellow));
    item->starText = TextNode("Stars", t, Vector2(182, 0), Vector2(90, 44), 24, pal::Get(pal::kNavy), {},
                              engine::TextAnchor::MiddleLeft);
    return item;
}

void BuildMedals(engine::Transform* root, MedalsManager* manager) {
    const Vector2 windowSize(520, 820);
    GameObject* window = nullptr;
    GameObject* panel = Panel("MedalsPanel", root, windowSize, window);
    engine::Transform* w = window->transform();
    TextNode("Title", w, Vector2(0, 360), Vector2(400, 60), 40, pal::Get(pal::kNavy), "Medals_Title")
        ->SetBold(true);
    engine::Ref<MedalsManager> self(manager);
    CloseButton(w, windowSize, [self] {
        if (self) self->ClosePanel();
    });
    for (int i = 0; i < 4; ++i)
        manager->medalbars.push_back(BuildMedalBar(w, i, 230.0f - 165.0f * i));
    manager->medalsPanel = panel;

    GameObject* popupWindow = nullptr;
    GameObject* popup = Panel("MedalUnlockPanel", root, Vector2(440, 480), popupWindow);
    engine::Transform* pw = popupWindow->transform();
    ImageNode("Glow", pw, Vector2(0, 40), Vector2(300), engine::sprites::kSunburst,
              pal::Get(pal::kYellow, 0.6f));
    manager->medalUnlockImg =
        AddImage(Node("MedalUnlockImg", pw, Vector2(0, 40), Vector2(150)), {}, pal::Get(pal::kYellow));
    TextNode("Title", pw, Vector2(0, 190), Vector2(380, 56), 36, pal::Get(pal::kNavy), "Medals_Unlocked")
        ->SetBold(true);
    engine::Ref<GameObject> popupRef(popup);
    ButtonNode("Ok", pw, Vector2(0, -170), Vector2(200, 64), pal::Get(pal::kGreen), "Medals_Ok", [popupRef] {
        SoundManager::PlayButtonClick();
        if (popupRef) popupRef->SetActive(false);
    });
    manager->medalUnlockPanel = popup;
    manager->animStartAudioClip = engine::ClipSynth::Cheer();
    panel->SetActive(false);
    popup->SetActive(false);
}

void BuildLeaderboard(engine::Transform* root, LeaderboardManager* board) {
    const Vector2 windowSize(520, 860);
    GameObject* window = nullptr;
    GameObject* panel = Panel("LeaderboardPanel", root, windowSize, window);
    engine::Transform* w = window->transform();
    TextNode("Title", w, Vector2(0, 380), Vector2(400, 60), 40, pal::Get(pal::kNavy), "Leaderboard_Title")
        ->SetBold(true);
    engine::Ref<LeaderboardManager> self(board);
    CloseButton(w, windowSize, [self] {
        if (self) self->ClosePanel();
    });

    // The podium of fixed top places with their star labels.
    const unsigned podium[] = {pal::kYellow, pal::kGrey, pal::kOrange};
    const float podiumX[] = {0, -160, 160};
    const float podiumH[] = {150, 120, 100};
    for (int i = 0; i < 3; ++i) {
        GameObject* place =
            ImageNode("Place" + std::to_string(i + 1), w, Vector2(podiumX[i], 180 + podiumH[i] / 2 - 60),
                      Vector2(140, podiumH[i]), engine::sprites::kRounded, pal::Get(podium[i]));
        TextNode("Rank", place->transform(), Vector2(0, podiumH[i] / 2 - 26), Vector2(120, 40), 30,
                 pal::Get(pal::kNavy), {})
            ->SetText("#" + std::to_string(i + 1));
        board->positionTexts.push_back(TextNode("Stars", place->transform(), Vector2(0, -podiumH[i] / 2 + 24),
                                                Vector2(130, 36), 22, pal::Get(pal::kNavy)));
    }

    GameObject* view = Node("Scroll", w, Vector2(0, -160), Vector2(480, 500));
    AddImage(view, engine::sprites::kRounded, pal::Get(pal::kSky, 0.35f), true);
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* content = GameObject::Create("Content", view->transform());
    auto* contentRt = content->AddComponent<engine::RectTransform>();
    contentRt->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    contentRt->SetPivot(Vector2(0.5f, 1));
    contentRt->SetSizeDelta(Vector2(0, kRowHeight * kLeaderboardRows));
    contentRt->SetAnchoredPosition(Vector2(0));
    scroll->SetContent(contentRt);
    for (int i = 0; i < kLeaderboardRows; ++i) {
        LeaderboardItem* row = BuildRow(content->transform(), i);
        auto* rt = row->GetComponent<engine::RectTransform>();
        rt->SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
        rt->SetAnchoredPosition(Vector2(0, -kRowHeight * (i + 0.5f)));
        board->leaderboardItems.push_back(row);
    }
    board->scroll = scroll;
    board->leaderboardPanel = panel;
    board->meBg = {std::string(engine::sprites::kRounded), pal::Get(pal::kYellow)};
    board->otherBg = {std::string(engine::sprites::kRounded), pal::Get(pal::kChalk)};
    board->animStartAudioClip = engine::ClipSynth::Whoosh();
    board->names = LeaderboardManager::LoadRivalNames();
    board->rowTemplate = LeaderboardRowTemplate();
    panel->SetActive(false);
}
} // namespace

engine::Prefab LeaderboardRowTemplate() {
    return engine::Prefab("Leaderboard/Row", [] { return BuildRow(nullptr, 0)->gameObject(); });
}

MedalsObjects BuildMedalsAndLeaderboard(int sortingOrder) {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    GameObject* root = GameObject::Create("MedalsCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(Vector2(540, 960));
    canvas->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<engine::RectTransform>()->Stretch();

    MedalsObjects out;
    out.medals = root->AddComponent<MedalsManager>();
    out.medals->medalDatabase = MedalDatabase::Load();
    out.leaderboard = root->AddComponent<LeaderboardManager>();
    BuildMedals(root->transform(), out.medals);
    BuildLeaderboard(root->transform(), out.leaderboard);
    return out;
}

} // namespace content::medals
