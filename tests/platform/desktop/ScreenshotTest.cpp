// Renders small built scenes offscreen (SDL's offscreen video driver, no X
// server) and checks the written PNG where the layout puts things.
#include "content/Scenes.h"
#include "content/chores/ChoresContent.h"
#include "content/classroom/ClassroomScene.h"
#include "content/discipline/DisciplineContent.h"
#include "content/services/RatingContent.h"
#include "content/services/ServicesContent.h"
#include "content/shell/ShellContent.h"
#include "content/skins/SkinsContent.h"
#include "content/students/StudentModels.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/render/Figure.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PaintableMesh.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Portrait.h"
#include "engine/render/SpriteIds.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/attendance/CheckAttendanceLevel.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"
#include "game/levels/chores/EraseTheBlackboardLevel.h"
#include "game/levels/chores/RefillInk.h"
#include "game/levels/chores/SharpenThePencilLevel.h"
#include "game/levels/discipline/breakfight/BreakTheFightLevel.h"
#include "game/levels/discipline/breakfight/FightingStudent.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"
#include "game/levels/discipline/spotfight/FightStudentPair.h"
#include "game/levels/discipline/spotfight/SpotTheFightingLevel.h"
#include "game/levels/students/StudentModel.h"
#include "game/medals/LeaderboardManager.h"
#include "game/medals/MedalBar.h"
#include "game/medals/MedalsManager.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/GameData.h"
#include "game/selection/CharacterSelection.h"
#include "game/selection/ClassSelection.h"
#include "game/selection/NewGamePanel.h"
#include "game/settings/Settings.h"
#include "game/skins/Shop.h"
#include "game/skins/Skin.h"
#include "game/skins/SkinUiItem.h"
#include "game/skins/SkinUnlockPopup.h"
#include "game/skins/Teacher.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/ProceduralTextures.h"
#include "services/AdController.h"
#include "services/AdsManager.h"
#include "services/GameDialogs.h"
#include "services/RateUs.h"
#include "services/RateUsPopup.h"
#include "services/StandInAds.h"
#include "tests/support/EngineTest.h"
#include "tests/support/desktop/FocusedClassroom.h"
#include "tests/support/desktop/OffscreenShot.h"

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

using sdtest::HexRgb;
using sdtest::Rgb;

class DesktopRenderTest : public sdtest::EngineTest, protected sdtest::OffscreenShot {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOffscreen()) << "no GL context from the offscreen driver";
        ASSERT_EQ(desk.drawableWidth(), 540);
        ASSERT_EQ(desk.drawableHeight(), 960);
    }

    GameObject* MakeCamera(Vector3 pos, Vector3 target, unsigned background = palette::kSky) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<Camera>();
        c->SetBackgroundColor(palette::Get(background));
        cam->transform()->SetPosition(pos);
        cam->transform()->LookAt(target);
        return cam;
    }

    MeshRenderer* MakeMesh(const char* name, PrimitiveType type, Vector3 pos, Vector3 scale, unsigned color,
                           bool shaded = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>(type);
        auto m = Material::Create(palette::Get(color), name);
        m->SetShaded(shaded);
        r->SetSharedMaterial(m);
        return r;
    }

    GameObject* MakeCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->SetReferenceResolution({1080, 1920});
        return go;
    }

    Image* MakeImage(GameObject* canvas, const char* name, Vector2 aMin, Vector2 aMax, unsigned color,
                     std::string sprite = "") {
        GameObject* go = GameObject::Create(name, canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(aMin, aMax);
        rt->SetSizeDelta({0, 0});
        auto* img = go->AddComponent<Image>();
        img->SetColor(palette::Get(color));
        img->SetSprite(std::move(sprite));
        return img;
    }

    // Renders, writes the PNG and reads it back.
    void Shoot() {
        Frames(2);
        ASSERT_TRUE(ShootTo(rt, dataDir / "shot.png"));
    }
    static bool Near(Rgb a, Rgb b, int tol = 6) { return sdtest::Near(a, b, tol); }
};

::testing::AssertionResult ColorIs(Rgb got, Rgb want, int tol = 6) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

TEST_F(DesktopRenderTest, BoxOnAFloorWithAPanel) {
    GameObject* cam = MakeCamera({0, 3, -6}, {0, 0.5f, 0});
    MakeMesh("Floor", PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, palette::kGreen);
    MeshRenderer* box =
        MakeMesh("Box", PrimitiveType::Box, {0, 0.5f, 0}, {1.5f, 1, 1.5f}, palette::kCoral, false);
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Panel", {0, 0.85f}, {1, 1}, palette::kNavy);
    MakeImage(canvas, "Button", {0.3f, 0.05f}, {0.7f, 0.12f}, palette::kYellow, "rounded");
    Shoot();
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);

    // Not blank: many colours, not one.
    std::set<int> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 3 * 97)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 8u);

    // The panel across the top, the button at the bottom middle (its rounded
    // corner shows the background), the flat box where the camera projects it.
    EXPECT_TRUE(ColorIs(At(270, 40), HexRgb(palette::kNavy)));
    EXPECT_TRUE(ColorIs(At(10, 10), HexRgb(palette::kNavy)));
    EXPECT_TRUE(ColorIs(At(270, 960 - 82), HexRgb(palette::kYellow)));
    EXPECT_FALSE(ColorIs(At(163, 960 - 116), HexRgb(palette::kYellow), 30)); // outside the rounded corner
    const Vector3 boxOnScreen =
        cam->GetComponent<Camera>()->WorldToScreenPoint(box->bounds().center + Vector3(0, 0, -0.76f));
    EXPECT_TRUE(ColorIs(AtScreen({boxOnScreen.x, boxOnScreen.y}), HexRgb(palette::kCoral)));
    // Sky above the floor's far edge, shaded green floor in front of the box.
    EXPECT_TRUE(ColorIs(At(270, 170), HexRgb(palette::kSky)));
    const Vector3 floorOnScreen = cam->GetComponent<Camera>()->WorldToScreenPoint({0, 0, -3});
    const Rgb floor = AtScreen({floorOnScreen.x, floorOnScreen.y});
    EXPECT_GT(floor.g, floor.r + 40);
    EXPECT_GT(floor.g, floor.b + 20);
}

TEST_F(DesktopRenderTest, OutlineAndPaintMaskShowOnTheirObjects) {
    GameObject* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, palette::kCream);
    MeshRenderer* box = MakeMesh("Box", PrimitiveType::Box, {-0.5f, 1, 0}, {1, 1, 1}, palette::kBlue, false);
    auto* outline = box->gameObject()->AddComponent<Outline>();
    outline->SetOutlineColor(palette::Get(palette::kYellow));
    outline->SetOutlineWidth(8);
    MeshRenderer* board =
        MakeMesh("Board", PrimitiveType::Quad, {0, -1, 0}, {3, 1.5f, 1}, palette::kBoard, false);
    auto* paint = board->gameObject()->AddComponent<PaintableMesh>(200, 100);
    paint->paintColor = palette::Get(palette::kChalk);
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    paint->EraseSegment({0.0f, 0.5f}, {0.5f, 0.5f}, 0.3f); // left half clean
    Shoot();
    const Camera* c = cam->GetComponent<Camera>();
    auto at = [&](Vector3 world) {
        const Vector3 s = c->WorldToScreenPoint(world);
        return AtScreen({s.x, s.y});
    };
    EXPECT_TRUE(ColorIs(at({-0.5f, 1, -0.5f}), HexRgb(palette::kBlue)));
    // Just outside the box's left edge (the side away from the camera): the rim.
    const Vector3 edge = c->WorldToScreenPoint({-1.0f, 1, -0.5f});
    EXPECT_TRUE(ColorIs(AtScreen({edge.x - 4, edge.y}), HexRgb(palette::kYellow), 12));
    EXPECT_TRUE(ColorIs(AtScreen({edge.x - 14, edge.y}), HexRgb(palette::kCream)));
    // The board: clean on the left, chalk on the right.
    EXPECT_TRUE(ColorIs(at({-1.0f, -1, 0}), HexRgb(palette::kBoard)));
    EXPECT_TRUE(ColorIs(at({1.0f, -1, 0}), HexRgb(palette::kChalk)));
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Probes in the image's unit square (x right, y up) and whether each is drawn.
    std::vector<std::pair<Vector2, bool>> probes;
};

TEST_F(DesktopRenderTest, ImageFillsCutTheRightPart) {
    const FillCase cases[] = {
        {"horizontal from the left, 30%",
         Image::FillMethod::Horizontal,
         0,
         true,
         0.3f,
         {{{0.1f, 0.5f}, true}, {{0.25f, 0.5f}, true}, {{0.4f, 0.5f}, false}, {{0.9f, 0.5f}, false}}},
        {"horizontal from the right, 30%",
         Image::FillMethod::Horizontal,
         1,
         true,
         0.3f,
         {{{0.1f, 0.5f}, false}, {{0.9f, 0.5f}, true}}},
        {"vertical from the bottom, 60%",
         Image::FillMethod::Vertical,
         0,
         true,
         0.6f,
         {{{0.5f, 0.1f}, true}, {{0.5f, 0.5f}, true}, {{0.5f, 0.8f}, false}}},
        {"radial 360 from the top, clockwise, a quarter",
         Image::FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{{0.75f, 0.75f}, true}, {{0.25f, 0.75f}, false}, {{0.75f, 0.25f}, false}, {{0.25f, 0.25f}, false}}},
        {"radial 360 from the top, counter-clockwise, a quarter",
         Image::FillMethod::Radial360,
         2,
         false,
         0.25f,
         {{{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, false}}},
        {"radial 360 from the bottom, clockwise, three quarters",
         Image::FillMethod::Radial360,
         0,
         true,
         0.75f,
         {{{0.25f, 0.25f}, true}, {{0.25f, 0.75f}, true}, {{0.75f, 0.75f}, true}, {{0.75f, 0.25f}, false}}},
        {"radial 180 from the bottom, clockwise, half",
         Image::FillMethod::Radial180,
         0,
         true,
         0.5f,
         {{{0.2f, 0.3f}, true}, {{0.8f, 0.3f}, false}}},
        {"radial 90 at bottom-left, clockwise, half",
         Image::FillMethod::Radial90,
         0,
         true,
         0.5f,
         {{{0.2f, 0.7f}, true}, {{0.7f, 0.2f}, false}}},
        {"empty fill",
         Image::FillMethod::Radial360,
         0,
         true,
         0.0f,
         {{{0.5f, 0.5f}, false}, {{0.2f, 0.2f}, false}}},
    };
    GameObject* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, "Fill", {0.1f, 0.3f}, {0.9f, 0.7f}, palette::kPurple);
    img->SetType(Image::Type::Filled);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        Shoot();
        const Rect r = img->GetComponent<RectTransform>()->screenRect();
        for (const auto& [p, drawn] : c.probes) {
            const Rgb px = AtScreen({r.x + p.x * r.width, r.y + p.y * r.height});
            EXPECT_EQ(Near(px, HexRgb(palette::kPurple)), drawn) << "probe " << p.x << "," << p.y;
        }
    }
}

TEST_F(DesktopRenderTest, TextIsDrawnInItsRectAndUnknownSpritesDoNotStopTheFrame) {
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Back", {0, 0}, {1, 1}, palette::kNavy);
    MakeImage(canvas, "Mystery", {0.0f, 0.0f}, {0.2f, 0.1f}, palette::kGreen, "no-such-sprite");
    GameObject* label = GameObject::Create("Label", canvas->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0.5f}, {1, 0.6f});
    rt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText("Escuela · École · Школа"); // UTF-8 beyond ASCII
    text->SetFontSize(60);
    text->SetColor(Color::White());
    Shoot();
    // Some white pixels inside the label band, none above it.
    int inBand = 0, above = 0;
    for (int x = 0; x < w; x += 2) {
        for (int y = 384; y < 480; y += 2)
            inBand += Near(At(x, y), {255, 255, 255}, 30);
        for (int y = 100; y < 300; y += 2)
            above += Near(At(x, y), {255, 255, 255}, 30);
    }
    EXPECT_GT(inBand, 50);
    EXPECT_EQ(above, 0);
    EXPECT_TRUE(ColorIs(At(20, 950), HexRgb(palette::kGreen)));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "no-such-sprite"));
}

// A centred text that wraps keeps every line centred, left and right ones
// keep theirs to their side (a French title wraps where the English fits).
TEST_F(DesktopRenderTest, WrappedLinesFollowTheTextsAlignment) {
    struct Case {
        TextAnchor anchor;
        int side; // -1 left, 0 centre, 1 right
    };
    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Back", {0, 0}, {1, 1}, palette::kNavy);
    GameObject* label = GameObject::Create("Label", canvas->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetAnchors({0.1f, 0.4f}, {0.9f, 0.6f}); // 432 x 192 on screen
    rt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText("Une nouvelle journée commence"); // two lines, the second much shorter
    text->SetFontSize(64);
    text->SetColor(Color::White());
    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    for (const Case& c : {Case{TextAnchor::MiddleCenter, 0}, Case{TextAnchor::MiddleLeft, -1},
                          Case{TextAnchor::MiddleRight, 1}}) {
        SCOPED_TRACE(c.side);
        text->SetAlignment(c.anchor);
        Shoot();
        // The ink of the lower line: the rows under the band's middle.
        int left = w, right = -1;
        for (int y = 480; y < 576; ++y)
            for (int x = 0; x < w; ++x)
                if (Near(At(x, y), {255, 255, 255}, 60)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "a second line";
        const int mid = (left + right) / 2;
        if (c.side == 0) {
            EXPECT_NEAR(mid, 270, 12);
        } else if (c.side < 0) {
            EXPECT_LT(left, 80);
        } else {
            EXPECT_GT(right, 460);
        }
        EXPECT_LT(right - left, 300) << "the short line, not the long one";
    }
}

// A world label kept on screen: at the side of the view it slides back in and
// reads whole, still over its anchor, and with its anchor off the side it is
// not drawn; a plain one is cut by the screen's edge.
TEST_F(DesktopRenderTest, AWorldLabelAtTheSideOfTheViewSlidesBackOnScreen) {
    GameObject* cam = MakeCamera({0, 0, -6}, {0, 0, 0}, palette::kCream);
    const Camera* c = cam->GetComponent<Camera>();
    GameObject* go = GameObject::Create("Sign");
    auto* label = go->AddComponent<TextMesh3D>();
    label->SetText("Printer");
    label->characterSize = 0.4f;
    label->color = palette::Get(palette::kNavy);
    const Rgb navy = HexRgb(palette::kNavy);
    struct Ink {
        int count = 0, left = 10000, right = -1;
    };
    auto ink = [&] {
        Ink k;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Near(At(x, y), navy, 60)) {
                    ++k.count;
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                }
        return k;
    };
    Shoot();
    const Ink whole = ink();
    ASSERT_GT(whole.count, 200) << "the label is drawn";
    ASSERT_GT(whole.left, 20) << "narrower than the screen";
    // Its anchor 20 pixels inside the right edge.
    const float s0 = c->WorldToScreenPoint({0, 0, 0}).x, perUnit = c->WorldToScreenPoint({1, 0, 0}).x - s0;
    const float edgeX = (540 - 20 - s0) / perUnit;
    go->transform()->SetPosition({edgeX, 0, 0});
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept on screen" : "plain");
        label->keepOnScreen = keep;
        Shoot();
        const Ink k = ink();
        if (!keep) {
            EXPECT_LT(k.count, whole.count * 3 / 4) << "the edge cuts a plain label";
            continue;
        }
        EXPECT_GT(k.count, whole.count * 9 / 10) << "the kept label reads whole";
        EXPECT_LT(k.right, 536) << "clear of the edge";
        EXPECT_LT(k.left, 520) << "still over its anchor";
    }
    // Its anchor past the edge: a plain label shows a cut piece, a kept one nothing.
    go->transform()->SetPosition({(540 + 30 - s0) / perUnit, 0, 0});
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept, anchor off screen" : "plain, anchor off screen");
        label->keepOnScreen = keep;
        Shoot();
        if (keep)
            EXPECT_EQ(ink().count, 0) << "never drawn cut";
        else
            EXPECT_GT(ink().count, 0);
    }
}

TEST_F(DesktopRenderTest, FigureFacesTheCameraWithItsFace) {
    GameObject* cam = MakeCamera({0, 1.1f, -2.2f}, {0, 0.8f, 0}, palette::kCream);
    FigureLook look;
    look.expression = FaceExpression::Shocked;
    Figure* fig = FigureBuilder::Build(look, "Pupil");
    fig->transform()->SetEulerAngles({0, 180, 0}); // turn its +Z towards the camera
    Shoot();
    // Ink (eyes, mouth) within the head's outline on screen.
    const Vector3 head = cam->GetComponent<Camera>()->WorldToScreenPoint(fig->head->position());
    int ink = 0;
    for (int dy = -60; dy <= 60; dy += 2)
        for (int dx = -60; dx <= 60; dx += 2)
            ink += Near(AtScreen({head.x + dx, head.y + dy}), HexRgb(palette::kInk), 40);
    EXPECT_GT(ink, 20);
}

// A sphere large on screen keeps its 24 segments; drawn batched, it leaves out
// the triangles without area (the fans' slivers at the poles, the doubled
// equator) and the picture stays the same.
TEST_F(DesktopRenderTest, TrianglesWithoutAreaAreLeftOutUnseen) {
    MakeCamera({0, 0.6f, -2.4f}, {0, 0, 0});
    MakeMesh("Ball", PrimitiveType::Sphere, {0, 0, 0}, {2, 2, 2}, palette::kCoral);
    Frames(2);
    std::vector<std::uint8_t> reference, batched;
    desk.renderer().SetBatching(false);
    desk.Render(rt);
    const int all = desk.renderer().stats().triangles;
    ASSERT_TRUE(desk.renderer().ReadPixels(540, 960, reference));
    desk.renderer().SetBatching(true);
    desk.Render(rt);
    const int solid = desk.renderer().stats().triangles;
    ASSERT_TRUE(desk.renderer().ReadPixels(540, 960, batched));
    EXPECT_EQ(all, 24 * 13 * 2);
    EXPECT_EQ(solid, all - 24 * 2 - 24 * 2); // the poles' slivers, the equator's doubled ring
    int differ = 0, most = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const int d = std::abs(int(reference[i]) - int(batched[i]));
        differ += d > 0;
        most = std::max(most, d);
    }
    // The batched program interpolates the same values in fewer outputs: a
    // rounding step here and there, nothing more.
    EXPECT_LE(most, 1);
    EXPECT_LT(differ, 40);
}

// The batched frame (meshes grouped by state and instanced, UI quads sharing
// draws across textures) against the same frame drawn one mesh and one
// texture at a time in scene order.
TEST_F(DesktopRenderTest, TheBatchedFrameMatchesOneDrawPerMesh) {
    MakeCamera({0, 4, -7}, {0, 0.8f, 2});
    MakeMesh("Floor", PrimitiveType::Plane, {0, 0, 3}, {1, 1, 1}, palette::kFloor);
    for (int i = 0; i < 12; ++i) {
        const float x = -4.5f + (i % 4) * 3.0f, z = 1.0f + (i / 4) * 2.5f;
        MakeMesh("Desk", PrimitiveType::Box, {x, 0.75f, z + 0.5f}, {1.4f, 0.08f, 0.8f}, palette::kWood);
        MakeMesh("Leg", PrimitiveType::Cylinder, {x, 0.37f, z + 0.5f}, {0.1f, 0.37f, 0.1f},
                 palette::kWoodDark);
        FigureLook look;
        look.hairStyle = static_cast<HairStyle>(i % 5);
        look.glasses = i % 3 == 0;
        look.expression = static_cast<FaceExpression>(i % kFaceExpressionCount);
        Figure* f = FigureBuilder::Build(look, "Pupil" + std::to_string(i));
        f->transform()->SetPosition({x, 0, z});
        f->transform()->SetEulerAngles({0, 180, 0});
        if (i == 5) f->gameObject()->AddComponent<Outline>()->SetOutlineWidth(6);
    }
    // Mirrored (its triangles wind the other way), see-through, textured and painted meshes.
    MakeMesh("Mirrored", PrimitiveType::Box, {-2, 2.2f, 4}, {-0.8f, 0.8f, 0.8f}, palette::kCoral);
    MeshRenderer* glass =
        MakeMesh("Glass", PrimitiveType::Box, {1, 1.6f, 0}, {1.2f, 1.2f, 0.2f}, palette::kBlue);
    glass->material()->SetColor({0.3f, 0.5f, 0.9f, 0.5f});
    MakeMesh("Glass2", PrimitiveType::Sphere, {-1, 1.4f, -1}, {0.8f, 0.8f, 0.8f}, palette::kGreen)
        ->material()
        ->SetColor({0.2f, 0.8f, 0.3f, 0.4f});
    MeshRenderer* paper =
        MakeMesh("Paper", PrimitiveType::Quad, {2.5f, 2.5f, 3}, {1.5f, 1.5f, 1}, palette::kChalk);
    paper->material()->SetTexture(std::string(sprites::kPaper));
    MeshRenderer* board =
        MakeMesh("Board", PrimitiveType::Quad, {0, 3, 9}, {4, 2, 1}, palette::kBoard, false);
    board->transform()->SetEulerAngles({0, 180, 0});
    auto* paint = board->gameObject()->AddComponent<PaintableMesh>(100, 50);
    paint->paintColor = palette::Get(palette::kChalk);
    paint->PaintRect({0, 0}, {0.5f, 1});
    paint->Commit();
    auto* ps = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
    ps->bursts = {{0, 60}};
    ps->startLifetime = 100;
    ps->Play();

    GameObject* canvas = MakeCanvas();
    MakeImage(canvas, "Bar", {0, 0.92f}, {1, 1}, palette::kNavy, "rounded");
    for (int i = 0; i < 16; ++i) {
        const float x = 0.04f + (i % 4) * 0.24f, y = 0.1f + (i / 4) * 0.07f;
        Image* b = MakeImage(canvas, "Button", {x, y}, {x + 0.22f, y + 0.06f},
                             i % 2 ? palette::kBlue : palette::kCoral, i % 3 ? "rounded" : "circle");
        GameObject* label = GameObject::Create("Label", b->transform());
        label->AddComponent<RectTransform>()->Stretch();
        auto* t = label->AddComponent<Text>();
        t->SetText("Option " + std::to_string(i + 1));
        t->SetFontSize(30);
        t->SetColor(Color::White());
    }
    for (int i = 0; i < 3; ++i)
        MakeImage(canvas, "Star", {0.05f + i * 0.08f, 0.935f}, {0.12f + i * 0.08f, 0.985f}, palette::kYellow,
                  "star");

    Frames(2);
    desk.renderer().SetBatching(false);
    desk.Render(rt);
    const platform::RenderStats single = desk.renderer().stats();
    std::vector<std::uint8_t> reference, batched;
    ASSERT_TRUE(desk.renderer().ReadPixels(w = 540, h = 960, reference));
    desk.renderer().SetBatching(true);
    desk.Render(rt);
    const platform::RenderStats grouped = desk.renderer().stats();
    ASSERT_TRUE(desk.renderer().ReadPixels(w, h, batched));

    EXPECT_EQ(grouped.meshes, single.meshes);
    EXPECT_LT(grouped.triangles, single.triangles); // the spheres' poles and seams left out
    EXPECT_EQ(grouped.uiItems, single.uiItems);
    EXPECT_LT(grouped.drawCalls * 4, single.drawCalls);
    // The same picture: a see-through texel's edge may blend over what is now
    // drawn before it, so allow a few faint differences, no clear one.
    int faint = 0, clear = 0;
    for (std::size_t i = 0; i < reference.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(reference[i + c]) - int(batched[i + c])));
        faint += d > 0;
        clear += d > 24;
    }
    EXPECT_EQ(clear, 0);
    EXPECT_LT(faint, 200);
}

TEST(ProceduralTextures, EveryDocumentedSpriteIsDrawn) {
    const std::string_view ids[] = {
        sprites::kSquare,   sprites::kCircle,  sprites::kRounded,  sprites::kRing,     sprites::kStar,
        sprites::kTick,     sprites::kCross,   sprites::kCoin,     sprites::kArrow,    sprites::kHeart,
        sprites::kLock,     sprites::kPlay,    sprites::kGear,     sprites::kAdBadge,  sprites::kBell,
        sprites::kCamera,   sprites::kSoundOn, sprites::kMusic,    sprites::kVibrate,  sprites::kQuestion,
        sprites::kExclaim,  sprites::kSmiley,  sprites::kSunburst, sprites::kJoystick, sprites::kSoft,
        sprites::kVignette, sprites::kChecker, sprites::kPaper,    sprites::kGlasses};
    std::set<std::vector<std::uint8_t>> distinct;
    for (auto id : ids) {
        platform::Picture p;
        EXPECT_TRUE(platform::DrawProceduralPicture(id, p, 32)) << id;
        distinct.insert(p.rgba);
    }
    EXPECT_EQ(distinct.size(), std::size(ids));
    std::set<std::vector<std::uint8_t>> faces;
    for (auto id : sprites::kFaces) {
        platform::Picture p;
        EXPECT_TRUE(platform::DrawProceduralPicture(id, p, 64)) << id;
        faces.insert(p.rgba);
    }
    EXPECT_EQ(faces.size(), sprites::kFaces.size()); // every expression looks different
    platform::Picture p;
    EXPECT_FALSE(platform::DrawProceduralPicture("face/bored", p, 16));
}

} // namespace

namespace {

// The real splash scene from content/, half way through its bar.
TEST_F(DesktopRenderTest, SplashShowsTitleAndAHalfFilledBar) {
    rt.RegisterScene(0, "Splash", content::shell::BuildSplashScene);
    rt.LoadScene(0);
    Advance(1.0); // the bar fills over 2 s of real time
    Shoot();
    EXPECT_TRUE(ColorIs(At(5, 5), HexRgb(palette::kSky)));
    int navy = 0;
    for (int y = 0; y < h / 2 + 100; y += 2)
        for (int x = 0; x < w; x += 2)
            navy += ColorIs(At(x, y), HexRgb(palette::kNavy), 20);
    EXPECT_GT(navy, 200) << "the title";
    // The bar: the row through the track's middle runs cream, with green from its left end.
    int barRow = -1;
    for (int y = h / 2; y < h && barRow < 0; ++y)
        if (ColorIs(At(w / 2 + 150, y), HexRgb(palette::kCream), 10) &&
            ColorIs(At(w / 2 + 150, y + 6), HexRgb(palette::kCream), 10))
            barRow = y + 3;
    ASSERT_GE(barRow, 0) << "no bar track found";
    int firstGreen = -1, lastGreen = -1;
    for (int x = 0; x < w; ++x)
        if (ColorIs(At(x, barRow), HexRgb(palette::kGreen), 20)) {
            if (firstGreen < 0) firstGreen = x;
            lastGreen = x;
        }
    ASSERT_GE(firstGreen, 0) << "no fill drawn";
    int trackLeft = -1, trackRight = -1;
    for (int x = 0; x < w; ++x)
        if (!ColorIs(At(x, barRow), HexRgb(palette::kSky), 10)) {
            if (trackLeft < 0) trackLeft = x;
            trackRight = x;
        }
    const float filled = float(lastGreen - trackLeft) / float(trackRight - trackLeft);
    EXPECT_LT(firstGreen - trackLeft, 12) << "the fill starts at the bar's left end";
    // Half the time with the default ease (out-quad) fills three quarters.
    EXPECT_NEAR(filled, 0.75f, 0.06f);
    EXPECT_TRUE(ColorIs(At(trackRight - 8, barRow), HexRgb(palette::kCream), 10)) << "not full yet";
}

// The real classroom as a returning player sees it at the start of a day: the
// class offers on their table under the room, with the day's first offer shown.
TEST_F(DesktopRenderTest, ClassroomOpensOnTheDaysOffers) {
    Settings::SetLanguageSet(true);
    GameData::SetCharacterType(CharacterType::Female);
    content::RegisterScenes(rt);
    rt.LoadScene(content::kClassroomScene);
    Advance(3.0);
    auto* selection = GameManager::Instance ? GameManager::Instance->classSelection.get() : nullptr;
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(selection->gameObject()->activeInHierarchy()) << "the day opens on the class offers";
    Shoot();
    std::set<int> colours;
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            const Rgb c = At(x, y);
            colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    EXPECT_GT(colours.size(), 12u) << "a lit room, not a blank frame";
    // Where the layout puts them: the pay range on its navy card at the middle,
    // the green take-the-job button near the bottom.
    EXPECT_TRUE(ColorIs(At(150, 560), HexRgb(0x2B3A67), 12)) << "pay card";
    EXPECT_TRUE(ColorIs(At(170, 775), HexRgb(0x5BBA6F), 12)) << "take button";
}

bool Apart(const engine::Rect& p, const engine::Rect& q);
engine::Rect ScreenRectOf(GameObject* go);

// The one completion panel, as a door check shows it with five pupils judged:
// four faces with their marks, "+1" for the fifth, the count in the level's
// words agreeing with them, and no multiplier for a loss.
TEST_F(DesktopRenderTest, TheCompletionPanelShowsFacesAndTheirCount) {
    Settings::SetLanguageSet(true);
    GameData::SetCharacterType(CharacterType::Female);
    content::RegisterScenes(rt);
    rt.LoadScene(content::kClassroomScene);
    Advance(3.0);
    auto* selection = dynamic_cast<ClassSelection*>(GameManager::Instance->classSelection.get());
    ASSERT_NE(selection, nullptr);
    selection->ConfirmButton();
    Advance(2.0);
    Level* level = GameManager::Instance->currentLevel.get();
    ASSERT_NE(level, nullptr);
    LevelCompletePanel* panel = level->levelCompletePanel.get();
    ASSERT_NE(panel, nullptr);
    const bool marks[] = {true, false, true, true, false};
    for (bool right : marks)
        panel->AddFace(std::string(engine::sprites::kFaces[right ? 0 : 7]), right);
    level->correctChoices = 3;
    level->FillCompletePanel(10, 5, "exams marked correctly.");
    level->ShowCompletePanel();
    Shoot();

    ASSERT_EQ(panel->characterFacesParent->childCount(), 4u);
    EXPECT_EQ(panel->moreFacesText->text(), "+1");
    EXPECT_EQ(panel->countText->Term(), "Result_" + std::string(ToString(level->type)));
    // Each face shows its mark's badge colour in the corner (ticks green, crosses coral).
    for (std::size_t i = 0; i < 4; ++i) {
        auto* face = panel->characterFacesParent->GetChild(i)->GetComponent<RectTransform>();
        const engine::Rect r = face->screenRect();
        const Vector2 badge{r.x + r.width / 2 + 26, r.y + r.height / 2 - 26};
        const Rgb want = HexRgb(marks[i] ? palette::kGreen : palette::kCoral);
        int hits = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                hits += static_cast<bool>(ColorIs(AtScreen({badge.x + dx, badge.y + dy}), want, 30));
        EXPECT_GT(hits, 20) << "face " << i;
    }
    // The corner buttons the panel reaches step aside: none shows over it.
    const engine::Rect panelRect = ScreenRectOf(panel->gameObject());
    for (const char* name : {"SchoolButton", "WorkshopButton", content::classroom::names::SettingsButton}) {
        GameObject* button = rt.Find(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Rect r = ScreenRectOf(button);
        if (Apart(r, panelRect)) continue;
        // The middle of where they meet (clear of the panel's rounded corner).
        const float x0 = std::max(r.x, panelRect.x),
                    x1 = std::min(r.x + r.width, panelRect.x + panelRect.width);
        const float y0 = std::max(r.y, panelRect.y),
                    y1 = std::min(r.y + r.height, panelRect.y + panelRect.height);
        const Rgb c = AtScreen({(x0 + x1) / 2, (y0 + y1) / 2});
        const Rgb under = AtScreen({panelRect.x + 40, panelRect.y + panelRect.height / 2});
        EXPECT_TRUE(ColorIs(c, under, 30)) << name << " shows over the panel";
    }
}

using Boxes = std::vector<std::pair<std::string, engine::Rect>>;

// The screen boxes of a panel's shown children (or of the given objects).
Boxes ShownChildBoxes(engine::Transform* parent) {
    Boxes boxes;
    for (engine::Transform* child : parent->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* r = child->GetComponent<RectTransform>())
            boxes.push_back({child->gameObject()->name(), r->screenRect()});
    }
    return boxes;
}

bool Apart(const engine::Rect& p, const engine::Rect& q) {
    return p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
}

bool Inside(const engine::Rect& r, const engine::Rect& frame) {
    return r.x >= frame.x && r.y >= frame.y && r.x + r.width <= frame.x + frame.width &&
           r.y + r.height <= frame.y + frame.height;
}

// No two boxes overlap and each lies inside the frame.
void ExpectLaidOut(const Boxes& boxes, const engine::Rect& frame) {
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        EXPECT_TRUE(Inside(boxes[a].second, frame)) << boxes[a].first << " sticks out of its panel";
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_TRUE(Apart(boxes[a].second, boxes[b].second))
                << boxes[a].first << " overlaps " << boxes[b].first;
    }
}

engine::Rect ScreenRectOf(GameObject* go) {
    auto* r = go ? go->GetComponent<RectTransform>() : nullptr;
    return r ? r->screenRect() : engine::Rect{};
}

// The end-of-day menu: its title and buttons never overlap, in any language.
TEST_F(DesktopRenderTest, TheEndOfDayMenuKeepsItsTitleAndButtonsApart) {
    Settings::SetLanguageSet(true);
    GameData::SetCharacterType(CharacterType::Female);
    content::RegisterScenes(rt);
    rt.LoadScene(content::kClassroomScene);
    Advance(1.0);
    GameObject* menu = GameManager::Instance->ShopMenuPanel.get();
    ASSERT_NE(menu, nullptr);
    menu->SetActive(true);
    for (const char* lang : {"en", "es", "fr"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        Shoot();
        const Boxes boxes = ShownChildBoxes(menu->transform());
        ASSERT_GE(boxes.size(), 6u);
        // The menu's panel shows round them and nothing sticks out of it.
        ExpectLaidOut(boxes, ScreenRectOf(menu));
    }
    // The workshop is a way out between classes: shown over the day menu, and
    // gone (out of reach too) once the menu closes, where a class's task line
    // would run under it.
    auto* workshop = rt.Find("WorkshopButton")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->alpha(), 1.0f);
    EXPECT_TRUE(workshop->interactable());
    menu->SetActive(false);
    Advance(0.1);
    EXPECT_EQ(workshop->alpha(), 0.0f);
    EXPECT_FALSE(workshop->interactable());
}

// Opens the classroom on a day made of one mini-game (as --level does),
// past the class offers, and returns the level in play (the discipline
// levels' tests and the roll call's).
class DisciplineRenderTest : public sdtest::FocusedClassroom<DesktopRenderTest> {};

// Monitor the hall in play as a player sees it after the start: the two
// pupils who may be called over carry their yellow arrows, down the hall
// from the teacher's eyes.
TEST_F(DisciplineRenderTest, MonitorTheHallInPlayShowsTheMarkedPupils) {
    MonitorTheHallLevel* hall = OpenFocused<MonitorTheHallLevel>(LevelType::MonitorTheHall);
    ASSERT_NE(hall, nullptr);
    hall->StartMonitoring();
    Advance(1.0);
    Shoot();
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(hall->selectableStudents.size(), 2u);
    for (auto& s : hall->selectableStudents) {
        ASSERT_TRUE(s->arrowShowing());
        const Vector3 at = cam->WorldToScreenPoint(s->arrow->transform()->position());
        ASSERT_GT(at.z, 0);
        const Rgb c = AtScreen({at.x, at.y});
        EXPECT_TRUE(c.r > 170 && c.g > 140 && c.b < 120) << "arrow " << c.r << "," << c.g << "," << c.b;
    }
    // The bully at the far end, in the middle of the view.
    const Vector3 bully =
        cam->WorldToScreenPoint(hall->students[2]->transform()->position() + Vector3(0, 0.9f, 0));
    EXPECT_GT(bully.x, 0);
    EXPECT_LT(bully.x, w);
    EXPECT_GT(bully.y, 0);
    EXPECT_LT(bully.y, h);
}

// Find the cheater in play: the reticle in the middle of the view over the
// exam room, pupils at their desks with their papers.
TEST_F(DisciplineRenderTest, FindTheCheaterInPlayShowsTheReticleOverTheClass) {
    FindTheCheaterLevel* exam = OpenFocused<FindTheCheaterLevel>(LevelType::FindTheCheater);
    ASSERT_NE(exam, nullptr);
    exam->FindCheatersButton();
    Advance(2.0);
    Shoot();
    ASSERT_TRUE(exam->reticle->activeInHierarchy());
    const Vector2 middle = exam->reticle->GetComponent<RectTransform>()->screenRect().center();
    // The coral dot in the middle of the ring.
    const Rgb dot = AtScreen(middle);
    EXPECT_TRUE(ColorIs(dot, HexRgb(palette::kCoral), 24))
        << "reticle dot " << dot.r << "," << dot.g << "," << dot.b;
    // The front row's middle pupil is on screen under the reticle.
    const Camera* cam = Camera::main();
    const Vector3 pupil =
        cam->WorldToScreenPoint(exam->students[1]->transform()->position() + Vector3(0, 1.0f, 0));
    EXPECT_GT(pupil.z, 0);
    EXPECT_NEAR(pupil.x, w / 2.0f, w * 0.25f);
    EXPECT_GT(pupil.y, 0);
    EXPECT_LT(pupil.y, h);
}

// Spot the fighting in play: the overhead view of the playground with the
// yellow spotlight on the ground and the chatting pairs around it.
TEST_F(DisciplineRenderTest, SpotTheFightingInPlayShowsTheSpotlightAndThePairs) {
    SpotTheFightingLevel* yard = OpenFocused<SpotTheFightingLevel>(LevelType::SpotTheFighting);
    ASSERT_NE(yard, nullptr);
    yard->SpotTheFightingButton();
    Advance(2.5);
    Shoot();
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 spot = cam->WorldToScreenPoint(yard->spotlight->position());
    ASSERT_GT(spot.z, 0);
    const Rgb light = AtScreen({spot.x, spot.y});
    EXPECT_TRUE(light.r > 220 && light.g > 200 && light.b < 200)
        << "spotlight " << light.r << "," << light.g << "," << light.b;
    for (auto& pair : yard->StudentPairs) {
        const Vector3 at = cam->WorldToScreenPoint(pair->transform()->position());
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, w);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, h);
    }
}

// Break the fight in play: the fighters in the middle of the view and the
// red Break-it-up button under them.
TEST_F(DisciplineRenderTest, BreakTheFightInPlayShowsTheFightersAndTheButtons) {
    BreakTheFightLevel* fight = OpenFocused<BreakTheFightLevel>(LevelType::BreakTheFight);
    ASSERT_NE(fight, nullptr);
    fight->BreakTheFightButton();
    Advance(2.0);
    Shoot();
    ASSERT_TRUE(fight->buttons->activeInHierarchy());
    auto* tap = fight->buttons->transform()->Find(content::discipline::names::BreakItUp);
    ASSERT_NE(tap, nullptr);
    const Rgb button = AtScreen(tap->GetComponent<RectTransform>()->screenRect().center() + Vector2(-60, 30));
    EXPECT_TRUE(button.r > 180 && button.g < 130)
        << "button " << button.r << "," << button.g << "," << button.b;
    const Camera* cam = Camera::main();
    const Rgb grass = HexRgb(palette::kGreen);
    for (auto& s : fight->students) {
        const Vector3 at = cam->WorldToScreenPoint(s->transform()->position() + Vector3(0, 0.9f, 0));
        ASSERT_GT(at.z, 0);
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, w);
        EXPECT_FALSE(ColorIs(AtScreen({at.x, at.y}), grass, 20)) << "a fighter, not the grass";
    }
}

} // namespace

namespace {

// The chores in play, each built on its own with a main camera where the
// level's camera spot is (what the camera brain cuts to in the game).
class ChoreScreenshotTest : public DesktopRenderTest {
protected:
    template <class L> L* Build(engine::Prefab prefab) {
        GameObject* go = prefab.Instantiate();
        auto* level = go->GetComponent<L>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->SetFieldOfView(level->camPos->template GetComponent<VirtualCamera>()->fieldOfView());
        cam->transform()->SetPosition(level->camPos->position());
        cam->transform()->SetRotation(level->camPos->rotation());
        level->StartLevel();
        Frames(1);
        return level;
    }
    Vector2 OnScreen(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Pixels near `p` (a box of `r` either side) within `tol` of the colour.
    int Near(Vector2 p, Rgb colour, int r = 6, int tol = 30) const {
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const Vector2 q{p.x + dx, p.y + dy};
                if (q.x >= 0 && q.y >= 0 && q.x < w && q.y < h) n += ColorIs(AtScreen(q), colour, tol);
            }
        return n;
    }
    static Rgb Of(Color c) {
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }
    Camera* camera = nullptr;
};

TEST_F(ChoreScreenshotTest, APencilInTheSharpener) {
    auto* level = Build<SharpenThePencilLevel>(content::chores::SharpenThePencilTemplate());
    const Pencil& first = level->pencils[0];
    const Rgb body = Of(content::chores::SharpenData().pencils[0]);
    const Vector2 onTable = OnScreen(first.startPos);
    InputFeed::PointerDown({270, 500});
    for (int i = 0; i < 300 && level->levelState != SharpenPencilLevelState::PencilSharpening; ++i)
        Frames(1);
    ASSERT_EQ(level->levelState, SharpenPencilLevelState::PencilSharpening);
    Frames(20);
    Shoot();
    // The yellow pencil has left its place on the mat for the sharpener, whose
    // blue case stands at its tip; the shavings fly and the hint is under the desk.
    EXPECT_EQ(Near(onTable, body, 3), 0);
    EXPECT_GT(Near(OnScreen(first.t->position()), body, 4), 10);
    EXPECT_GT(Near(OnScreen(level->sharpner->transform()->position()), HexRgb(palette::kBlue), 8, 40), 40);
    EXPECT_GT(level->sharpnerParticles->particleCount(), 0u);
    int hint = 0;
    for (int x = 80; x < 460; x += 4)
        hint += ColorIs(At(x, 960 - 120), HexRgb(palette::kNavy), 30);
    EXPECT_GT(hint, 40) << "the hint panel";
}

TEST_F(ChoreScreenshotTest, APenFillingAtTheBottle) {
    auto* level = Build<RefillInk>(content::chores::RefillInkTemplate());
    InputFeed::PointerDown({270, 500});
    for (int i = 0; i < 300 && level->levelState != RefillInkLevelState::PenFilling; ++i)
        Frames(1);
    ASSERT_EQ(level->levelState, RefillInkLevelState::PenFilling);
    Frames(30);
    Shoot();
    const Pen& pen = level->pens[0];
    EXPECT_FALSE(pen.cover->gameObject()->activeSelf()) << "the cap is off";
    // Ink in the pen's window, the pen's own colour on its barrel, above the bottle.
    // Blue ink behind the clear window (the mat around it is green).
    const Vector2 refill = OnScreen(pen.refill->position());
    int blue = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const Rgb c = AtScreen({refill.x + dx, refill.y + dy});
            blue += c.b > c.r + 30 && c.b > c.g + 10;
        }
    EXPECT_GT(blue, 5);
    const Vector2 pen2D = OnScreen(pen.t->position());
    const Vector2 bottle = OnScreen(level->inkParticles->transform()->position());
    EXPECT_GT(pen2D.y, bottle.y) << "held over the bottle";
    EXPECT_NEAR(pen2D.x, bottle.x, 60);
}

// Wipes the left half of the board and checks the chalk went there and only there.
TEST_F(ChoreScreenshotTest, TheDusterWipesTheHalfItWentOver) {
    auto* level = Build<EraseTheBlackboardLevel>(content::chores::EraseTheBoardTemplate());
    ASSERT_NE(level->writing(), nullptr);
    const engine::Transform* board = level->boardMeshRenderer->transform();
    const Vector3 half = board->lossyScale() * 0.5f;
    auto uv = [&](float u, float v) {
        return OnScreen(board->position() + board->right() * ((u - 0.5f) * 2 * half.x) +
                        board->up() * ((v - 0.5f) * 2 * half.y));
    };
    const Rgb chalk = HexRgb(palette::kChalk);
    auto chalkIn = [&](float u0, float u1) {
        int n = 0;
        const Vector2 a = uv(u0, 0.02f), b = uv(u1, 0.98f);
        for (float y = a.y; y < b.y; y += 2)
            for (float x = a.x; x < b.x; x += 2)
                n += ColorIs(AtScreen({x, y}), chalk, 40);
        return n;
    };
    Shoot();
    const int leftBefore = chalkIn(0.02f, 0.45f), rightBefore = chalkIn(0.6f, 0.98f);
    ASSERT_GT(leftBefore, 100) << "writing on the left to wipe";
    ASSERT_GT(rightBefore, 50);

    level->CleanTheBoardButton();
    Advance(0.6);
    // Rows over the left half, as a player would wipe.
    const Vector2 start = uv(0.02f, 0.95f);
    InputFeed::PointerMove(start);
    InputFeed::PointerDown(start);
    Frames(15);
    for (int row = 0; row < 7; ++row) {
        const float v = 0.95f - row * 0.15f;
        for (int k = 0; k <= 30; ++k) {
            const float t = std::min(1.0f, k / 24.0f);
            InputFeed::PointerMove(uv(row % 2 == 0 ? 0.02f + 0.4f * t : 0.42f - 0.4f * t, v));
            Frames(1);
        }
    }
    InputFeed::PointerUp(uv(0.02f, 0.05f));
    Frames(2);
    Shoot();
    const int leftAfter = chalkIn(0.02f, 0.45f), rightAfter = chalkIn(0.6f, 0.98f);
    EXPECT_LT(leftAfter, leftBefore / 10) << "the wiped half is clean";
    EXPECT_EQ(rightAfter, rightBefore) << "the other half is untouched";
    EXPECT_LT(level->coverage->value(), 0.8f);
    EXPECT_GT(level->coverage->value(), 0.1f);
    EXPECT_FALSE(level->cleaned());
}

} // namespace

namespace {

// The classroom scene, opened as a returning player with the female teacher,
// for the menu screens' tests.
class MenuRenderTest : public DisciplineRenderTest {
protected:
    void OpenClassroom(int cash) {
        Settings::SetLanguageSet(true);
        GameData::SetCharacterType(CharacterType::Female);
        GameData::SetCash(cash);
        content::RegisterScenes(rt);
        rt.LoadScene(content::kClassroomScene);
        Advance(1.0);
        ASSERT_NE(GameManager::Instance.get(), nullptr);
    }
    // How many pixels of a box of half-size `r` round a screen point are near a colour.
    int Hits(Vector2 at, int r, Rgb want, int tol = 30) const {
        int hits = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                hits += static_cast<bool>(ColorIs(AtScreen({at.x + dx, at.y + dy}), want, tol));
        return hits;
    }
    static Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // The classroom with the stand-in ads on (every load fills), started as
    // the analysis manager starts them, which a scene opened straight does not.
    void OpenClassroomWithAds() {
        content::services::SetAdsEnabled(true);
        StandInAdSettings::OverrideFillRate(1.0);
        OpenClassroom(0);
        AdController* controller = AdController::instance.get();
        ASSERT_NE(controller, nullptr);
        if (!controller->isSdkInitialized) controller->StartAdController();
        Advance(1.0);
        ASSERT_TRUE(controller->isSdkInitialized);
    }
    void TearDown() override {
        StandInAdSettings::OverrideFillRate(std::nullopt);
        content::services::SetPlayerPromptsEnabled(false);
        content::services::SetAdsEnabled(false);
        DisciplineRenderTest::TearDown();
    }
    // The share of a box's pixels near a colour.
    float Share(const engine::Rect& r, Rgb want, int tol = 30) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y)
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x, ++all)
                hits += static_cast<bool>(
                    ColorIs(AtScreen({static_cast<float>(x), static_cast<float>(y)}), want, tol));
        return all ? static_cast<float>(hits) / all : 0.0f;
    }
};

// The shop: every tile, the title, the cash, the price and the buttons apart
// in each language; locked tiles carry the padlock and their price, the worn
// one its green tick, and the cash reads as it stands.
TEST_F(MenuRenderTest, TheShopShowsLocksPricesAndTheCash) {
    OpenClassroom(345);
    Shop* shop = Shop::Instance.get();
    ASSERT_NE(shop, nullptr);
    shop->OpenShopPanel();
    ASSERT_NE(shop->shopPanel.get(), nullptr);
    engine::Transform* windowT = shop->shopPanel->transform()->Find("Window");
    ASSERT_NE(windowT, nullptr);
    GameObject* panel = windowT->gameObject();
    ASSERT_GE(shop->uiItems.size(), 2u);
    SkinUiItem* locked = nullptr;
    SkinUiItem* worn = nullptr;
    for (auto& item : shop->uiItems) {
        if (!locked && !item->skin.isUnlocked()) locked = item.get();
        if (!worn && item->IsWorn()) worn = item.get();
    }
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(worn, nullptr);
    for (const char* lang : {"fr", "es", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        shop->OpenShopPanel();
        Shoot();
        ExpectLaidOut(ShownChildBoxes(panel->transform()), ScreenRectOf(panel));
        // A candidate brings up the buy and video buttons: still apart.
        locked->OnClick();
        Shoot();
        ASSERT_TRUE(shop->buyButton->activeSelf());
        ExpectLaidOut(ShownChildBoxes(panel->transform()), ScreenRectOf(panel));
        EXPECT_EQ(shop->priceText->text(), "$" + std::to_string(locked->skin.price));
    }
    auto* cash = panel->transform()->Find("Cash/Amount");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->GetComponent<Text>()->text(), "$345");

    // The padlock's navy badge and the price on the locked tile; the tick on the worn one.
    const engine::Rect lockBadge =
        ScreenRectOf(locked->lockObj->transform()->Find("LockBadge")->gameObject());
    EXPECT_GT(Share(lockBadge, HexRgb(palette::kNavy)), 0.3f);
    EXPECT_GT(Share(lockBadge, {255, 255, 255}), 0.04f) << "the white padlock";
    auto* price = locked->lockObj->transform()->Find("PricePill/Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetComponent<Text>()->text(), "$" + std::to_string(locked->skin.price));
    const engine::Rect pill = ScreenRectOf(price->parent()->gameObject());
    EXPECT_GT(Share(pill, HexRgb(palette::kNavy)), 0.3f);
    EXPECT_GT(Share(pill, HexRgb(palette::kYellow), 40), 0.05f) << "the price and its coin";
    ASSERT_TRUE(worn->checkMark->activeSelf());
    const engine::Rect check = ScreenRectOf(worn->checkMark.get());
    EXPECT_GT(Share(check, HexRgb(palette::kGreen)), 0.3f);
    EXPECT_GT(Share(check, {255, 255, 255}), 0.02f) << "the white tick";
    EXPECT_FALSE(locked->checkMark->activeSelf());
}

// The menu's shop button says "!" exactly while an outfit is within the cash.
TEST_F(MenuRenderTest, TheShopButtonsBadgeFollowsTheCash) {
    OpenClassroom(0);
    GameObject* menu = GameManager::Instance->ShopMenuPanel.get();
    ASSERT_NE(menu, nullptr);
    menu->SetActive(true);
    engine::Transform* badge =
        menu->transform()->Find(std::string(content::skins::names::OpenShop) + "/BuyBadge");
    ASSERT_NE(badge, nullptr);
    Advance(0.1);
    EXPECT_FALSE(badge->gameObject()->activeSelf());
    GameData::SetCash(100000);
    EXPECT_TRUE(badge->gameObject()->activeSelf());
    Shoot();
    const engine::Rect b = ScreenRectOf(badge->gameObject());
    EXPECT_TRUE(
        Inside(b, ScreenRectOf(menu->transform()->Find(content::skins::names::OpenShop)->gameObject())));
    EXPECT_GT(Share(b, HexRgb(palette::kCoral)), 0.3f);
    GameData::SetCash(0);
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}

// The outfit pop-up counts its bar to "100%" while it opens, and once won
// shows the gold burst and the plain "won" line instead of the bar.
TEST_F(MenuRenderTest, TheOutfitPopupShowsItsProgressThenThatTheOutfitIsWon) {
    OpenClassroom(0);
    auto* popup = dynamic_cast<SkinUnlockPopup*>(GameManager::Instance->skins.get());
    ASSERT_NE(popup, nullptr);
    GameObject* panel = popup->skinUnlockingPanel.get();
    engine::Transform* pt = panel->transform();
    auto* progress = pt->Find("Progress");
    auto* won = pt->Find("WonLine");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(won, nullptr);
    for (const char* lang : {"fr", "es", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        popup->ShowSkinUnlockProgress();
        Advance(0.9);
        auto* percent = progress->Find("Percent")->GetComponent<Text>();
        const std::string early = percent->text();
        Advance(3.0);
        Shoot();
        EXPECT_NE(percent->text(), early) << "the percent counts up";
        EXPECT_NE(percent->text().find("100"), std::string::npos) << percent->text();
        EXPECT_TRUE(progress->gameObject()->activeInHierarchy());
        EXPECT_FALSE(won->gameObject()->activeSelf());
        Boxes boxes;
        for (const char* name : {"Title", "SkinImg", "Progress", content::skins::names::UnlockOutfit,
                                 content::skins::names::MissOut})
            boxes.push_back({name, ScreenRectOf(pt->Find(name)->gameObject())});
        ExpectLaidOut(boxes, ScreenRectOf(panel));
        popup->MissOut();
        Advance(2.0);
    }
    // Each miss-out brought up the next-level panel: put it away to see the pop-up alone.
    GameManager::Instance->nextLevelPanel->SetActive(false);
    // No ad back end: the reward comes at once.
    popup->ShowSkinUnlockProgress();
    Advance(4.0);
    popup->UnlockSkin();
    Advance(1.7);
    ASSERT_TRUE(popup->sunBurst->activeSelf());
    Shoot();
    EXPECT_TRUE(won->gameObject()->activeSelf());
    EXPECT_FALSE(progress->gameObject()->activeSelf());
    EXPECT_TRUE(Inside(ScreenRectOf(won->gameObject()), ScreenRectOf(panel)));
    EXPECT_FALSE(Apart(ScreenRectOf(won->gameObject()), ScreenRectOf(progress->gameObject())))
        << "the won line takes the bar's place";
    // Gold rays round the outfit: many yellow pixels in the burst's ring.
    const engine::Rect burst = ScreenRectOf(popup->sunBurst.get());
    int gold = 0;
    for (int a = 0; a < 64; ++a) {
        const float ang = a / 64.0f * 6.2831853f;
        const Vector2 p = Centre(burst) + Vector2(std::cos(ang), std::sin(ang)) * (burst.width * 0.36f);
        const Rgb c = AtScreen(p);
        gold += c.r > 190 && c.g > 150 && c.b < 130; // gold, not the panel's navy
    }
    EXPECT_GT(gold, 16);
}

// The settings switches look different on and off: a green track with its
// tick when on, a grey one with its cross when off.
TEST_F(MenuRenderTest, SettingsSwitchesLookDifferentOnAndOff) {
    OpenClassroom(0);
    Settings* settings = Settings::instance.get();
    ASSERT_NE(settings, nullptr);
    Settings::OpenPanel();
    settings->musicSlider->SetValue(0);
    settings->sfxSlider->SetValue(1);
    Advance(0.1);
    Shoot();
    const engine::Rect off = ScreenRectOf(settings->musicSlider->gameObject());
    const engine::Rect on = ScreenRectOf(settings->sfxSlider->gameObject());
    // Between the knob and the mark: the track's own colour.
    const Vector2 offTrack = Centre(off) + Vector2(off.width * 0.1f, off.height * 0.3f);
    const Vector2 onTrack = Centre(on) - Vector2(on.width * 0.1f, -on.height * 0.3f);
    EXPECT_TRUE(ColorIs(AtScreen(offTrack), HexRgb(palette::kGrey), 20));
    EXPECT_TRUE(ColorIs(AtScreen(onTrack), HexRgb(palette::kGreen), 20));
    EXPECT_TRUE(settings->musicSlider->transform()->Find("OffMark")->gameObject()->activeSelf());
    EXPECT_FALSE(settings->musicSlider->transform()->Find("OnMark")->gameObject()->activeSelf());
    EXPECT_TRUE(settings->sfxSlider->transform()->Find("OnMark")->gameObject()->activeSelf());
    // Every row's icon, label and switch stay apart, inside the card, in every language.
    engine::Transform* card = settings->musicSlider->transform()->parent()->parent();
    for (const char* lang : {"fr", "es", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        Shoot();
        for (auto* row :
             {settings->musicSlider.get(), settings->sfxSlider.get(), settings->vibrationSlider.get()})
            ExpectLaidOut(ShownChildBoxes(row->transform()->parent()), ScreenRectOf(card->gameObject()));
        ExpectLaidOut(ShownChildBoxes(card), ScreenRectOf(card->gameObject()));
    }
    Settings::ClosePanel();
}

// The leaderboard's own row stands out: yellow, whole inside the list, with
// its star on a navy disc that reads on the yellow.
TEST_F(MenuRenderTest, TheLeaderboardsOwnRowStandsOutWithAReadableStar) {
    OpenClassroom(0);
    MedalsBase* medals = MedalsBase::instance.get();
    ASSERT_NE(medals, nullptr);
    medals->OpenLeaderboardPanel();
    Advance(1.0);
    auto* board = LeaderboardManager::Instance.get();
    ASSERT_NE(board, nullptr);
    LeaderboardItem* me = board->leaderboardItems[board->leaderboardItems.size() - 2].get();
    ASSERT_EQ(me->nameText->text(), "ME");
    Shoot();
    const engine::Rect row = ScreenRectOf(me->gameObject());
    const engine::Rect view = ScreenRectOf(board->scroll->gameObject());
    EXPECT_TRUE(Inside(row, view)) << "the own row is scrolled into the list, whole";
    // Grown by a fifth as it climbs, it still fits the list's width.
    EXPECT_LE(row.width * 1.2f, view.width);
    EXPECT_GT(Share(row, HexRgb(palette::kYellow)), 0.4f) << "the own row is yellow";
    auto* disc = me->transform()->Find("StarDisc");
    ASSERT_NE(disc, nullptr);
    const engine::Rect d = ScreenRectOf(disc->gameObject());
    EXPECT_GT(Hits(Centre(d), 2, HexRgb(palette::kYellow)), 10) << "the star";
    EXPECT_GT(Hits(Centre(d) + Vector2(0, -d.height * 0.42f), 1, HexRgb(palette::kNavy)), 3) << "its disc";
    ExpectLaidOut(ShownChildBoxes(me->transform()), row);
}

// The completion panel's faces are the pupils' own portraits: each shows its
// pupil's skin in the middle of the slot.
TEST_F(MenuRenderTest, TheCompletionPanelsFacesAreThePupilsPortraits) {
    OpenClassroom(0);
    auto* selection = dynamic_cast<ClassSelection*>(GameManager::Instance->classSelection.get());
    ASSERT_NE(selection, nullptr);
    Advance(2.0);
    selection->ConfirmButton();
    Advance(2.0);
    Level* level = GameManager::Instance->currentLevel.get();
    ASSERT_NE(level, nullptr);
    LevelCompletePanel* panel = level->levelCompletePanel.get();
    const auto& looks = content::students::PupilLooks();
    for (int i = 0; i < 4; ++i)
        panel->AddFace(engine::sprites::PortraitId(looks[i].look), i % 2 == 0);
    level->correctChoices = 2;
    level->FillCompletePanel(10, 4, "exams marked correctly.");
    level->ShowCompletePanel();
    Shoot();
    ASSERT_EQ(panel->characterFacesParent->childCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(looks[i].name);
        const engine::Rect r = ScreenRectOf(panel->characterFacesParent->GetChild(i)->gameObject());
        const Rgb skin{static_cast<int>(looks[i].look.skin.r * 255 + 0.5f),
                       static_cast<int>(looks[i].look.skin.g * 255 + 0.5f),
                       static_cast<int>(looks[i].look.skin.b * 255 + 0.5f)};
        EXPECT_GT(Hits(Centre(r), 1, skin, 16), 4);
        // A cross pulls a sad face, a tick a happy one.
        auto* face = panel->characterFacesParent->GetChild(i)->GetChild(0)->GetComponent<Image>();
        const auto parsed = engine::sprites::ParsePortraitId(face->sprite());
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->expression,
                  i % 2 == 0 ? engine::FaceExpression::Happy : engine::FaceExpression::Sad);
    }
}

// Check attendance: the call banner shows the called pupil's own portrait
// (its skin on the cheeks), and while it grows and settles it never covers a
// head of the back row.
TEST_F(MenuRenderTest, TheRollCallShowsThePupilsPortraitAndLeavesTheBackRowInView) {
    auto* level = OpenFocused<CheckAttendanceLevel>(LevelType::CheckAttendance);
    ASSERT_NE(level, nullptr);
    level->AskTheClassButton();
    CheckAttendanceStudent* called = level->students[level->currentStudent].get();
    ASSERT_NE(called->model.get(), nullptr);
    EXPECT_EQ(level->studentPic->sprite(), called->model->faceSprite);
    ASSERT_TRUE(engine::sprites::ParsePortraitId(level->studentPic->sprite()).has_value());
    // The back row: the seats farther from the teacher.
    std::vector<engine::Transform*> backHeads;
    for (auto& seat : level->students)
        if (seat->IsPresent() && seat->transform()->localPosition().z < -0.5f)
            if (auto* fig = seat->model->GetComponent<engine::Figure>()) backHeads.push_back(fig->head.get());
    ASSERT_FALSE(backHeads.empty());
    for (int step = 0; step < 24; ++step) {
        Advance(0.1);
        // Once the class view is in (the cut from the teacher's view takes a moment).
        const Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        if (step < 6) continue;
        const engine::Rect banner = level->questionBanner->GetComponent<RectTransform>()->screenRect();
        for (engine::Transform* head : backHeads) {
            const Vector3 p = cam->WorldToScreenPoint(head->position());
            EXPECT_FALSE(p.x > banner.x && p.x < banner.x + banner.width && p.y > banner.y - 20 &&
                         p.y < banner.y + banner.height)
                << "the banner covers a back-row head at step " << step;
        }
    }
    Shoot();
    const engine::Rect pic = level->studentPic->GetComponent<RectTransform>()->screenRect();
    const auto look = engine::sprites::ParsePortraitId(level->studentPic->sprite());
    const Rgb want = HexRgb(look->skin);
    EXPECT_GT(Hits(Centre(pic), 2, want, 16), 10) << "the called pupil's skin on the banner";
}

// The medals panel: each bar's picture, name, task, count and claim mark
// stay apart and inside the bar, in every language.
TEST_F(MenuRenderTest, TheMedalBarsKeepTheirPartsApart) {
    OpenClassroom(0);
    auto* medals = dynamic_cast<MedalsManager*>(MedalsBase::instance.get());
    ASSERT_NE(medals, nullptr);
    medals->OpenPanel();
    for (const char* lang : {"fr", "es", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        Shoot();
        ASSERT_EQ(medals->medalbars.size(), 4u);
        for (auto& bar : medals->medalbars) {
            Boxes boxes;
            // The fill's track, the fill and the count lie on one another by design.
            for (auto& [name, r] : ShownChildBoxes(bar->transform()))
                if (name != "FillBg" && name != "Filler" && name != "MedalImg") boxes.push_back({name, r});
            ExpectLaidOut(boxes, ScreenRectOf(bar->gameObject()));
        }
    }
}

// With the stand-in ads on, the MREC the reward panels show stands clear of
// their titles and buttons (and inside the screen), in every language: the
// outfit pop-up and the next-level panel, both in the room under it.
TEST_F(MenuRenderTest, TheMrecLeavesTheRewardPanelsTitlesAndButtonsClear) {
    ASSERT_NO_FATAL_FAILURE(OpenClassroomWithAds());
    auto* screen = StandInAdScreen::instance.get();
    ASSERT_NE(screen, nullptr);
    GameObject* mrec = screen->mrec.get();
    ASSERT_NE(mrec, nullptr);
    GameManager* gm = GameManager::Instance.get();
    auto* popup = dynamic_cast<SkinUnlockPopup*>(gm->skins.get());
    ASSERT_NE(popup, nullptr);
    const engine::Rect screenRect{0, 0, 540, 960};
    auto expectClear = [&](GameObject* panel, std::initializer_list<std::string> names) {
        ASSERT_TRUE(mrec->activeInHierarchy()) << "the MREC is up";
        const engine::Rect ad = ScreenRectOf(mrec);
        EXPECT_TRUE(Inside(ad, screenRect));
        EXPECT_NEAR(ad.width, 330, 1);
        EXPECT_NEAR(ad.height, 275, 1);
        EXPECT_TRUE(Inside(ScreenRectOf(panel), screenRect));
        for (const std::string& name : names) {
            engine::Transform* t = panel->transform()->Find(name);
            ASSERT_NE(t, nullptr) << name;
            if (!t->gameObject()->activeInHierarchy()) continue;
            EXPECT_TRUE(Apart(ad, ScreenRectOf(t->gameObject()))) << "the MREC covers " << name;
        }
        EXPECT_GT(Share(ad, HexRgb(palette::kGrey)), 0.5f) << "the MREC is drawn where its box is";
    };
    for (const char* lang : {"fr", "es", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        popup->ShowSkinUnlockProgress();
        Advance(4.5); // opened, the buttons grown
        Shoot();
        expectClear(popup->skinUnlockingPanel.get(),
                    {"Title", "SkinImg", "Progress", content::skins::names::UnlockOutfit,
                     content::skins::names::MissOut});
        popup->MissOut(); // closing brings up the next-level panel, with its MREC
        Advance(2.0);
        ASSERT_TRUE(gm->nextLevelPanel->activeSelf());
        Shoot();
        expectClear(gm->nextLevelPanel.get(),
                    {"DayComplete", "ClassComplete", "SkinCard", "SwapButton",
                     content::skins::names::NextLevelUnlockOutfit, content::classroom::names::NextEndDay,
                     content::classroom::names::NextMidDay});
        gm->nextLevelPanel->SetActive(false);
        AdsManager::HideMrec();
        Advance(0.5);
    }
}

// The character screen on a first run, in every outfit of both teachers: the
// sleeves take the jacket's colour (on the picture, not just the material),
// and the hands stay bare.
TEST_F(MenuRenderTest, TheCharacterScreensSleevesFollowEveryOutfit) {
    Settings::SetLanguageSet(true);
    content::RegisterScenes(rt);
    rt.LoadScene(content::kClassroomScene);
    Advance(2.0);
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    auto* cs = dynamic_cast<CharacterSelection*>(gm->characterSelection.get());
    ASSERT_NE(cs, nullptr);
    ASSERT_TRUE(cs->characterSelectionPanel->activeInHierarchy()) << "a first run opens on the teachers";
    const Camera* camera = gm->mainCam->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    std::size_t most = 0;
    for (Teacher* t : {cs->maleTeach.get(), cs->femaleTeach.get()}) {
        most = std::max(most, t->skins.size());
        for (const Skin& skin : t->skins)
            skin.SetIsUnlocked(true);
    }
    // Brightness aside, the colour's make-up: what the light cannot change.
    auto mix = [](Rgb c) {
        const float sum = std::max(1, c.r + c.g + c.b);
        return Vector3(c.r / sum, c.g / sum, c.b / sum);
    };
    for (std::size_t i = 0; i < most; ++i) {
        SCOPED_TRACE("outfit " + std::to_string(i));
        Teacher::SetCurrentSkinIndex(static_cast<int>(i));
        Advance(0.2);
        Shoot();
        for (Teacher* t : {cs->maleTeach.get(), cs->femaleTeach.get()}) {
            if (i >= t->skins.size()) continue;
            SCOPED_TRACE(t->gameObject()->name());
            GameObject* jacket = t->skins[i].meshObj->transform()->Find("Jacket")->gameObject();
            const Color top = jacket->GetComponent<MeshRenderer>()->sharedMaterial()->color();
            for (const char* arm : {"Model/ArmL/ArmLMesh", "Model/ArmR/ArmRMesh"}) {
                auto* sleeve = t->transform()->Find(arm)->GetComponent<MeshRenderer>();
                EXPECT_EQ(sleeve->sharedMaterial()->color(), top) << arm;
                const Vector3 at = camera->WorldToScreenPoint(sleeve->bounds().center);
                const Rgb seen = AtScreen({at.x, at.y});
                const Rgb want{static_cast<int>(top.r * 255), static_cast<int>(top.g * 255),
                               static_cast<int>(top.b * 255)};
                EXPECT_LT(glm::length(mix(seen) - mix(want)), 0.06f)
                    << arm << " seen (" << seen.r << "," << seen.g << "," << seen.b << ")";
            }
        }
    }
}

// The menus a player opens from the classroom, in each language: the class
// offers, the language list, the leaderboard and the two rating panels, the
// rating panels' boxes inside them and apart, each kept as a picture.
TEST_F(MenuRenderTest, TheMenusReadInEachLanguage) {
    content::services::SetPlayerPromptsEnabled(true);
    ASSERT_NO_FATAL_FAILURE(OpenClassroomWithAds());
    Advance(1.0);
    // A native dialog (the first-start notification question, "try later"), answered as a player would.
    auto answerDialog = [&] {
        auto* dialogs = rt.FindObjectOfType<GameDialogs>(true);
        if (!dialogs || !dialogs->panel->activeInHierarchy()) return;
        engine::Button* answer = dialogs->cancelButton->gameObject()->activeInHierarchy()
                                     ? dialogs->cancelButton.get()
                                     : dialogs->okButton.get();
        engine::InputFeed::Tap(Centre(ScreenRectOf(answer->gameObject())));
        Advance(0.5);
    };
    answerDialog();
    auto* rateUs = rt.FindObjectOfType<RateUs>(true);
    auto* ratePopup = rt.FindObjectOfType<RateUsPopup>(true);
    ASSERT_NE(rateUs, nullptr);
    ASSERT_NE(ratePopup, nullptr);
    for (const char* lang : {"fr", "es", "en"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(Settings::UseLanguage(lang));
        Advance(0.2);
        Shoot(); // the class offers

        Settings::OpenLanguagePanel();
        Advance(0.5);
        Shoot();
        Settings::CloseLanguagePanel();

        MedalsBase::instance->OpenLeaderboardPanel();
        Advance(1.0);
        Shoot();
        LeaderboardManager::Instance->ClosePanel();
        Advance(0.5);

        // The day-start rating panel and the play-time pop-up, each with its stars.
        rateUs->rateUsBG->SetActive(true);
        rateUs->rateUsPanel->SetActive(true);
        Advance(0.5);
        Shoot();
        ExpectLaidOut(ShownChildBoxes(rateUs->rateUsPanel->transform()),
                      ScreenRectOf(rateUs->rateUsPanel.get()));
        rateUs->NoThanks();
        Advance(1.0);
        ratePopup->Show();
        Advance(0.5);
        Shoot();
        ExpectLaidOut(ShownChildBoxes(ratePopup->rateUsPanel->transform()),
                      ScreenRectOf(ratePopup->rateUsPanel.get()));
        ratePopup->Close();
        Advance(1.0);
    }
}

// The new-game panel as the menu opens it: with the cash, the unlock offer;
// without, the price it asks; each inside its box.
TEST_F(MenuRenderTest, TheNewGamePanelShowsTheOfferOrItsPrice) {
    OpenClassroom(0);
    auto* panel = dynamic_cast<NewGamePanel*>(GameManager::Instance->newGamePanel.get());
    ASSERT_NE(panel, nullptr);
    for (int cash : {100000, 0}) {
        SCOPED_TRACE(cash);
        GameData::SetCash(cash);
        GameManager::Instance->ShowNewLevelPanel();
        Advance(0.5);
        Shoot();
        GameObject* shown = cash > 0 ? panel->newGameButtonPanel.get() : panel->newGamePricePanel.get();
        ASSERT_TRUE(shown->activeInHierarchy());
        if (cash == 0) shown = shown->transform()->Find("Box")->gameObject();
        ExpectLaidOut(ShownChildBoxes(shown->transform()), ScreenRectOf(shown));
        if (cash > 0) {
            panel->TapToContinueButton();
            Advance(0.5);
            continue;
        }
        // Out of reach, the price panel's continue (as the menu's button shows it) takes a real tap.
        panel->tapToContinueButton->SetActive(true);
        Advance(0.1);
        engine::InputFeed::Tap(Centre(ScreenRectOf(panel->tapToContinueButton.get())));
        Advance(0.2);
        EXPECT_FALSE(panel->newGamePricePanel->activeSelf())
            << "the continue is tapped through, not under the dim";
    }
}

} // namespace
