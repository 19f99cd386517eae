/*
 * Declares the enumerations with fixed numbers and one Name overload for each. A new enumerator
 * also needs its text in the matching Name function, or the event name will carry a bare number
 * or, for the two-value types, the other enumerator's text.
 */
#pragma once
// The kit's analytics enumerations. Only their names reach the analytics service; Name()
// gives the text an enumeration contributes to an event name.

#include <string>

namespace QorinSDK {

// The number 2 is left unassigned. Numbers matter only where a value has no text, since Name then
// returns the digits.
enum class EventType {
    InitSDK = 0,
    AD = 1,
    Firebase = 3,
    SelfAds = 4,
    FireMgr = 5,
    HttpDownload = 6,
    Other = 7
};
// The number 4 is unassigned here.
enum class InitSDKEnum {
    All = 0,
    InitAppConfig = 1,
    InitSelfAds = 2,
    InitFirebase = 3,
    InitADMgr = 5,
    InitSDKFirst = 6
};
enum class SelfAdsEnum {
    ShowSelfAd = 0,
    ShowMoreSelfAd = 1,
    UpdateRemoteSelfAdsXMLData = 2,
    GetSelfAdsXMLDataVersion = 3,
    ParsingXMLData = 4,
    DownloadRemoteData = 5,
    ShowSelfAdReward = 6,
    ShowSelfFullAd = 7,
    ShowSelfFullCenterAd = 8,
    ShowBannerSelfAdCanvas = 9,
    ShowSelfAdBanner = 10,
    ShowSelfAdIcon = 11,
    Click = 12,
};
enum class Result { Success = 0, Failed = 1, TimeOut = 2, ConfigFileIsNull = 3 };
enum class FirebaseEnum { FetchData = 0, GetValue = 1, FetchComplete = 2 };
enum class FireMgrEnum { ReadFile = 0, SaveFile = 1 };
enum class HttpDownloadEnum { Success = 0, Failed = 1 };
enum class OtherEnum { Download = 0, ShareOther = 1, Rate = 2 };

std::string Name(EventType v);
std::string Name(InitSDKEnum v);
std::string Name(SelfAdsEnum v);
std::string Name(Result v);
std::string Name(FirebaseEnum v);
std::string Name(FireMgrEnum v);
std::string Name(HttpDownloadEnum v);
std::string Name(OtherEnum v);

}  // namespace QorinSDK
