// The partner buttons and the full-screen partner picture on screen.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/tools/PictureCache.h"
#include "partnerfeed/AdsWL.h"
#include "partnerfeed/FeedFixture.h"
#include "partnerfeed/WLTAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIInput.h"
#include "race/GameManager.h"
#include "race/GameR.h"

namespace {

using feedtest::Ad;
using feedtest::FeedXml;
using feedtest::Png;

// Runs the partner layer through whole frames and checks what the player would see: which elements
// are active, where they lie in GUI pixels and which address a click opens. A test first writes
// the cached feed and its pictures, then calls CreateAds and runs frames, because the layer reads
// that cache at start. The game state is switched through GameManager and takes effect on a later
// frame. Showing counts and textures are read from the static AdsWL::gameWLManager, and clicks are
// collected in openedUrls.
class FeedDisplay : public feedtest::FeedFixture {
  protected:
    // The cached feed the layer reads at start, with pictures for the named files.
    void Cache(const std::string& top, const std::vector<Ad>& ads,
               const std::vector<std::pair<std::string, std::pair<int, int>>>& pictures) {
        // Must run before CreateAds. A file named in an ad but left out of pictures stands for a
        // picture that is missing on disk.
        WriteText(DataPath("WL.wat"), FeedXml(top, ads));
        for (const auto& [file, size] : pictures)
            WriteBytes(DataPath(file), Png(size.first, size.second));
    }
    // False means either that the object does not exist or that it or a parent is inactive, so a
    // hidden element and one that was not created look the same here.
    static bool Shown(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("WLTAds/" + Layer(name) + "/" + name);
        return go && go->activeInHierarchy();
    }
    // Maps an element name to its parent in the WLTAds hierarchy by prefix. WLTFullClose has to be
    // tested before the fallback, since plain WLTFull is what ends up under WLTFullPictures.
    static std::string Layer(const std::string& name) {
        if (name.rfind("WLTButton", 0) == 0)
            return "WLTButtons";
        if (name.rfind("WLTFullClose", 0) == 0)
            return "WLTFullCloses";
        return "WLTFullPictures";
    }
    // The element's rectangle in GUI pixels (top-left origin).
    static engine::Rect GuiRect(const std::string& name) {
        // The element must exist, as the result of Find is used directly.
        engine::GameObject* go = engine::GameObject::Find("WLTAds/" + Layer(name) + "/" + name);
        const auto r = go->GetComponent<engine::RectTransform>()->screenRect();
        // screenRect measures y upwards from the bottom, so the top edge is flipped. On a 480
        // pixel high screen a 60 pixel button at y 395 gives 480 - (395 + 60) = 25.
        return {r.x, static_cast<float>(engine::Screen::height()) - (r.y + r.h), r.w, r.h};
    }
    // Advances game time by `seconds` in quarter-second frames.
    void Advance(double seconds) { Frames(static_cast<int>(seconds * 4), 0.25); }
};

TEST_F(FeedDisplay, AWideScreenScalesTheMenuRowByWidth) {
    // 1600 / 800 = 2 while 900 / 480 is only 1.875, so this size tells scaling by width from
    // scaling by height.
    engine::Screen::SetSize(1600, 900);
    Cache("", {{"0", "A", "p.a", "", "a.png"}, {"0", "B", "p.b", "", "b.png"}},
          {{"a.png", {30, 20}}, {"b.png", {10, 10}}});
    CreateAds();
    Frames(2);
    EXPECT_EQ(WLTAds::xScale, 2.0f);
    // The vertical scale is 2 as well, not 1.875: both axes follow the width, which keeps pictures
    // in proportion.
    EXPECT_EQ(WLTAds::yScale, 2.0f);
    // (25, 25) reference pixels, then the picture's width and 5 x 2 pixels of space.
    EXPECT_EQ(GuiRect("WLTButton0"), engine::Rect(50, 50, 60, 40));
    // The row advances by the scaled width of the button before it: 50 + 30 x 2 + 5 x 2 = 120. The
    // 10 x 10 picture becomes 20 x 20.
    EXPECT_EQ(GuiRect("WLTButton1"), engine::Rect(50 + 60 + 10, 50, 20, 20));
}

TEST_F(FeedDisplay, ButtonsShowByStateAtTheirStatePosition) {
    // The four flags of an ad are menu, store, play and exit, in that order. Each partner sets
    // exactly one, so at most one button can be up in a state. The menu position is left out and
    // keeps its default of 25,25.
    Cache("<PlayShowPos>0,300</PlayShowPos><StoreShowPos>100,100</StoreShowPos>",
          {{"0", "Menu", "p.menu", "", "", "true", "false", "false", "false"},
           {"0", "Play", "p.play", "", "", "false", "false", "true", "false"},
           {"0", "Store", "p.store", "", "", "false", "true", "false", "false"}},
          {});
    CreateAds();
    struct Case {
        GameStateWLT state;
        const char* package;
        engine::Rect rect;
    };
    // No picture: the 60 x 60 default picture at scale 1.
    const Case cases[] = {
        {GameStateWLT::MENU, "p.menu", {25, 25, 60, 60}},
        {GameStateWLT::GAMEPLAY, "p.play", {0, 300, 60, 60}},
        {GameStateWLT::PAUSE, "p.play", {0, 300, 60, 60}},
        {GameStateWLT::GAMEOVER, "p.play", {0, 300, 60, 60}},
        {GameStateWLT::NONE, "p.store", {100, 100, 60, 60}},
    };
    for (const Case& c : cases) {
        GameManager::SetGameState(c.state);
        Frames(1);
        // Buttons are numbered by what is visible, not by place in the feed, so WLTButton0 stands
        // for a different partner from case to case.
        ASSERT_TRUE(Shown("WLTButton0")) << static_cast<int>(c.state);
        EXPECT_FALSE(Shown("WLTButton1")) << static_cast<int>(c.state);
        EXPECT_EQ(GuiRect("WLTButton0"), c.rect) << static_cast<int>(c.state);
        // Emptied for each case so that the single address found below comes from this click. The
        // package in it shows which partner is behind the reused button.
        openedUrls.clear();
        ASSERT_TRUE(engine::UIInput::Click("WLTButton0"));
        ASSERT_EQ(openedUrls.size(), 1u);
        EXPECT_NE(openedUrls[0].find(c.package), std::string::npos) << openedUrls[0];
    }
    // No partner here has the exit flag, so the row is empty in this state.
    GameManager::SetGameState(GameStateWLT::EXIT);
    Frames(1);
    EXPECT_FALSE(Shown("WLTButton0"));
}

TEST_F(FeedDisplay, AnHttpPackageOpensTheBrowserAndAnyOtherTheStorePage) {
    // The package field doubles as a link: a web address is opened as it stands, and anything else
    // is appended to the store page address as the id.
    Cache("", {{"0", "Web", "https://partner.example/game"}, {"0", "Store", "com.partner.game"}},
          {});
    CreateAds();
    Frames(2);
    ASSERT_TRUE(engine::UIInput::Click("WLTButton0"));
    ASSERT_TRUE(engine::UIInput::Click("WLTButton1"));
    ASSERT_EQ(openedUrls.size(), 2u);
    EXPECT_EQ(openedUrls[0], "https://partner.example/game");
    EXPECT_EQ(openedUrls[1], "https://store.example/store/apps/details?id=com.partner.game");
}

TEST_F(FeedDisplay, TheFullScreenPictureHonoursCountAndInterval) {
    // The last two values are an interval of 180 seconds and a count of 2 showings.
    Cache("", {{"1", "Full", "p.full", "", "full.png", "", "", "", "", "180", "2"}},
          {{"full.png", {200, 100}}});
    CreateAds();
    Frames(2);
    ASSERT_TRUE(Shown("WLTFull"));
    ASSERT_TRUE(Shown("WLTFullClose"));
    // Centred on the 800 x 480 screen; the close button in its top-right corner.
    EXPECT_EQ(GuiRect("WLTFull"), engine::Rect(300, 190, 200, 100));
    // The close button is 45 wide and lines up with the right edge of the picture: 300 + 200 - 45
    // = 455.
    EXPECT_EQ(GuiRect("WLTFullClose"), engine::Rect(455, 190, 45, 46));
    ASSERT_TRUE(engine::UIInput::Click("WLTFullClose"));
    Frames(1);
    EXPECT_FALSE(Shown("WLTFull"));

    Advance(170);  // the interval counts from the close
    EXPECT_FALSE(Shown("WLTFull"));
    // 170 + 15 = 185 seconds since the close, which is past the interval of 180.
    Advance(15);
    ASSERT_TRUE(Shown("WLTFull"));
    EXPECT_EQ(AdsWL::gameWLManager.gameWLS[0].hasShowCount, 2);
    ASSERT_TRUE(engine::UIInput::Click("WLTFullClose"));
    // 400 seconds is well past the interval, so only the used-up count can keep the picture away.
    Advance(400);  // two showings per run
    EXPECT_FALSE(Shown("WLTFull"));
}

TEST_F(FeedDisplay, TheFullScreenPictureStaysUpAcrossStatesAndHidesDuringPlay) {
    Cache("", {{"1", "Full", "p.full", "", "full.png"}}, {{"full.png", {100, 100}}});
    CreateAds();
    Frames(2);
    ASSERT_TRUE(Shown("WLTFull"));
    // Play hides the picture without closing it. It returns on PAUSE with no interval to wait for.
    GameManager::SetGameState(GameStateWLT::GAMEPLAY);
    Frames(1);
    EXPECT_FALSE(Shown("WLTFull"));
    EXPECT_FALSE(Shown("WLTFullClose"));
    GameManager::SetGameState(GameStateWLT::PAUSE);
    Frames(1);
    EXPECT_TRUE(Shown("WLTFull"));
    // Coming back after play is the same showing, so it must not use up another one of the count.
    EXPECT_EQ(AdsWL::gameWLManager.gameWLS[0].hasShowCount, 1);
    // A click on the picture opens the partner; only the close button closes it.
    ASSERT_TRUE(engine::UIInput::Click("WLTFull"));
    Frames(1);
    EXPECT_TRUE(Shown("WLTFull"));
    EXPECT_EQ(openedUrls.size(), 1u);
}

TEST_F(FeedDisplay, AMissingPictureShowsTheDefaultButtonAndNeverFullScreen) {
    Cache("",
          {{"0", "Button", "p.button", "", "gone.png"}, {"1", "Full", "p.full", "", "gone2.png"}},
          {});
    CreateAds();
    Frames(2);
    ASSERT_TRUE(Shown("WLTButton0"));
    // The default picture takes the place of the missing one at 60 x 60.
    EXPECT_EQ(GuiRect("WLTButton0"), engine::Rect(25, 25, 60, 60));
    EXPECT_FALSE(Shown("WLTFull"));
    // A picture that could not be shown does not use up a showing.
    EXPECT_EQ(AdsWL::gameWLManager.gameWLS[1].hasShowCount, 0);
    EXPECT_TRUE(log->Contains("AdsWL: ", engine::Log::Level::Error));
}

TEST_F(FeedDisplay, ALargePictureDecodesOnTheWorkerWhileFramesGoOn) {
    // The largest picture a partner may send, cached by an earlier run.
    Cache("", {{"1", "Full", "p.full", "", "full.png"}}, {{"full.png", {2048, 1024}}});
    auto& cache = QorinSDK::Tools::PictureCache::Instance();
    std::promise<void> release;
    // The future is shared because the observer is stored as a copyable callable and may run for
    // more than one picture; each run waits on the same release.
    const std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    std::condition_variable entered;
    std::vector<std::thread::id> workers;
    cache.SetWorkObserver([&, released](const std::string&) {
        {
            std::lock_guard lock(mutex);
            workers.push_back(std::this_thread::get_id());
        }
        entered.notify_all();
        released.wait();  // holds the decode until the frames below have run
    });
    bool releasedYet = false;
    // A promise can be set only once and a second set_value throws, so the flag lets both the test
    // body and the guard call this.
    auto unhold = [&] {
        if (!releasedYet)
            release.set_value();
        releasedYet = true;
    };
    // Declared after everything the observer refers to, so it is destroyed first. It frees the
    // worker, waits for it and removes the observer while the mutex, the list and the promise
    // still exist.
    struct Guard {
        std::function<void()> atExit;
        ~Guard() { atExit(); }
    } guard{[&] {
        unhold();  // also when an assertion below ends the test early
        cache.WaitIdle(10000);
        cache.SetWorkObserver({});
    }};

    CreateAds();
    // Frames go on while the picture is held on the worker (ticked directly: the fixture's
    // frames would wait for the worker).
    const long long first = engine::Time::frameCount();
    // A decode on this thread would wait for a release that only this thread gives, so the loop
    // would not finish.
    for (int i = 0; i < 30; ++i)
        engine::Engine::Get().Tick(1.0 / 60.0);
    EXPECT_EQ(engine::Time::frameCount() - first, 30);
    EXPECT_FALSE(AdsWL::gameWLManager.gameWLS[0].texture);
    EXPECT_FALSE(Shown("WLTFull"));  // never the default picture full-screen
    {
        // The worker may start late on a loaded machine; the bound only ends a broken run.
        std::unique_lock lock(mutex);
        // The predicate also covers an observer that ran before this wait began, when its
        // notification has already gone by.
        ASSERT_TRUE(entered.wait_for(lock, std::chrono::seconds(30), [&] {
            return !workers.empty();
        })) << "the picture was not given to the picture worker";
        for (const std::thread::id& id : workers)
            EXPECT_NE(id, std::this_thread::get_id());
    }

    unhold();
    // The texture arrives first; one more frame lets the layer put it on screen.
    ASSERT_TRUE(RunUntil([] { return AdsWL::gameWLManager.gameWLS[0].texture != nullptr; }));
    Frames(1);
    EXPECT_EQ(AdsWL::gameWLManager.gameWLS[0].texture->width, 2048);
    EXPECT_TRUE(Shown("WLTFull"));
}

TEST_F(FeedDisplay, ASecondMenuLoadKeepsOneLayer) {
    CreateAds();
    Frames(1);
    WLTAds* first = WLTAds::wltAds;
    // A second call stands for loading the menu again. The static pointer must stay with the first
    // layer, which holds the running state.
    CreateAds();
    Frames(1);
    EXPECT_EQ(WLTAds::wltAds, first);
    int layers = 0;
    for (engine::GameObject* go : engine::Engine::Get().sceneObjects())
        layers += go->alive() && go->name() == "WLTAds";
    EXPECT_EQ(layers, 1);
}

}  // namespace
