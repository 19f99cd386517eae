// The event-name rule and the adapter's order, end to end into analytics/events.jsonl.
#include <gtest/gtest.h>

#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/remoteconfig/FireBaseMgr.h"
#include "kit/tools/UnityThread.h"
#include "platform/services/Backend.h"
#include "platform/services/JsonValue.h"

namespace {

using QorinSDK::Analytics::Analytics;

// An event name goes from the adapter either into a static list of held names or, once the service
// is ready, into a file with one JSON object per line, which the tests read back. Readiness is
// switched on by hand through one helper, so a test can send names before and after it and
// compare. Each test runs a few frames between sending and reading, because the result is checked
// only after the frame loop has had its turn.
class AnalyticsTest : public kittest::KitFixture {
  protected:
    // The service as it is once its dependency check has passed.
    void ServiceReady() {
        QorinSDK::Tools::UnityThread::Instance();
        QorinSDK::RemoteConfig::FireBaseMgr::Instance().FirebaseInitialized(true);
        // The tests read this same path, so the two have to change together.
        engine::backend::Analytics().Configure(dataDir / "analytics" / "events.jsonl");
        engine::backend::Analytics().SetCollectionEnabled(true);
    }
};

struct NamingCase {
    const char* label;
    std::vector<std::string> elements;
    // Element indexes at which a shorter name is sent too, ending with that element. For five
    // elements, 2 and 3 give the names of the first three and the first four, followed by the full
    // name.
    std::vector<int> startIn;
    std::vector<std::string> expected;
};

class AnalyticsNaming : public AnalyticsTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(AnalyticsNaming, SendsTheNamesInOrder) {
    ServiceReady();
    Analytics::Event(GetParam().elements, GetParam().startIn);
    Frames(2);
    EXPECT_EQ(LoggedEventNames(), GetParam().expected);
}

// In the cut case the name up to index 2 is exactly 39 characters long, and the full name is cut
// back to the same text, so it is sent twice. In contrast, a prefix at the last index is the full
// name already and goes out once. In the case with dots, "System.Xml" first gets its underscore
// and then loses its last letter to the cut. An empty list sends nothing at all, not an empty
// name.
INSTANTIATE_TEST_SUITE_P(
    Rule, AnalyticsNaming,
    ::testing::Values(NamingCase{"Single", {"InitSDK"}, {}, {"InitSDK"}},
                      NamingCase{"Joined",
                                 {"InitSDK", "InitAppConfig", "Success"},
                                 {},
                                 {"InitSDK_InitAppConfig_Success"}},
                      NamingCase{"Prefixes",
                                 {"AD", "Itt", "OnAdLoaded", "Id_u1", "menu"},
                                 {2, 3},
                                 {"AD_Itt_OnAdLoaded", "AD_Itt_OnAdLoaded_Id_u1",
                                  "AD_Itt_OnAdLoaded_Id_u1_menu"}},
                      NamingCase{"PrefixAtLastIndexOnce", {"A", "B"}, {1}, {"A_B"}},
                      NamingCase{"MissingElementLeavesUnderscore",
                                 {"AD", "Banner", "TriggerShow", ""},
                                 {},
                                 {"AD_Banner_TriggerShow_"}},
                      NamingCase{
                          "CutTo39",
                          {"SelfAds", "GetSelfAdsXMLDataVersion", "Failed", "FormatException"},
                          {2},
                          {"SelfAds_GetSelfAdsXMLDataVersion_Failed",
                           "SelfAds_GetSelfAdsXMLDataVersion_Failed"}},
                      NamingCase{"DotsBecomeUnderscores",
                                 {"SelfAds", "ParsingXMLData", "Failed", "System.Xml"},
                                 {},
                                 {"SelfAds_ParsingXMLData_Failed_System_Xm"}},
                      NamingCase{"Nothing", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Checks both sides of the limit: 40 characters lose one, 39 stay whole.
TEST_F(AnalyticsTest, CutKeepsThirtyNineCharacters) {
    EXPECT_EQ(Analytics::CheckEventNameLength(std::string(40, 'a')), std::string(39, 'a'));
    EXPECT_EQ(Analytics::CheckEventNameLength(std::string(39, 'b')), std::string(39, 'b'));
}

TEST_F(AnalyticsTest, NamesAreHeldUntilTheServiceIsReadyThenSentFirst) {
    QorinSDK::Tools::UnityThread::Instance();
    Analytics::Event("one");
    Analytics::Event("two");
    Analytics::Event("three");
    Frames(2);
    EXPECT_EQ(Analytics::EventList, (std::vector<std::string>{"one", "two", "three"}));
    // Becoming ready does not send the held names by itself, so the file is still empty after the
    // frames that follow.
    ServiceReady();
    Frames(2);
    EXPECT_TRUE(LoggedEventNames().empty()) << "held names wait for the next event";
    // This event triggers the sending, and the held names go ahead of it in their old order.
    Analytics::Event("four");
    Frames(2);
    EXPECT_EQ(LoggedEventNames(), (std::vector<std::string>{"one", "two", "three", "four"}));
    // The list must be emptied after sending, or the next event would send the same names again.
    EXPECT_TRUE(Analytics::EventList.empty());
}

TEST_F(AnalyticsTest, SwitchedOffDropsNewNamesAndKeepsHeldOnes) {
    QorinSDK::Tools::UnityThread::Instance();
    Analytics::Event("held");
    ServiceReady();
    // Switched off only after the service is ready, so readiness cannot be the reason that nothing
    // is written. The event that follows is neither written nor held, and it does not release the
    // earlier name either.
    Analytics::IsEnableAnalytics = false;
    Analytics::Event("dropped");
    Frames(2);
    EXPECT_TRUE(LoggedEventNames().empty());
    EXPECT_EQ(Analytics::EventList, (std::vector<std::string>{"held"}));
}

TEST_F(AnalyticsTest, LinesCarryTimeNameAndParams) {
    ServiceReady();
    QorinSDK::Analytics::FireBaseAnalytics::Event("score", "points", 12);
    Frames(2);
    auto text = ReadText(dataDir / "analytics" / "events.jsonl");
    ASSERT_TRUE(text);
    // Takes only the first line, since the whole file is not one JSON document. If there is no
    // line break, find returns npos and substr gives the whole text.
    auto line = engine::JsonValue::Parse(text->substr(0, text->find('\n')));
    ASSERT_TRUE(line);
    // A lower bound that a Unix time in seconds passes, but a count of seconds since the program
    // started would not.
    EXPECT_GT((*line)["time"].asNumber(), 1.6e9);
    EXPECT_EQ((*line)["name"].asString(), "score");
    // Read as a number, so the parameter must not have been turned into text on its way to the
    // file.
    EXPECT_EQ((*line)["params"]["points"].asNumber(), 12);
}

}  // namespace
