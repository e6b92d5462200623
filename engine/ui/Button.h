#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Invokes onClick when a press that began on it ends over it (the release
// hits this button or one of its children), while it is interactable. A drag
// taken over by a scroll view or slider cancels the click.
class Button : public Selectable, public IPointerClickHandler {
public:
    bool wantsUpdate() const override { return false; }

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
