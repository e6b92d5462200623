/*
 * Shows station state in the world during late update: what an unlocker is still owed, and the
 * teacher's arm at work. The pad instead reacts to trigger contacts and passes on only those its
 * presence tracker accepts.
 */
#include "content/workshop/WorkshopViews.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Figure.h"
#include "engine/render/TextMesh3D.h"
#include "hopper/Interactables/Unlocker.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content::workshop {

void UnlockerView::LateUpdate() {
    const Hopper::Interactables::Unlocker* u = unlocker.get();
    if (!u) return;
    const int left = std::max(0, price - u->collected());
    if (left == shown_) return;
    shown_ = left;
    if (label) label->SetText("$" + std::to_string(left));
    if (bar) {
        // At price 50 with 20 collected, left is 30 and f is 0.4.
        const float f = price > 0 ? std::clamp(1.0f - static_cast<float>(left) / price, 0.0f, 1.0f) : 1.0f;
        bar->SetLocalScale({std::max(f, 0.001f), 1, 1});
        // For a unit bar centred on its origin, this holds the left end at -0.5 while f grows.
        bar->SetLocalPosition({-(1 - f) * 0.5f, 0, 0});
    }
}

void PlayerPad::OnTriggerEnter(engine::Collider& other) {
    if (presence_.Enter(other) && changed) changed(true);
}

void PlayerPad::OnTriggerExit(engine::Collider& other) {
    if (presence_.Leave(other) && changed) changed(false);
}

void ToolSwingPoser::LateUpdate() {
    if (!animator || !figure || !figure->armR) return;
    const bool working = animator->GetInteger("Interaction") >= 0;
    if (!working) {
        // Only the frame that ends the work resets the arm, which is left alone afterwards.
        if (swinging_) figure->armR->SetLocalEulerAngles({0, 0, -8});
        swinging_ = false;
        return;
    }
    swinging_ = true;
    // An absent parameter reads 0; the floor keeps the arm moving.
    const float speed = std::max(animator->GetFloat("InteractionSpeed"), 0.1f);
    phase_ += engine::Time::deltaTime() * speed * 2 * 3.14159265f;
    // Raised in front and chopping down once per use.
    figure->armR->SetLocalEulerAngles({-70.0f - 35.0f * std::sin(phase_), 0, -8});
}

} // namespace content::workshop
