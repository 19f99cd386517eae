// The ad layer end to end inside the process: placements and their waterfalls on the frame
// loop's real-time clock, the orchestrator's start-up, and the built-in ad service's
// on-screen ads, offline and against a local ad server.
#include <gtest/gtest.h>

#include "kit/AdsFixture.h"
#include "kit/ad/NetworkUnits.h"
#include "kit/ad/selfads/SelfAdUnits.h"
#include "kit/analytics/Analytics.h"
#include "kit/config/SDKMgr.h"
#include "kit/tools/SdkLoading.h"
#include "platform/core/Time.h"
#include "platform/services/PreferenceStore.h"

namespace {

using QorinSDK::SDKMgr;
using QorinSDK::Ad::AdState;
using kittest::TestConfig;

class AdsTest : public kittest::AdsFixture {};

TEST_F(AdsTest, OfflineRewardedCardGrantsAfterItsCountDownThenCloses) {
    StartKit(std::make_shared<TestConfig>());
    int granted = 0, cancelled = 0;
    SDKMgr::Instance().ShowReward([&] { ++granted; }, "", [&] { ++cancelled; }, "Network Error");
    ASSERT_TRUE(RunUntilReal([&] { return Shown("AdServiceRewarded"); }, 3));
    EXPECT_TRUE(engine::Time::held()) << "the game is held behind the card";
    RunReal(4.5);
    EXPECT_EQ(granted, 0) << "no reward before the count-down ends";
    EXPECT_FALSE(Click("btnAdClose")) << "no close button during the count-down";
    ASSERT_TRUE(RunUntilReal([&] { return granted == 1; }, 2));
    ASSERT_TRUE(Click("btnAdClose"));
    RunReal(0.2);
    EXPECT_FALSE(Shown("AdServiceRewarded"));
    EXPECT_FALSE(engine::Time::held());
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
