// The dispatcher, paths, store and share actions, files and downloads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "kit/KitFixture.h"
#include "kit/analytics/Analytics.h"
#include "kit/tools/FileManager.h"
#include "kit/tools/FileMgr.h"
#include "kit/tools/HttpDownload.h"
#include "kit/tools/SdkTools.h"
#include "kit/tools/UnityThread.h"
#include "platform/core/GameObject.h"
#include "platform/services/Host.h"
#include "support/LocalHttpServer.h"

namespace {

using QorinSDK::Analytics::Analytics;
using QorinSDK::Tools::SdkTools;
using QorinSDK::Tools::UnityThread;

// Adds nothing to the kit fixture; it only gives these tests a suite name of their own.
class ToolsTest : public kittest::KitFixture {
  protected:
};

TEST_F(ToolsTest, JobsFromOtherThreadsRunOnTheMainThreadInOrder) {
    // The dispatcher is created on the main thread before any poster starts, so the worker threads
    // only add to its lists.
    UnityThread::Instance();
    const auto mainId = std::this_thread::get_id();
    std::vector<int> order;
    // These two locals need no lock, because the jobs that change them run inside Frames on the
    // main thread, after the posters have been joined.
    bool allOnMain = true;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                UnityThread::executeInUpdate([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    // Encodes the thread and its job number in one value: job 7 of thread 2 is
                    // 2007, and 2007 / 1000 gives the thread back. With fewer than 1000 jobs per
                    // thread the ranges cannot overlap.
                    order.push_back(t * 1000 + i);
                });
        });
    for (auto& p : posters)
        p.join();
    // Posting only queues a job. Nothing may run before the main thread ticks a frame.
    EXPECT_TRUE(order.empty());
    Frames(1);
    EXPECT_EQ(order.size(), 200u);
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < 4; ++t) {  // each thread's own jobs keep their order
        int last = -1;
        for (int v : order)
            if (v / 1000 == t) {
                EXPECT_GT(v, last);
                last = v;
            }
    }
}

TEST_F(ToolsTest, AJobPostedByARunningJobWaitsForTheNextFrame) {
    UnityThread::Instance();
    int inner = 0;
    // The first frame runs the outer job, which queues the inner one for the second. If a frame
    // also ran jobs added while it was running, a job that keeps posting itself would never let
    // the frame end.
    UnityThread::executeInUpdate([&] { UnityThread::executeInUpdate([&] { ++inner; }); });
    Frames(1);
    EXPECT_EQ(inner, 0);
    Frames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(ToolsTest, LateAndFixedListsRunInTheirPasses) {
    UnityThread::Instance();
    int late = 0, fixed = 0;
    UnityThread::executeInLateUpdate([&] { ++late; });
    UnityThread::executeInFixedUpdate([&] { ++fixed; });
    // Two frames but one run each: a posted job is removed once it has run.
    Frames(2);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(fixed, 1);
    // An empty function is refused at the call that posts it, where the mistake was made, and not
    // later inside a frame.
    EXPECT_THROW(UnityThread::executeInUpdate({}), std::invalid_argument);
}

// The counter is held by reference across the suspension, so the caller has to keep it alive until
// the task has finished.
engine::Task CountTwice(int& n) {
    ++n;
    co_await engine::NextFrame();
    ++n;
}

TEST_F(ToolsTest, PostedTasksRunOnTheDispatcher) {
    UnityThread::Instance();
    int n = 0;
    // What crosses threads is a function that makes the task, so the task itself is created and
    // started on the dispatcher. The join makes sure it is queued before the first frame.
    std::thread([&] { UnityThread::executeCoroutine([&] { return CountTwice(n); }); }).join();
    Frames(1);
    // The first frame runs the task up to its wait, so only the first increment has happened.
    EXPECT_EQ(n, 1);
    Frames(2);
    EXPECT_EQ(n, 2);
}

TEST_F(ToolsTest, DispatcherIsOneKeptObject) {
    auto* a = UnityThread::Instance();
    EXPECT_EQ(UnityThread::Instance(), a);
    EXPECT_EQ(a->gameObject().name(), "MainThreadExecuter");
}

TEST_F(ToolsTest, DataFilesLiveInTheParentOfTheApplicationDataPath) {
    // Data files belong beside the application data folder, not inside it, so the path loses its
    // last part. Files such as appConfig.json come from the assets directory instead.
    EXPECT_EQ(std::filesystem::path(SdkTools::ApplicationDataPath()).parent_path(), dataDir);
    EXPECT_EQ(SdkTools::PathForFile("RemoteSelfAdsXMLData"),
              (dataDir / "RemoteSelfAdsXMLData").string());
    EXPECT_EQ(SdkTools::GetDataFilePath("appConfig.json"), (assetsDir / "appConfig.json").string());
}

TEST_F(ToolsTest, StorePagesOpenOnlyForPackageNames) {
    SdkTools::Download("com.redlinestudio.neondrift");
    SdkTools::Rate("com.redlinestudio.redlinehighway");
    // A package name needs at least two parts joined by single dots, and no part may start with a
    // digit. Spaces, slashes and characters with a meaning in a URL or a shell are refused, so the
    // opened list below holds just the two valid names.
    for (const char* bad :
         {"", "com", "com.x;rm -rf", "com.x&y=1", "../x", "com..x", "1com.x", "com.x y"})
        SdkTools::Download(bad);
    EXPECT_EQ(openedUrls,
              (std::vector<std::string>{
                  "https://store.example/store/apps/details?id=com.redlinestudio.neondrift",
                  "https://store.example/store/apps/details?id=com.redlinestudio.redlinehighway"}));
    EXPECT_TRUE(Held("Other_Download_com.redlinestudio.neondrift"));
    EXPECT_TRUE(Held("Other_Rate_com.redlinestudio.redlinehighway"));
    // True here does not mean a well-formed name: Download refuses the same empty string above.
    EXPECT_TRUE(SdkTools::ChecakPacakge(""));
}

TEST_F(ToolsTest, ShareCopiesTheShareTextToTheClipboard) {
    SdkTools::ShareOther("com.redlinestudio.redlinehighway");
    // The shared text uses the same store address that Rate opens, and it ends in a space that
    // belongs to the expected value.
    EXPECT_EQ(engine::Host::ClipboardText(),
              "Redline Highway Great Game. Download Url "
              "https://store.example/store/apps/details?id=com.redlinestudio.redlinehighway");
    EXPECT_TRUE(LogHas("clipboard"));
    EXPECT_TRUE(Held("Other_ShareOther_com.redlinestudio.redlin"));
}

TEST(HostUrls, OnlyPlainWebUrlsAreOpened) {
    EXPECT_TRUE(engine::Host::IsSafeWebUrl("https://a.example/x?id=1"));
    // Covers other schemes, a space, a line break, and a leading hyphen, which a command-line
    // program could take for an option.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "http://x\n", "-https://x"})
        EXPECT_FALSE(engine::Host::IsSafeWebUrl(bad)) << bad;
}

TEST_F(ToolsTest, FilesAreReadWholeAndReplacedWhole) {
    QorinSDK::Tools::FileMgr files;
    const std::string path = DataPath("f.bin").string();
    ASSERT_TRUE(files.SaveFile({1, 2, 3}, path));
    // The second save is shorter on purpose. Writing over the old bytes without truncating would
    // leave 9, 2, 3 instead of the single 9.
    ASSERT_TRUE(files.SaveFile({9}, path));
    EXPECT_EQ(files.ReadFile(path), (std::vector<std::uint8_t>{9}));
    // A missing file gives an empty optional, which callers can tell apart from a file that exists
    // but holds no bytes.
    EXPECT_FALSE(files.ReadFile(DataPath("missing").string()));
    EXPECT_TRUE(LogHas("FileMgr: ReadFile Error:"));
    EXPECT_TRUE(Held("FireMgr_ReadFile_Failed_FileNotFoundException"));
    // Saving does not create missing parent directories; it fails and leaves the disk as it was.
    EXPECT_FALSE(files.SaveFile({1}, (dataDir / "no" / "dir" / "f").string()));
    EXPECT_TRUE(Held("FireMgr_SaveFile_Failed"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "no"));
}

// An empty component, needed only because a coroutine has to be started on some component.
class DownloadHost : public engine::Component {};

TEST_F(ToolsTest, DownloadsCallBackBeforeTheirEvents) {
    testsupport::LocalHttpServer server;
    server.Route("/ok", testsupport::LocalHttpServer::Reply::Of(200, "data"));
    server.Route("/bad", testsupport::LocalHttpServer::Reply::Of(404, "nope"));
    auto* host = engine::GameObject::Create("host")->AddComponent<DownloadHost>();
    std::vector<std::string> seen;
    // The size of the event list is noted inside each callback, to be compared with the final size
    // at the end.
    size_t heldAtOk = 0, heldAtBad = 0;
    host->StartCoroutine(QorinSDK::Tools::HttpDownload::GetData(
        server.url("/ok"), [&](const std::vector<std::uint8_t>* d) {
            seen.push_back(d ? std::string(d->begin(), d->end()) : "null");
            heldAtOk = Analytics::EventList.size();
        }));
    host->StartCoroutine(QorinSDK::Tools::HttpDownload::GetData(
        server.url("/bad"), [&](const std::vector<std::uint8_t>* d) {
            // The callback gets a null pointer for a failed request, even though the 404 reply has
            // a body. The other text would make the search for null fail.
            seen.push_back(d ? "data?" : "null");
            heldAtBad = Analytics::EventList.size();
        }));
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
    // The two requests run side by side and may finish in either order, so the results are
    // searched for and not compared by position.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "data"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "null"), seen.end());
    EXPECT_TRUE(Held("HttpDownload_Success"));
    EXPECT_TRUE(Held("HttpDownload_Failed"));
    EXPECT_TRUE(Held("HttpDownload_Failed_HTTP/1.1 404"));
    EXPECT_TRUE(LogHas("HttpDownload Error: HTTP/1.1 404"));
    // Fewer events were held at the earlier callback than at the end, so more were recorded after
    // it had run.
    EXPECT_LT(std::min(heldAtOk, heldAtBad), Analytics::EventList.size());
}

TEST_F(ToolsTest, OlderFileHelperWritesOnlySuccessfulDownloads) {
    testsupport::LocalHttpServer server;
    server.Route("/ok", testsupport::LocalHttpServer::Reply::Of(200, "feed"));
    server.Route("/bad", testsupport::LocalHttpServer::Reply::Of(500, "err"));
    WriteText(DataPath("kept.bin"), "old");
    auto* host = engine::GameObject::Create("host")->AddComponent<DownloadHost>();
    QorinSDK::Tools::FileManager files;
    int done = 0;
    // Both flags start at the opposite of the expected result, so a callback that passed the wrong
    // value could not go unnoticed.
    bool okWritten = false, badWritten = true;
    host->StartCoroutine(
        files.DownloadFile(server.url("/ok"), DataPath("new.bin").string(), [&](bool w) {
            okWritten = w;
            ++done;
        }));
    host->StartCoroutine(
        files.DownloadFile(server.url("/bad"), DataPath("kept.bin").string(), [&](bool w) {
            badWritten = w;
            ++done;
        }));
    ASSERT_TRUE(RunUntil([&] { return done == 2; }));
    EXPECT_TRUE(okWritten);
    EXPECT_FALSE(badWritten);
    EXPECT_EQ(ReadText(DataPath("new.bin")), "feed");
    EXPECT_EQ(ReadText(DataPath("kept.bin")), "old") << "a failed download leaves the old file";
    EXPECT_EQ(QorinSDK::Tools::FileManager::PathForFile("x"), SdkTools::PathForFile("x"));
    // This helper throws for a missing file, whereas FileMgr reports the same case with an empty
    // optional. Callers cannot swap one for the other without changing their error handling.
    EXPECT_THROW(files.ReadFile(DataPath("missing").string()), std::runtime_error);
}

}  // namespace
