#pragma once

#include "engine/core/Object.h"
#include "hopper/Data/AutomaticSaveLoad.h"
#include "hopper/Data/SaveManager.h"

#include <vector>

namespace engine {
class Runtime;
}

namespace Hopper::Booting {

// The game's one save file: every saveable variable any part of the game
// registers is kept in gamedata.json in the data folder by one save manager.
// Installed before the first scene, its AutomaticSaveLoad restores the file
// on the first frame, outlives every scene change and writes the file when
// the app is paused and when it quits, whichever scene the run starts in.
//
// Variables register before the first frame, best at static initialisation:
//     static const Hopper::Booting::GameSave::Registrar kMoney(&money);
class GameSave {
public:
    // The process's save.
    static GameSave& Game();

    // Adds a variable. Once the file is restored it is too late (the entry was
    // already read): the variable is refused with an error and not saved.
    bool Register(Data::Saveable<>* variable);
    struct Registrar {
        explicit Registrar(Data::Saveable<>* variable) { Game().Register(variable); }
    };

    // Fixes the save path in the current data folder and puts the saver into
    // `runtime`; its Start restores. Call before the first frame, once.
    void Install(engine::Runtime& runtime);

    Data::SaveManager& manager() { return manager_; }
    const std::vector<Data::Saveable<>*>& variables() const { return variables_; }
    // The installed saver (null before Install or once its runtime is gone).
    Data::AutomaticSaveLoad* saver() const { return saver_.get(); }

private:
    Data::SaveManager manager_;
    std::vector<Data::Saveable<>*> variables_;
    engine::Ref<Data::AutomaticSaveLoad> saver_;
    bool installed_ = false;
};

} // namespace Hopper::Booting
