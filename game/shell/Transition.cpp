/*
 * Fades a black image in and out by tweening its alpha through the single shared instance. FadeIn
 * leaves the screen covered and a later FadeOut uncovers it, so callers pair the two. Both still
 * run the caller's callback when there is no image to fade.
 */
#include "game/shell/Transition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

engine::Ref<Transition> Transition::instance;

void Transition::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

float Transition::Alpha() const {
    return blackImg ? blackImg->color().a : 0.0f;
}

void Transition::SetAlpha(float a) {
    if (!blackImg) return;
    // Only the alpha changes; the image keeps its red, green and blue.
    engine::Color c = blackImg->color();
    c.a = a;
    blackImg->SetColor(c);
}

void Transition::FadeIn(std::function<void()> OnFadeIn, float fadeDuration) {
    Transition* t = instance.get();
    if (t && t->blackImg) {
        // Cleared before the canvas goes on, so black left by an earlier fade does not flash.
        t->SetAlpha(0);
        if (t->canvas) t->canvas->SetEnabled(true);
        engine::Ref<Transition> self(t);
        // Has no completion step: the canvas stays on and black until FadeOut switches it off.
        engine::Tweens::To<float>([self] { return self ? self->Alpha() : 0.0f; },
                                  [self](float a) {
                                      if (self) self->SetAlpha(a);
                                  },
                                  1.0f, fadeDuration)
            .SetTarget(t->blackImg.get())
            .SetUpdate(true);
    }
    // The caller's callback runs at once, before any black shows; callers wait
    // past the fade themselves. Without an overlay the flow still goes on.
    if (OnFadeIn) OnFadeIn();
}

void Transition::FadeOut(std::function<void()> OnFadeOut, float fadeDuration) {
    Transition* t = instance.get();
    if (!t || !t->blackImg) {
        if (t && t->canvas) t->canvas->SetEnabled(false);
        if (OnFadeOut) OnFadeOut();
        return;
    }
    t->SetAlpha(1);
    if (t->canvas) t->canvas->SetEnabled(true);
    // The tween can outlast the overlay, so its lambdas hold a Ref and test it on each use.
    engine::Ref<Transition> self(t);
    engine::Tweens::To<float>([self] { return self ? self->Alpha() : 1.0f; },
                              [self](float a) {
                                  if (self) self->SetAlpha(a);
                              },
                              0.0f, fadeDuration)
        .SetTarget(t->blackImg.get())
        .SetUpdate(true)
        .OnComplete([self, OnFadeOut = std::move(OnFadeOut)] {
            // The canvas goes off before the callback, so a FadeIn started there keeps its canvas
            // on.
            if (self && self->canvas) self->canvas->SetEnabled(false);
            if (OnFadeOut) OnFadeOut();
        });
}
