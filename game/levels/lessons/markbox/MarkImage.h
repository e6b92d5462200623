#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/settings/SoundManager.h"

namespace engine {
class Image;
class Localize;
} // namespace engine

class TestPaper;

// One answer box of the paper: what it shows, the teacher's mark and the verdict tint.
class MarkImage : public engine::Component {
public:
    engine::Ref<TestPaper> testPaper;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Localize> text;
    engine::Ref<engine::Image> textImage;
    engine::Ref<engine::Image> redFade;
    bool mark = false; // the teacher ticked it
    engine::Ref<engine::Image> tick, cross, border;
    SoundClip markerStrokeAudioClip, crossAudioClip, checkMarkAudioClip;
    engine::Tween checkTween; // not used
    // Where drawn marks land for this box (a collider on the recognizer's layer).
    engine::Ref<engine::GameObject> drawTarget;

    // No mark; tick, cross and border hidden.
    void Clear();
    bool wantsUpdate() const override { return false; }
};
