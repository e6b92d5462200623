#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

class IRemoteValueSource;

// Remote flags and numbers with built-in defaults, read directly by game
// code. The remote keys, the sane ranges of the numbers and build settings
// such as the banner unit id come from assets/services/remote_config.json,
// never from the logic. Until FetchRemoteVariables runs every field holds
// its default.
class ZPRemoteConfig : public engine::Component {
public:
    static bool Use_AppOpen_Ad;
    static int Rate_us_popup;
    static int adDelayTime_sdk;
    static std::vector<std::string> deviceIds;
    static int Inter_timer_ad;
    static bool ApOpn_first_time;
    static bool use_admob_appOpen;
    static bool use_admob_banner;
    static int schl_timerad;
    static bool Take_job;
    static bool dayStartInterAd;
    static bool bannerAdEnabled;
    static bool openAdEnabled;
    static bool InterShopClose;
    static bool schl_admis_tabl_leav;
    static bool levelCompleteInterEnabled;
    static bool levelCompleteFirstInterEnabled;
    static bool bestOfferRewardAdEnabled;
    static bool Inter_befreclas_activity;
    static bool sprayRewardAdEnabled;
    static bool stunRewardAdEnabled;
    static bool IM_BusinessWall;
    static bool IM_FoodWall;
    static bool IM_GeographyWall;
    static bool IM_GeneralKnowledgeWall;
    static bool IM_SportsWall;
    static bool IM_FilmWall;
    static bool app_open_fs_admob;
    static bool characterSelectInter;
    static std::string clps_bnr_id;

    // Reads every remote value from the registered source (ServiceBackends);
    // with none, every field keeps its value.
    static void FetchRemoteVariables();
    static void FetchRemoteVariables(IRemoteValueSource& source);
    static void SetLogStatus();

    // Applies the build settings of the config file (once; later calls do nothing).
    static void EnsureConfigured();
    // Back to the built-in defaults (and the configured build settings).
    static void ResetToDefaults();
    // The remote key of a field ("dayStartInterAd" -> "day_start"); empty if unknown.
    static std::string KeyOf(std::string_view fieldName);
    // A bool field by its name (the immersive-ad lookup); false when there is none.
    static bool FindBoolField(std::string_view fieldName, bool& value);

    // The per-device identifier SetLogStatus compares with deviceIds.
    static std::string DeviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id); // tests, platforms
};
