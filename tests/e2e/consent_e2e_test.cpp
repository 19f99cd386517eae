// The consent question as a player meets it: a first start in the region asks once, the
// answer is kept, and the next start goes straight to the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/AdServerProcess.h"
#include "support/GameScript.h"

namespace {

// A file that cannot be opened reads as an empty string, so a search for missing text would pass
// on it.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ConsentE2E, AFirstStartInTheRegionAsksOnceAndARefusalIsKept) {
    testsupport::AdServerProcess server({"--eea", "true", "--fill", "0"});
    ASSERT_TRUE(server.running()) << server.startOutput();
    // Both runs use this one object and so the same data folder, which is how the second start can
    // find the first one's answer.
    test::GameScript game(/*askConsent=*/true);
    std::filesystem::create_directories(game.dataDir());
    // Both services are pointed at the local server, which must outlive the two runs. The file is
    // closed at the end of the statement, before the game reads it.
    std::ofstream(game.dataDir() / "settings.json")
        << R"({"kit": {"consent": {"host": ")" << server.url() << R"("}, "adService": {"url": ")"
        << server.url() << R"("}}})";

    // One click on the toggle before closing is what makes the answer a refusal, stored below as
    // 0.
    const auto first = game.Run(
        "waitreal 1\nexpect-shown SdkGDPRConsentDialog\nexpect-shown SlidingToggle\n"
        "click SlidingToggle\nclick BtnClose\nwaitreal 0.3\nexpect-hidden SdkGDPRConsentDialog\n"
        "click btnPlay\nwait 0.2\ndump\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(first.PanelShown(0, "CarsViewPresenter")) << "the game goes on: " << first.out;
    EXPECT_EQ(game.Prefs("get EU_AcceptPersonalizedAds"), "0");
    EXPECT_EQ(game.Prefs("get IsAdsPersonalization"), "0");
    EXPECT_EQ(game.Prefs("get SureEU"), "1");
    EXPECT_EQ(game.Prefs("get EU"), "1");
    const auto second = game.Run("waitreal 2\nexpect-hidden SdkGDPRConsentDialog\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Read after both runs, because by then the first run's log has moved to log.txt.1 and log.txt
    // holds the second's.
    const std::string firstLog = ReadAll(game.dataDir() / "log.txt.1");
    const std::string secondLog = ReadAll(game.dataDir() / "log.txt");
    EXPECT_NE(firstLog.find("AD: Request GDRP"), std::string::npos) << firstLog;
    EXPECT_NE(firstLog.find("AD: GDRP Accpet Personalized Ads :False"), std::string::npos);
    // Finding this line first shows that the second log has content; the absence checked next
    // would also hold for an empty one.
    EXPECT_NE(secondLog.find("AD: Init"), std::string::npos) << secondLog;
    EXPECT_EQ(secondLog.find("AD: Request GDRP"), std::string::npos)
        << "a settled region is not asked again";
    EXPECT_NE(secondLog.find("AD: Create Ad Manager, isNpa: True"), std::string::npos)
        << "the refusal makes every request non-personalised from the start";
    // Read again to show that the second start did not overwrite the stored refusal.
    EXPECT_EQ(game.Prefs("get EU_AcceptPersonalizedAds"), "0");
}

}  // namespace
