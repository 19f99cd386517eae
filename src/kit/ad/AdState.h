#pragma once
// States of an ad unit as the ad layer reports them; the cross-promotion panels report the
// same values for their own impressions, clicks, closes and rewards.

#include <functional>

namespace QorinSDK::Ad {

enum class AdState {
    None = 0,
    OnNoAdLoaded = 1,
    OnAdLoading = 2,
    OnAdLoaded = 3,
    OnAdFailedToLoad = 4,
    OnAdTimeOutLoad = 5,
    OnAdShow = 6,
    OnAdFailedShow = 7,
    OnAdOpening = 8,
    OnAdDidRecordImpression = 9,
    OnPaidEvent = 10,
    OnAdClosed = 11,
    OnAdHided = 12,
    OnAdReward = 13,
    OnAdClick = 15,
};

using ActionAdState = std::function<void(AdState)>;

}  // namespace QorinSDK::Ad
