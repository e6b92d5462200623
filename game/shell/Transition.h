#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Canvas;
class Image;
} // namespace engine

// The full-screen black overlay used around every level swap. One lives for
// the whole process; later copies destroy themselves. Its canvas is enabled
// only while a fade runs, so it blocks no input in between. Fades run in
// real time, so they go on while game time is paused.
class Transition : public engine::Component {
public:
    static engine::Ref<Transition> instance;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Image> blackImg;

    // Alpha 0 at once, canvas on, alpha to 1 over fadeDuration; OnFadeIn runs
    // at once, before any black shows. Without an overlay OnFadeIn still runs.
    static void FadeIn(std::function<void()> OnFadeIn, float fadeDuration);
    // Alpha 1 at once, canvas on, alpha to 0; at the end the canvas goes off
    // and OnFadeOut runs. Without an overlay OnFadeOut runs at once.
    static void FadeOut(std::function<void()> OnFadeOut, float fadeDuration);

    void Awake() override;
    bool wantsUpdate() const override { return false; }

private:
    void SetAlpha(float a);
    float Alpha() const;
};
