#include "game/shell/Splash.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/progress/SkinKeyMigration.h"

void Splash::Start() {
    if (engine::Image* bar = fillBar.get()) {
        engine::Ref<engine::Image> barRef(bar);
        // Real time, like the load below, so the bar is full when the scene changes.
        engine::Tweens::To<float>([barRef] { return barRef ? barRef->fillAmount() : 1.0f; },
                                  [barRef](float v) {
                                      if (barRef) barRef->SetFillAmount(v);
                                  },
                                  1.0f, duration)
            .SetTarget(bar)
            .SetUpdate(true);
    }
    engine::Tweens::DelayedCall(duration, [] {
        engine::SceneManager::LoadScene(kClassroomSceneIndex);
    }).SetTarget(this);
    MigrateSkinKeys();
}

void Splash::OnDestroy() {
    // Leaving the boot scene ends every running tween, without completing it.
    engine::Tweens::KillAll(false);
}
