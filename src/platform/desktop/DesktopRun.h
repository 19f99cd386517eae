#pragma once
// The windowed game loop: window, renderer, interface painter, input devices and OpenAL sound
// around the engine's frame loop. The `redline` executable calls Run() unless --headless.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace engine::desktop {

struct Options {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    TexturePtr icon;    // the window's icon
    int frameCap = 60;  // frames per second when vsync is off or unavailable; 0 = none
    std::string scene;  // loaded before the first frame when set and registered

    // Tools: each runs on a fixed 1/60 s frame step and then ends the program.
    std::string screenshotPath;   // --screenshot FILE.png: the frame shown after `after` s
    std::string recordAudioPath;  // --record-audio FILE.wav: `after` s of what the game plays
    double after = 0;             // --after S, seconds of game time
    int benchFrames = 0;          // --bench-frames N: print frame-time figures as JSON
    std::string benchDumpPath;    // --bench-dump FILE: with them, one line a frame (FrameStats)

    // Called before each engine frame with its step (the sim's autopilot drives through it).
    std::function<void(double dt)> beforeFrame;
    // When set, every frame's step is rounded to a whole multiple of this many microseconds
    // (a real frame time, the tools' 1/60 s too), so what a recorder notes is exactly what
    // the engine ran.
    int stepMicros = 0;
    // When set, runs in place of the engine's frame and ticks the engine itself, any number
    // of times (a replay at its own time steps and speed); the window then draws.
    std::function<void(double dt)> tick;
    // Polled after each frame is drawn: a non-empty path saves that frame there (scripts).
    std::function<std::string()> takeScreenshot;
    // Polled once per frame; true ends the loop cleanly (the game's signal handler sets it).
    std::function<bool()> stopRequested;
    // The last save, run once the loop ends while the window is still up (in place of the
    // save hooks). False keeps the window drawing for a few seconds, so the notice the game
    // put up about it is read before the window closes.
    std::function<bool()> finalSave;
};

// Takes the desktop flags out of args (--width W, --height H, --fullscreen, --no-vsync,
// --fps-cap N, --scene NAME, --screenshot F, --record-audio F, --after S, --bench-frames N,
// --bench-dump F) and
// leaves the rest for the game's own parser. False with `error`
// set for a missing or bad value.
bool ParseArgs(std::vector<std::string>& args, Options& out, std::string& error);

// Runs until the window closes or the engine quits; runs the save hooks on the way out.
// Returns the process exit code (non-zero when no window could be opened or a tool failed).
int Run(const Options& options);

}  // namespace engine::desktop
