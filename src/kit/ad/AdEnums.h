#pragma once
// The ad layer's enumerations and their names. Numbers stay inside the process; logs and
// analytics events use the names.

#include <string>

#include "kit/ad/AdState.h"

namespace QorinSDK {

// Steps of the ad layer as analytics event elements.
enum class AdState {
    Create = 0,
    RequestAd = 1,
    TriggerShow = 2,
    Show = 3,
    Hide = 4,
    RequestAdTimeOut = 5,
    CanRequestAd = 6,
    LoadAds = 7,
    Locate = 8,
    IsEUAccpetPAds = 9,
};

// The advertising service's callbacks as analytics event elements.
enum class OnAdState {
    OnAdLoaded = 0,
    OnAdFailedToLoad = 1,
    OnAdOpening = 2,
    OnAdClosed = 3,
    OnPaidEvent = 4,
    OnAdFailedToShow = 5,
    OnAdDidRecordImpression = 6,
    OnUserEarnedReward = 7,
    OnAdClick = 8,
};

std::string Name(AdState v);
std::string Name(OnAdState v);

namespace Ad {

enum class ADType { Banner = 0, Itt = 1, Reward = 2 };
// What the game last asked of a placement.
enum class TriggerAdState { None = 0, Show = 1, Hide = 2 };

std::string Name(ADType v);
std::string Name(AdState v);
inline const char* BoolText(bool v) {
    return v ? "True" : "False";
}

}  // namespace Ad
}  // namespace QorinSDK
