/*
 * Forwards the engine's start, pause and quit calls to the save manager; the automatic flag
 * governs the two saves but not the restore.
 */
#include "hopper/Data/AutomaticSaveLoad.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Hopper::Data {

void AutomaticSaveLoad::Start() {
    if (_saveManager)
        _saveManager->RestoreAll();
    else
        engine::Log::Error("AutomaticSaveLoad has no save manager: nothing is restored or saved", this);
    engine::DontDestroyOnLoad(gameObject());
}

void AutomaticSaveLoad::OnApplicationPause(bool paused) {
    // The call with paused false, on resuming, writes nothing.
    if (paused && _saveAutomatically && _saveManager) _saveManager->SaveAll();
}

void AutomaticSaveLoad::OnApplicationQuit() {
    if (_saveAutomatically && _saveManager) _saveManager->SaveAll();
}

} // namespace Hopper::Data
