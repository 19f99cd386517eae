#pragma once
// Frame-time figures for --bench-frames: median, 95th percentile and mean rate, and with
// --bench-dump each frame's own line: where its time went and what it drew.

#include <string>
#include <vector>

namespace engine::desktop {

// One measured frame.
struct FrameRecord {
    double totalMs = 0;      // events to present
    double tickMs = 0;       // the engine's frame: game rules, scripts, physics, sound
    double sceneMs = 0;      // the scene handed to the GL
    double interfaceMs = 0;  // the interface handed to the GL
    double presentMs = 0;    // the swap: the software renderer fills the pixels and shows them
    int cameras = 0;
    int drawCalls = 0;
    int meshUploads = 0;  // meshes sent to the GL in the frame (new ones, changed ones)
    int uiDrawCalls = 0;
    int uiVertices = 0;
};

class FrameStats {
  public:
    void Add(const FrameRecord& frame);
    void Add(double ms) { Add(FrameRecord{.totalMs = ms}); }
    int count() const { return static_cast<int>(samples_.size()); }
    double Percentile(double p) const;  // p in 0..1, nearest-rank; 0 with no samples
    double Fps() const;                 // frames per second over the summed frame times
    // {"frames": N, "width": W, "height": H, "median_ms": .., "p95_ms": .., "max_ms": ..,
    //  "fps": ..,
    //  "first_frame_ms": .., "peak_rss_mb": .., "draw_calls": .., "ui_draw_calls": ..,
    //  "ui_vertices": ..}
    // draw_calls counts the scene's, ui_draw_calls and ui_vertices the interface's (the last
    // frame's).
    struct Draws {
        int scene = 0;
        int ui = 0;
        int uiVertices = 0;
    };
    std::string Json(int width, int height, double firstFrameMs, double peakRssMb,
                     Draws draws) const;
    // A header naming the columns, then one tab-separated line a frame in the order measured
    // (frame number from 1, times in ms, then the counts), for finding the slow frames.
    std::string Table() const;

  private:
    std::vector<double> samples_;
    std::vector<FrameRecord> frames_;
};

}  // namespace engine::desktop
