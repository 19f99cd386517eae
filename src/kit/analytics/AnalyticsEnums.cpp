/*
 * Turns each analytics enumeration into the text used in event names, with one overload per type
 * chosen by the argument. The texts are spelled out by hand and match the enumerators, so renaming
 * one here changes the event name that is reported. The switches have no default branch: a value
 * without a case leaves the switch and comes back as its decimal number. The two-value types use a
 * plain choice instead and have no numeric fallback.
 */
#include "kit/analytics/AnalyticsEnums.h"

namespace QorinSDK {

std::string Name(EventType v) {
    switch (v) {
        case EventType::InitSDK:
            return "InitSDK";
        case EventType::AD:
            return "AD";
        case EventType::Firebase:
            return "Firebase";
        case EventType::SelfAds:
            return "SelfAds";
        case EventType::FireMgr:
            return "FireMgr";
        case EventType::HttpDownload:
            return "HttpDownload";
        case EventType::Other:
            return "Other";
    }
    // Reached for a number outside the enumeration: 2 is unassigned, so static_cast<EventType>(2)
    // gives "2".
    return std::to_string(static_cast<int>(v));
}

std::string Name(InitSDKEnum v) {
    switch (v) {
        case InitSDKEnum::All:
            return "All";
        case InitSDKEnum::InitAppConfig:
            return "InitAppConfig";
        case InitSDKEnum::InitSelfAds:
            return "InitSelfAds";
        case InitSDKEnum::InitFirebase:
            return "InitFirebase";
        case InitSDKEnum::InitADMgr:
            return "InitADMgr";
        case InitSDKEnum::InitSDKFirst:
            return "InitSDKFirst";
    }
    // The unassigned value 4 ends up here and gives "4".
    return std::to_string(static_cast<int>(v));
}

// Long texts use up the 39 characters an event name may have. Joined with "_",
// "SelfAds_UpdateRemoteSelfAdsXMLData_" already takes 35, which leaves 4 for a result: "Success"
// is cut to "Succ" and "Failed" to "Fail".
std::string Name(SelfAdsEnum v) {
    switch (v) {
        case SelfAdsEnum::ShowSelfAd:
            return "ShowSelfAd";
        case SelfAdsEnum::ShowMoreSelfAd:
            return "ShowMoreSelfAd";
        case SelfAdsEnum::UpdateRemoteSelfAdsXMLData:
            return "UpdateRemoteSelfAdsXMLData";
        case SelfAdsEnum::GetSelfAdsXMLDataVersion:
            return "GetSelfAdsXMLDataVersion";
        case SelfAdsEnum::ParsingXMLData:
            return "ParsingXMLData";
        case SelfAdsEnum::DownloadRemoteData:
            return "DownloadRemoteData";
        case SelfAdsEnum::ShowSelfAdReward:
            return "ShowSelfAdReward";
        case SelfAdsEnum::ShowSelfFullAd:
            return "ShowSelfFullAd";
        case SelfAdsEnum::ShowSelfFullCenterAd:
            return "ShowSelfFullCenterAd";
        case SelfAdsEnum::ShowBannerSelfAdCanvas:
            return "ShowBannerSelfAdCanvas";
        case SelfAdsEnum::ShowSelfAdBanner:
            return "ShowSelfAdBanner";
        case SelfAdsEnum::ShowSelfAdIcon:
            return "ShowSelfAdIcon";
        case SelfAdsEnum::Click:
            return "Click";
    }
    return std::to_string(static_cast<int>(v));
}

// The four texts differ within their first four letters, so they can still be told apart after
// such a cut.
std::string Name(Result v) {
    switch (v) {
        case Result::Success:
            return "Success";
        case Result::Failed:
            return "Failed";
        case Result::TimeOut:
            return "TimeOut";
        case Result::ConfigFileIsNull:
            return "ConfigFileIsNull";
    }
    return std::to_string(static_cast<int>(v));
}

std::string Name(FirebaseEnum v) {
    switch (v) {
        case FirebaseEnum::FetchData:
            return "FetchData";
        case FirebaseEnum::GetValue:
            return "GetValue";
        case FirebaseEnum::FetchComplete:
            return "FetchComplete";
    }
    return std::to_string(static_cast<int>(v));
}

// Whatever is not ReadFile is named "SaveFile", so a third enumerator would need its own branch
// here.
std::string Name(FireMgrEnum v) {
    return v == FireMgrEnum::ReadFile ? "ReadFile" : "SaveFile";
}

// Likewise, each value other than Success reads as "Failed".
std::string Name(HttpDownloadEnum v) {
    return v == HttpDownloadEnum::Success ? "Success" : "Failed";
}

std::string Name(OtherEnum v) {
    switch (v) {
        case OtherEnum::Download:
            return "Download";
        case OtherEnum::ShareOther:
            return "ShareOther";
        case OtherEnum::Rate:
            return "Rate";
    }
    return std::to_string(static_cast<int>(v));
}

}  // namespace QorinSDK
