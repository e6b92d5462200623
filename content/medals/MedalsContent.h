#pragma once

#include "engine/core/Prefab.h"

class MedalsManager;
class LeaderboardManager;

// The medals panel with its claim pop-up and the leaderboard, laid out for
// the portrait 540x960 window on a canvas of their own.
namespace content::medals {

inline constexpr int kMedalsSortingOrder = 600;
inline constexpr int kLeaderboardRows = 10;

struct MedalsObjects {
    MedalsManager* medals = nullptr;
    LeaderboardManager* leaderboard = nullptr;
};

// Builds both in the active scene, with the medal table from
// assets/medals/medals.json and the rival names from assets/leaderboard/.
// Both panels start hidden; MedalsBase::instance points at the medals manager.
MedalsObjects BuildMedalsAndLeaderboard(int sortingOrder = kMedalsSortingOrder);

// One leaderboard row; the climb animates a fresh copy of it.
engine::Prefab LeaderboardRowTemplate();

} // namespace content::medals
