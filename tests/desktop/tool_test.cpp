// The windowed game's tools, run as a player's machine would run them: the real executable
// under a private X server with Mesa's software renderer, on a fresh profile.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "DesktopFixture.h"
#include "RunTool.h"
#include "WaveFile.h"
#include "support/SettledConsent.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

class ToolTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        dir_ = fs::temp_directory_path() / ("redline-tool-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        testsupport::SettleConsentRegion(dir_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        DesktopTest::TearDown();
    }
    // A race screenshot after `seconds` of game time; fails the test when the tool fails.
    engine::desktop::Pixels Screenshot(const std::vector<std::string>& extra, double seconds) {
        std::string png = (dir_ / "shot.png").string();
        std::vector<std::string> args = {"--data-dir",   (dir_ / "data").string(),
                                         "--screenshot", png,
                                         "--after",      std::to_string(seconds)};
        args.insert(args.end(), extra.begin(), extra.end());
        ToolResult r = RunTool("redline", args);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        engine::desktop::Pixels p;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
        if (!data) {
            ADD_FAILURE() << "no picture at " << png;
            return p;
        }
        p.width = w, p.height = h;
        p.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
        return p;
    }
    int Count(const engine::desktop::Pixels& p, float x0, float y0, float x1, float y1,
              bool (*match)(Rgb)) {
        int n = 0;
        for (float y = y0; y < y1; y += 0.01f)
            for (float x = x0; x < x1; x += 0.01f)
                n += match(At(p, x, y)) ? 1 : 0;
        return n;
    }
    static bool RoadGrey(Rgb c) {
        return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 16 && c.r > 45 && c.r < 140;
    }
    static bool CarRed(Rgb c) { return c.r > 110 && c.g < 60 && c.b < 60; }
    fs::path dir_;
};

TEST_F(ToolTest, RaceScreenshotShowsTheRoadAndThePlayersCarWhereTheCameraLooks) {
    engine::desktop::Pixels p = Screenshot({"--scene", "Play0", "--seed", "5"}, 4.0);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The chase camera looks over the car's roof down the road: asphalt across the lower
    // middle of the picture, the red car (model 0) in the bottom centre.
    EXPECT_GT(Count(p, 0.3f, 0.56f, 0.7f, 0.66f, RoadGrey), 150) << "asphalt ahead of the car";
    EXPECT_GT(Count(p, 0.4f, 0.78f, 0.6f, 0.9f, CarRed), 100) << "the player's car";
    EXPECT_LT(Count(p, 0.0f, 0.0f, 1.0f, 0.3f, RoadGrey), 50) << "sky above, not road";
}

TEST_F(ToolTest, TheRearMirrorShowsOnlyWithTheMirrorSetting) {
    // The mirror strip (the top 3 .. 18 % of the screen, x 30 .. 70 %) shows the road behind.
    engine::desktop::Pixels off = Screenshot({"--scene", "Play0"}, 4.0);
    EXPECT_LT(Count(off, 0.32f, 0.05f, 0.68f, 0.16f, RoadGrey), 20) << "sky without mirrors";

    ToolResult set = RunTool("redline-prefs", {"--data-dir", (dir_ / "data").string(), "set",
                                               "STR_MIRRORS", "string", "true"});
    ASSERT_EQ(set.exitCode, 0) << set.out;
    engine::desktop::Pixels on = Screenshot({"--scene", "Play0"}, 4.0);
    EXPECT_GT(Count(on, 0.32f, 0.05f, 0.68f, 0.16f, RoadGrey), 80) << "road behind, in the mirror";
}

TEST_F(ToolTest, FramesEndsTheWindowedGameCleanlyAndItSaves) {
    const std::string data = (dir_ / "data").string();
    ToolResult r = RunTool("redline", {"--data-dir", data, "--frames", "60"}, 60);
    ASSERT_EQ(r.exitCode, 0) << "the window closes by itself after 60 frames\n" << r.out;
    ToolResult saved = RunTool("redline-prefs", {"--data-dir", data, "get", "C.active0"}, 30);
    EXPECT_EQ(saved.exitCode, 0) << "the first launch's keys were saved";
    EXPECT_EQ(saved.out.substr(0, saved.out.find('\n')), "false");
}

// The windowed game's last save fails (another program holds the store): it keeps its window
// up with the notice for a moment and ends with status 3.
TEST_F(ToolTest, AFailedLastSaveInTheWindowExitsWithStatus3) {
    const std::string data = (dir_ / "data").string();
    ASSERT_EQ(RunTool("redline", {"--headless", "--data-dir", data, "--frames", "2"}).exitCode, 0);
    // A value the next start-up rewrites, so the session has something to save.
    ASSERT_EQ(RunTool("redline-prefs", {"--data-dir", data, "set", "C.active0", "string", "true"})
                  .exitCode,
              0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "data" / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ToolResult r = RunTool("redline", {"--data-dir", data, "--frames", "30"}, 60);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.exitCode, 3) << r.out;
}

TEST_F(ToolTest, BenchFramesPrintsOneJsonLineOfFrameTimes) {
    ToolResult r = RunTool("redline", {"--data-dir", (dir_ / "data").string(), "--scene", "Play1",
                                       "--drive", "throttle", "--bench-frames", "40"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string line = r.out.substr(0, r.out.find('\n'));
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["frames"], 40);
    EXPECT_EQ(j["width"], 1280);
    EXPECT_EQ(j["height"], 720);
    EXPECT_GT(j["median_ms"].get<double>(), 0);
    EXPECT_GE(j["p95_ms"].get<double>(), j["median_ms"].get<double>());
    EXPECT_NEAR(j["fps"].get<double>(), 1000.0 / j["median_ms"].get<double>(),
                0.7 * 1000.0 / j["median_ms"].get<double>());
    // The race's interface is drawn over the scene: its own draw calls and vertices.
    EXPECT_GT(j["ui_draw_calls"].get<int>(), 0) << line;
    EXPECT_GE(j["ui_vertices"].get<int>(), 4 * j["ui_draw_calls"].get<int>()) << line;
}

TEST_F(ToolTest, BenchDumpWritesEachFramesTimesAndDrawsOneLineAFrame) {
    const std::string dump = (dir_ / "frames.tsv").string();
    ToolResult r =
        RunTool("redline", {"--data-dir", (dir_ / "data").string(), "--scene", "Play1", "--drive",
                            "throttle", "--bench-frames", "40", "--bench-dump", dump});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;

    std::ifstream in(dump);
    std::string header;
    ASSERT_TRUE(std::getline(in, header)) << "no frames in " << dump;
    EXPECT_EQ(header,
              "frame\ttotal_ms\ttick_ms\tscene_ms\tinterface_ms\tpresent_ms\tcameras\t"
              "draw_calls\tmesh_uploads\tui_draw_calls\tui_vertices");
    std::vector<double> totals;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        long frame = 0;
        double total = 0, tick = 0, scene = 0, ui = 0, present = 0;
        int cameras = 0, draws = 0, uploads = 0, uiDraws = 0, uiVertices = 0;
        ASSERT_TRUE(row >> frame >> total >> tick >> scene >> ui >> present >> cameras >> draws >>
                    uploads >> uiDraws >> uiVertices)
            << line;
        EXPECT_EQ(frame, static_cast<long>(totals.size()) + 1) << line;
        // The parts are measured inside the whole frame and do not overlap.
        for (double part : {tick, scene, ui, present})
            EXPECT_GE(part, 0) << line;
        EXPECT_LE(tick + scene + ui + present, total + 0.005) << line;
        // A race frame: the chase camera's scene, then the race's interface over it.
        EXPECT_GE(cameras, 1) << line;
        EXPECT_GT(draws, 0) << line;
        EXPECT_GE(uploads, 0) << line;
        EXPECT_GT(uiDraws, 0) << line;
        EXPECT_GE(uiVertices, 4 * uiDraws) << line;
        totals.push_back(total);
    }
    ASSERT_EQ(totals.size(), 40u);
    // The same frames as the summary line's.
    std::sort(totals.begin(), totals.end());
    EXPECT_NEAR(totals[19], j["median_ms"].get<double>(), 0.0011);
    EXPECT_NEAR(totals.back(), j["max_ms"].get<double>(), 0.0011);
}

TEST_F(ToolTest, BenchDumpToAPlaceThatCannotBeWrittenFailsTheRunAfterTheFigures) {
    ToolResult r = RunTool(
        "redline",
        {"--data-dir", (dir_ / "data").string(), "--scene", "Play1", "--drive", "throttle",
         "--bench-frames", "5", "--bench-dump", (dir_ / "no-such-folder" / "f.tsv").string()},
        120, true);
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("\"frames\": 5"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cannot write the frames to"), std::string::npos) << r.err;
}

TEST_F(ToolTest, RecordedRaceSoundsTheEngineRisingWithSpeed) {
    // The free mode: traffic cannot end the run, so a slow frame that shifts the traffic never
    // turns this into a crash recording.
    std::string wav = (dir_ / "race.wav").string();
    ToolResult r =
        RunTool("redline", {"--data-dir", (dir_ / "data").string(), "--scene", "Play0", "--mode",
                            "No", "--drive", "throttle", "--record-audio", wav, "--after", "9"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Wave w;
    ASSERT_TRUE(ReadWave(wav, w));
    ASSERT_GT(w.seconds(), 8.0);
    // The count-down lasts about three seconds at rolling speed; then full throttle. The
    // engine loop's pitch (and with it every partial) climbs with the revs.
    double early = Frequency(w, 1.0, 2.5);
    double late = Frequency(w, 6.5, 8.5);
    EXPECT_GT(Rms(w, 1.0, 8.5), 0.01) << "the engine is heard";
    EXPECT_GT(late, early * 1.15) << "early " << early << " Hz, late " << late << " Hz";
}

TEST_F(ToolTest, RecordedRaceHearsTheCrashAndThenTheEngineStops) {
    // Full throttle in the police mode: the car runs into slower traffic within seconds.
    std::string wav = (dir_ / "crash.wav").string();
    ToolResult r =
        RunTool("redline", {"--data-dir", (dir_ / "data").string(), "--scene", "Play0", "--drive",
                            "throttle", "--seed", "3", "--record-audio", wav, "--after", "20"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Wave w;
    ASSERT_TRUE(ReadWave(wav, w));
    ASSERT_GT(w.seconds(), 19.0) << "a frozen game still records for the whole time";
    const double window = 0.25;
    double engine = Rms(w, 4.0, 6.0);
    ASSERT_GT(engine, 0.01);
    double crashAt = -1;
    for (double t = 6.0; t + window < w.seconds() && crashAt < 0; t += window)
        if (Rms(w, t, t + window) > engine * 1.25)
            crashAt = t;
    ASSERT_GE(crashAt, 0) << "no crash heard over the engine";
    EXPECT_LT(Rms(w, crashAt + 1.5, crashAt + 3.5), engine * 0.6)
        << "the engine falls silent after the crash";
}

}  // namespace
}  // namespace desktoptest
