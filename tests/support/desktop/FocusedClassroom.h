#pragma once

#include "content/Scenes.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/Settings.h"

namespace sdtest {

// Opens the classroom on a day made of one mini-game (as --level does),
// past the class offers, with the female teacher. Mixed into an engine test
// fixture `Base` (it steps that fixture's runtime).
template <class Base> class FocusedClassroom : public Base {
protected:
    // The level in play; null when none opened.
    Level* OpenFocusedLevel(LevelType type) {
        Settings::SetLanguageSet(true);
        GameData::SetCharacterType(CharacterType::Female);
        DayCatalogue::FocusOn(type);
        content::RegisterScenes(this->rt);
        this->rt.LoadScene(content::kClassroomScene);
        this->Advance(3.0);
        DayCatalogue::FocusOn(std::nullopt);
        GameManager* gm = GameManager::Instance.get();
        if (gm && !gm->currentLevel)
            if (auto* offers = dynamic_cast<ClassSelection*>(gm->classSelection.get())) {
                offers->ConfirmButton();
                this->Advance(2.0);
            }
        return gm ? gm->currentLevel.get() : nullptr;
    }
    // The level in play as an `L`; null when it is another or none.
    template <class L> L* OpenFocused(LevelType type) { return dynamic_cast<L*>(OpenFocusedLevel(type)); }
};

} // namespace sdtest
