#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Builders of the service side's process-wide objects: the native-dialog
// bridge with the desktop's in-game dialogs, and the ad side's object with
// its device-tier and frame-rate components.
namespace content::services {

// Dialogs above every panel but below the fade overlay; the full-screen ad
// card just below the dialogs; banners above the game, below its panels.
constexpr int kDialogSortingOrder = 995;
constexpr int kAdCardSortingOrder = 985;
constexpr int kBannerSortingOrder = 880;

// Whether the ad side is built (the program: unless --no-ads). Off: the
// facades grant rewards at once and show nothing.
void SetAdsEnabled(bool enabled);
bool AdsEnabled();

// Builds what does not exist yet; safe to call from every scene's builder.
void BuildServiceObjects();

engine::GameObject* BuildNativePopups();
engine::GameObject* BuildAdSide();
// An in-scene native ad on a board at `at` (facing along -z turned by `yaw`):
// walking up to it fetches an ad, walking away re-arms it 15 s later.
engine::GameObject* BuildNativeAdBoard(engine::Transform* parent, engine::Vector3 at, float yaw);
// The analysis manager with the desktop's analytics and remote config in the data folder.
engine::GameObject* BuildAnalysisManager();

} // namespace content::services
