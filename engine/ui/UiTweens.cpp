/*
 * Builds the tween shortcuts for UI elements. Each public function passes Make an element, an end
 * value and a getter and setter pair, and Make wraps the pair for Tweens::To so that both check
 * the element is still alive. The element also becomes the tween's target.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Reads and writes go through a Ref so a tween never touches a destroyed element.
template <class T, class C, class Get, class Set> Tween Make(C* c, T to, float duration, Get get, Set set) {
    if (!c) {
        // A null element yields a default Tween and a warning, so callers may pass an optional
        // reference without testing it.
        Log::Warning("Tween: UI shortcut on a null element ignored");
        return {};
    }
    Ref<C> ref(c);
    // Both lambdas hold their own copy of the Ref, so they stay usable after Make returns. With
    // the element gone, the getter yields T{} and the setter does nothing.
    Tween tween = Tweens::To<T>(std::function<T()>([ref, get]() -> T { return ref ? get(*ref) : T{}; }),
                                std::function<void(const T&)>([ref, set](const T& v) {
                                    if (C* e = ref.get()) set(*e, v);
                                }),
                                std::move(to), duration);
    tween.SetTarget(c);
    return tween;
}

} // namespace

Tween DOFillAmount(Image* image, float to, float duration) {
    return Make<float>(
        image, to, duration, [](Image& i) { return i.fillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}

Tween DOColor(Graphic* graphic, const Color& to, float duration) {
    return Make<Color>(
        graphic, to, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, const Color& v) { g.SetColor(v); });
}

Tween DOFade(Graphic* graphic, float toAlpha, float duration) {
    return Make<float>(
        graphic, toAlpha, duration, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) {
            // The colour is read afresh on every write and only alpha is replaced, so red, green
            // and blue changed meanwhile by other code are kept.
            Color c = g.color();
            c.a = a;
            g.SetColor(c);
        });
}

Tween DOFade(CanvasGroup* group, float toAlpha, float duration) {
    return Make<float>(
        group, toAlpha, duration, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

Tween DOText(Text* text, std::string to, float duration) {
    return Make<std::string>(
        text, std::move(to), duration, [](Text& t) { return t.text(); },
        [](Text& t, const std::string& v) { t.SetText(v); });
}

Tween DOAnchorPos(RectTransform* rect, const Vector2& to, float duration) {
    return Make<Vector2>(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); });
}

} // namespace engine
