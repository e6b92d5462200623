#pragma once

namespace engine {
class GameObject;
}

// Builders of the service side's process-wide objects: the native-dialog
// bridge with the desktop's in-game dialogs, and the ad side's object with
// its device-tier and frame-rate components.
namespace content::services {

// Dialogs above every panel but below the fade overlay.
constexpr int kDialogSortingOrder = 995;

// Builds what does not exist yet; safe to call from every scene's builder.
void BuildServiceObjects();

engine::GameObject* BuildNativePopups();
engine::GameObject* BuildAdSide();

} // namespace content::services
