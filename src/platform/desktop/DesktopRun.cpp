/*
 * Parses the desktop command line and runs the game's main loop. Each turn pumps events, picks a
 * time step, ticks the game, refreshes the frontend, takes requested screenshots and presents.
 * Screenshot, audio recording and benchmark runs count as tool runs: they end by themselves, while
 * an ordinary session lasts until a quit or stop request. After the loop come the benchmark report
 * and the final save, both while the frontend is still open, and then the exit code.
 */
#include "platform/desktop/DesktopRun.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/FrameStats.h"
#include "platform/desktop/Frontend.h"
#include "platform/desktop/ImGuiLayer.h"
#include "platform/desktop/SceneRenderer.h"

namespace engine::desktop {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kToolStep = 1.0 / 60.0;
// How long the window stays up with the notice of a failed last save.
constexpr double kNoticeSeconds = 3.0;

// The whole string has to be a number: "12" passes, while "12px", "+12" and an empty string fail.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    // Reaching the end of the text is part of the test, so "1.5" passes, but "1.5s" is refused
    // although its beginning is a number.
    return !in.fail() && in.eof();
}

// Milliseconds since this process started (the kernel's start time, so static set-up and
// library loading count too).
double MillisSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // The second field is the program name in brackets, which may itself contain spaces or
    // brackets. Searching for the last bracket gives a sure point to count from; the text two
    // characters on begins with field 3.
    size_t close = content.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(content.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22)
            start = std::stoull(field);
    // The start time is counted in clock ticks since boot, so it has to be compared with the boot
    // clock. At 100 ticks per second, a start of 5000 and a clock at 50.25 s give 250 ms.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (now.tv_sec + now.tv_nsec * 1e-9 - static_cast<double>(start) / ticks) * 1000.0;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this figure in kilobytes.
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

// Takes the options it knows out of `args` and leaves the others, in order, for the caller. On
// failure it returns false with a message in `error`; `args` is then unchanged, but options read
// before the bad one are already stored in `out`.
bool ParseArgs(std::vector<std::string>& args, Options& out, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v, const char* what) {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return false;
            }
            // Moves the outer loop on past the value, whatever it looks like: a following
            // "--width" would be taken as the value. `a` still refers to the option, so error
            // messages name the right one.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--width" || a == "--height" || a == "--fps-cap" || a == "--bench-frames") {
            int n = 0;
            if (!value(v, "a whole number"))
                return false;
            if (!ParseInt(v, n) || n < 0 || n > 100000) {
                error = a + " needs a whole number, not \"" + v + "\"";
                return false;
            }
            // Window sizes below 64 are raised to 64, so 0 is accepted as well. For the frame cap
            // and the benchmark length, 0 means off.
            if (a == "--width")
                out.width = std::max(n, 64);
            else if (a == "--height")
                out.height = std::max(n, 64);
            else if (a == "--fps-cap")
                out.frameCap = n;
            else
                out.benchFrames = n;
        } else if (a == "--after") {
            if (!value(v, "seconds between 0 and 3600"))
                return false;
            if (!ParseDouble(v, out.after) || out.after < 0 || out.after > 3600) {
                error = "--after needs seconds between 0 and 3600, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--scene") {
            if (!value(out.scene, "a scene name"))
                return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotPath, "a PNG file to write"))
                return false;
        } else if (a == "--bench-dump") {
            if (!value(out.benchDumpPath, "a file to write the frames to"))
                return false;
        } else if (a == "--record-audio") {
            if (!value(out.recordAudioPath, "a WAV file to write"))
                return false;
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

// Returns 0 on success and 1 if the frontend does not open or if a screenshot or the benchmark
// dump cannot be written.
int Run(const Options& options) {
    const bool tool = !options.screenshotPath.empty() || !options.recordAudioPath.empty() ||
                      options.benchFrames > 0;
    Engine& engine = Engine::Get();

    Frontend frontend;
    FrontendOptions fo;
    fo.window.width = options.width;
    fo.window.height = options.height;
    // Tool runs ignore full screen and vsync and fix the window size, so the requested size is
    // kept and presenting does not wait for the display.
    fo.window.fullscreen = options.fullscreen && !tool;
    fo.window.vsync = options.vsync && !tool;
    fo.window.resizable = !tool;
    fo.window.icon = options.icon;
    fo.recordAudioPath = options.recordAudioPath;
    if (!frontend.Open(fo))
        return 1;

    if (!options.scene.empty()) {
        if (engine.IsSceneRegistered(options.scene))
            engine.LoadSceneNow(options.scene);
        else
            Log::Error("desktop: no scene named " + options.scene);
    }

    FrameStats stats;
    // The first 30 frames of a benchmark are drawn but not recorded, which keeps start-up costs
    // out of the figures.
    const int warmup = options.benchFrames > 0 ? 30 : 0;
    // A ceiling that ends a tool run even if game time stands still. With `after` at 2 and 100
    // benchmark frames it is about 22 * 60 + 30 + 100 = 1450 frames.
    const long long maxToolFrames =
        static_cast<long long>((options.after + 20.0) / kToolStep) + warmup + options.benchFrames;
    double firstFrameMs = -1;
    bool screenshotDone = false, failed = false;
    long long frame = 0;
    auto last = Clock::now();
    const auto toolStart = Clock::now();

    while (!engine.quitRequested()) {
        const auto frameStart = Clock::now();
        if (!frontend.PumpEvents() || (options.stopRequested && options.stopRequested()))
            break;
        // The wave writer mixes in real time, so a recording runs the game on real frame
        // times, as a player's session would (a slow frame is caught up by physics steps
        // rather than stretching the game against its sound). Other tools use the fixed step.
        const bool realTime = !tool || (!options.recordAudioPath.empty() &&
                                        options.screenshotPath.empty() && options.benchFrames == 0);
        // The first frame has no predecessor to measure from and takes the fixed step. Later ones
        // are capped at 0.1 s, so a long stall does not become one huge step.
        double dt = realTime && frame > 0
                        ? std::min(std::chrono::duration<double>(frameStart - last).count(), 0.1)
                        : kToolStep;
        last = frameStart;
        if (options.stepMicros > 0) {
            const double quantum = options.stepMicros;
            // Rounds to a whole number of quanta, but at least one, so the step never becomes
            // zero. With a quantum of 1000, 16667 microseconds become 17000, and 400 become 1000.
            dt = std::max(1.0, std::round(dt * 1e6 / quantum)) * quantum / 1e6;
        }
        if (options.beforeFrame)
            options.beforeFrame(dt);
        const auto tickStart = Clock::now();
        if (options.tick)
            options.tick(dt);
        else
            engine.Tick(dt);  // with the Refresh below, what frontend.Frame(dt) does
        const auto tickEnd = Clock::now();
        frontend.Refresh();

        // The small tolerance absorbs rounding: many steps of 1/60 may add up to a hair under the
        // requested time, which would cost one more frame.
        const bool reached = Time::time() + 1e-9 >= options.after || frame >= maxToolFrames;
        if (!options.screenshotPath.empty() && reached && !screenshotDone) {
            failed |= !SavePng(frontend.Capture(), options.screenshotPath);
            screenshotDone = true;
        }
        // Asked on every frame, apart from the command-line screenshot; an empty path means none
        // is wanted. A failed write does not stop the run, but it makes the exit code 1.
        if (options.takeScreenshot) {
            const std::string path = options.takeScreenshot();
            if (!path.empty())
                failed |= !SavePng(frontend.Capture(), path);
        }
        const auto presentStart = Clock::now();
        frontend.Present();
        const auto frameEnd = Clock::now();
        ++frame;

        // The negative start value makes this run once, after the first Present, so the time
        // includes drawing and showing that frame.
        if (firstFrameMs < 0) {
            firstFrameMs = MillisSinceProcessStart();
            char line[96];
            std::snprintf(line, sizeof line, "desktop: first frame after %.0f ms", firstFrameMs);
            Log::Info(line);
        }
        // `frame` has already been counted up, so with a warm-up of 30 the first recorded frame is
        // number 31.
        if (options.benchFrames > 0 && frame > warmup) {
            const auto ms = [](Clock::time_point a, Clock::time_point b) {
                return std::chrono::duration<double, std::milli>(b - a).count();
            };
            const SceneRenderer::Stats& scene = frontend.renderer().stats();
            const ImGuiLayer::Stats ui = frontend.interfaceLayer().stats();
            stats.Add(FrameRecord{.totalMs = ms(frameStart, frameEnd),
                                  .tickMs = ms(tickStart, tickEnd),
                                  .sceneMs = frontend.lastDraw().sceneMs,
                                  .interfaceMs = frontend.lastDraw().interfaceMs,
                                  .presentMs = ms(presentStart, frameEnd),
                                  .cameras = scene.cameras,
                                  .drawCalls = scene.drawCalls,
                                  .meshUploads = scene.meshUploads,
                                  .uiDrawCalls = ui.drawCalls,
                                  .uiVertices = ui.vertices});
        }

        // A tool run ends when none of its jobs is pending, so a screenshot and a benchmark asked
        // for together both get to finish.
        if (tool) {
            bool screenshotPending = !options.screenshotPath.empty() && !screenshotDone;
            // Sound goes on in real time (a frozen game still plays): a recording lasts
            // `after` seconds of frames, whatever the time scale did.
            bool recordPending =
                !options.recordAudioPath.empty() &&
                std::chrono::duration<double>(Clock::now() - toolStart).count() < options.after;
            bool benchPending = options.benchFrames > 0 && stats.count() < options.benchFrames;
            if ((!screenshotPending && !recordPending && !benchPending) || frame >= maxToolFrames)
                break;
            // The deadline counts from the start of the frame, so work already done is part of the
            // 1/60 s; a frame that took longer does not sleep at all.
            if (realTime) {  // a steady 60 frames per second while recording
                std::this_thread::sleep_until(frameStart +
                                              std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(kToolStep)));
            }
        } else if (options.frameCap > 0) {
            // Without vsync the cap paces the loop. With vsync it stays a ceiling just above
            // the display's rate: some drivers accept a swap interval and never wait (virtual
            // displays have no vertical blank), and the game must not spin a core then.
            int cap = options.frameCap;
            // With vsync on a 144 Hz display, a cap of 60 becomes max(60, 154) = 154, leaving the
            // pacing to the display. Without vsync it stays 60.
            if (frontend.window().vsync())
                cap = std::max(cap, frontend.window().refreshRate() + 10);
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / cap)));
        }
    }

    if (options.benchFrames > 0) {
        const ImGuiLayer::Stats ui = frontend.interfaceLayer().stats();
        std::printf("%s\n",
                    stats
                        .Json(frontend.window().drawableWidth(), frontend.window().drawableHeight(),
                              firstFrameMs, PeakRssMb(),
                              {frontend.renderer().stats().drawCalls, ui.drawCalls, ui.vertices})
                        .c_str());
        // Pushes the result line out now, so a program reading the pipe has it before the dump and
        // the shutdown.
        std::fflush(stdout);
        if (!options.benchDumpPath.empty()) {
            std::ofstream dump(options.benchDumpPath, std::ios::trunc);
            dump << stats.Table();
            // Flushing before the test brings out errors that buffering would hide, such as a full
            // disk; a file that did not open fails here too.
            if (!dump.flush()) {
                Log::Error("desktop: cannot write the frames to " + options.benchDumpPath);
                failed = true;
            }
        }
    }
    // Pending preferences are saved on a clean exit, before anything is torn down.
    if (!options.finalSave) {
        engine.RunSaveHooks();
    } else if (!options.finalSave() && !tool) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(kNoticeSeconds));
        // Keeps ticking and drawing at 60 frames per second so that the notice is visible. The
        // result of PumpEvents is ignored: a close request does not shorten the wait, but the
        // window still responds to the system.
        while (Clock::now() < until) {
            const auto frameStart = Clock::now();
            frontend.PumpEvents();
            frontend.Frame(kToolStep);
            frontend.Present();
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(kToolStep)));
        }
    }
    // Comes after the save and the notice, which needs the window, and after the report, which
    // reads the renderer's figures.
    frontend.Close();
    return failed ? 1 : 0;
}

}  // namespace engine::desktop
