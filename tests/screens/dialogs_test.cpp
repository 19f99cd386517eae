// The share dialog's two faces, the promotion panel and the store pages they open.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Host.h"
#include "race/GameMgr.h"
#include "screens/PopularizeViewPresenter.h"
#include "screens/ShareViewPresenter.h"
#include "support/MenuScene.h"

namespace {

// Each test starts on the loaded menu scene, clicks buttons by name and checks which panels are
// active. Store pages are not opened: every address handed to the host lands in opened, which
// starts empty for each test.
class DialogsTest : public test::MenuSceneTest {
  protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        // Returning true reports the address as handled.
        engine::Host::SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        LoadMenu();
    }
    void TearDown() override {
        // The handler captures this fixture, so it is replaced by an empty one before the fixture
        // goes away.
        engine::Host::SetUrlHandler({});
        MenuSceneTest::TearDown();
    }
    // Matches the package name anywhere in the address, over all addresses recorded since SetUp,
    // so it does not tell which click opened a page.
    bool OpenedStorePageOf(const std::string& package) const {
        for (const std::string& url : opened)
            if (url.find(package) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> opened;
};

TEST_F(DialogsTest, TheQuitFaceAsksAndNoClosesIt) {
    Click("btnQuit");
    ASSERT_NE(Active("SharePanel"), nullptr);
    EXPECT_EQ(TextOf("txtTitle"), "QUIT");
    EXPECT_TRUE(Clickable("btnYes"));
    Click("btnNo");
    EXPECT_EQ(Active("SharePanel"), nullptr);
    // Checked after btnNo, so that the quit request seen at the end can come only from btnYes.
    EXPECT_FALSE(engine::Engine::Get().quitRequested());
    Click("btnQuit");
    Click("btnYes");
    EXPECT_TRUE(engine::Engine::Get().quitRequested());
}

TEST_F(DialogsTest, TheMoreFaceOffersTwoSiblingGames) {
    Click("btnOurGames");
    EXPECT_EQ(TextOf("txtTitle"), "MORE");
    EXPECT_EQ(Active("btnYes"), nullptr);
    EXPECT_EQ(Active("btnNo"), nullptr);
    Click("btnGame2");
    EXPECT_TRUE(OpenedStorePageOf("com.example.two"));
    Click("btnGame1");
    EXPECT_TRUE(OpenedStorePageOf("com.example.one"));
    Click("btnClose");
    EXPECT_EQ(Active("SharePanel"), nullptr);
}

TEST_F(DialogsTest, ThePromotionPanelShowsAtMostThreeTimesARun) {
    for (int i = 1; i <= 3; ++i) {
        Click("btnFeatured");
        ASSERT_NE(Active("PopularizePanel"), nullptr) << i;
        auto& promo = *PopularizeViewPresenter::Instance;
        // The test does not care which game the panel picked, only that both pictures come from
        // the same index.
        EXPECT_EQ(promo.TGIcon->sprite, promo.icons[static_cast<size_t>(promo.index)]);
        EXPECT_EQ(promo.TGXc->sprite, promo.xcs[static_cast<size_t>(promo.index)]);
        Click("btnClose");
        EXPECT_EQ(Active("PopularizePanel"), nullptr);
    }
    // The fourth and fifth requests show nothing but are still counted: 3 shown + 2 refused = 5.
    Click("btnFeatured");
    EXPECT_EQ(Active("PopularizePanel"), nullptr);
    Click("btnFeatured");
    EXPECT_EQ(GameMgr::Instance->tgcount, 5);  // every request counts
}

TEST_F(DialogsTest, DownloadOpensTheShownGamesStorePage) {
    Click("btnFeatured");
    // Set after the panel has opened, so the expected page is known whatever game was picked.
    // Index 2 stands for the third game, and the click must follow the index as it is at that
    // moment.
    PopularizeViewPresenter::Instance->index = 2;
    Click("btnGame3");
    EXPECT_TRUE(OpenedStorePageOf("com.example.three"));
}

}  // namespace
