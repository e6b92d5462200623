/*
 * Carries out one seat's part in the lesson: raising a hand, standing up when tapped, showing the
 * answer and sitting down again. The level deals the answer and decides the order; the seat
 * reports a tap back through PickStudent and the end of its answer through a callback. HandRaised
 * is what makes a seat tappable.
 */
#include "game/levels/lessons/askclass/AskTheClassStudent.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/TransformTweens.h"
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/SeatedPupil.h"
#include "game/settings/HapticFeedbackManager.h"
#include "services/AdsManager.h"

// Keeps the bubble's own scale, because GiveAnswer sets it to zero and needs a size to grow back
// to.
void AskTheClassStudent::Awake() {
    if (speechBubble) bubbleScale_ = speechBubble->transform()->localScale();
}

void AskTheClassStudent::RaiseHands() {
    if (!HasSpokenAnswer()) return;
    SeatedPupil::RaiseHand(anim.get());
    if (arrow) arrow->gameObject()->SetActive(true);
    HandRaised = true;
}

void AskTheClassStudent::Sit(bool answerGiven) {
    SeatedPupil::SitDown(anim.get());
    if (answerCam) answerCam->SetActive(false);
    if (speechBubble) speechBubble->SetActive(false);
    HandRaised = false;
    // Kept when the pupil was merely not picked, so the hand can go up again for the same
    // question.
    if (answerGiven) answer.reset();
}

void AskTheClassStudent::GiveAnswer(std::function<void()> OnAnswer) {
    if (answerText) answerText->SetTerm(answer ? answer->answerStatement : std::string());
    // With no bubble to grow, the callback runs at once; otherwise the level would wait for a
    // verdict it never opens.
    if (!speechBubble) {
        if (OnAnswer) OnAnswer();
        return;
    }
    engine::Transform* bubble = speechBubble->transform();
    bubble->SetLocalScale(engine::Vector3(0));
    speechBubble->SetActive(true);
    engine::DOScale(bubble, bubbleScale_, kBubbleGrowSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete(std::move(OnAnswer));
}

void AskTheClassStudent::ReactToMarking(bool mark) {
    if (!anim) return;
    anim->SetTrigger(mark ? AnimParams::Happy : AnimParams::Sad);
    anim->SetFloat(AnimParams::SitIdle, static_cast<float>(engine::Random::Range(1, 4)));
}

void AskTheClassStudent::OnTap() {
    AskTheClassLevel* l = level.get();
    if (!HandRaised || !l || !l->canPickStudent || !AdsManager::interactable) return;
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    l->PickStudent(this);
    if (anim) {
        anim->SetFloat(AnimParams::SitIdle, 0);
        anim->SetBool(AnimParams::StandIdle, true);
        anim->SetInteger(AnimParams::RaiseHand, 0);
    }
    // PickStudent sits the others down but skips this seat, so its flag is cleared here.
    HandRaised = false;
}
