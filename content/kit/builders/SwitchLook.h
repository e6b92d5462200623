#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Slider;
} // namespace engine

namespace content::kit {

// How a two-position switch shows its state, so on and off differ by more
// than the knob's side: on, a green track with a tick by the knob; off, a grey
// track with a cross. It follows the slider's value however it was set (a tap,
// a drag or the settings' own start-up).
class SwitchLook : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> track;
    engine::Ref<engine::GameObject> onMark, offMark;
    engine::Color onColour, offColour;

    bool showingOn() const { return shown_ > 0; }

    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
    int shown_ = -1; // -1 before the first look
};

} // namespace content::kit
