/*
 * Chooses the automatic player's taps for the attendance level: each call to Play looks at what is
 * on screen and makes at most one tap. The break panel is tested first, then the start button,
 * then the open call; when none of them applies it returns false.
 */
#include "app/autoplay/AutoPlayer.h"
#include "content/attendance/AttendanceContent.h"
#include "engine/core/GameObject.h"
#include "game/levels/attendance/CheckAttendanceLevel.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"

namespace content::attendance {
namespace {

bool Play(Level& level, autoplay::AutoPlayer& player) {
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
        // Equality flips the answer on a planned miss: for an absent pupil, markRight false gives
        // false == false, so Present is tapped.
        const bool markPresent = markRight == seat->IsPresent();
        return player.TapNamed(markPresent ? names::PresentButton : names::AbsentButton);
    }
    return false;
}

} // namespace

void RegisterCheckAttendancePolicy() {
    if (!autoplay::Policies::Find(LevelType::CheckAttendance))
        autoplay::Policies::Register(LevelType::CheckAttendance, Play);
}

} // namespace content::attendance
