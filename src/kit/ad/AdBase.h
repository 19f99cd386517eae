#pragma once
// The base of every ad unit: its identity, its two states, the request with its 30 s
// real-time watch, and the reporters through which the concrete unit tells its placement
// what happened. Every member runs on the main thread.

#include <functional>
#include <memory>
#include <string>

#include "kit/ad/IAd.h"
#include "platform/core/Task.h"
#include "platform/services/ads/MobileAds.h"

namespace QorinSDK::Ad {

// Posts to the kit's main-thread dispatcher (UnityThread); callable from any thread.
void PostToMainThread(std::function<void()> job);

class AdBase : public IAd, public std::enable_shared_from_this<AdBase> {
  public:
    // How long a request may go unanswered before the waterfall moves on (real time).
    static constexpr float kRequestTimeOutSeconds = 30.0f;

    AdBase(int id, std::string adUnitId, bool isNpa, IAd* nextAd);
    ~AdBase() override;

    int Id() const override { return m_Id; }
    std::string AdUnitId() const override { return m_AdUnitId; }
    bool IsNpa() const override { return m_IsNpa; }
    void IsNpa(bool value) override { m_IsNpa = value; }
    IAd* NextAd() const override { return m_NextAd; }
    void NextAd(IAd* value) override { m_NextAd = value; }
    Ad::AdState AdState() const override { return m_AdState; }
    void AdState(Ad::AdState value) override { m_AdState = value; }
    Ad::AdState AdLoadState() const override { return m_AdLoadState; }
    void AdLoadState(Ad::AdState value) override { m_AdLoadState = value; }
    std::string AdPos() const override { return m_AdPos; }

    virtual void CreateAd();
    void RequestAd(AdStateHandler aStateHandler) override;
    // The unit's own load (its service object or panel).
    virtual void RequestAd() = 0;
    void Show(const std::string& adPos) override;
    void Hide() override;

    void StartRequestTimeOut();
    static engine::Task RequestTimeOut(std::weak_ptr<AdBase> unit);
    // A text made safe for an event name: longer than 20 characters is cut to 19, then
    // ".", " ", ":", "<" and ">" become "_".
    static std::string EventString(const std::string& text);
    engine::ads::AdRequest GetAdRequest() const;

    void HandleOnAdLoading();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdTimeOutToLoad();
    void HandleOnAdShow();
    void HandleOnAdFailedShow();
    void HandleOnAdOpening();
    void HandleOnAdDidRecordImpression();
    void HandleOnPaidEvent();
    void HandleOnAdHided();
    void HandleOnAdReward();
    void HandleOnAdClosed();

    bool m_IsRequestAdComplete = false;
    // For the kit inspector: when the last request started (real time since start-up, -1
    // before the first) and what the last failure was (empty before the first).
    double m_RequestTime = -1;
    mutable std::string m_LastError;

  protected:
    // The unit's standard event (AD, type, step, "Id_" + Id, AdPos) with its two prefix events.
    void UnitEvent(const std::string& step) const;
    // For callbacks on the service's threads: posts `job` to the main-thread dispatcher,
    // which runs it in a later update unless the unit is gone by then.
    template <class Unit, class F>
    static void Post(const std::weak_ptr<Unit>& weak, F job) {
        PostToMainThread([weak, job] {
            if (auto unit = weak.lock())
                job(*unit);
        });
    }
    template <class Unit>
    std::weak_ptr<Unit> WeakSelf() {
        return std::static_pointer_cast<Unit>(shared_from_this());
    }
    // The standard callback line and event of a network or self-ad unit.
    void CallbackEvent(::QorinSDK::OnAdState step) const;
    void LoadFailedEvent(int code, const std::string& message) const;
    void ShowFailedEvent(int code) const;
    void SelfLoadFailedEvent() const;
    void SelfShowFailedEvent() const;

    int m_Id;
    std::string m_AdUnitId;
    bool m_IsNpa;
    IAd* m_NextAd;
    Ad::AdState m_AdState = Ad::AdState::None;
    Ad::AdState m_AdLoadState = Ad::AdState::None;
    std::string m_AdPos = "None";
    AdStateHandler m_AdStateHandler;
    engine::TaskHandle m_RequestTimeOut;

  private:
    void Report(Ad::AdState state);
};

}  // namespace QorinSDK::Ad
