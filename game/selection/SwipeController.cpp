/*
 * Turns a finished drag or a Next/Previous call into a move of one page: currentPage and targetPos
 * change together, then MovePage tweens the strip and repaints the dots. Awake has to come first,
 * because it takes the strip's starting position as that of page 1.
 */
#include "game/selection/SwipeController.h"

#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void SwipeController::Awake() {
    currentPage = 1;
    if (levelPagesRect) targetPos = levelPagesRect->transform()->localPosition();
    // A fifteenth of the screen width, so 1080 pixels give 72; it replaces the value the field
    // held before.
    dragThreshold = engine::Screen::width() / 15.0f;
    UpdateBar();
}

void SwipeController::Next() {
    if (currentPage >= maxPage) return;
    ++currentPage;
    // Steps from the stored target, not the strip's live position, so a swipe during a running
    // tween still lands on a page.
    targetPos = targetPos + pageStep;
    MovePage();
}

void SwipeController::Previous() {
    if (currentPage <= 1) return;
    --currentPage;
    targetPos = targetPos - pageStep;
    MovePage();
}

void SwipeController::MovePage() {
    if (levelPagesRect) engine::DOLocalMove(levelPagesRect->transform(), targetPos, tweenTime).SetEase(ease);
    UpdateBar();
}

void SwipeController::UpdateBar() {
    for (std::size_t i = 0; i < barimage.size(); ++i)
        if (barimage[i]) barimage[i]->SetSprite(static_cast<int>(i) == currentPage - 1 ? barOpen : barClosed);
}

void SwipeController::EndDrag(float pressX, float releaseX) {
    if (std::fabs(releaseX - pressX) <= dragThreshold) {
        MovePage(); // back to the current page
        return;
    }
    if (releaseX > pressX)
        Previous();
    else
        Next();
}

void SwipeController::OnEndDrag(engine::PointerEventData& eventData) {
    EndDrag(eventData.pressPosition.x, eventData.position.x);
}
