#pragma once
// The contract of one ad unit (one entry of a placement's waterfall) and of one placement.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ad/AdEnums.h"

namespace QorinSDK::Ad {

class IAd;
using IAdPtr = std::shared_ptr<IAd>;
// Where a unit reports every change of its state (the unit itself as the second argument;
// null with OnNoAdLoaded, which a placement reports without a unit).
using AdStateHandler = std::function<void(AdState, IAd*)>;

class IAd {
  public:
    virtual ~IAd() = default;
    virtual int Id() const = 0;
    virtual Ad::ADType ADType() const = 0;
    virtual std::string AdUnitId() const = 0;
    virtual bool IsNpa() const = 0;
    virtual void IsNpa(bool value) = 0;
    virtual IAd* NextAd() const = 0;
    virtual void NextAd(IAd* value) = 0;
    virtual Ad::AdState AdState() const = 0;
    virtual void AdState(Ad::AdState value) = 0;
    virtual Ad::AdState AdLoadState() const = 0;
    virtual void AdLoadState(Ad::AdState value) = 0;
    virtual bool IsLoaded() = 0;
    virtual std::string AdPos() const = 0;
    virtual void RequestAd(AdStateHandler aStateHandler) = 0;
    virtual void Show(const std::string& adPos) = 0;
    virtual void Hide() = 0;
};

class IAdManager {
  public:
    virtual ~IAdManager() = default;
    virtual const std::vector<IAdPtr>& AdList() const = 0;
    virtual IAd* CurShowedAd() const = 0;
    virtual bool IsCanRequestAd() = 0;
    virtual Ad::TriggerAdState TriggerAdState() const = 0;
    virtual bool IsLoadedShow() const = 0;
    virtual Ad::ADType ADType() const = 0;
    virtual std::string ADPos() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual float LastCloseAdTime() const = 0;
    virtual bool IsLoadAdAtClose() const = 0;
    virtual bool IsInited() const = 0;
    virtual void IsInited(bool value) = 0;
    virtual void AddAd(IAdPtr ad) = 0;
    virtual void RequestAd() = 0;
    virtual void ShowAd(AdStateHandler adStateHandler, const std::string& adPos,
                        bool isNoFillShowSelfAd) = 0;
    virtual void HideAd() = 0;
    virtual void SetNpa(bool isNpa) = 0;
};

}  // namespace QorinSDK::Ad
