/*
 * Builds small screens with the kit's UI builders and then behaves like a finger on them, so a
 * builder is judged by what a tap reaches and what the widget shows afterwards. The tests make a
 * canvas, put widgets on it, work out a point from the widget's screen rectangle, feed a tap there
 * and step the frames that deliver it. Click counters, slider values, colours and child objects
 * are read after those frames. Canvas order and the order of children on a canvas decide what lies
 * on top, so the order of the build calls is part of what is tested.
 */
#include "content/kit/builders/UiBuilders.h"
#include "content/kit/builders/Palette.h"
#include "engine/render/Palette.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace content::kit;
using engine::GameObject;
using engine::Vector2;

// The portrait reference screen: one canvas unit is one pixel.
class UiBuildersTest : public sdtest::EngineTest {
protected:
    // Set before a test builds its canvases, so sizes given to the builders can be compared with
    // screen rectangles without scaling.
    UiBuildersTest() { engine::Screen::SetResolution(540, 960); }

    static Vector2 CentreOf(const engine::Component* c) {
        return c->GetComponent<engine::RectTransform>()->screenRect().center();
    }
    static std::string HitAt(Vector2 p) {
        auto hit = engine::UiSystem::Get().Raycast(p);
        return hit ? hit.gameObject->name() : "<none>";
    }
    // Feeds the tap and steps two frames, so callers can check its effect right after the call.
    void Tap(Vector2 p) {
        engine::InputFeed::Tap(p);
        Frames(2);
    }
};

TEST_F(UiBuildersTest, OnlyCatchingBoxesBlockTheButtonUnderThem) {
    struct Case {
        const char* what;
        // Builds the cover under the given canvas; it is run after the button is made.
        std::function<void(engine::Transform*)> cover;
        // True when the cover lets the tap through to the button below it.
        bool reachesButton;
    };
    const Case cases[] = {
        {"box",
         [](engine::Transform* t) {
             UiBox("Cover", t, kCentre, {0, 0}, {300, 300}, kPanel);
         },
         false},
        {"plain box",
         [](engine::Transform* t) {
             UiBox("Cover", t, kCentre, {0, 0}, {300, 300}, kPanel, engine::sprites::kNone);
         },
         false},
        {"full-screen image",
         [](engine::Transform* t) { FullScreenImage("Cover", t, engine::Color(0, 0, 0, 0.5f)); }, false},
        {"box that ignores taps",
         [](engine::Transform* t) {
             UiBox("Cover", t, kCentre, {0, 0}, {300, 300}, kPanel, engine::sprites::kRounded, Taps::Ignore);
         },
         true},
        {"icon",
         [](engine::Transform* t) {
             Icon("Cover", t, kCentre, {0, 0}, {300, 300}, engine::sprites::kStar);
         },
         true},
        {"label",
         [](engine::Transform* t) {
             Label("Cover", t, kCentre, {0, 0}, {300, 300}, "Hello");
         },
         true},
        {"term",
         [](engine::Transform* t) {
             Term("Cover", t, kCentre, {0, 0}, {300, 300}, "Claim", 40);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* canvas = MakeCanvas(std::string("Canvas_") + c.what, 10);
        int clicks = 0;
        // The button is 200 x 100 and the sized covers are 300 x 300 about the same centre, so the
        // tapped middle is under the cover in those cases.
        auto* button = MakeButton("Button", canvas->transform(), kCentre, {0, 0}, {200, 100}, "Claim",
                                  kButton, [&clicks] { ++clicks; });
        // Added after the button, as a later child of the same canvas, so it lies on top; built
        // the other way round, the cases would not show whether a cover blocks.
        c.cover(canvas->transform());
        Tap(CentreOf(button));
        EXPECT_EQ(clicks, c.reachesButton ? 1 : 0);
        // The canvases of earlier cases stay in the scene with the same order and a button in the
        // same place. Switching this one off keeps it from taking the next case's tap, and keeps
        // its handler from running after the clicks variable it refers to has gone out of scope.
        canvas->SetEnabled(false);
    }
}

TEST_F(UiBuildersTest, ButtonCaptionFollowsTheTermAndItsStyle) {
    auto* canvas = MakeCanvas("Canvas", 10);
    // The same style is passed to the builder and used for the expected width below. Its inset.x
    // is the whole amount taken off the width, not a margin for one side.
    ButtonStyle style = PanelButton();
    auto* captioned =
        MakeButton("Captioned", canvas->transform(), kTop, {0, -100}, {200, 60}, "Claim", kGreen, {}, style);
    auto* bare = MakeButton("Bare", canvas->transform(), kBottom, {0, 100}, {60, 60}, {}, kRed, {});

    engine::Transform* label = captioned->transform()->Find("Label");
    ASSERT_NE(label, nullptr);
    auto* text = label->gameObject()->GetComponent<engine::Text>();
    EXPECT_TRUE(text->bold());
    EXPECT_EQ(text->horizontalOverflow(), engine::HorizontalWrapMode::Overflow);
    // Inset from the button's edges by the style.
    EXPECT_EQ(text->GetComponent<engine::RectTransform>()->screenRect().width, 200 - style.inset.x);
    // With no caption given, the builder adds no Label child at all.
    EXPECT_EQ(bare->transform()->childCount(), 0u);

    // A button built without a handler takes the tap and does nothing.
    Tap(CentreOf(bare));
    // The raycast still finds the button after the tap, so a missing handler does not make it
    // transparent to taps.
    EXPECT_EQ(HitAt(CentreOf(bare)), "Bare");
}

TEST_F(UiBuildersTest, NestedCanvasDrawsAndTakesTapsInItsOwnOrder) {
    auto* low = MakeCanvas("Low", 10);
    // Order 30 inside a canvas of order 10. If the inner canvas took its parent's order, the
    // blocker at 20 would lie above the button and the click count would stay 0.
    auto* inner = MakeCanvas("Inner", 30, low->transform());
    int clicks = 0;
    auto* button = MakeButton("Button", inner->transform(), kCentre, {0, 0}, {200, 100}, "Claim", kButton,
                              [&] { ++clicks; });
    // A canvas between the two orders, covering the whole screen.
    FullScreenImage("Blocker", MakeCanvas("Middle", 20)->transform(), engine::Color(0, 0, 0, 0.5f));

    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiBuildersTest, SwitchTurnsOffAndOnAtItsEnds) {
    auto* canvas = MakeCanvas("Canvas", 10);
    auto* sw = Switch("Switch", canvas->transform(), kCentre, {0, 0}, {120, 56});
    std::vector<float> changes;
    sw->onValueChanged.Add([&](float v) { changes.push_back(v); });
    EXPECT_EQ(sw->value(), 1.0f);

    const engine::Rect r = sw->GetComponent<engine::RectTransform>()->screenRect();
    // Both points lie 4 pixels inside the ends at half height: on the 120 wide switch that is 4
    // and 116 from its left edge. A tap that near an end must give exactly 0 or 1.
    const Vector2 left{r.x + 4, r.y + r.height / 2}, right{r.x + r.width - 4, r.y + r.height / 2};
    Tap(left);
    EXPECT_EQ(sw->value(), 0.0f);
    Tap(right);
    EXPECT_EQ(sw->value(), 1.0f);
    // One notice for each tap, in order. The starting value of 1 is not in the list, and a second
    // notice for the same tap would make the list longer.
    EXPECT_EQ(changes, (std::vector<float>{0, 1}));
}

// On and off look different: the track's colour and the mark beside the knob
// follow the value, also when it is set without a notice (as settings do at start).
TEST_F(UiBuildersTest, SwitchShowsItsStateByColourAndMark) {
    namespace pal = engine::palette;
    auto* canvas = MakeCanvas("Canvas", 10);
    auto* sw = Switch("Switch", canvas->transform(), kCentre, {0, 0}, {120, 56});
    auto* track = sw->GetComponent<engine::Image>();
    auto* on = sw->transform()->Find("OnMark")->gameObject();
    auto* off = sw->transform()->Find("OffMark")->gameObject();
    // One frame passes before the look is read, here and after each later change of value.
    Frames(1);
    EXPECT_EQ(track->color(), pal::Get(pal::kGreen));
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // No onValueChanged goes out for this call, so the colour and the marks cannot rely on a
    // listener of that event to be brought up to date.
    sw->SetValueWithoutNotify(0);
    Frames(1);
    EXPECT_EQ(track->color(), pal::Get(pal::kGrey));
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    const engine::Rect r = sw->GetComponent<engine::RectTransform>()->screenRect();
    // Back on by touch near the right end, to show that the look also follows a value the player
    // sets.
    Tap({r.x + r.width - 4, r.y + r.height / 2});
    Frames(1);
    EXPECT_EQ(track->color(), pal::Get(pal::kGreen));
    EXPECT_TRUE(on->activeSelf());
}

} // namespace
