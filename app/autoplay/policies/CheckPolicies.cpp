#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/checks/ChecksContent.h"
#include "game/levels/checks/CheckTheBag.h"
#include "game/levels/checks/CheckTheUniform.h"

namespace autoplay {
namespace {

namespace names = content::checks::names;

// Plays Check the bag as a careful player would: taps to start, judges each
// item (right `accuracy` of the time), mostly pays a fine and sometimes
// sits out the detention ad, and usually goes on after the break.
bool CheckTheBagPolicy(Level& level, AutoPlayer& player) {
    auto* bag = dynamic_cast<CheckTheBag*>(&level);
    if (!bag || bag->finished()) return false;
    if (player.TapNamed(names::TapToStart)) return true;
    if (bag->fineOpen())
        return player.TapNamed(player.Chance() < 0.3 ? names::Detention : names::PayFine) ||
               player.TapNamed(names::PayFine);
    if (bag->continuePanel && bag->continuePanel->activeSelf())
        return player.TapNamed(player.Chance() < 0.85 ? names::Continue : names::EndClass);
    if (bag->deciding()) {
        const bool right = player.Chance() < player.accuracy;
        const bool allow = right == bag->currentBagItem.allowed;
        return player.TapNamed(allow ? names::Allow : names::DontAllow);
    }
    return false;
}

// Lets in the clean pupils and turns away the stained ones, mostly.
bool CheckTheUniformPolicy(Level& level, AutoPlayer& player) {
    auto* uniform = dynamic_cast<CheckTheUniform*>(&level);
    if (!uniform || uniform->finished()) return false;
    if (player.TapNamed(names::TapToStart)) return true;
    if (uniform->continuePanel && uniform->continuePanel->activeSelf())
        return player.TapNamed(player.Chance() < 0.85 ? names::Continue : names::EndClass);
    if (uniform->deciding()) {
        const bool right = player.Chance() < player.accuracy;
        return player.TapNamed(right != uniform->currentDirty() ? names::Allow : names::DontAllow);
    }
    return false;
}

} // namespace

void RegisterCheckPolicies() {
    Policies::Register(LevelType::CheckTheBag, CheckTheBagPolicy);
    Policies::Register(LevelType::CheckTheUniform, CheckTheUniformPolicy);
}

} // namespace autoplay
