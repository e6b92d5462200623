#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    Refresh();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    Refresh();
}

void Toggle::SetGraphic(GameObject* checkmark) {
    graphic_ = checkmark;
    Refresh();
}

void Toggle::Refresh() {
    if (GameObject* g = graphic_.get()) g->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

} // namespace engine
