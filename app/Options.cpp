/*
 * Declares the command line with CLI11, binds each option to a field of Options and turns the
 * result into either an exit code or -1. Checks on a single value run inside the parser through
 * validators, some of them combined with &. After parsing, the given-or-not flags are taken from
 * the parser's counts, and then rules that span two options are tested. That order matters, since
 * one of those tests reads a flag set just before it.
 */
#include "app/Options.h"

#include "game/progress/ProgressEnums.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// Refuses NaN and infinities, which slip through plain range checks.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        double value = 0;
        // "nan" and "inf" convert to a double without error, so isfinite is what turns them away;
        // text that does not convert gets the same message.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
            return "must be a finite number";
        // CLI11 takes an empty result as a pass; any other text becomes the error shown.
        return {};
    },
    "FINITE");

// A seed is a plain decimal that fits 64 bits: no sign, no wrap-around.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // 18446744073709551616, one above the limit, ends here instead of wrapping to 0.
        if (text.empty() || ec == std::errc::result_out_of_range)
            return "must fit in 64 bits (0 to 18446744073709551615)";
        // from_chars stops at the first character it cannot use: "12x" yields 12 with end at the
        // x, so the end test is needed to refuse it. "-1" fails outright because the type is
        // unsigned.
        if (ec != std::errc() || end != text.data() + text.size()) return "must be a whole number from 0 up";
        return {};
    },
    "SEED");

} // namespace

// Options that are not given keep the defaults already in o. On any result other than -1, o may be
// partly or wholly filled in.
int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"School Day: a teacher's school day of classroom mini-games, and a school to run.\n"
                 "With a display it opens the game window; without one (or with --headless) it plays\n"
                 "by itself and prints a summary.",
                 "schoolday"};
    cli.add_flag("--headless", o.headless, "Run without a window (fixed time step, no display needed)");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the automatic player play through the same input a player uses");
    // AutoPlayer::Done reads a day count of 0 or less as no day limit, so the range starts at 1.
    cli.add_option("--days", o.days,
                   "Days to play with --autoplay before stopping (headless default 1; in the window "
                   "it plays on until the window closes)")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--seed", o.seed, "Seed for every random choice, to make a run repeatable")->check(kSeed);
    cli.add_option(
        "--data-dir", o.dataDir,
        "Folder for preferences, gamedata.json and service logs "
        "(default $SCHOOLDAY_DATA_DIR, else $XDG_DATA_HOME/schoolday, else ~/.local/share/schoolday)");
    cli.add_option("--lang", o.lang, "Language code to play in (en, es or fr)");
    const CLI::Validator levelName(
        [](std::string& name) -> std::string {
            if (LevelTypeFromName(name)) return {};
            std::string names;
            // Casting each index needs the LevelType values to run from 0 to kLevelTypeCount - 1
            // without gaps.
            for (int i = 0; i < kLevelTypeCount; ++i)
                names += (i ? ", " : "") + std::string(ToString(static_cast<LevelType>(i)));
            return "no mini-game is called '" + name + "' (one of: " + names + ")";
        },
        "MINI-GAME");
    cli.add_option("--level", o.level,
                   "Play only this mini-game (for example CheckTheBag): every day's slots become it")
        ->check(levelName);
    cli.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the window at --at seconds of game time, then exit");
    // The & demands that both validators pass; 0 is accepted.
    cli.add_option("--at", o.at, "Game time in seconds for --screenshot")
        ->check(kFinite & CLI::NonNegativeNumber);
    cli.add_option("--speed", o.speed,
                   "Fast-forward for the whole run: game time and real-time animations alike (the game's own "
                   "pauses and time scale stay as they are)")
        ->check(kFinite & CLI::Range(0.01, 100.0));
    cli.add_flag("--no-ads", o.noAds, "No ads at all: nothing is shown and rewards are granted at once");
    cli.add_option("--ad-fill", o.adFill,
                   "Chance from 0 to 1 that a stand-in ad load fills, for this run (default: "
                   "assets/services/stand_in_ads.json)")
        ->check(kFinite & CLI::Range(0.0, 1.0));
    cli.add_option(
           "--offline", o.offlineSeconds,
           "Start without a network connection, for SECONDS of real time when given (else the whole run): "
           "the game blocks with its offline alert")
        ->expected(0, 1)
        ->check(kFinite & CLI::NonNegativeNumber);
    cli.add_option(
           "--device-tier", o.deviceTier,
           "Device-tier JSON file to apply at start instead of the built-in tiers (to try tier rules)")
        ->check(CLI::ExistingFile);
    // No file check here, unlike --replay: the file is written by the run and need not exist yet.
    cli.add_option(
        "--record", o.record,
        "Write the seed, the options and every input event with its frame to FILE, to replay the run");
    cli.add_option(
           "--replay", o.replay,
           "Play a run written by --record again on a fresh data folder: the same taps on the same frames")
        ->check(CLI::ExistingFile);
    cli.add_option("--scene", o.scene,
                   "Scene to start in: classroom, school or workshop (default: the splash)")
        ->check(CLI::IsMember({"classroom", "school", "workshop"}));
    // The lower bound keeps a given value distinct from the field's default of 0.
    cli.add_option("--seconds", o.seconds,
                   "With --autoplay: stop after this many seconds of game time instead of after --days "
                   "(for the workshop, which has no days)")
        ->check(kFinite & CLI::Range(1.0, 86400.0));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here too, since CLI11 throws for it; exit prints the help or the error
        // and returns the matching code, 0 for help.
        return cli.exit(e);
    }
    // Counts are only meaningful after parsing. They are needed because a value can equal its
    // default: --seed 1 leaves o.seed just as it was, yet the seed was given.
    o.seedGiven = cli.count("--seed") > 0;
    o.offline = cli.count("--offline") > 0;
    o.daysGiven = cli.count("--days") > 0;
    o.adFillGiven = cli.count("--ad-fill") > 0;
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "schoolday: --screenshot needs a window; it cannot be taken with --headless\n");
        return 2;
    }
    if (cli.count("--seconds") && !o.autoplay) {
        std::fprintf(stderr, "schoolday: --seconds needs --autoplay\n");
        return 2;
    }
    // Reached with --seconds only when --autoplay is on, so --seconds 5 --days 2 alone reports the
    // missing --autoplay first.
    if (cli.count("--seconds") && o.daysGiven) {
        std::fprintf(stderr, "schoolday: --seconds and --days cannot be used together\n");
        return 2;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        std::fprintf(stderr, "schoolday: --record and --replay cannot be used together\n");
        return 2;
    }
    return -1;
}

} // namespace app
