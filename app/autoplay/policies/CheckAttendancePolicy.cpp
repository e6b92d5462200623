/*
 * Plays the roll call for the automatic player, with at most one tap per call. It keeps no state
 * between calls, so the level's own panels and flags decide the step, and the break panel and
 * start button go before marking a pupil.
 */
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/attendance/AttendanceContent.h"
#include "engine/core/GameObject.h"
#include "game/levels/attendance/CheckAttendanceLevel.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"

namespace autoplay {
namespace {

namespace names = content::attendance::names;

// Calls the roll mostly right and usually carries on at the break.
bool CheckAttendancePolicy(Level& level, AutoPlayer& player) {
    auto* att = dynamic_cast<CheckAttendanceLevel*>(&level);
    if (!att || att->finished()) return false;
    if (att->continuePanel && att->continuePanel->activeInHierarchy())
        return player.TapNamed(player.Chance() < 0.85 ? names::ContinueButton : names::EndClassButton);
    if (att->askTheClassQuestionButton && att->askTheClassQuestionButton->activeInHierarchy())
        return player.TapNamed(names::StartButton);
    if (att->canAnswer()) {
        const CheckAttendanceStudent* seat = att->CurrentSeat();
        if (!seat) return false;
        const bool markRight = player.Chance() < player.accuracy;
        // An absent pupil marked wrongly gives false == false, so PresentButton; marked rightly,
        // true == false, so AbsentButton.
        const bool markPresent = markRight == seat->IsPresent();
        return player.TapNamed(markPresent ? names::PresentButton : names::AbsentButton);
    }
    // No step is open to the player here, so false reports that nothing was tapped.
    return false;
}

} // namespace

void RegisterCheckAttendancePolicy() {
    Policies::Register(LevelType::CheckAttendance, CheckAttendancePolicy);
}

} // namespace autoplay
