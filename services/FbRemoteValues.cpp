/*
 * Keeps a set of switches and two whole-number settings as static fields, each starting at a
 * built-in default. Each handler passes its field, the incoming record and a log prefix to SetBool
 * or SetInt, which copy the matching value from the record and log the result. The record's key
 * and type are not looked at, so the caller has to pair each record with the right handler. The
 * fields are plain statics without a lock, so writes and reads from different threads need outside
 * synchronization. ResetToDefaults puts the starting values back.
 */
#include "services/FbRemoteValues.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

// The one switch that starts off. These initial values are repeated in ResetToDefaults, so a
// changed default has to be changed in both places.
bool FbRemoteValues::dayStartInterAd = false;
bool FbRemoteValues::bannerAdEnabled = true;
bool FbRemoteValues::levelCompleteInterEnabled = true;
bool FbRemoteValues::levelCompleteFirstInterEnabled = true;
// Written through SetInt, which can reject a record; the value from before then stays, at first
// 1200 here and 7 for delayBetweenAds.
int FbRemoteValues::interAdDelay = 1200;
int FbRemoteValues::delayBetweenAds = 7;
bool FbRemoteValues::openAdEnabled = true;
bool FbRemoteValues::bestOfferRewardAdEnabled = true;
bool FbRemoteValues::sprayRewardAdEnabled = true;
bool FbRemoteValues::stunRewardAdEnabled = true;
bool FbRemoteValues::reward3xRewardedAdEnabled = true;
bool FbRemoteValues::Take_job = true;
bool FbRemoteValues::InterShopClose = true;
bool FbRemoteValues::IM_MonitorTheHall = true;
bool FbRemoteValues::IM_BusinessWall = true;
bool FbRemoteValues::IM_FoodWall = true;
bool FbRemoteValues::IM_GeographyWall = true;
bool FbRemoteValues::IM_GeneralKnowledgeWall = true;
bool FbRemoteValues::IM_SportsWall = true;
bool FbRemoteValues::IM_FilmWall = true;
bool FbRemoteValues::IM_SharpenColorPencilTable = true;
bool FbRemoteValues::IM_SharpenPencilTable = true;
bool FbRemoteValues::IM_RefillInkTable = true;

namespace {
// Copies the record's boolean whatever its type says: a record whose boolDefaultValue was never
// set carries false and so turns off a switch that starts on. The prefix ends in a space, giving
// for example "RemoteConfig_OpenAdEnabledFetched False".
void SetBool(bool& field, const FirebaseRemoteData& data, const char* text) {
    field = data.boolDefaultValue;
    engine::Log::Info(std::string(text) + (field ? "True" : "False"));
}
// Converts the record's double to an int by cutting the fraction toward zero, so 7.9 stores 7 and
// -7.9 stores -7. Zero and negative numbers are stored like any others. With a 32-bit int,
// 3000000000 is too large, so only a warning is logged.
void SetInt(int& field, const FirebaseRemoteData& data, const char* text) {
    // The range is checked while the value is still a double, since casting an out-of-range double
    // to int is undefined behaviour. NaN needs the isfinite test because both comparisons are
    // false for it.
    const double v = data.numberDefaultValue;
    // A number that does not fit an int keeps the field as it was.
    if (!std::isfinite(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        engine::Log::Warning(std::string(text) + "ignored: not a usable number");
        return;
    }
    field = static_cast<int>(std::trunc(v));
    engine::Log::Info(std::string(text) + std::to_string(field));
}
} // namespace

// clang-format off
void FbRemoteValues::Fetch_DayStartInterAd(const FirebaseRemoteData& d) { SetBool(dayStartInterAd, d, "RemoteConfig_DayStartInterAdFetched "); }
void FbRemoteValues::BannerAdEnabled(const FirebaseRemoteData& d) { SetBool(bannerAdEnabled, d, "RemoteConfig_BannerAdEnabledFetched "); }
void FbRemoteValues::LevelCompleteInterEnabled(const FirebaseRemoteData& d) { SetBool(levelCompleteInterEnabled, d, "RemoteConfig_LevelCompleteInterEnabledFetched "); }
void FbRemoteValues::LevelCompleteFirstInterEnabled(const FirebaseRemoteData& d) { SetBool(levelCompleteFirstInterEnabled, d, "RemoteConfig_LevelCompleteFirstInterEnabledFetched "); }
void FbRemoteValues::InterAdDelay(const FirebaseRemoteData& d) { SetInt(interAdDelay, d, "RemoteConfig_InterAdDelayFetched "); }
void FbRemoteValues::DelayBetweenAds(const FirebaseRemoteData& d) { SetInt(delayBetweenAds, d, "RemoteConfig_DelayBetweenAdsFetched "); }
void FbRemoteValues::OpenAdEnabled(const FirebaseRemoteData& d) { SetBool(openAdEnabled, d, "RemoteConfig_OpenAdEnabledFetched "); }
void FbRemoteValues::BestOfferRewardAdEnabled(const FirebaseRemoteData& d) { SetBool(bestOfferRewardAdEnabled, d, "RemoteConfig_BestOfferRewardAdEnabledFetched "); }
void FbRemoteValues::SprayRewardAdEnabled(const FirebaseRemoteData& d) { SetBool(sprayRewardAdEnabled, d, "RemoteConfig_SprayRewardAdEnabledFetched "); }
void FbRemoteValues::StunRewardAdEnabled(const FirebaseRemoteData& d) { SetBool(stunRewardAdEnabled, d, "RemoteConfig_StunRewardAdEnabledFetched "); }
void FbRemoteValues::Reward3xRewardAdEnabled(const FirebaseRemoteData& d) { SetBool(reward3xRewardedAdEnabled, d, "RemoteConfig_Reward3xRewardedAdEnabled "); }
void FbRemoteValues::Take_Job(const FirebaseRemoteData& d) { SetBool(Take_job, d, "RemoteConfig_Take_jobFetche "); }
// A class cannot have a data member and a member function of the same name, so this handler needs
// the Fetch_ prefix to stand beside its field InterShopClose.
void FbRemoteValues::Fetch_InterShopClose(const FirebaseRemoteData& d) { SetBool(InterShopClose, d, "RemoteConfig_InterShopCloseFetched "); }
void FbRemoteValues::Fetch_IM_MonitorTheHall(const FirebaseRemoteData& d) { SetBool(IM_MonitorTheHall, d, "RemoteConfig_IM_MonitorTheHallFetched "); }
void FbRemoteValues::Fetch_IM_BusinessWall(const FirebaseRemoteData& d) { SetBool(IM_BusinessWall, d, "RemoteConfig_IM_BusinessWallFetched "); }
void FbRemoteValues::Fetch_IM_FoodWall(const FirebaseRemoteData& d) { SetBool(IM_FoodWall, d, "RemoteConfig_IM_FoodWallFetched "); }
void FbRemoteValues::Fetch_IM_GeographyWall(const FirebaseRemoteData& d) { SetBool(IM_GeographyWall, d, "RemoteConfig_IM_GeographyWallFetched "); }
void FbRemoteValues::Fetch_IM_GeneralKnowledgeWall(const FirebaseRemoteData& d) { SetBool(IM_GeneralKnowledgeWall, d, "RemoteConfig_IM_GeneralKnowledgeWallFetched "); }
void FbRemoteValues::Fetch_IM_SportsWall(const FirebaseRemoteData& d) { SetBool(IM_SportsWall, d, "RemoteConfig_IM_SportsWallFetched "); }
void FbRemoteValues::Fetch_IM_FilmWall(const FirebaseRemoteData& d) { SetBool(IM_FilmWall, d, "RemoteConfig_IM_FilmWallFetched "); }
void FbRemoteValues::Fetch_IM_SharpenColorPencilTable(const FirebaseRemoteData& d) { SetBool(IM_SharpenColorPencilTable, d, "RemoteConfig_IM_SharpenColorPencilTableFetched "); }
void FbRemoteValues::Fetch_IM_SharpenPencilTable(const FirebaseRemoteData& d) { SetBool(IM_SharpenPencilTable, d, "RemoteConfig_IM_SharpenPencilTableFetched "); }
void FbRemoteValues::Fetch_IM_RefillInkTable(const FirebaseRemoteData& d) { SetBool(IM_RefillInkTable, d, "RemoteConfig_IM_RefillInkTableFetched "); }
// clang-format on

void FbRemoteValues::ResetToDefaults() {
    // Writes the fields directly, so no log line appears. A new field needs its assignment here
    // too, or it keeps its last fetched value after a reset.
    dayStartInterAd = false;
    bannerAdEnabled = levelCompleteInterEnabled = levelCompleteFirstInterEnabled = true;
    interAdDelay = 1200;
    delayBetweenAds = 7;
    openAdEnabled = bestOfferRewardAdEnabled = sprayRewardAdEnabled = stunRewardAdEnabled = true;
    reward3xRewardedAdEnabled = Take_job = InterShopClose = true;
    IM_MonitorTheHall = IM_BusinessWall = IM_FoodWall = IM_GeographyWall = IM_GeneralKnowledgeWall = true;
    IM_SportsWall = IM_FilmWall = IM_SharpenColorPencilTable = IM_SharpenPencilTable = IM_RefillInkTable =
        true;
}
