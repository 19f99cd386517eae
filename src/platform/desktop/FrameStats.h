#pragma once
// Frame-time figures for --bench-frames: median, 95th percentile and mean rate.

#include <string>
#include <vector>

namespace engine::desktop {

class FrameStats {
  public:
    void Add(double ms) { samples_.push_back(ms); }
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

  private:
    std::vector<double> samples_;
};

}  // namespace engine::desktop
