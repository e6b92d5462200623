#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off control: a click flips isOn and shows or hides the checkmark
// graphic's object.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool wantsUpdate() const override { return false; }

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    GameObject* graphic() const { return graphic_.get(); }
    void SetGraphic(GameObject* checkmark);

    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Refresh();
    bool isOn_ = false;
    Ref<GameObject> graphic_;
};

} // namespace engine
