/*
 * Shows a dot background for each level of the current day and fills the dots of the levels
 * already done, reading both from GameManager.
 */
#include "game/level/DayBar.h"

#include "engine/tween/TweenAnimation.h"
#include "game/flow/GameManager.h"

void DayBar::Init() {
    GameManager* gm = GameManager::Instance.get();
    const Day* day = gm ? gm->CurrentDay() : nullptr;
    // Without a driver or a day the count is 0, which hides all the backgrounds.
    const int count = day ? static_cast<int>(day->levelsData.size()) : 0;
    for (std::size_t i = 0; i < dotsBg.size(); ++i)
        if (dotsBg[i]) dotsBg[i]->SetActive(static_cast<int>(i) < count);

    // LevelNum is -1 right after the day changes; the loop then does nothing and the check below
    // keeps -1 from being used as an index.
    const int k = GameManager::LevelNum();
    for (int i = 0; i < k && i < static_cast<int>(dots.size()); ++i)
        if (dots[i]) dots[i]->transform()->SetLocalScale(engine::Vector3(1));
    if (levelCompleted && k >= 0 && k < static_cast<int>(dots.size()) && dots[k]) {
        // The dot of the level just completed pops in.
        dots[k]->transform()->SetLocalScale(engine::Vector3(0));
        dots[k]->DORestartById("Appear");
    }
}
