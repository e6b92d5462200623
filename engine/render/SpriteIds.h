#pragma once

#include <array>
#include <string_view>

namespace engine::sprites {

// Procedural sprite and texture ids the desktop renderer knows how to draw
// (docs/ART.md). Images and materials name them; an unknown id draws as a
// plain rectangle of the colour.
constexpr std::string_view kNone = "";
constexpr std::string_view kSquare = "square";
constexpr std::string_view kCircle = "circle";
constexpr std::string_view kRounded = "rounded"; // rounded rectangle, 9-sliced
constexpr std::string_view kRing = "ring";
constexpr std::string_view kStar = "star";
constexpr std::string_view kTick = "tick";
constexpr std::string_view kCross = "cross";
constexpr std::string_view kCoin = "coin";
constexpr std::string_view kArrow = "arrow"; // points right
constexpr std::string_view kHeart = "heart";
constexpr std::string_view kLock = "lock";
constexpr std::string_view kPlay = "play";
constexpr std::string_view kGear = "gear";
constexpr std::string_view kAdBadge = "ad";
constexpr std::string_view kBell = "bell";
constexpr std::string_view kCamera = "camera";
constexpr std::string_view kSoundOn = "sound";
constexpr std::string_view kMusic = "music";
constexpr std::string_view kVibrate = "vibrate";
constexpr std::string_view kQuestion = "question";
constexpr std::string_view kExclaim = "exclaim";
constexpr std::string_view kSmiley = "smiley";
constexpr std::string_view kSunburst = "sunburst";
constexpr std::string_view kJoystick = "joystick";
constexpr std::string_view kSoft = "soft"; // soft dot for particles and shadows
constexpr std::string_view kVignette = "vignette";
constexpr std::string_view kChecker = "checker";
constexpr std::string_view kPaper = "paper";     // lined test paper
constexpr std::string_view kGlasses = "glasses"; // two round frames, transparent lenses

// Pictures of the practical works (the models pupils bring to class), in
// their own colours, drawn to match the works' 3D look.
constexpr std::array<std::string_view, 9> kWorks = {
    "work/solar-system", "work/food-pyramid", "work/globe",   "work/trophy", "work/clapperboard",
    "work/volcano",      "work/bar-chart",    "work/abacus", "work/castle",
};

// Picture families: a prefix and a name (docs/ART.md). An unknown name in a
// family draws, like an unknown id, as a plain rectangle.
constexpr std::string_view kClassPrefix = "class/";       // + SubjectType name: class poster, 15:11
constexpr std::string_view kItemPrefix = "item/";         // + bag item: white, tinted by the item's colour
constexpr std::string_view kMiniGamePrefix = "minigame/"; // + LevelType name: new-game panel icon
constexpr std::string_view kOutfitPrefix = "outfit/";     // + "Male/2" or "Female/0/button": outfit picture
constexpr std::string_view kDotOpen = "dot/open";         // page dots, white
constexpr std::string_view kDotClosed = "dot/closed";

// Faces, one per expression, in the order of the shared Expression values
// (Happy 0 ... Angry 8). Transparent around the features: laid on a head.
constexpr std::array<std::string_view, 9> kFaces = {
    "face/happy", "face/idle",        "face/mouth", "face/nerd",  "face/shocked",
    "face/teeth", "face/happy-teeth", "face/sad",   "face/angry",
};

} // namespace engine::sprites
