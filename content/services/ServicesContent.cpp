#include "content/services/ServicesContent.h"

#include "content/kit/builders/UiBuilders.h"
#include "content/services/RatingContent.h"
#include "services/AdController.h"
#include "services/AdmobAds.h"
#include "services/AdsIds.h"
#include "services/AdsManager.h"
#include "services/CheckLogo.h"
#include "services/DeviceSettingsManager.h"
#include "services/GameDialogs.h"
#include "services/InappReviewManager.h"
#include "services/InternetCheck.h"
#include "services/NativeAdExitHandler.h"
#include "services/NativePopups.h"
#include "services/NotificationPermission.h"
#include "services/StandInAds.h"
#include "services/StandInNativeAd.h"
#include "services/TenjinSdkInitializer.h"
#include "services/ZPAnalysisManager.h"
#include "services/ZpAdmob.h"

#include "engine/core/Application.h"

#include "content/kit/builders/Props.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Palette.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::services {

using namespace content::kit;
namespace pal = engine::palette;

namespace {

// The program turns the stand-in ads on (unless --no-ads); scenes built
// elsewhere (tests) keep the facades' no-back-end results.
bool g_adsEnabled = false;

// Fills a button's middle with literal text and returns the label, so that a caller can keep the
// pointer and change the caption later. The 180x56 box fits the 200x70 dialog buttons with 10
// units to spare at each side and 7 above and below.
engine::Text* ButtonCaption(engine::Button* b, const std::string& text) {
    return Label("Label", b->transform(), kCentre, {0, 0}, {180, 56}, text,
                 TextStyle(28).Bold().OneLine().Colour(pal::Get(pal::kChalk)));
}

} // namespace

// Puts the native-popup bridge and the in-game dialogs on one root, then draws two separate
// canvases beneath it, the dialog card and the toast. The texts start empty, and GameDialogs
// receives pointers to the widgets.
engine::GameObject* BuildNativePopups() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create(NativePopups::BridgeGoName);
    root->AddComponent<NativePopups>();
    auto* dialogs = root->AddComponent<GameDialogs>();

    // The dialog card: the system's own look, plain and centred, over a dim screen.
    auto* panel = MakeCanvas("DialogPanel", kDialogSortingOrder, root->transform())->gameObject();
    FullScreenImage("Dim", panel->transform(), pal::Get(pal::kNavy, 0.7f));
    auto* card =
        UiBox("Card", panel->transform(), kCentre, {0, 0}, {460, 300}, pal::Get(pal::kChalk))->transform();
    const engine::Color navy = pal::Get(pal::kNavy);
    dialogs->title = Label("Title", card, kCentre, {0, 95}, {420, 56}, "", TextStyle(34).Bold().Colour(navy));
    dialogs->message = Label("Message", card, kCentre, {0, 20}, {420, 90}, "", TextStyle(26).Colour(navy));
    // OK stands right and Cancel left. At x = 105 and -105 with a width of 200 they cover 5 to 205
    // and -205 to -5, which leaves a gap of 10 units and stays inside the card's half width of
    // 230. Neither gets a click handler here; GameDialogs is handed the buttons themselves.
    auto* ok =
        MakeButton("DialogOkButton", card, kCentre, {105, -95}, {200, 70}, "", pal::Get(pal::kBlue), nullptr);
    auto* cancel = MakeButton("DialogCancelButton", card, kCentre, {-105, -95}, {200, 70}, "",
                              pal::Get(pal::kGrey), nullptr);
    dialogs->okButton = ok;
    dialogs->okLabel = ButtonCaption(ok, "");
    dialogs->cancelButton = cancel;
    dialogs->cancelLabel = ButtonCaption(cancel, "");
    dialogs->panel = panel;

    // The toast has its own canvas beside the dialog panel, not inside it, so it can appear
    // without the dim screen and does not depend on whether the panel is active.
    auto* toastCanvas = MakeCanvas("Toast", kDialogSortingOrder, root->transform());
    // Taps pass through the strip, so a toast does not block the buttons it happens to cover.
    auto* strip = UiBox("Strip", toastCanvas->transform(), kBottom, {0, 160}, {440, 64},
                        pal::Get(pal::kNavy, 0.9f), engine::sprites::kRounded, Taps::Ignore);
    dialogs->toastText = Label("Text", strip->transform(), kCentre, {0, 0}, {420, 56}, "",
                               TextStyle(24).Colour(pal::Get(pal::kChalk)));
    dialogs->toast = toastCanvas->gameObject();
    return root;
}

// Only stores the flag. BuildAdSide reads it once, so it has to be set before the first
// BuildServiceObjects call; after that the object is found by name and not rebuilt, and a change
// here neither adds nor removes the ad components.
void SetAdsEnabled(bool enabled) {
    g_adsEnabled = enabled;
}
bool AdsEnabled() {
    return g_adsEnabled;
}

namespace {

// The stand-in SDK's screens: the full-screen card and the banner and MREC placeholders.
StandInAdScreen* BuildStandInScreens(engine::GameObject* root) {
    // Sits on the root and not on the card, so its own life does not hang on the card being
    // active. The two SDK pointers are still unset when this function returns; BuildAdSide fills
    // them in.
    auto* screen = root->AddComponent<StandInAdScreen>();
    const engine::Color navy = pal::Get(pal::kNavy);
    const engine::Color chalk = pal::Get(pal::kChalk);

    auto* card = MakeCanvas("AdCard", kAdCardSortingOrder, root->transform())->gameObject();
    FullScreenImage("Backdrop", card->transform(), pal::Get(pal::kNavy, 0.96f));
    auto* frame =
        UiBox("Frame", card->transform(), kCentre, {0, 0}, {480, 720}, pal::Get(pal::kPurple))->transform();
    Term("Advertisement", frame, kTop, {0, -70}, {440, 70}, "Ad_Title",
         TextStyle(46).Bold().Colour(chalk).OneLine());
    auto* screenBox = UiBox("Screen", frame, kCentre, {0, 10}, {420, 380}, chalk)->transform();
    // The badge carries its own colours: left white, its letters stay white on purple.
    Icon("Badge", screenBox, kCentre, {0, 70}, {120, 120}, engine::sprites::kAdBadge);
    screen->kindText = Label("Kind", screenBox, kCentre, {0, -40}, {400, 60}, "", TextStyle(26).Colour(navy));
    screen->countdownText =
        Label("Countdown", screenBox, kCentre, {0, -120}, {300, 80}, "", TextStyle(56).Bold().Colour(navy));
    auto* close =
        MakeButton("AdCloseButton", frame, kBottom, {0, 70}, {240, 76}, "", pal::Get(pal::kBlue), nullptr);
    screen->closeButton = close;
    screen->closeLabel = ButtonCaption(close, "Close");
    screen->card = card;

    // Placeholders never catch taps: the game's own buttons stay reachable.
    auto* banners = MakeCanvas("AdBanners", kBannerSortingOrder, root->transform());
    auto* banner = UiBox("BannerPlaceholder", banners->transform(), kBottom, {0, 32}, {400, 60},
                         pal::Get(pal::kGrey, 0.95f), engine::sprites::kRounded, Taps::Ignore);
    screen->bannerLabel =
        Label("Label", banner->transform(), kCentre, {0, 0}, {380, 50}, "", TextStyle(22).Colour(navy));
    screen->banner = banner;
    // The offset leads to the box's centre, so half the height is taken off: 275 / 2 = 137.5 units
    // above kMrecFoot. The lower edge then lies exactly kMrecFoot below the top of the screen,
    // whatever value that constant has.
    auto* mrec = UiBox("MrecPlaceholder", banners->transform(), kTop, {0, -(kMrecFoot - 275.0f / 2)},
                       {330, 275}, pal::Get(pal::kGrey, 0.95f), engine::sprites::kRounded, Taps::Ignore);
    screen->mrecLabel =
        Label("Label", mrec->transform(), kCentre, {0, 0}, {300, 120}, "", TextStyle(26).Colour(navy));
    screen->mrec = mrec;

    // An opened collapsible network banner: large at the bottom until the player collapses it.
    auto* open = UiBox("CollapsibleBanner", banners->transform(), kBottom, {0, 170}, {460, 320},
                       pal::Get(pal::kGrey, 0.97f), engine::sprites::kRounded);
    // With its centre 170 above the bottom edge and a height of 320, the box reaches from 10 to
    // 330 and hides the smaller banner placeholder at 2 to 62.
    Term("Label", open->transform(), kCentre, {0, 40}, {420, 120}, "Ad_Collapsible",
         TextStyle(28).Colour(navy));
    // This box is built without Taps::Ignore, unlike the two placeholders, because it carries a
    // button that the player has to reach.
    auto* collapse = MakeButton("AdCollapseButton", open->transform(), kTop, {0, -36}, {200, 56}, "",
                                pal::Get(pal::kBlue), nullptr);
    Term("Label", collapse->transform(), kCentre, {0, 0}, {180, 56}, "Ad_Collapse",
         TextStyle(28).Bold().OneLine().Colour(chalk));
    screen->collapseButton = collapse;
    screen->collapsible = open;
    return screen;
}

} // namespace

// Returns an object named AdController in both cases. With ads off it holds only the device-tier
// and frame-rate components, so a lookup of the AdController component on it gives null although
// the object exists.
engine::GameObject* BuildAdSide() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("AdController");
    // Has to outlive scene changes: BuildServiceObjects searches for this object by name, and if
    // it were gone the next scene would build a second set of ad components.
    engine::DontDestroyOnLoad(root);
    auto* tiers = root->AddComponent<DeviceSettingsManager>();
    root->AddComponent<AutoFrameRateManager>();
    if (!g_adsEnabled) {
        // No controller to apply the tier at its start-up: the tier still decides the switches.
        tiers->applyAtStart = true;
        return root;
    }
    const StandInAdSettings settings = StandInAdSettings::Load();
    auto fullScreen = std::make_shared<StandInFullScreen>();
    auto sdk = std::make_shared<StandInMediationSdk>(settings, fullScreen);
    auto network = std::make_shared<StandInNetworkSdk>(settings, fullScreen);
    StandInAdScreen* screen = BuildStandInScreens(root);
    // The screen gets the very SDK objects that the controller and the network components use
    // below, so what it draws and what they request refer to the same state.
    screen->sdk = sdk;
    screen->network = network;
    auto* controller = root->AddComponent<AdController>();
    controller->sdk = sdk;
    controller->adStatus = AdStatus::Live;
    // Mediation shows no banner at start-up, since the banner at the bottom of the screen comes
    // from the network component set up further down.
    controller->showBannerOnIntialization = false;
    // The MREC by computed place at the top, 70 dp down: under the HUD's first
    // row, above the reward panels that show it (content::kit::kMrecFoot).
    controller->customMrecPosition = true;
    controller->MrecPosition = CustomMrecPos::Top;
    // The rating panels hand good ratings to the review component on the controller's object.
    InappReviewManager::EnsureOn(root)->service =
        std::make_shared<StandInReviewService>(StandInReviewSettings::Load());

    // The ad network: the bottom banner and app-open ads (by remote switch) and the collapsible banner.
    const AdBuildSettings& ids = AdsIds::Settings();
    auto* zp = root->AddComponent<ZpAdmob>();
    zp->sdk = network;
    zp->bannerId = ids.networkBannerId;
    zp->appOpenID = ids.networkAppOpenId;
    zp->bannerSize = BannerType::AnchoredBannerAutoHeight;
    zp->bannerPosition = NetworkBannerPosition::Bottom;
    // Registered with the ads facade below only if an AdsManager object already exists.
    // BuildPersistentObjects creates that object before it calls BuildServiceObjects, and that
    // order makes the lookup succeed.
    auto* collapsible = root->AddComponent<AdmobAds>();
    collapsible->sdk = network;
    collapsible->testAds = false;
    // Looked up by object: inside a scene's build the facade has not woken yet.
    if (engine::GameObject* go = engine::Runtime::Current().Find("AdsManager"))
        if (auto* ads = go->GetComponent<AdsManager>()) ads->admobAds.Register(collapsible, root);
    return root;
}

// Opens no build scope of its own, unlike the process-wide builders. The board hangs under the
// given parent and goes away with it.
engine::GameObject* BuildNativeAdBoard(engine::Transform* parent, engine::Vector3 at, float yaw) {
    namespace k = content::kit;
    auto* root = engine::GameObject::Create("NativeAdBoard", parent);
    // Set after parenting, as a position in the world. All parts below are placed relative to this
    // root, so the yaw turns legs, panel, headline and trigger zone together.
    root->transform()->SetPosition(at);
    root->transform()->SetEulerAngles({0, yaw, 0});
    // The board: two legs and a purple panel, the headline above it.
    k::Prop("LegLeft", engine::PrimitiveType::Box, {-0.7f, 0.6f, 0}, {0.1f, 1.2f, 0.1f}, pal::Get(pal::kInk),
            root->transform());
    k::Prop("LegRight", engine::PrimitiveType::Box, {0.7f, 0.6f, 0}, {0.1f, 1.2f, 0.1f}, pal::Get(pal::kInk),
            root->transform());
    // The panel is 1 unit high around y = 1.5 and so covers 1.0 to 2.0. The legs rise to 1.2 and
    // overlap it by 0.2, and the headline at 2.25 clears its top edge.
    k::Prop("Panel", engine::PrimitiveType::Box, {0, 1.5f, 0}, {1.8f, 1.0f, 0.08f}, pal::Get(pal::kPurple),
            root->transform());
    auto* label = engine::GameObject::Create("Headline", root->transform());
    label->transform()->SetLocalPosition({0, 2.25f, 0});
    auto* headline = label->AddComponent<engine::TextMesh3D>();
    headline->characterSize = 0.28f;
    headline->color = pal::Get(pal::kNavy);
    // Walking up to the board fetches an ad.
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    // Together with the centre below, the zone runs in z from -2.1 to 0.3 and in y from 0 to 1.4:
    // nearly all of it lies in front of the board, on its -z side.
    trigger->SetSize({2.6f, 1.4f, 2.4f});
    trigger->SetCenter({0, 0.7f, -0.9f});
    // A trigger reports contact without blocking, so the player can walk into the zone.
    trigger->SetIsTrigger(true);

    // The ad's layout while the teacher stands there: icon and text, or the large image.
    auto* holder = root->AddComponent<StandInNativeAdHolder>();
    const StandInAdSettings settings = StandInAdSettings::Load();
    // The holder copies single values instead of keeping the settings object, which is local to
    // this function.
    holder->fillRate = settings.fillRate;
    holder->loadSeconds = settings.loadSeconds;
    holder->revenue = settings.revenue;
    holder->seed = settings.seed;
    auto* canvas = MakeCanvas("NativeAdCard", kBannerSortingOrder, root->transform());
    auto* card = UiBox("Card", canvas->transform(), kTop, {0, -190}, {420, 130}, pal::Get(pal::kChalk, 0.97f),
                       engine::sprites::kRounded, Taps::Ignore);
    const engine::Color navy = pal::Get(pal::kNavy);
    Label("Sponsored", card->transform(), kTop, {0, -16}, {380, 24}, "Sponsored",
          TextStyle(18).Colour(pal::Get(pal::kGrey)));
    holder->adIcon = Icon("AdIcon", card->transform(), kCentre, {-150, -8}, {72, 72}, engine::sprites::kNone,
                          pal::Get(pal::kOrange));
    holder->cardText =
        Label("Text", card->transform(), kCentre, {40, -8}, {300, 80}, "", TextStyle(24).Colour(navy));
    // Shares its centre with the 72-unit icon and is 88 units wide, so it covers the icon
    // completely while it is visible. It is created later and therefore drawn on top.
    auto* big = UiBox("BigImage", card->transform(), kCentre, {-150, -8}, {88, 88}, pal::Get(pal::kYellow),
                      engine::sprites::kRounded, Taps::Ignore);
    Icon("Picture", big->transform(), kCentre, {0, 0}, {64, 64}, engine::sprites::kStar,
         pal::Get(pal::kOrange));
    // A canvas group lets CheckLogo fade the box and the star picture inside it as one, without
    // touching their separate colours.
    auto* group = big->AddComponent<engine::CanvasGroup>();
    auto* logo = card->AddComponent<CheckLogo>();
    logo->holder = holder;
    logo->bigImgCanvasGrp = group;
    holder->card = canvas;
    holder->headline = headline;
    root->AddComponent<NativeAdExitHandler>()->holder = holder;
    return root;
}

// Run this after BuildAdSide: the controller is looked up once, here. If the ad object does not
// exist yet, adController is not assigned at all.
engine::GameObject* BuildAnalysisManager() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("ZPAnalysisManager");
    auto* manager = root->AddComponent<ZPAnalysisManager>();
    const StandInServicesSettings settings = StandInServicesSettings::Load();
    const std::string& data = engine::Application::persistentDataPath();
    // Analytics, remote config and attribution each use a file of their own in the persistent data
    // folder. The availability and fetch results come from the loaded settings, so failure cases
    // can be played through without a real back end.
    manager->analytics =
        std::make_shared<JsonLinesAnalytics>(data + "/analytics.jsonl", settings.dependenciesAvailable);
    manager->remoteConfig =
        std::make_shared<FileRemoteConfig>(data + "/remote_config.json", settings.fetchStatus);
    // Looked up by object: inside a scene's build the controller has not woken yet.
    if (engine::GameObject* ads = engine::Runtime::Current().Find("AdController"))
        manager->adController = ads->GetComponent<AdController>();
    root->AddComponent<InternetCheck>();
    auto* attribution = root->AddComponent<TenjinSdkInitializer>();
    // `data` is a reference, but capturing it by value copies the string, so the callback still
    // works after this function has returned. The key is ignored, and each call makes a new client
    // on the same file.
    attribution->getInstance = [data](const std::string& /*key*/) -> std::shared_ptr<IAttributionClient> {
        return std::make_shared<StandInAttributionClient>(data + "/attribution.jsonl");
    };
    // Started once per run with this object: each run is one counted start.
    if (PlayerPromptsEnabled())
        root->AddComponent<ZP_NotificationPermission>()->platform =
            std::make_shared<StandInPermissionPlatform>(StandInPermissionSettings::Load());
    auto* session = root->AddComponent<ZPSessionAnalyticsManager>();
    // Copies exactly kMarks entries, so sessionMarks in the settings must hold at least that many.
    for (int i = 0; i < ZPSessionAnalyticsManager::kMarks; ++i)
        session->marks[i] = settings.sessionMarks[i];
    return root;
}

// The order matters: the analytics builder looks for the ad object. The ad side is tested by
// object name and not by a component instance, because with ads off there is no AdController
// component, and an instance test would build the object again in every scene.
void BuildServiceObjects() {
    if (!NativePopups::_instance) BuildNativePopups();
    if (!engine::Runtime::Current().Find("AdController")) BuildAdSide();
    if (!ZPAnalysisManager::Instance) BuildAnalysisManager();
}

} // namespace content::services
