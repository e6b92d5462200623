/*
 * Passes a tap on a hall pupil to its level as the player's choice, with a click and a vibration,
 * provided its arrow is visible and a level is set.
 */
#include "game/levels/discipline/hall/HallStudents.h"

#include "engine/core/GameObject.h"
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"

bool HallStudents::arrowShowing() const {
    return arrow && arrow->activeInHierarchy();
}

void HallStudents::OnTap() {
    if (!arrowShowing() || !level) return;
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    level->StudentSelected(this);
}
