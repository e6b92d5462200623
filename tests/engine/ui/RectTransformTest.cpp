/*
 * Checks how canvas scaling, anchors, pivots, offsets and transform scale turn into screen
 * rectangles in pixels. Each test builds a small hierarchy, sets the layout and compares the
 * computed rects with hand-worked numbers, some of them at several resolutions. The rects are read
 * straight after each change, without running a frame, so the layout has to be current whenever it
 * is asked for.
 */
#include "UiTestSupport.h"

using namespace engine;

namespace {

// x and y are the lower-left corner in pixels, with y growing upwards.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectTransformTest : public UiTest {};

} // namespace

TEST_F(RectTransformTest, ScaleFactorFollowsReferenceResolutionAndMatch) {
    // Match 0 scales by width, 1 by height. For 1920x1080 the ratios are 1920 / 1080 = 1.7778 and
    // 1080 / 1920 = 0.5625; match 0.5 takes their geometric mean, which is exactly 1.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f},    {540, 960, 0.5f, 0.5f},      {2160, 3840, 0.0f, 2.0f},
        {1920, 1080, 0.0f, 1.7778f}, {1920, 1080, 1.0f, 0.5625f}, {1920, 1080, 0.5f, 1.0f},
    };
    Canvas* canvas = MakeCanvas("C", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Screen::SetResolution(c.w, c.h);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
        // The canvas size is in its own units, so multiplying by the scale must give back the
        // screen width.
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), float(c.w), 1e-2f);
    }
    canvas->SetUiScaleMode(ScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(2);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsAtTwoScreenSizes) {
    Canvas* canvas = MakeCanvas("C", 0);
    // A badge in the top-right corner, 20 units in from both edges.
    RectTransform* badge = MakeRect("Badge", canvas, {1, 1}, {200, 100}, {-20, -20});
    // With the pivot in its own top-right corner, the badge ends at x 1060 and y 1900, so it
    // starts at 860 and 1800.
    badge->SetPivot({1, 1});
    // A bar stretched across the bottom, inset 10 left and 30 right, 80 high.
    RectTransform* bar = MakeRect("Bar", canvas, {0, 0}, {0, 0});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    // Offsets are measured from the anchors, here the two bottom corners: the bar runs from 10 to
    // 1080 - 30 = 1050, a width of 1040.
    bar->SetOffsetMin({10, 0});
    bar->SetOffsetMax({-30, 80});
    // A child centred in the bar, half its width.
    RectTransform* fill = MakeRect("Fill", bar, {0.25f, 0.5f}, {0, 40});
    // The anchors span half the bar, 520, starting at 10 + 0.25 * 1040 = 270. Vertically they meet
    // at the bar's middle, 40, so a height of 40 starts at 20.
    fill->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});

    ExpectRect(badge->screenRect(), 860, 1800, 200, 100);
    ExpectRect(bar->screenRect(), 10, 0, 1040, 80);
    ExpectRect(fill->screenRect(), 270, 20, 520, 40);
    EXPECT_EQ(bar->offsetMin(), Vector2(10, 0));
    EXPECT_EQ(bar->offsetMax(), Vector2(-30, 80));

    Screen::SetResolution(540, 960); // half size: everything halves
    ExpectRect(badge->screenRect(), 430, 900, 100, 50);
    ExpectRect(bar->screenRect(), 5, 0, 520, 40);
    ExpectRect(fill->screenRect(), 135, 10, 260, 20);

    Screen::SetResolution(1080, 2400); // taller phone, match 0.5: scale ~1.118
    const float s = canvas->scaleFactor();
    // The width ratio is 1 and the height ratio 1.25, so the scale is the square root of 1.25.
    EXPECT_NEAR(s, std::sqrt(1.0f * 2400.0f / 1920.0f), 1e-4f);
    // 220 is the badge's width plus its inset and 120 its height plus inset, both in canvas units.
    ExpectRect(badge->screenRect(), 1080 - 220 * s, 2400 - 120 * s, 200 * s, 100 * s);
    EXPECT_NEAR(bar->screenRect().width, 1080 - 40 * s, 1e-2f);
}

TEST_F(RectTransformTest, TransformScaleScalesAboutThePivotAndIsInherited) {
    Canvas* canvas = MakeCanvas("C", 0);
    RectTransform* panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {400, 200});
    RectTransform* child = MakeRect("Child", panel, {1, 1}, {100, 100});
    // The panel shrinks about its centre (540, 960) to 200x100, which puts its top-right corner at
    // (640, 1010). The child is centred there at half size, so it starts at 615 and 985.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->screenRect(), 440, 910, 200, 100);
    ExpectRect(child->screenRect(), 615, 985, 50, 50); // its centre sits on the scaled corner
    // The point is 100 pixels right of the pivot, and dividing by the scale of 0.5 gives 200 local
    // units.
    const Vector2 local = panel->ScreenPointToLocalPoint({640, 960});
    EXPECT_NEAR(local.x, 200, 1e-3f) << "the right edge in unscaled units";
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // rect() is in local units around the pivot, so the transform scale does not change it.
    EXPECT_EQ(panel->rect().width, 400);
    EXPECT_EQ(panel->rect().x, -200);
}

TEST_F(RectTransformTest, PlainObjectsInBetweenAreTransparentAndNoCanvasMeansPixels) {
    Canvas* canvas = MakeCanvas("C", 0);
    // Group has no RectTransform, so R is laid out against the canvas as if it were a direct
    // child.
    auto* group = GameObject::Create("Group", canvas->transform());
    RectTransform* r = MakeRect("R", group->transform(), {0, 0}, {100, 100}, {50, 50});
    ExpectRect(r->screenRect(), 0, 0, 100, 100);
    auto* loose = GameObject::Create("Loose")->AddComponent<RectTransform>();
    loose->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With no canvas the anchors refer to the screen, whose centre is (540, 960), and the default
    // size of 100x100 is taken as pixels.
    ExpectRect(loose->screenRect(), 490, 910, 100, 100);
    EXPECT_EQ(loose->canvas(), nullptr);
    EXPECT_EQ(r->canvas(), canvas);
}
