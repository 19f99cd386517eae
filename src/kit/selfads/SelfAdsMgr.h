#pragma once
// The cross-promotion catalogue: the shipped list and the stored remote list (which continues
// the shipped list's weight line), remote updates accepted only for a strictly higher version,
// the picture cache in the data directory, weighted random picks, and the entry points that put
// cross-promotion on screen. One instance per process, kept across scene loads; main thread.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/ad/AdState.h"
#include "kit/selfads/AnchorPresets.h"
#include "kit/selfads/SdkSelfAds.h"
#include "kit/selfads/SelfAd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace QorinSDK::SelfAds {

class MoreSelfAdsPanel;
class FullSelfAdsPanel;
class FullCenterSelfAdsPanel;

class SelfAdsMgr : public engine::Component {
  public:
    static constexpr const char* GameAdsXmlPath = "SelfAds/SelfAds";
    static constexpr const char* MoreAdsCanvasPathH = "SelfAds/MoreAdsCanvasH";
    static constexpr const char* MoreAdsCanvasPathV = "SelfAds/MoreAdsCanvasV";
    static constexpr const char* BannerSelfAdsCanvasH = "SelfAds/BannerSelfAdsCanvasH";
    static constexpr const char* BannerSelfAdsCanvasV = "SelfAds/BannerSelfAdsCanvasV";
    static constexpr const char* FullAdsCanvasPathH = "SelfAds/FullAdsCanvasH";
    static constexpr const char* FullAdsCanvasPathV = "SelfAds/FullAdsCanvasV";
    static constexpr const char* MoreSelfAdsPanelHorizontal = "MoreSelfAdsPanelHorizontal";
    static constexpr const char* MoreSelfAdsPanelVertical = "MoreSelfAdsPanelVertical";
    static constexpr const char* FullSelfAdsPanelHorizontal = "FullSelfAdsPanelHorizontal";
    static constexpr const char* FullSelfAdsPanelVertical = "FullSelfAdsPanelVertical";
    static constexpr const char* FullCenterSelfAdsPanelHorizontal =
        "FullCenterSelfAdsPanelHorizontal";
    static constexpr const char* FullCenterSelfAdsPanelVertical = "FullCenterSelfAdsPanelVertical";
    static constexpr const char* RemoteSelfAdsXMLData = "RemoteSelfAdsXMLData";
    static constexpr const char* GamesConfigVersionPath = "GamesConfig/Version";
    static constexpr const char* GamesConfigGamesPath = "GamesConfig/Games";

    static SelfAdsMgr& Instance();
    static void ResetForTests();

    void Awake() override;
    void OnDestroy() override;
    void Init();

    void HandleRemoteSelfGamesConfig(const std::optional<std::string>& remoteSelfGamesConfig);
    float TotalWeight() const;
    SelfAdPtr GetSelfAd();
    static int GetRandomSeed();
    void OpenSelfAdMarket();

    // Draws a whole number uniformly from 0 .. n-1 with a generator seeded by `seed`; 0 when
    // n <= 0. The pick's draw, exposed so the weight line can be tested with known draws.
    static int DrawWeight(float total, int seed);
    // The entry whose slice holds `r`, else the first local, else the first remote entry.
    SelfAdPtr PickAt(int r) const;

    // Parsing entry points of the catalogue documents.
    void ParsingXMLData(const std::optional<std::string>& xmlData,
                        const std::function<void(SelfAdPtr)>& addSelfAdToList,
                        const std::function<void()>& parseComplete);
    void ParsingLocalXMLData(const std::optional<std::string>& xml);
    void ParsingRemoteXMLData(const std::optional<std::string>& xml);
    std::optional<std::string> GetLocalRemoteXmlData();
    int CurRemoteSelfAdsXMLDataVersion();
    int GetSelfAdsXMLDataVersion(const std::optional<std::string>& text);
    void SaveRemoteSelfAdsXMLData(const std::string& text);
    void DownloadRemoteData();
    std::string RemoteDataPath() const;

    // Canvases and panels of the on-screen forms.
    engine::GameObject* GetCanvas(const std::string& canvas);
    template <class T>
    T* GetPanel(engine::GameObject* canvas, const std::string& panelName);

    // The show entry points; each logs its show event first and returns at once.
    SdkSelfAds* ShowSelfAdIcon(AnchorPresets anchorPresets, engine::Vector2 position,
                               engine::Transform* parent, engine::Vector3 scale, float refreshTime);
    SdkSelfAds* ShowSelfAdBanner(Ad::ActionAdState actionAdState, engine::Transform* parent,
                                 SdkSelfAds::BannerPosition position, SdkSelfAds::BannerSize size,
                                 engine::Vector3 scale, float refreshTime);
    SdkSelfAds* ShowBannerSelfAdCanvas(Ad::ActionAdState actionAdState,
                                       SdkSelfAds::BannerPosition position,
                                       SdkSelfAds::BannerSize size, float refreshTime);
    void ShowMoreSelfAd(bool bShowExitBtn, float refreshTime);
    void ShowFullSelfAds(Ad::ActionAdState actionAdState, float refreshTime);
    void ShowFullCenterSelfAds(Ad::ActionAdState actionAdState, float refreshTime);
    void ShowRewardSelfAds(Ad::ActionAdState actionAdState, std::function<void()> reward,
                           float refreshTime);

    std::vector<SelfAdPtr> SelfAdsList;
    std::vector<SelfAdPtr> RemoteSelfAdsList;
    float RefreshAdIntervalTime = 10;
    engine::Ref<MoreSelfAdsPanel> moreSelfAdsPanelH, moreSelfAdsPanelV;
    engine::Ref<FullSelfAdsPanel> fullSelfAdsPanelH, fullSelfAdsPanelV;
    engine::Ref<FullCenterSelfAdsPanel> fullCenterSelfAdsPanelH, fullCenterSelfAdsPanelV;
    engine::Ref<engine::Transform> bannerSelfAdsPanelH, bannerSelfAdsPanelV;

  private:
    void AddLocal(SelfAdPtr ad);
    void AddRemote(SelfAdPtr ad);
    bool IsOwnPackage(const SelfAd& ad) const;
    void DownloadPicture(const std::string& fileName, const std::string& url);

    static engine::Ref<SelfAdsMgr> m_Instance;
    bool initialised_ = false;
    std::set<std::string> downloading_;  // data-directory paths with a download under way
};

}  // namespace QorinSDK::SelfAds

#include "kit/selfads/SelfAdsMgrPanels.h"
