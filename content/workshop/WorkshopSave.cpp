#include "content/workshop/WorkshopSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hopper/Data/AutomaticSaveLoad.h"

#include <memory>

namespace content::workshop {
namespace {

struct State {
    WorkshopVariables variables;
    std::unique_ptr<Hopper::Data::SaveManager> manager;
    engine::Ref<Hopper::Data::AutomaticSaveLoad> saver;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

std::vector<Hopper::Data::Saveable<>*> WorkshopVariables::All() {
    return {&cash, &gathered, &made, &sold, &workers, &stations, &tools};
}

WorkshopVariables& WorkshopSave::Variables() {
    return TheState().variables;
}

Hopper::Data::SaveManager& WorkshopSave::Manager() {
    State& s = TheState();
    // Made on first use, when the data folder is known, so the path is the run's.
    if (!s.manager) s.manager = std::make_unique<Hopper::Data::SaveManager>(s.variables.All());
    return *s.manager;
}

void WorkshopSave::EnsureRestored() {
    Hopper::Data::SaveManager& m = Manager();
    if (!m.restoreFinished()) m.RestoreAll();
}

void WorkshopSave::EnsureAutomaticSave() {
    State& s = TheState();
    if (s.saver) return;
    EnsureRestored(); // its own restore at start then reads the same file again: nothing changes
    engine::GameObject* go = engine::GameObject::Create("WorkshopSave");
    s.saver = go->AddComponent<Hopper::Data::AutomaticSaveLoad>();
    s.saver->SetSaveManager(&Manager());
    engine::DontDestroyOnLoad(go);
}

void WorkshopSave::ResetForNewRun() {
    State& s = TheState();
    if (s.saver) engine::Destroy(s.saver->gameObject());
    s.saver.Reset();
    s.manager.reset();
    for (Hopper::Data::Saveable<>* v : s.variables.All())
        v->RestoreState(v->GetDefaultValue());
}

} // namespace content::workshop
