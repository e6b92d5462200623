/*
 * Builds small UI trees for tests and drives them with simulated touches. A test makes a canvas
 * first, since the rects need a component to parent to, then hangs rects and images under it.
 * Positions passed to the hit and tap helpers are screen points.
 */
#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include "tests/support/EngineTest.h"

#include <string>

// A portrait phone screen with canvases at the reference resolution, so one
// canvas unit is one pixel unless a test changes the screen.
class UiTest : public sdtest::EngineTest {
protected:
    UiTest() { engine::Screen::SetResolution(1080, 1920); }

    engine::Canvas* MakeCanvas(const std::string& name, int order) {
        auto* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(order);
        canvas->SetReferenceResolution({1080, 1920});
        return canvas;
    }
    // A rect centred on its anchor point (given as a fraction of the parent).
    engine::RectTransform* MakeRect(const std::string& name, engine::Component* parent,
                                    engine::Vector2 anchor, engine::Vector2 size,
                                    engine::Vector2 pos = engine::Vector2(0)) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // The zero anchor and size are only starting values. Stretch comes last, so nothing MakeRect
    // sets can override it.
    engine::RectTransform* FullScreen(const std::string& name, engine::Component* parent) {
        auto* rt = MakeRect(name, parent, {0, 0}, {0, 0});
        rt->Stretch();
        return rt;
    }
    engine::Image* AddImage(engine::Component* on) { return on->gameObject()->AddComponent<engine::Image>(); }

    // A miss gives a fixed text instead of null, so tests compare one string for both outcomes.
    std::string HitName(engine::Vector2 p) {
        auto hit = engine::UiSystem::Get().Raycast(p);
        return hit ? hit.gameObject->name() : "<none>";
    }
    // Two frames run after the tap, so a caller can check its effect as soon as this returns.
    void Tap(engine::Vector2 p) {
        engine::InputFeed::Tap(p);
        Frames(2);
    }
};
