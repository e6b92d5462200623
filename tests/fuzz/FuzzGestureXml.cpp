// Gesture XML: any bytes as a $P gesture file, read, normalised and matched
// against itself. A bad file is refused with a message; nothing loops or crashes.
#include "game/levels/lessons/gesture/Geometry.h"
#include "game/levels/lessons/gesture/GestureIO.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    std::string error;
    const auto gesture = PDollar::GestureIO::ReadGesture(sdfuzz::Text(data, size), error);
    if (!gesture) {
        sdfuzz::Require(!error.empty());
        return 0;
    }
    sdfuzz::Require(gesture->points().size() ==
                    static_cast<std::size_t>(PDollar::Gesture::kSamplingResolution));
    (void)PDollar::Geometry::GreedyCloudMatch(gesture->points(), gesture->points());
    return 0;
}
