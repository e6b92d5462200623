/*
 * Builds the medals window, the popup for a newly unlocked medal and the leaderboard, all on one
 * canvas. BuildMedalsAndLeaderboard creates the canvas and puts both managers on its root;
 * BuildMedals and BuildLeaderboard then make the panels and store the parts in the managers'
 * fields. Pictures, names and counts that depend on the player are left blank for later. Panels
 * are switched off once they are complete, while the root with its managers stays on. Buttons lead
 * back to their manager or medal bar through checked references, except the popup's own button,
 * which closes the popup directly.
 */
#include "content/medals/MedalsContent.h"

#include "content/kit/builders/UiBuilders.h"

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
using namespace content::kit;

namespace {
namespace pal = engine::palette;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The distance from one leaderboard row to the next. A row itself is 8 less, so 64 high with a gap
// of 8, and the scroll content's height is worked out from the same number.
constexpr float kRowHeight = 72.0f;

// A text in the navy of the cream windows.
TextStyle Navy(int size, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    return TextStyle(size).Colour(pal::Get(pal::kNavy)).Align(align);
}

// A full-screen dimmer that blocks what lies under the panel, and its window.
GameObject* Panel(const std::string& name, engine::Transform* parent, Vector2 windowSize,
                  GameObject*& window) {
    // There are two results: the returned dimmer is what callers show and hide, and window
    // receives the box that their content goes into. The window ignores taps and the dimmer lies
    // behind it across the whole screen, so a tap beside a button ends there instead of on the
    // game.
    GameObject* panel =
        FullScreenImage(name, parent, pal::Get(pal::kNavy, 0.65f), engine::sprites::kSquare)->gameObject();
    window = UiBox("Window", panel->transform(), kCentre, Vector2(0), windowSize, pal::Get(pal::kCream),
                   engine::sprites::kRounded, Taps::Ignore);
    return panel;
}

// windowSize must be the size given to Panel, because the position is worked out from the window's
// centre. For 520 by 820 the cross sits at (230, 380), and being 52 wide it ends 4 inside the
// window's edges.
GameObject* CloseButton(engine::Transform* window, Vector2 windowSize, std::function<void()> onClick) {
    ButtonStyle cross;
    cross.sprite = engine::sprites::kCross;
    return MakeButton("Close", window, kCentre, Vector2(windowSize.x / 2 - 30, windowSize.y / 2 - 30),
                      Vector2(52), {}, pal::Get(pal::kCoral), std::move(onClick), cross)
        ->gameObject();
}

// A green button with a cream caption.
GameObject* GreenButton(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size,
                        const std::string& term, std::function<void()> onClick) {
    const ButtonStyle style{TextStyle(26).Colour(pal::Get(pal::kCream)), {16, 8}};
    return MakeButton(name, parent, kCentre, pos, size, term, pal::Get(pal::kGreen), std::move(onClick),
                      style)
        ->gameObject();
}

// Medal colours by MedalType value: a picture that reads at a glance.
Color MedalColor(int type) {
    // Values outside 0 to 3 take the last colour, so an unknown type still gets a valid one.
    // BuildMedalBar passes its index as the type, which ties the order of the bars to the order of
    // this table.
    static const unsigned kColors[] = {pal::kBlue, pal::kOrange, pal::kPurple, pal::kYellow};
    return pal::Get(kColors[type >= 0 && type < 4 ? type : 3]);
}

// Builds one medal's row and fills in the MedalBar's fields. The index sets the object's name and
// the colour of badge and progress bar; picture, name, task and count start empty.
MedalBar* BuildMedalBar(engine::Transform* parent, int index, float y) {
    const Vector2 size(480, 150);
    GameObject* row = UiBox("MedalBar" + std::to_string(index), parent, kCentre, Vector2(0, y), size,
                            pal::Get(pal::kChalk), engine::sprites::kRounded, Taps::Ignore);
    auto* bar = row->AddComponent<MedalBar>();
    engine::Transform* t = row->transform();
    Icon("Badge", t, kCentre, Vector2(-182, 0), Vector2(96), engine::sprites::kCircle, MedalColor(index));
    bar->medalImg = Icon("MedalImg", t, kCentre, Vector2(-182, 0), Vector2(64), {}, pal::Get(pal::kCream));
    bar->nameText = Label("Name", t, kCentre, Vector2(46, 46), Vector2(332, 36), {},
                          Navy(28, engine::TextAnchor::MiddleLeft).Bold().OneLine());
    // Name and task get a Localize component so they can show translated terms; the count has
    // none, as it is not a term.
    bar->nameText->gameObject()->AddComponent<engine::Localize>();
    bar->taskText =
        Label("Task", t, kCentre, Vector2(46, 4), Vector2(332, 44), {},
              TextStyle(20).Colour(pal::Get(pal::kNavy, 0.8f)).Align(engine::TextAnchor::MiddleLeft));
    bar->taskText->gameObject()->AddComponent<engine::Localize>();
    Icon("FillBg", t, kCentre, Vector2(-10, -44), Vector2(260, 24), engine::sprites::kRounded,
         pal::Get(pal::kGrey));
    // Has the same place and size as the grey FillBg made just before it, so the grey shows as the
    // part still to do. If one is moved or resized, the other has to follow.
    bar->filler = Icon("Filler", t, kCentre, Vector2(-10, -44), Vector2(260, 24), engine::sprites::kRounded,
                       MedalColor(index));
    // A Filled image is cut off at its fill amount instead of being squeezed, so progress can
    // change without touching the size of the rectangle.
    bar->filler->SetType(engine::Image::Type::Filled);
    bar->filler->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->filler->SetFillOrigin(0);
    bar->countText = Label("Count", t, kCentre, Vector2(-10, -44), Vector2(120, 24), {}, Navy(20));

    // The lock, the claim button and the claimed label share the centre (180, -44), so at most one
    // of them should be active at a time. They stand for the three stages of a medal.
    bar->locked = Icon("Locked", t, kCentre, Vector2(180, -44), Vector2(40), engine::sprites::kLock,
                       pal::Get(pal::kGrey))
                      ->gameObject();
    engine::Ref<MedalBar> self(bar);
    bar->claim = GreenButton("Claim", t, Vector2(180, -44), Vector2(110, 44), "Medals_Claim", [self] {
        if (self) self->Claim();
    });
    bar->claimed = Node("Claimed", t, kCentre, Vector2(180, -44), Vector2(110, 44));
    Icon("Tick", bar->claimed->transform(), kCentre, Vector2(-36, 0), Vector2(36), engine::sprites::kTick,
         pal::Get(pal::kGreen));
    Term("Label", bar->claimed->transform(), kCentre, Vector2(18, 0), Vector2(80, 40), "Medals_Claimed",
         TextStyle(22).Colour(pal::Get(pal::kGreen)));
    // A new bar starts as locked, which leaves exactly one of the three visible before the medal's
    // real state is applied.
    bar->locked->SetActive(true);
    bar->claim->SetActive(false);
    bar->claimed->SetActive(false);
    return bar;
}

// A row narrow enough that the player's copy, grown by a fifth as it climbs,
// still fits the list's clip. The star sits on a navy disc, so it reads on the
// player's yellow row as on the rivals' chalk ones.
LeaderboardItem* BuildRow(engine::Transform* parent, int index) {
    // The width follows from the clip: 396 grown by a fifth is 475.2, just inside the 480 wide
    // scroll view. A wider row would be cut off at the sides when enlarged.
    GameObject* row =
        UiBox("Row" + std::to_string(index), parent, kCentre, Vector2(0), Vector2(396, kRowHeight - 8),
              pal::Get(pal::kChalk), engine::sprites::kRounded, Taps::Ignore);
    auto* item = row->AddComponent<LeaderboardItem>();
    // The background is kept on the item because the player's row and the rivals' rows use
    // different ones, set as meBg and otherBg in BuildLeaderboard.
    item->bgImg = row->GetComponent<engine::Image>();
    engine::Transform* t = row->transform();
    const TextStyle left = Navy(24, engine::TextAnchor::MiddleLeft).Bold().OneLine();
    // The columns are laid out without overlap: rank from -190 to -94, name from -89 to 61, star
    // disc from 69 to 107 and count from 110 to 190. The row ends at 198, so widening one column
    // means moving its neighbours.
    item->rankText = Label("Rank", t, kCentre, Vector2(-142, 0), Vector2(96, 44), {}, left);
    item->nameText = Label("Name", t, kCentre, Vector2(-14, 0), Vector2(150, 44), {}, left);
    auto* disc = Icon("StarDisc", t, kCentre, Vector2(88, 0), Vector2(38), engine::sprites::kCircle,
                      pal::Get(pal::kNavy));
    Icon("Star", disc->transform(), kCentre, Vector2(0), Vector2(26), engine::sprites::kStar,
         pal::Get(pal::kYellow));
    item->starText = Label("Stars", t, kCentre, Vector2(150, 0), Vector2(80, 44), {}, left);
    return item;
}

void BuildMedals(engine::Transform* root, MedalsManager* manager) {
    const Vector2 windowSize(520, 820);
    GameObject* window = nullptr;
    GameObject* panel = Panel("MedalsPanel", root, windowSize, window);
    engine::Transform* w = window->transform();
    Term("Title", w, kCentre, Vector2(0, 360), Vector2(400, 60), "Medals_Title", Navy(40).Bold());
    engine::Ref<MedalsManager> self(manager);
    CloseButton(w, windowSize, [self] {
        if (self) self->ClosePanel();
    });
    // Bars are 150 high and 165 apart, at y 230, 65, -100 and -265, which leaves gaps of 15. They
    // are stored in index order, the same order as their colours.
    for (int i = 0; i < 4; ++i)
        manager->medalbars.push_back(BuildMedalBar(w, i, 230.0f - 165.0f * i));
    manager->medalsPanel = panel;

    GameObject* popupWindow = nullptr;
    // A panel of its own beside the medals panel and not inside it, so it can appear while the
    // medals window is closed.
    GameObject* popup = Panel("MedalUnlockPanel", root, Vector2(440, 480), popupWindow);
    engine::Transform* pw = popupWindow->transform();
    Icon("Glow", pw, kCentre, Vector2(0, 40), Vector2(300), engine::sprites::kSunburst,
         pal::Get(pal::kYellow, 0.6f));
    manager->medalUnlockImg =
        Icon("MedalUnlockImg", pw, kCentre, Vector2(0, 40), Vector2(150), {}, pal::Get(pal::kYellow));
    Term("Title", pw, kCentre, Vector2(0, 190), Vector2(380, 56), "Medals_Unlocked", Navy(36).Bold());
    engine::Ref<GameObject> popupRef(popup);
    // Closes the popup without going through the manager, which is why the click sound is played
    // here.
    GreenButton("Ok", pw, Vector2(0, -170), Vector2(200, 64), "Medals_Ok", [popupRef] {
        SoundManager::PlayButtonClick();
        if (popupRef) popupRef->SetActive(false);
    });
    manager->medalUnlockPanel = popup;
    manager->animStartAudioClip = engine::ClipSynth::Cheer();
    // Switched off last, once all the parts exist and the manager has its references; neither
    // panel shows until something opens it.
    panel->SetActive(false);
    popup->SetActive(false);
}

void BuildLeaderboard(engine::Transform* root, LeaderboardManager* board) {
    const Vector2 windowSize(520, 860);
    GameObject* window = nullptr;
    GameObject* panel = Panel("LeaderboardPanel", root, windowSize, window);
    engine::Transform* w = window->transform();
    Term("Title", w, kCentre, Vector2(0, 380), Vector2(400, 60), "Leaderboard_Title", Navy(40).Bold());
    engine::Ref<LeaderboardManager> self(board);
    CloseButton(w, windowSize, [self] {
        if (self) self->ClosePanel();
    });

    // The podium of fixed top places with their star labels.
    const unsigned podium[] = {pal::kYellow, pal::kGrey, pal::kOrange};
    // Index 0 is the first place, in the middle; the second stands to its left and the third to
    // its right. Colours and heights use the same index.
    const float podiumX[] = {0, -160, 160};
    const float podiumH[] = {150, 120, 100};
    for (int i = 0; i < 3; ++i) {
        // Adding half the height gives the blocks a common base at y 120 whatever their height:
        // the first has its centre at 195 and its top at 270, and the other tops are at 240 and
        // 220. The base stays 30 above the list, whose top is at -160 + 250 = 90.
        engine::Transform* place =
            UiBox("Place" + std::to_string(i + 1), w, kCentre, Vector2(podiumX[i], 180 + podiumH[i] / 2 - 60),
                  Vector2(140, podiumH[i]), pal::Get(podium[i]), engine::sprites::kRounded, Taps::Ignore)
                ->transform();
        Label("Rank", place, kCentre, Vector2(0, podiumH[i] / 2 - 26), Vector2(120, 40),
              "#" + std::to_string(i + 1), Navy(30));
        // A star beside the count, as on the rows.
        Icon("Star", place, kCentre, Vector2(-42, -podiumH[i] / 2 + 24), Vector2(24, 24),
             engine::sprites::kStar, pal::Get(pal::kNavy));
        // Counts and names are added once per place, so the same index in positionTexts and
        // podiumNameTexts means the same place.
        board->positionTexts.push_back(
            Label("Stars", place, kCentre, Vector2(12, -podiumH[i] / 2 + 24), Vector2(96, 36), {}, Navy(22)));
        // The holder's name stands on top of the block, like the winner on a podium.
        board->podiumNameTexts.push_back(Label("Name", place, kCentre, Vector2(0, podiumH[i] / 2 + 20),
                                               Vector2(150, 32), {}, Navy(22).Bold()));
    }

    // Left without Taps::Ignore, unlike the other boxes here, since a scroll list can be dragged
    // only where something catches the pointer.
    GameObject* view =
        UiBox("Scroll", w, kCentre, Vector2(0, -160), Vector2(480, 500), pal::Get(pal::kSky, 0.35f));
    // Cuts the rows off at the edges of the view; without it the long content would be drawn over
    // the podium and beyond the window.
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    // Clamped stops the list at its first and last row with no overshoot.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* content = GameObject::Create("Content", view->transform());
    auto* contentRt = content->AddComponent<engine::RectTransform>();
    // Anchored along the view's top edge with the pivot at the top, so the content takes the
    // view's width and extends downwards. The size delta's width of 0 means exactly as wide as the
    // view, and its height makes room for every row.
    contentRt->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    contentRt->SetPivot(Vector2(0.5f, 1));
    contentRt->SetSizeDelta(Vector2(0, kRowHeight * kLeaderboardRows));
    contentRt->SetAnchoredPosition(Vector2(0));
    scroll->SetContent(contentRt);
    for (int i = 0; i < kLeaderboardRows; ++i) {
        LeaderboardItem* row = BuildRow(content->transform(), i);
        auto* rt = row->GetComponent<engine::RectTransform>();
        rt->SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
        // The half step centres a row in its slot: row 0 is at -36, row 1 at -108. With 64 of the
        // 72 used, 4 remain free above and below.
        rt->SetAnchoredPosition(Vector2(0, -kRowHeight * (i + 0.5f)));
        board->leaderboardItems.push_back(row);
    }
    board->scroll = scroll;
    board->leaderboardPanel = panel;
    board->meBg = {std::string(engine::sprites::kRounded), pal::Get(pal::kYellow)};
    board->otherBg = {std::string(engine::sprites::kRounded), pal::Get(pal::kChalk)};
    board->animStartAudioClip = engine::ClipSynth::Whoosh();
    board->names = LeaderboardManager::LoadRivalNames();
    // Built by the same BuildRow as the list, so a row made from it looks the same as those in
    // place.
    board->rowTemplate = LeaderboardRowTemplate();
    panel->SetActive(false);
}
} // namespace

// Builds a row without a parent, so whoever instantiates it decides where it goes.
engine::Prefab LeaderboardRowTemplate() {
    return engine::Prefab("Leaderboard/Row", [] { return BuildRow(nullptr, 0)->gameObject(); });
}

MedalsObjects BuildMedalsAndLeaderboard(int sortingOrder) {
    // Declared before the first object is created and kept until the function returns, so the
    // whole canvas is built within this scope.
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    GameObject* root = MakeCanvas("MedalsCanvas", sortingOrder)->gameObject();

    MedalsObjects out;
    out.medals = root->AddComponent<MedalsManager>();
    out.medals->medalDatabase = MedalDatabase::Load();
    // Both managers sit on the root, not on their panels. Hiding a panel therefore does not switch
    // off its manager, which can still open it again.
    out.leaderboard = root->AddComponent<LeaderboardManager>();
    BuildMedals(root->transform(), out.medals);
    BuildLeaderboard(root->transform(), out.leaderboard);
    // The result holds plain pointers to components on the canvas root, so they are valid only as
    // long as that object exists.
    return out;
}

} // namespace content::medals
