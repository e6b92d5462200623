#include "hopper/Booting/GameBooter.h"

#include "engine/core/Runtime.h"

namespace Hopper::Booting {

void GameBooter::OnEnable() {
    if (!_saveManager) return;
    restoreSubscription_ =
        engine::Subscription(_saveManager->RestoreCompleted, [this] { _saveFileRestored = true; });
    // A booter in a later scene comes after the one restore of the run: it
    // would otherwise wait for ever.
    if (_saveManager->restoreFinished()) _saveFileRestored = true;
}

void GameBooter::OnDisable() {
    restoreSubscription_.Reset();
}

void GameBooter::Start() {
    StartCoroutine(Boot());
}

engine::Routine GameBooter::Boot() {
    co_await engine::wait::NextFrame();
    while (!_saveFileRestored)
        co_await engine::wait::NextFrame();
    auto load = engine::SceneManager::LoadSceneAsync(LoadingLevelName);
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        if (_progressBarImage) _progressBarImage->SetFillAmount(load->progress());
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::wait::NextFrame();
    }
}

} // namespace Hopper::Booting
