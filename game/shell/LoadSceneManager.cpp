/*
 * Starts a coroutine that waits out the delay and then calls LoadScene, which can also be called
 * directly without waiting.
 */
#include "game/shell/LoadSceneManager.h"

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace {
engine::Routine LoadAfter(LoadSceneManager* self, double seconds) {
    co_await engine::wait::Seconds(seconds);
    self->LoadScene();
}
} // namespace

void LoadSceneManager::Start() {
    StartCoroutine(LoadAfter(this, delay));
}

void LoadSceneManager::LoadScene() {
    operation_ = engine::Runtime::Current().LoadSceneAsync(sceneName);
}
