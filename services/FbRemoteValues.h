/*
 * Declares the record in which one remote value travels and the static fields that take such
 * values over. A record has a separate slot for each kind of value; the bool handlers read
 * boolDefaultValue and the two int handlers read numberDefaultValue. Since the fields and handlers
 * of FbRemoteValues are static, there is one shared set for the whole program and no object is
 * needed.
 */
#pragma once

#include "engine/core/Event.h"

#include <string>

// One remote value with its default and a change notification, as the
// analysis manager hands it to the handlers.
struct FirebaseRemoteData {
    // The handlers of FbRemoteValues do not read this tag: a NUMBER record given to a bool handler
    // still stores its boolDefaultValue.
    enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };
    std::string key; // the remote key (the record's name)
    bool boolDefaultValue = false;
    // Held as a double even for whole numbers; InterAdDelay and DelayBetweenAds cut the fraction
    // and skip values outside the range of int.
    double numberDefaultValue = 0;
    DataType type = DataType::BOOLEAN;
    std::string DefaultValue_String;
    std::string DefaultValue_Json;
    // Passes the record by non-const reference, so a listener can change the record itself.
    engine::Event<FirebaseRemoteData&> onFetched;
};

// A second, smaller holder of remote values. No game decision reads it; its
// fields change only when a handler is raised with a record.
class FbRemoteValues {
public:
    static bool dayStartInterAd;
    static bool bannerAdEnabled;
    static bool levelCompleteInterEnabled;
    static bool levelCompleteFirstInterEnabled;
    static int interAdDelay;
    static int delayBetweenAds;
    static bool openAdEnabled;
    static bool bestOfferRewardAdEnabled;
    static bool sprayRewardAdEnabled;
    static bool stunRewardAdEnabled;
    static bool reward3xRewardedAdEnabled;
    static bool Take_job;
    static bool InterShopClose;
    static bool IM_MonitorTheHall;
    static bool IM_BusinessWall;
    static bool IM_FoodWall;
    static bool IM_GeographyWall;
    static bool IM_GeneralKnowledgeWall;
    static bool IM_SportsWall;
    static bool IM_FilmWall;
    static bool IM_SharpenColorPencilTable;
    static bool IM_SharpenPencilTable;
    static bool IM_RefillInkTable;

    // A handler overwrites its one field before it returns, so the last record wins when several
    // arrive.
    static void Fetch_DayStartInterAd(const FirebaseRemoteData& data);
    static void BannerAdEnabled(const FirebaseRemoteData& data);
    static void LevelCompleteInterEnabled(const FirebaseRemoteData& data);
    static void LevelCompleteFirstInterEnabled(const FirebaseRemoteData& data);
    static void InterAdDelay(const FirebaseRemoteData& data);
    static void DelayBetweenAds(const FirebaseRemoteData& data);
    static void OpenAdEnabled(const FirebaseRemoteData& data);
    static void BestOfferRewardAdEnabled(const FirebaseRemoteData& data);
    static void SprayRewardAdEnabled(const FirebaseRemoteData& data);
    static void StunRewardAdEnabled(const FirebaseRemoteData& data);
    static void Reward3xRewardAdEnabled(const FirebaseRemoteData& data);
    static void Take_Job(const FirebaseRemoteData& data);
    static void Fetch_InterShopClose(const FirebaseRemoteData& data);
    static void Fetch_IM_MonitorTheHall(const FirebaseRemoteData& data);
    static void Fetch_IM_BusinessWall(const FirebaseRemoteData& data);
    static void Fetch_IM_FoodWall(const FirebaseRemoteData& data);
    static void Fetch_IM_GeographyWall(const FirebaseRemoteData& data);
    static void Fetch_IM_GeneralKnowledgeWall(const FirebaseRemoteData& data);
    static void Fetch_IM_SportsWall(const FirebaseRemoteData& data);
    static void Fetch_IM_FilmWall(const FirebaseRemoteData& data);
    static void Fetch_IM_SharpenColorPencilTable(const FirebaseRemoteData& data);
    static void Fetch_IM_SharpenPencilTable(const FirebaseRemoteData& data);
    static void Fetch_IM_RefillInkTable(const FirebaseRemoteData& data);

    // Discards whatever the handlers stored and restores the built-in defaults; no record's
    // onFetched is raised.
    static void ResetToDefaults();
};
