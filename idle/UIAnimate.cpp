/*
 * Plays a panel's opening when it is enabled and its closing on HideAndDisable, each as one
 * sequence that moves and scales together. Both sequences share one tween id, so starting either
 * first kills the other. The rule button ignores touches from opening until closing begins or the
 * panel is disabled.
 */
#include "idle/UIAnimate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// The id is the same for every UIAnimate, so killing it also stops a sequence started by another
// panel.
constexpr const char* kRule = "Rule";
}

void UIAnimate::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    if (!rectTransform) engine::Log::Error("RectTransform missing on UIAnimate object.", this);
}

void UIAnimate::RuleTakesTouches(bool on) {
    if (!ruleButton) return;
    if (auto* image = ruleButton->GetComponent<engine::Image>()) image->SetRaycastTarget(on);
}

void UIAnimate::OnEnable() {
    if (!startTransform || !endTransform) {
        engine::Log::Warning("Start/End transforms not assigned.", this);
        return;
    }
    engine::Tweens::Kill(kRule);
    if (tapToPlay) tapToPlay->SetActive(false);
    if (targetButton) targetButton->SetActive(false);
    RuleTakesTouches(false);
    // The tweens run from the current pose, so the start pose must be set before they are created.
    transform()->SetLocalPosition(startTransform->transform()->localPosition());
    transform()->SetLocalScale(engine::Vector3(0.1f));
    auto seq = engine::Tweens::CreateSequence();
    seq.SetId(kRule);
    seq.Append(engine::DOLocalMove(transform(), endTransform->transform()->localPosition(), duration)
                   .SetEase(easeIn));
    seq.Join(engine::DOScale(transform(), 1.0f, duration).SetEase(easeIn));
    // The sequence can outlive the panel, so the callback holds a Ref and checks it instead of
    // using a raw this.
    seq.OnComplete([self = engine::Ref<UIAnimate>(this)] {
        if (!self) return;
        if (self->tapToPlay) self->tapToPlay->SetActive(true);
        if (self->targetButton) self->targetButton->SetActive(true);
    });
}

// Gives touches back even when the panel is switched off without HideAndDisable.
void UIAnimate::OnDisable() {
    RuleTakesTouches(true);
}

void UIAnimate::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) HideAndDisable();
}

void UIAnimate::HideAndDisable() {
    if (targetButton)
        if (auto* b = targetButton->GetComponent<engine::Button>()) b->SetEnabled(true);
    RuleTakesTouches(true);
    // With no start pose there is nowhere to shrink to: touches are back, but the panel stays
    // open.
    if (!startTransform) return;
    if (tapToPlay) tapToPlay->SetActive(false);
    if (targetButton) targetButton->SetActive(false);
    engine::Tweens::Kill(kRule);
    auto seq = engine::Tweens::CreateSequence();
    seq.SetId(kRule);
    seq.Append(engine::DOLocalMove(transform(), startTransform->transform()->localPosition(), duration)
                   .SetEase(easeOut));
    seq.Join(engine::DOScale(transform(), 0.1f, duration).SetEase(easeOut));
    seq.OnComplete([self = engine::Ref<UIAnimate>(this)] {
        if (!self) return;
        // Closing the parent also deactivates this panel, so enabling the parent again replays the
        // opening.
        if (engine::Transform* parent = self->transform()->parent()) parent->gameObject()->SetActive(false);
    });
}
