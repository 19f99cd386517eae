// The kit inspector: what it reads from the kit, how it words it, and the panel itself (F2,
// opening at start, refreshing live, never taking a click from the game).
#include <gtest/gtest.h>

#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/consent/SdkGDPRConsentDialog.h"
#include "kit/inspector/KitInspector.h"
#include "kit/inspector/KitSnapshot.h"
#include "platform/core/Engine.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIInput.h"

namespace {

using namespace QorinSDK::Inspector;
using QorinSDK::Analytics::Analytics;

// Fixture for tests that feed the inspector through a placement source, which is set globally and
// so has to be taken away again after each test.
class InspectorTest : public kittest::KitFixture {
  protected:
    // The source goes before the base tear-down. Its closure may refer to locals of a test body
    // that has already ended, so nothing that runs during tear-down may call it.
    void TearDown() override {
        SetPlacementSource({});
        KitFixture::TearDown();
    }
    // Holds the key down for one frame and releases it for another. Without the second tick, a
    // following press would look like the same key still held.
    static void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        engine::Engine::Get().Tick(1.0 / 60.0);
        engine::Input::SetKey(key, false);
        engine::Engine::Get().Tick(1.0 / 60.0);
    }
};

// Builds a placement with two contrasting units: a network unit that failed and carries an error
// text, and a self-promotion unit that is on screen. The second is given no request time and no
// error, so it also covers how missing values are worded.
PlacementSnapshot Interstitials(double requestedAgo) {
    PlacementSnapshot p;
    p.name = "InterstitialManager";
    p.adType = "Itt";
    p.inited = true;
    UnitSnapshot network;
    network.id = 0;
    network.kind = "Interstitial";
    network.adUnitId = "ca-app-pub-1111111111111111/2222222222";
    network.loadState = "OnAdFailedToLoad";
    network.adState = "OnAdFailedToLoad";
    network.secondsSinceRequest = requestedAgo;
    network.lastError = "HTTP 500";
    UnitSnapshot self;
    self.id = 1;
    self.kind = "SelfAds.InterstitialCenter";
    self.adUnitId = "SelfAd_Inters";
    self.loadState = "OnAdLoaded";
    self.adState = "OnAdShow";
    self.showing = true;
    p.units = {network, self};
    return p;
}

TEST_F(InspectorTest, TheSnapshotReadsStoredConsentTheRegionAndTheLatestEvents) {
    engine::PlayerPrefs::SetInt("SureEU", 1);
    engine::PlayerPrefs::SetInt("EU_AcceptPersonalizedAds", 0);
    QorinSDK::Consent::SdkGDPRConsentDialog::m_isGDPRApplicable = true;
    // Sixty events are more than a snapshot keeps. The latest 50 remain, newest first, which
    // leaves E59 down to E10.
    for (int i = 0; i < 60; ++i)
        Analytics::Event("E" + std::to_string(i));
    const KitSnapshot s = TakeSnapshot();
    // No placement source is set in this test, and that is what makes the snapshot report a
    // missing ad layer.
    EXPECT_FALSE(s.adLayer);
    EXPECT_EQ(s.SureEU, 1);
    EXPECT_EQ(s.EU_AcceptPersonalizedAds, 0);
    EXPECT_EQ(s.EU, std::nullopt) << "an absent key is not read as a value";
    EXPECT_EQ(s.regionAnswer, true);
    ASSERT_EQ(s.events.size(), 50u);
    EXPECT_EQ(s.events.front().name, "E59") << "newest first";
    EXPECT_EQ(s.events.back().name, "E10");
    const SnapshotText t = Describe(s);
    EXPECT_NE(t.consent.find("SureEU 1"), std::string::npos) << t.consent;
    EXPECT_NE(t.consent.find("EU_AcceptPersonalizedAds 0"), std::string::npos);
    // An absent key is worded as a dash, so it cannot be mistaken for a stored 0.
    EXPECT_NE(t.consent.find("EU -"), std::string::npos);
    EXPECT_NE(t.consent.find("in EEA or unknown"), std::string::npos);
    EXPECT_EQ(t.placements, "no ad layer\n");
}

// Matches the text down to its spacing, since the wording and the columns are what this test
// protects.
TEST_F(InspectorTest, PlacementsAreListedInWaterfallOrderWithStateAgeAndError) {
    SetPlacementSource(
        [](std::vector<PlacementSnapshot>& out) { out.push_back(Interstitials(3.25)); });
    const SnapshotText t = Describe(TakeSnapshot());
    // The age has one decimal. 3.25 lies exactly halfway between two of them and is printed as
    // 3.2. The error goes on a line of its own below the unit.
    const size_t network = t.placements.find(
        "   0 Interstitial ca-app-pub-1111111111111111/2222222222  OnAdFailedToLoad / "
        "OnAdFailedToLoad / 3.2s ago\n       last error: HTTP 500\n");
    // The arrow marks the unit that is showing. With no request time the age reads "never", and
    // with no error the second line is left out.
    const size_t self = t.placements.find(
        " > 1 SelfAds.InterstitialCenter SelfAd_Inters  OnAdLoaded / OnAdShow / never\n");
    ASSERT_NE(network, std::string::npos) << t.placements;
    ASSERT_NE(self, std::string::npos) << t.placements;
    EXPECT_LT(network, self) << "waterfall order";
    // Position 0 means the placement's title starts the whole text, ahead of its units.
    EXPECT_EQ(t.placements.find("InterstitialManager [Itt]\n"), 0u);
}

TEST_F(InspectorTest, F2TogglesThePanelWhichRefreshesLiveAndLetsClicksThrough) {
    // Captured by reference below, so changing it later alters what the next snapshot reads.
    double ago = 1.0;
    SetPlacementSource(
        [&](std::vector<PlacementSnapshot>& out) { out.push_back(Interstitials(ago)); });
    auto* canvas = engine::ui::CreateCanvas("Game");
    int clicks = 0;
    engine::ui::CreateButton("BtnUnder", canvas->transform(),
                             engine::ui::Placement::At({0.25f, 0.5f}, {0, 0}, {200, 100}), "Play")
        ->onClick.AddListener([&] { ++clicks; });

    // Installs the inspector without opening it. The toggle key is off at this point, so the first
    // F2 must have no effect.
    KitInspector& inspector = KitInspector::Install(false);
    Press(engine::KeyCode::F2);
    EXPECT_FALSE(KitInspector::IsOpen()) << "no debug keys: F2 does nothing";
    inspector.toggleKey = true;
    Press(engine::KeyCode::F2);
    ASSERT_TRUE(KitInspector::IsOpen());
    ASSERT_TRUE(inspector.txtPlacements);
    EXPECT_NE(inspector.txtPlacements->text().find("/ 1.0s ago"), std::string::npos);

    ago = 7.5;
    // Refresh is not called here. The new age can only appear if the panel reads the kit again by
    // itself within these 20 frames, about 0.33 seconds.
    Frames(20);  // a third of a second
    EXPECT_NE(inspector.txtPlacements->text().find("/ 7.5s ago"), std::string::npos)
        << inspector.txtPlacements->text();

    EXPECT_TRUE(engine::UIInput::Click("BtnUnder"));
    // The click has to reach the game's button while the panel is still open.
    EXPECT_EQ(clicks, 1) << "the panel takes no clicks";

    Press(engine::KeyCode::F2);
    EXPECT_FALSE(KitInspector::IsOpen());
}

TEST_F(InspectorTest, OpeningAtStartKeepsThePanelAcrossSceneLoads) {
    KitInspector::Open();
    ASSERT_TRUE(KitInspector::IsOpen());
    EXPECT_NE(KitInspector::Find()->txtEvents->text().find("(none yet)"), std::string::npos);
    for (int i = 0; i < 30; ++i)
        Analytics::Event("Step" + std::to_string(i));
    // Refreshes by hand, so this test does not depend on the panel's own timing.
    KitInspector::Find()->Refresh();
    // Searching backwards from position 10 finds only a match that starts at or before it. The
    // result 6 places the newest event right after six leading characters.
    EXPECT_EQ(KitInspector::Find()->txtEvents->text().rfind("Step29", 10), 6u)
        << "the newest event heads the first column";
    // Counting from the newest, Step29 is the first entry and Step4 the 26th, which is far enough
    // back to fall into the second column.
    EXPECT_NE(KitInspector::Find()->txtEventsOlder->text().find("Step4\n"), std::string::npos);
    // Loading a scene clears out ordinary scene objects, so the panel has to be kept across it.
    engine::Engine::Get().LoadSceneNow("Other");
    Frames(2);
    EXPECT_TRUE(KitInspector::IsOpen());
}

}  // namespace
