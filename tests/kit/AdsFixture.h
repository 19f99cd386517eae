#pragma once
// The ad layer on the real kit: templates, the kit started through its facade with the ad
// orchestrator registered, the built-in ad service (offline, or against a local ad server
// speaking the ad-server protocol), and helpers that run the frame loop's real-time clock.

#include <memory>
#include <string>
#include <vector>

#include "kit/KitFixture.h"
#include "kit/ad/AdMgr.h"
#include "kit/config/SDKConfigImp.h"
#include "support/LocalHttpServer.h"

namespace kittest {

// The game's configuration with the start-up and reload flags open to the test.
class TestConfig : public SDKConfigImp {
  public:
    bool loadBanner = false, loadBanner2 = false, loadInterstitial = false, loadReward = false;
    bool reloadInterstitial = true, reloadReward = false;
    bool IsLoadBanner_AtStartGame() const override { return loadBanner; }
    bool IsLoadBanner_AtStartGame_2() const override { return loadBanner2; }
    bool IsLoadInterstitial_AtStartGame() const override { return loadInterstitial; }
    bool IsLoadReward_AtStartGame() const override { return loadReward; }
    bool IsLoadInterstitial_AtClose() const override { return reloadInterstitial; }
    bool IsLoadReward_AtClose() const override { return reloadReward; }
};

// Production unit ids the tests configure (no test-unit prefix: the server decides the fill).
inline const std::string kUnit1 = "ca-app-pub-1111111111111111/0000000001";
inline const std::string kUnit2 = "ca-app-pub-1111111111111111/0000000002";

class AdsFixture : public KitFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Kit settings with the given units ("sdkConfig"/"gameConfig" members) and ad service.
    void UseAds(const std::string& adServiceUrl, const std::string& extraKitMembers = "");
    // Starts the kit through its facade with `config` and runs until the placements are ready.
    void StartKit(std::shared_ptr<TestConfig> config, bool waitReady = true);
    QorinSDK::Ad::AdMgr& Mgr() { return QorinSDK::Ad::AdMgr::Instance(); }

    // Frames of 1/60 s of real time for `seconds`, letting the network answer in between.
    void RunReal(double seconds);
    bool RunUntilReal(const std::function<bool()>& done, double maxSeconds);
    bool Click(const std::string& name);
    bool Shown(const std::string& overlay) const;
    // How often the log holds `fragment`.
    int LogCount(const std::string& fragment) const;

    // A local ad server: /ad answers `adReply` (per request, counted), pictures as PNG.
    void StartServer();
    std::unique_ptr<testsupport::LocalHttpServer> server;
    std::function<testsupport::LocalHttpServer::Reply(int request)> adReply;
    int adRequests = 0;
    static testsupport::LocalHttpServer::Reply Fill(const std::string& id);
    static testsupport::LocalHttpServer::Reply NoFill();
};

}  // namespace kittest
