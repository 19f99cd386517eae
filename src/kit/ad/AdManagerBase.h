#pragma once
// The base of every placement: its waterfall of units, the request that starts at the first
// unit and walks down the NextAd chain on failures and time-outs, showing the first loaded
// unit, and the state handler that turns unit reports into follow-up requests, automatic
// shows of loaded banners and reloads after closing. Main thread only.

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kit/ad/IAd.h"
#include "kit/config/AdTypes.h"

namespace QorinSDK::Ad {

class AdManagerBase : public IAdManager {
  public:
    using NewAd = std::function<IAdPtr()>;
    using NewAd2 = std::function<IAdPtr(int id, const std::string& adId, Config::AdSize adSize,
                                        Config::AdPosition adPosition)>;

    AdManagerBase(bool isLoadedShow, bool isLoadAdAtClose);
    ~AdManagerBase() override = default;
    AdManagerBase(const AdManagerBase&) = delete;
    AdManagerBase& operator=(const AdManagerBase&) = delete;

    const std::vector<IAdPtr>& AdList() const override { return m_AdList; }
    IAd* CurShowedAd() const override { return m_CurShowedAd; }
    bool IsCanRequestAd() override;
    Ad::TriggerAdState TriggerAdState() const override { return m_TriggerAdState; }
    bool IsLoadedShow() const override { return m_IsLoadedShow; }
    std::string ADPos() const override { return m_ADPos; }
    bool IsLoaded() const override;
    float LastCloseAdTime() const override { return m_LastCloseAdTime; }
    bool IsLoadAdAtClose() const override { return m_IsLoadAdAtClose; }
    bool IsInited() const override { return m_IsInited; }
    void IsInited(bool value) override { m_IsInited = value; }
    void SetNpa(bool isNpa) override;
    void AddAd(IAdPtr ad) override;
    void RequestAd() override;
    void ShowAd(AdStateHandler adStateHandler, const std::string& adPos,
                bool isNoFillShowSelfAd) override;
    void HideAd() override;

    IAd* FirstAd() const;
    IAd* GetSelfAdsAd(const std::string& adUnitId) const;
    void RequestAd(IAd* ad);
    void AdStateHandler(Ad::AdState adState, IAd* ad);
    void AddAds(const std::vector<IAdPtr>& adList);
    static std::vector<IAdPtr>& CreateAds(std::vector<IAdPtr>& adList,
                                          const std::vector<std::string>& strIds,
                                          Config::AdSize adSize, Config::AdPosition adPosition,
                                          const NewAd2& newAd2);
    static IAdPtr CreateAd(const std::string& adId, const NewAd& newAd);

  protected:
    std::string TypeName() const;
    // The handler every unit reports to.
    Ad::AdStateHandler UnitHandler();

    std::vector<IAdPtr> m_AdList;
    IAd* m_CurShowedAd = nullptr;
    bool m_IsLoadedShow;
    Ad::AdStateHandler m_AdStateHandler;
    Ad::TriggerAdState m_TriggerAdState = Ad::TriggerAdState::Show;
    std::string m_ADPos = "None";
    float m_LastCloseAdTime = std::numeric_limits<float>::lowest();
    bool m_IsLoadAdAtClose;
    bool m_IsInited = false;
};

}  // namespace QorinSDK::Ad
