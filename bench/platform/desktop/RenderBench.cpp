// One rendered frame of a busy classroom-sized scene at 540x960 (30 figures,
// 100 props, particles, a full UI), offscreen. Run with SDL_VIDEODRIVER=offscreen
// where there is no display; the figure is for the machine's GL driver
// (llvmpipe on CI, so it measures the CPU side plus software rasterising).
#include "bench/platform/desktop/FrameBench.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/desktop/DesktopPlatform.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;

namespace {

// Takes no runtime argument: the callers construct one first, build the scene, then step it twice
// before drawing.
void BuildBusyScene() {
    namespace pal = palette;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->SetBackgroundColor(pal::Get(pal::kSky));
    cam->transform()->SetPosition({0, 7, -9});
    cam->transform()->LookAt({0, 0, 2});

    // Each call makes a new material. The desks share wood and the legs share dark, while each
    // book and pencil gets a material of its own even where the colour is the same.
    auto mat = [](unsigned hex) { return Material::Create(pal::Get(hex)); };
    auto floorMat = mat(pal::kFloor), wood = mat(pal::kWood), dark = mat(pal::kWoodDark),
         wall = mat(pal::kCream);
    auto prop = [](const char* name, PrimitiveType t, Vector3 p, Vector3 s,
                   const std::shared_ptr<Material>& m) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p);
        go->transform()->SetLocalScale(s);
        go->AddComponent<MeshRenderer>(t)->SetSharedMaterial(m);
        return go;
    };
    prop("Floor", PrimitiveType::Plane, {0, 0, 3}, {2, 1, 2}, floorMat);
    prop("Wall", PrimitiveType::Box, {0, 3, 12}, {20, 6, 0.3f}, wall);
    // 100 props: desks with legs, books and pencils.
    int props = 0;
    // Four props a desk: the 25th desk starts at 96, reaches 99 with its book and takes the pencil
    // to make exactly 100. That is row 4, column 0, so the rest of the last row stays empty. The
    // floor and wall are not counted.
    for (int row = 0; row < 5 && props < 100; ++row)
        for (int col = 0; col < 6 && props < 100; ++col) {
            const Vector3 base(-6.0f + col * 2.4f, 0, 1.0f + row * 2.0f);
            prop("Desk", PrimitiveType::Box, base + Vector3(0, 0.75f, 0.5f), {1.4f, 0.08f, 0.8f}, wood);
            prop("Leg", PrimitiveType::Cylinder, base + Vector3(0, 0.37f, 0.5f), {0.1f, 0.37f, 0.1f}, dark);
            prop("Book", PrimitiveType::Box, base + Vector3(-0.3f, 0.83f, 0.5f), {0.3f, 0.06f, 0.4f},
                 mat(col % 2 ? pal::kCoral : pal::kBlue));
            props += 3;
            if (props < 100) {
                prop("Pencil", PrimitiveType::Capsule, base + Vector3(0.3f, 0.82f, 0.5f),
                     {0.04f, 0.15f, 0.04f}, mat(pal::kOrange));
                ++props;
            }
        }
    // 30 figures.
    const unsigned tops[] = {pal::kBlue, pal::kCoral, pal::kGreen, pal::kPurple, pal::kOrange};
    const unsigned skins[] = {pal::kSkinLight, pal::kSkinMid, pal::kSkinTan, pal::kSkinDark};
    // Top and hair both go by i % 5, so a top colour comes with one hair style; skin and glasses
    // both go by i % 4, so only the kSkinLight figures wear glasses. A pairing of top and skin
    // comes round again after 20 figures.
    for (int i = 0; i < 30; ++i) {
        FigureLook look;
        look.top = pal::Get(tops[i % 5]);
        look.skin = pal::Get(skins[i % 4]);
        look.hairStyle = static_cast<HairStyle>(i % 5);
        look.skirt = i % 3 == 0;
        look.glasses = i % 4 == 0;
        look.expression = static_cast<FaceExpression>(i % kFaceExpressionCount);
        Figure* f = FigureBuilder::Build(look, "Pupil" + std::to_string(i));
        // Six across and five deep, on the desks' spacing but 1.1 nearer the camera than the desk
        // tops: figure 7 stands at x = -3.6, z = 2.4. The half turn below makes them face the
        // camera, which sits at negative z.
        f->transform()->SetPosition({-6.0f + (i % 6) * 2.4f, 0, 0.4f + (i / 6) * 2.0f});
        f->transform()->SetEulerAngles({0, 180, 0});
        if (i == 7) f->gameObject()->AddComponent<Outline>();
    }
    GameObject* fx = GameObject::Create("Confetti");
    auto* ps = fx->AddComponent<ParticleSystem>();
    // All 150 particles come at time 0, and their lifetime far outlasts the two steps taken before
    // drawing, so none has expired in the measured frames.
    ps->bursts = {{0, 150}};
    ps->startLifetime = 100;
    ps->Play();

    // A full HUD: top bar with cash and stars, a grid of 24 buttons with
    // labels, a radial timer and a progress bar.
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>()->SetReferenceResolution({1080, 1920});
    // A size delta of zero makes the rectangle exactly the space between its anchors: the top bar
    // is 1080 wide and 0.08 x 1920 = 153.6 high in reference units. Everything goes directly under
    // the canvas, so creation order decides what lies on top.
    auto ui = [&](const char* name, Vector2 a0, Vector2 a1, unsigned color, const char* sprite) {
        GameObject* go = GameObject::Create(name, canvasGo->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(a0, a1);
        rt->SetSizeDelta({0, 0});
        auto* img = go->AddComponent<Image>();
        img->SetColor(pal::Get(color));
        img->SetSprite(sprite);
        return go;
    };
    auto label = [&](GameObject* parent, const std::string& s, int size) {
        GameObject* go = GameObject::Create("Label", parent->transform());
        go->AddComponent<RectTransform>()->Stretch();
        auto* t = go->AddComponent<Text>();
        t->SetText(s);
        t->SetFontSize(size);
        t->SetColor(Color::White());
    };
    label(ui("TopBar", {0, 0.92f}, {1, 1}, pal::kNavy, "rounded"), "Day 3 · Maths", 48);
    label(ui("Cash", {0.6f, 0.93f}, {0.98f, 0.99f}, pal::kGreen, "rounded"), "$ 12,450", 44);
    ui("Coin", {0.62f, 0.935f}, {0.68f, 0.985f}, pal::kChalk, "coin");
    for (int i = 0; i < 3; ++i)
        ui("Star", {0.05f + i * 0.08f, 0.935f}, {0.12f + i * 0.08f, 0.985f}, pal::kYellow, "star");
    // Four columns and six rows, with gaps of 0.02 across and 0.01 up: i = 5 spans x 0.28 to 0.50
    // and y 0.16 to 0.21. The top row ends at 0.45, below the timer's 0.5.
    for (int i = 0; i < 24; ++i) {
        const float x = 0.04f + (i % 4) * 0.24f, y = 0.1f + (i / 4) * 0.06f;
        GameObject* b =
            ui("Button", {x, y}, {x + 0.22f, y + 0.05f}, i % 2 ? pal::kBlue : pal::kCoral, "rounded");
        b->AddComponent<Button>();
        label(b, "Option " + std::to_string(i + 1), 30);
    }
    GameObject* timer = ui("Timer", {0.4f, 0.5f}, {0.6f, 0.61f}, pal::kYellow, "circle");
    auto* timg = timer->GetComponent<Image>();
    // The timer keeps the default fill method, while the bar below asks for Horizontal.
    timg->SetType(Image::Type::Filled);
    timg->SetFillAmount(0.6f);
    GameObject* bar = ui("Bar", {0.1f, 0.7f}, {0.9f, 0.73f}, pal::kPurple, "rounded");
    bar->GetComponent<Image>()->SetType(Image::Type::Filled);
    bar->GetComponent<Image>()->SetFillMethod(Image::FillMethod::Horizontal);
    bar->GetComponent<Image>()->SetFillAmount(0.4f);
}

// Argument 0: the reference (one draw per mesh and per texture, full detail,
// scene order); 1: as the game draws (batched, detail levels).
void BM_RenderBusyFrame(benchmark::State& state) {
    Runtime rt;
    platform::DesktopPlatform desk;
    if (!bench::FrameBench::Open(state, desk)) return;
    // Set before RenderFrames, whose untimed first frame then fills the caches of the mode being
    // measured.
    bench::FrameBench::DrawAs(desk, state.range(0) != 0);
    BuildBusyScene();
    // RenderFrames does not step the runtime, so after these two steps each iteration draws the
    // same still scene.
    rt.StepFrames(2);
    bench::FrameBench::RenderFrames(state, desk, rt);
}
BENCHMARK(BM_RenderBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game's frame against the reference, alternating in one run: the ratio
// of the main thread's processor time (cpuRatio).
void BM_RenderBusyFrameRatio(benchmark::State& state) {
    Runtime rt;
    platform::DesktopPlatform desk;
    if (!bench::FrameBench::Open(state, desk)) return;
    BuildBusyScene();
    rt.StepFrames(2);
    // No DrawAs before this: CompareFrames switches the mode itself before each frame it times.
    bench::FrameBench::CompareFrames(state, desk, rt);
}
// Each iteration draws two frames, so twice the minimum time leaves each mode roughly the share it
// has in the benchmark above.
BENCHMARK(BM_RenderBusyFrameRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

} // namespace

BENCHMARK_MAIN();
