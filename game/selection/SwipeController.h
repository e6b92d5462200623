/*
 * Holds the paging state of a strip: the page number, the position that belongs to it and the dots
 * that show it. The two must move in step, as the position is advanced by pageStep and not worked
 * out from the page number.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

// A paged strip with page dots, moved by swipes or by Next/Previous.
class SwipeController : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler {
public:
    int maxPage = 1;
    int currentPage = 1;
    engine::Vector3 targetPos;
    // Added once per page forward: from x = 0, page 3 rests at -1080.
    engine::Vector3 pageStep{-540, 0, 0};
    engine::Ref<engine::RectTransform> levelPagesRect;
    float tweenTime = 0.3f;
    engine::Ease ease = engine::Ease::OutCubic;
    // Entry i is the dot of page i + 1; null entries are skipped.
    std::vector<engine::Ref<engine::Image>> barimage;
    std::string barOpen = "dot/open", barClosed = "dot/closed";
    float dragThreshold = 36;

    void Next();
    void Previous();
    // A drag from pressX to releaseX (screen pixels).
    void EndDrag(float pressX, float releaseX);

    // Nothing to record here: the end event carries the press position too.
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void Awake() override;
    bool wantsUpdate() const override { return false; }

private:
    void MovePage();
    void UpdateBar();
};
