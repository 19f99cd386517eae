/*
 * Turns four enumerations into the text used by logs and analytics events. The switches have no
 * default label, so a compiler with switch warnings on can point out an enumerator that lacks a
 * case. A value outside the enumerators leaves the switch and is returned as its decimal number.
 * Two of the types are called AdState, one in QorinSDK and one in QorinSDK::Ad, and the argument's
 * type picks the overload.
 */
#include "kit/ad/AdEnums.h"

namespace QorinSDK {

// Callers join these names into longer event elements, such as "Should_RequestAd", so a changed
// string changes what analytics receives.
std::string Name(AdState v) {
    switch (v) {
        case AdState::Create:
            return "Create";
        case AdState::RequestAd:
            return "RequestAd";
        case AdState::TriggerShow:
            return "TriggerShow";
        case AdState::Show:
            return "Show";
        case AdState::Hide:
            return "Hide";
        case AdState::RequestAdTimeOut:
            return "RequestAdTimeOut";
        case AdState::CanRequestAd:
            return "CanRequestAd";
        case AdState::LoadAds:
            return "LoadAds";
        case AdState::Locate:
            return "Locate";
        case AdState::IsEUAccpetPAds:
            return "IsEUAccpetPAds";
    }
    // A value of 42 cast to the type gives "42" rather than an empty element.
    return std::to_string(static_cast<int>(v));
}

std::string Name(OnAdState v) {
    switch (v) {
        case OnAdState::OnAdLoaded:
            return "OnAdLoaded";
        case OnAdState::OnAdFailedToLoad:
            return "OnAdFailedToLoad";
        case OnAdState::OnAdOpening:
            return "OnAdOpening";
        case OnAdState::OnAdClosed:
            return "OnAdClosed";
        case OnAdState::OnPaidEvent:
            return "OnPaidEvent";
        case OnAdState::OnAdFailedToShow:
            return "OnAdFailedToShow";
        case OnAdState::OnAdDidRecordImpression:
            return "OnAdDidRecordImpression";
        case OnAdState::OnUserEarnedReward:
            return "OnUserEarnedReward";
        case OnAdState::OnAdClick:
            return "OnAdClick";
    }
    return std::to_string(static_cast<int>(v));
}

namespace Ad {

std::string Name(ADType v) {
    switch (v) {
        case ADType::Banner:
            return "Banner";
        case ADType::Itt:
            return "Itt";
        case ADType::Reward:
            return "Reward";
    }
    return std::to_string(static_cast<int>(v));
}

// Inside this namespace a plain AdState means the unit state; the event steps need
// ::QorinSDK::AdState.
std::string Name(AdState v) {
    switch (v) {
        case AdState::None:
            return "None";
        case AdState::OnNoAdLoaded:
            return "OnNoAdLoaded";
        case AdState::OnAdLoading:
            return "OnAdLoading";
        case AdState::OnAdLoaded:
            return "OnAdLoaded";
        case AdState::OnAdFailedToLoad:
            return "OnAdFailedToLoad";
        case AdState::OnAdTimeOutLoad:
            return "OnAdTimeOutLoad";
        case AdState::OnAdShow:
            return "OnAdShow";
        case AdState::OnAdFailedShow:
            return "OnAdFailedShow";
        case AdState::OnAdOpening:
            return "OnAdOpening";
        case AdState::OnAdDidRecordImpression:
            return "OnAdDidRecordImpression";
        case AdState::OnPaidEvent:
            return "OnPaidEvent";
        case AdState::OnAdClosed:
            return "OnAdClosed";
        case AdState::OnAdHided:
            return "OnAdHided";
        case AdState::OnAdReward:
            return "OnAdReward";
        case AdState::OnAdClick:
            return "OnAdClick";
    }
    return std::to_string(static_cast<int>(v));
}

}  // namespace Ad
}  // namespace QorinSDK
