/*
 * Collects pointers to saveable variables in one list and hands it to the save manager.
 * Registration can run before Install, which passes the list on and creates the object whose Start
 * restores it. The list holds plain pointers, so a registered variable must live as long as the
 * save uses it.
 */
#include "hopper/Booting/GameSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>

namespace Hopper::Booting {

GameSave& GameSave::Game() {
    // Built on the first call, so static registrars in other source files can use it whatever
    // their initialisation order.
    static GameSave save;
    return save;
}

bool GameSave::Register(Data::Saveable<>* variable) {
    if (!variable) return false;
    if (manager_.restoreFinished()) {
        engine::Log::Error("Save id '" + variable->SaveId() +
                           "' was registered after gamedata.json was restored; it is not saved this run");
        return false;
    }
    // Registering the same variable twice counts as success and keeps one entry.
    if (std::find(variables_.begin(), variables_.end(), variable) != variables_.end()) return true;
    variables_.push_back(variable);
    if (installed_) manager_.SetSaveables(variables_); // installed, not yet restored
    return true;
}

void GameSave::Install(engine::Runtime& runtime) {
    if (installed_) {
        engine::Log::Error("The game's save is installed once per run; a second saver would restore over "
                           "the live values");
        return;
    }
    // Fixes the path in the data folder now that it is known, and checks the ids.
    manager_.SetSaveables(variables_);
    engine::Runtime::BuildScope scope(runtime);
    auto* go = engine::GameObject::Create("GameSave");
    auto* saver = go->AddComponent<Data::AutomaticSaveLoad>();
    saver->SetSaveManager(&manager_);
    engine::DontDestroyOnLoad(go);
    saver_ = saver;
    installed_ = true;
}

} // namespace Hopper::Booting
