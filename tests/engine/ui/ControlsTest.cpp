/*
 * Feeds simulated pointer input to buttons, sliders, toggles and scroll areas and checks their
 * state after running frames. The base fixture puts two labelled buttons on one canvas, and each
 * click appends the button's name to a shared string, so a test can see which button fired and how
 * often. Input is queued first and takes effect when frames run, so each check follows a frame
 * step or a tap. Other tests inspect the collected draw list or call setters directly. The scroll
 * fixture extends the same canvas with a viewport and tall content.
 */
#include "UiTestSupport.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

class ControlsTest : public UiTest {
protected:
    ControlsTest() {
        canvas = MakeCanvas("C", 0);
        // Positions count from the canvas's bottom-left corner. A covers x 200 to 400 and B x 680
        // to 880, both y 910 to 1010, leaving a gap between them for misses.
        a = MakeButton("A", {300, 960});
        b = MakeButton("B", {780, 960});
    }
    Button* MakeButton(const std::string& name, Vector2 centre) {
        RectTransform* r = MakeRect(name, canvas, {0, 0}, {200, 100}, centre);
        AddImage(r);
        auto* button = r->gameObject()->AddComponent<Button>();
        // The name is captured by value because the listener outlives this call.
        button->onClick.Add([this, name] { clicks += name; });
        // A label child: hits on it reach the button.
        MakeRect(name + "Label", r, {0.5f, 0.5f}, {100, 50})->gameObject()->AddComponent<Text>();
        return button;
    }
    Canvas* canvas;
    Button* a;
    Button* b;
    std::string clicks;
};

} // namespace

TEST_F(ControlsTest, ClickNeedsDownAndUpOnTheSameButton) {
    // A's label covers x 250 to 350 and y 935 to 985, so the second case both presses and releases
    // on the label and still has to click the button.
    struct Case {
        const char* name;
        Vector2 down, up;
        const char* clicks;
    } cases[] = {
        {"tap on A", {300, 960}, {300, 960}, "A"},
        {"tap on A's label", {300, 960}, {330, 970}, "A"},
        {"down on A, up on B", {300, 960}, {780, 960}, ""},
        {"down on A, up on nothing", {300, 960}, {300, 400}, ""},
        {"down on nothing, up on B", {540, 400}, {780, 960}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so earlier clicks must be dropped.
        clicks.clear();
        InputFeed::PointerDown(c.down);
        // This puts the press and the release in separate input frames.
        InputFeed::NextFrame();
        InputFeed::PointerMove(c.up);
        InputFeed::PointerUp(c.up);
        Frames(3);
        EXPECT_EQ(clicks, c.clicks);
        // The pressed state has to clear even when the release lands somewhere else.
        EXPECT_FALSE(a->isPressed());
        EXPECT_FALSE(b->isPressed());
    }
}

TEST_F(ControlsTest, ClickHappensInTheReleaseFrameBeforeUpdate) {
    InputFeed::PointerDown({300, 960});
    Frames(1);
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Pressed);
    // The press alone must not click; that waits for the release.
    EXPECT_EQ(clicks, "");
    InputFeed::PointerUp({300, 960});
    Frames(1);
    EXPECT_EQ(clicks, "A");
    EXPECT_FALSE(a->isPressed());
}

TEST_F(ControlsTest, NonInteractableButtonsDoNothingButStillBlock) {
    // C lies under A on a lower canvas and must not get A's taps.
    Canvas* under = MakeCanvas("Under", -1);
    // This has the same centre and size as A, so every tap on A is also over C.
    RectTransform* cr = MakeRect("C", under, {0, 0}, {200, 100}, {300, 960});
    AddImage(cr);
    cr->gameObject()->AddComponent<Button>()->onClick.Add([this] { clicks += "C"; });

    a->SetInteractable(false);
    Tap({300, 960});
    // An empty string proves two things: A ignored the tap, and it did not fall through to C.
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Disabled);

    a->SetInteractable(true);
    // The group sits on the canvas object, so it switches A off from above while A's own flag
    // stays true.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({300, 960});
    EXPECT_EQ(clicks, "");
    EXPECT_FALSE(a->IsInteractable());

    group->SetInteractable(true);
    Tap({300, 960});
    EXPECT_EQ(clicks, "A");

    // Pressed, then switched off before the release: no click.
    InputFeed::PointerDown({300, 960});
    Frames(1);
    a->SetInteractable(false);
    InputFeed::PointerUp({300, 960});
    Frames(1);
    // This "A" is from the earlier tap; the interrupted press added nothing.
    EXPECT_EQ(clicks, "A");
}

TEST_F(ControlsTest, ButtonDestroyedByItsOwnClickIsSafe) {
    // From the first tap on, the pointer a refers to a destroyed button, so the rest of the test
    // uses only the screen position and the string.
    a->onClick.Add([this] { Destroy(a->gameObject()); });
    Tap({300, 960});
    EXPECT_EQ(clicks, "A");
    Tap({300, 960});
    EXPECT_EQ(clicks, "A");
}

TEST_F(ControlsTest, FillAmountIsClampedToZeroOne) {
    Image* image = a->GetComponent<Image>();
    // NaN has its own row because it fails every comparison, so a simple min and max clamp could
    // let it through. It must come out as 0.
    const struct {
        float in, out;
    } cases[] = {{-1, 0},
                 {0, 0},
                 {0.25f, 0.25f},
                 {1, 1},
                 {7, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 1}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << "in " << c.in;
    }
}

TEST_F(ControlsTest, DrawListHasOrderTintAlphaAndClip) {
    Canvas* top = MakeCanvas("Top", 3);
    RectTransform* view = MakeRect("View", top, {0.5f, 0.5f}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    view->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* inside = AddImage(MakeRect("Inside", view, {0.5f, 0.5f}, {300, 50}));
    inside->SetColor({1, 0, 0, 0.8f});
    inside->SetType(Image::Type::Filled);
    inside->SetFillAmount(0.3f);

    // Holding A down gives the first item a state and tint that differ from B's.
    InputFeed::PointerDown({300, 960});
    Frames(1);
    UiDrawList list;
    UiSystem::Get().CollectDrawList(list);
    ASSERT_EQ(list.canvases.size(), 2u);
    EXPECT_EQ(list.canvases[0].canvas, canvas);
    EXPECT_EQ(list.canvases[1].canvas, top);
    // C: A, ALabel, B, BLabel; Top: Inside (View has no graphic).
    ASSERT_EQ(list.canvases[0].itemCount, 4u);
    ASSERT_EQ(list.canvases[1].itemCount, 1u);
    // Items of all canvases lie in one flat list in drawing order, so after the four of the first
    // canvas the masked image is at index 4.
    const UiDrawItem& pressed = list.items[0];
    EXPECT_EQ(pressed.graphic, a->GetComponent<Image>());
    EXPECT_TRUE(pressed.hasSelectable);
    EXPECT_EQ(pressed.state, SelectionState::Pressed);
    EXPECT_NEAR(pressed.color.r, a->colors().pressedColor.r, 1e-5f);
    EXPECT_NE(list.items[1].text, nullptr);
    EXPECT_EQ(list.items[2].state, SelectionState::Normal);
    const UiDrawItem& clippedItem = list.items[4];
    EXPECT_EQ(clippedItem.image, inside);
    EXPECT_TRUE(clippedItem.clipped);
    // The clip has the mask's width of 100, while the item's own rect keeps its full 300.
    EXPECT_FLOAT_EQ(clippedItem.clip.width, 100);
    EXPECT_FLOAT_EQ(clippedItem.rect.width, 300);
    // The image's alpha is multiplied by the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(clippedItem.color.a, 0.4f);
    EXPECT_FLOAT_EQ(clippedItem.image->fillAmount(), 0.3f);
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAndNotifiesOnChange) {
    // The slider spans x 340 to 740, so a press at 440 is 100 / 400 = 0.25 and one at 443 is 103 /
    // 400 = 0.2575.
    RectTransform* area = MakeRect("Slider", canvas, {0, 0}, {400, 40}, {540, 400});
    AddImage(area);
    auto* slider = area->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", area, {0, 0}, {0, 0});
    slider->SetFillRect(fill);
    slider->SetWholeNumbers(false);
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });

    InputFeed::PointerDown({440, 400}); // a quarter along
    Frames(1);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    // The slider shows its value by moving the fill's right anchor.
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
    InputFeed::PointerMove({443, 400}); // below the drag threshold, but sliders drag at once
    Frames(1);
    EXPECT_NEAR(slider->value(), 0.2575f, 1e-4f);
    InputFeed::PointerMove({2000, 400});
    InputFeed::PointerUp({2000, 400});
    Frames(2);
    // A pointer far past the right end is clamped to the maximum.
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // The values are 0.25, 0.2575 and 1. The release at the same place as the last move adds no
    // notification.
    ASSERT_EQ(seen.size(), 3u);

    // A two-position switch: whole numbers, 0..1.
    slider->SetWholeNumbers(true);
    slider->SetValue(0.4f);
    EXPECT_EQ(slider->value(), 0.0f);
    // The step from 1 to 0 above did notify, so the list is emptied first.
    seen.clear();
    slider->SetValue(0.2f); // rounds to the same value: no notification
    EXPECT_TRUE(seen.empty());
    slider->SetValueWithoutNotify(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(ControlsTest, ToggleFlipsOnClick) {
    RectTransform* r = MakeRect("Toggle", canvas, {0, 0}, {100, 100}, {540, 200});
    AddImage(r);
    auto* toggle = r->gameObject()->AddComponent<Toggle>();
    auto* mark = MakeRect("Mark", r, {0.5f, 0.5f}, {50, 50})->gameObject();
    toggle->SetGraphic(mark);
    // Assigning the graphic applies the current off state at once, hiding the mark before any
    // click.
    EXPECT_FALSE(mark->activeSelf());
    Tap({540, 200});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->activeSelf());
}

namespace {

// A 400x400 viewport with a 400x1200 content column of buttons, top-aligned.
class ScrollTest : public ControlsTest {
protected:
    // The viewport covers y 760 to 1160. Content hangs from its top edge, so an anchored y of 0
    // shows the top and 1200 - 400 = 800 shows the bottom. Item fills the first 100 units, y 1060
    // to 1160.
    ScrollTest() {
        RectTransform* viewRt = MakeRect("Scroll", canvas, {0, 0}, {400, 400}, {540, 960});
        AddImage(viewRt);
        viewRt->gameObject()->AddComponent<RectMask2D>();
        scroll = viewRt->gameObject()->AddComponent<ScrollRect>();
        content = MakeRect("Content", viewRt, {0.5f, 1}, {400, 1200});
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        RectTransform* item = MakeRect("Item", content, {0.5f, 1}, {400, 100}, {0, -50});
        AddImage(item);
        item->gameObject()->AddComponent<Button>()->onClick.Add([this] { clicks += "Item"; });
    }
    ScrollRect* scroll;
    RectTransform* content;
};

} // namespace

TEST_F(ScrollTest, DraggingScrollsAndCancelsTheButtonUnderThePointer) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "top shown";
    // The drag starts on Item, so without cancelling it would count as a press on that button.
    InputFeed::Drag({540, 1100}, {540, 1300}, 4);
    Frames(6);
    EXPECT_EQ(clicks, "") << "a drag is no click";
    EXPECT_GT(content->anchoredPosition().y, 150.0f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    // Content has moved up by more than 150, which puts Item's lower edge above 1210, outside the
    // viewport that ends at 1160.
    Tap({540, 1100});
    EXPECT_EQ(clicks, "") << "the item moved away from the top";
}

TEST_F(ScrollTest, InertiaCarriesOnAndSlowsDown) {
    InputFeed::Drag({540, 800}, {540, 1000}, 4);
    Frames(6);
    // The position at the end of the drag is the baseline; further movement with no pointer down
    // can only be inertia.
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Advance(0.25);
    const float later = content->anchoredPosition().y;
    EXPECT_GT(later, released);
    Advance(5);
    // The velocity must reach exactly zero, not just become tiny.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 800.0f + 1e-3f) << "stays within the content";
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndClampedStops) {
    InputFeed::Drag({540, 1000}, {540, 700}, 3); // pull down past the top
    Frames(5);
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    // The pointer travels 300, but content past its edge follows by less than that.
    EXPECT_GT(pulled, -300.0f) << "rubber band resistance";
    Advance(2);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // The same pull as before now leaves the content at its edge, with no overshoot to spring back
    // from.
    InputFeed::Drag({540, 1000}, {540, 700}, 3);
    Frames(5);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);

    // Normalized position runs from 1 at the top to 0 at the bottom, so this gives the full offset
    // of 800.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}
