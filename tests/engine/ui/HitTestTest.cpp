/*
 * Checks which UI object a screen point hits when canvases, siblings, masks and groups compete for
 * it. Each row of the main table builds a fresh two-canvas scene, changes one aspect of it, runs a
 * frame and compares the name of the object hit. Smaller tests cover canvases of equal order and
 * what the event system reports for the pointer. The expected names follow from drawing order,
 * with the object drawn last among those that accept raycasts winning.
 */
#include "UiTestSupport.h"

#include <functional>

using namespace engine;

namespace {

// Two canvases: "Low" (order 0) with a full-screen panel; "High" (order 1)
// with a centred card holding a label, and a full-screen overlay after the
// card that starts inactive.
struct Scene2 {
    Canvas* low;
    Canvas* high;
    Image* lowPanel;
    Image* card;
    Text* label;
    Image* overlay;
};

class HitTestTest : public UiTest {
protected:
    // On the 1080x1920 screen the card covers x 340 to 740 and y 760 to 1160, and the label x 440
    // to 640 and y 910 to 1010.
    Scene2 Build() {
        Scene2 s;
        s.low = MakeCanvas("LowCanvas", 0);
        s.lowPanel = AddImage(FullScreen("LowPanel", s.low));
        s.high = MakeCanvas("HighCanvas", 1);
        RectTransform* card = MakeRect("Card", s.high, {0.5f, 0.5f}, {400, 400});
        s.card = AddImage(card);
        s.label = MakeRect("Label", card, {0.5f, 0.5f}, {200, 100})->gameObject()->AddComponent<Text>();
        // Created after the card, the overlay is the later sibling and lies on top as soon as a
        // case activates it.
        s.overlay = AddImage(FullScreen("Overlay", s.high));
        s.overlay->gameObject()->SetActive(false);
        return s;
    }
};

} // namespace

TEST_F(HitTestTest, TopmostCanvasThenLastSiblingAmongRaycastTargets) {
    struct Case {
        const char* name;
        std::function<void(Scene2&)> change;
        const char* expected;
        // The default is the screen centre, where both full-screen panels, the card and the label
        // overlap.
        Vector2 point{540, 960};
    };
    // The point at x 690 is on the card but right of the label, whose edge is at 640. The label
    // moved by 300 is centred on x 840, beyond the card's edge at 740.
    const Case cases[] = {
        {"child drawn after its parent", [](Scene2&) {}, "Label"},
        {"non-raycast label lets the card take it", [](Scene2& s) { s.label->SetRaycastTarget(false); },
         "Card"},
        {"disabled label component", [](Scene2& s) { s.label->SetEnabled(false); }, "Card"},
        {"point on the card outside the label", [](Scene2&) {}, "Card", {540 + 150, 960}},
        {"point outside the card falls to the lower canvas", [](Scene2&) {}, "LowPanel", {100, 100}},
        {"full-screen overlay blocks what lies under it",
         [](Scene2& s) { s.overlay->gameObject()->SetActive(true); }, "Overlay"},
        {"overlay that is no raycast target blocks nothing",
         [](Scene2& s) {
             s.overlay->gameObject()->SetActive(true);
             s.overlay->SetRaycastTarget(false);
         },
         "Label"},
        {"invisible overlay still blocks",
         [](Scene2& s) {
             s.overlay->gameObject()->SetActive(true);
             // Hit testing ignores alpha, so a fully transparent image still takes the tap.
             s.overlay->SetColor(Color::Clear());
         },
         "Overlay"},
        {"overlay moved to first sibling sits under the card",
         [](Scene2& s) {
             s.overlay->gameObject()->SetActive(true);
             s.overlay->transform()->SetAsFirstSibling();
         },
         "Label"},
        {"inactive card hides its children", [](Scene2& s) { s.card->gameObject()->SetActive(false); },
         "LowPanel"},
        {"disabled canvas", [](Scene2& s) { s.high->SetEnabled(false); }, "LowPanel"},
        {"higher sort order wins", [](Scene2& s) { s.low->SetSortingOrder(5); }, "LowPanel"},
        {"group that does not block raycasts",
         [](Scene2& s) { s.card->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         "LowPanel"},
        {"child group ignoring its parents blocks again",
         [](Scene2& s) {
             s.card->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // The card's group would switch off the label too; this group cuts the label loose
             // from it, while the card itself stays open to raycasts passing through.
             s.label->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         "Label"},
        {"disabled group has no effect",
         [](Scene2& s) {
             auto* g = s.card->gameObject()->AddComponent<CanvasGroup>();
             g->SetBlocksRaycasts(false);
             g->SetEnabled(false);
         },
         "Label"},
        {"label clipped by a mask on the card, hit outside the card",
         [](Scene2& s) {
             // The mask limits hits as well as drawing, so the part of the label outside the card
             // cannot be hit.
             s.card->gameObject()->AddComponent<RectMask2D>();
             s.label->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
         },
         "LowPanel",
         {540 + 300, 960}},
        {"same label without the mask",
         [](Scene2& s) {
             // Without a mask a child can be hit anywhere on its own rect, even outside its
             // parent.
             s.label->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
         },
         "Label",
         {540 + 300, 960}},
        {"destroyed card", [](Scene2& s) { Destroy(s.card->gameObject()); }, "LowPanel"},
        {"nested canvas with a higher own order draws above the overlay",
         [](Scene2& s) {
             s.overlay->gameObject()->SetActive(true);
             auto* nested = s.card->gameObject()->AddComponent<Canvas>();
             // With its own order of 10 the card's subtree leaves the sorting of its parent
             // canvas, so it beats the overlay, which belongs to a canvas of order 1.
             nested->SetOverrideSorting(true);
             nested->SetSortingOrder(10);
         },
         "Label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene2 s = Build();
        c.change(s);
        Frames(1); // destroys take effect at the end of the frame
        EXPECT_EQ(HitName(c.point), c.expected);
        // The canvases go at once, so no leftovers cover the next case's scene. Only the two
        // canvas pointers are used here, because a case may have destroyed the card and its
        // children.
        for (Canvas* cv : {s.low, s.high})
            rt.DestroyImmediate(cv->gameObject());
    }
}

TEST_F(HitTestTest, CanvasesOfEqualOrderStackInTheOrderTheyWereEnabled) {
    Canvas* a = MakeCanvas("A", 0);
    AddImage(FullScreen("APanel", a));
    Canvas* b = MakeCanvas("B", 0);
    AddImage(FullScreen("BPanel", b));
    EXPECT_EQ(HitName({10, 10}), "BPanel");
    // Switching A off and on makes it the most recently enabled canvas, which puts it above B.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(HitName({10, 10}), "APanel");
}

TEST_F(HitTestTest, PointerOverUiIsReportedForWorldTaps) {
    Scene2 s = Build();
    InputFeed::PointerMove({540, 960});
    Frames(1);
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current().currentRaycastObject(), s.label->gameObject());
    // At (5, 5) only the low panel could be hit, so with it out of the way the pointer is over no
    // UI.
    s.lowPanel->SetRaycastTarget(false);
    InputFeed::PointerMove({5, 5});
    Frames(1);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}
