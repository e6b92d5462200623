#pragma once

#include <cstdint>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    int days = 1;
    bool daysGiven = false; // the window plays on without --days
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    std::string lang;
    std::string level; // a LevelType name: every day plays just that mini-game
    std::string screenshot;
    double at = 0;
    double speed = 1;
    bool noAds = false;
    double adFill = 1; // with --ad-fill: the stand-in ads' fill rate
    bool adFillGiven = false;
    bool offline = false;
    double offlineSeconds = 0; // with --offline: how long (0: the whole run)
    std::string deviceTier;    // a device-tier JSON file applied at ad start-up
    std::string record;        // file to write the run's inputs to
    std::string replay;        // file of a recorded run to play again
    std::string scene;         // "classroom", "school" or "workshop": start there instead of the splash
    double seconds = 0;        // with --autoplay: game seconds to play (a scene without days)
};

// Parses the command line. Returns an exit code when the program should stop
// at once (help, bad options), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& out);

} // namespace app
