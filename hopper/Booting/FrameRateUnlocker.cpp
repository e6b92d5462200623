/*
 * Passes the stored rate to the application in Awake; a rate set later is only stored.
 */
#include "hopper/Booting/FrameRateUnlocker.h"

#include "engine/core/Application.h"

namespace Hopper::Booting {

void FrameRateUnlocker::Awake() {
    engine::Application::SetTargetFrameRate(_targetFrameRate);
}

} // namespace Hopper::Booting
