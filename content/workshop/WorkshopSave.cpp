#include "content/workshop/WorkshopSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hopper/Booting/GameSave.h"
#include "hopper/Data/AutomaticSaveLoad.h"

#include <memory>

namespace content::workshop {
namespace {

struct State {
    WorkshopVariables variables;
    std::unique_ptr<Hopper::Data::SaveManager> manager; // only where the game's save is not installed
    engine::Ref<Hopper::Data::AutomaticSaveLoad> saver;
};

State& TheState() {
    static State state;
    return state;
}

// The workshop's variables are kept in the game's one save file, with every
// other part's: registered before the file is first read.
const bool kRegistered = [] {
    for (Hopper::Data::Saveable<>* v : TheState().variables.All())
        Hopper::Booting::GameSave::Game().Register(v);
    return true;
}();

// The game's save, when the program installed it; else (tests, benchmarks) the workshop's own.
bool GameSaveInstalled() {
    return Hopper::Booting::GameSave::Game().saver() != nullptr;
}

} // namespace

std::vector<Hopper::Data::Saveable<>*> WorkshopVariables::All() {
    return {&cash, &gathered, &made, &sold, &workers, &stations, &tools};
}

WorkshopVariables& WorkshopSave::Variables() {
    return TheState().variables;
}

Hopper::Data::SaveManager& WorkshopSave::Manager() {
    if (GameSaveInstalled()) return Hopper::Booting::GameSave::Game().manager();
    State& s = TheState();
    // Made on first use, when the data folder is known, so the path is the run's.
    if (!s.manager) s.manager = std::make_unique<Hopper::Data::SaveManager>(s.variables.All());
    return *s.manager;
}

void WorkshopSave::EnsureRestored() {
    // The game's saver restores on its first frame; a scene built before it reads the file now
    // (the saver's own restore then reads the same file again: nothing changes).
    Hopper::Data::SaveManager& m = Manager();
    if (!m.restoreFinished()) m.RestoreAll();
}

void WorkshopSave::EnsureAutomaticSave() {
    EnsureRestored();
    // The game's saver already writes on pause and quit; a second writer of the same file would drop
    // the other's entries.
    if (GameSaveInstalled()) return;
    State& s = TheState();
    if (s.saver) return;
    engine::GameObject* go = engine::GameObject::Create("WorkshopSave");
    s.saver = go->AddComponent<Hopper::Data::AutomaticSaveLoad>();
    s.saver->SetSaveManager(&Manager());
    engine::DontDestroyOnLoad(go);
}

void WorkshopSave::ResetForNewRun() {
    State& s = TheState();
    (void)kRegistered;
    if (s.saver) engine::Destroy(s.saver->gameObject());
    s.saver.Reset();
    s.manager.reset();
    for (Hopper::Data::Saveable<>* v : s.variables.All())
        v->RestoreState(v->GetDefaultValue());
}

} // namespace content::workshop
