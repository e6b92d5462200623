#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/checks/ChecksContent.h"
#include "game/levels/checks/CheckThePracticleLevel.h"

namespace autoplay {
namespace {

namespace names = content::checks::names;

// Plays Check the practical as a careful player would: taps to start, judges
// each work against the assignment's picture (right `accuracy` of the time),
// mostly pays a wrong refusal's fine and sometimes sits out the detention ad,
// and usually goes on after the break.
bool CheckThePracticlePolicy(Level& level, AutoPlayer& player) {
    auto* practical = dynamic_cast<CheckThePracticleLevel*>(&level);
    if (!practical || practical->finished()) return false;
    if (player.TapNamed(names::TapToStart)) return true;
    if (practical->fineOpen())
        return player.TapNamed(player.Chance() < 0.3 ? names::Detention : names::PayFine) ||
               player.TapNamed(names::PayFine);
    if (practical->continuePanel && practical->continuePanel->activeSelf())
        return player.TapNamed(player.Chance() < 0.85 ? names::Continue : names::EndClass);
    const PracticleData* work = practical->currentPracticle();
    if (practical->deciding() && work) {
        const bool right = player.Chance() < player.accuracy;
        return player.TapNamed(right == work->isCorrect ? names::Allow : names::DontAllow);
    }
    return false;
}

} // namespace

void RegisterCheckThePracticlePolicy() {
    Policies::Register(LevelType::CheckThePracticle, CheckThePracticlePolicy);
}

} // namespace autoplay
