/*
 * Writes a leaderboard row's values into its optional widgets and keeps the clamped numbers in
 * fields, from which the climb animation later copies the row.
 */
#include "game/medals/LeaderboardItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

void LeaderboardItem::SetData(const std::string& itemName, int stars, int itemRank) {
    name = itemName;
    rank = std::max(itemRank, 1);
    if (nameText) nameText->SetText(name);
    if (rankText) rankText->SetText("#" + std::to_string(rank));
    SetStars(stars);
}

void LeaderboardItem::SetStars(int stars) {
    // SetData ends here too, so both ways of setting stars share this floor.
    starCount = std::max(stars, 0);
    if (starText) starText->SetText("+" + std::to_string(starCount));
}

void LeaderboardItem::SetBackground(const RowSprite& bg) {
    if (!bgImg) return;
    bgImg->SetSprite(bg.sprite);
    bgImg->SetColor(bg.color);
}
