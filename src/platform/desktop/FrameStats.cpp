/*
 * Collects one record per measured frame and turns them into summary figures or a table. Add feeds
 * two parallel vectors: the totals alone, which the percentile and rate calculations read, and the
 * full records, which only Table reads. Json draws on those calculations, while the window size,
 * first-frame time, memory and draw counts come from the caller.
 */
#include "platform/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine::desktop {

void FrameStats::Add(const FrameRecord& frame) {
    samples_.push_back(frame.totalMs);
    frames_.push_back(frame);
}

double FrameStats::Percentile(double p) const {
    if (samples_.empty())
        return 0;
    // Sorting a copy keeps samples_ in the order measured.
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1: five samples at p 0.5 give ceil(2.5) = 3, so index 2; four
    // give rank 2, the lower middle value, with no averaging. p 0 gives rank 0, which becomes
    // index 0.
    double rank = std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size()));
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::Fps() const {
    double total = std::accumulate(samples_.begin(), samples_.end(), 0.0);
    // Frames of 10, 20 and 30 ms give 3000 / 60 = 50.
    return total > 0 ? 1000.0 * static_cast<double>(samples_.size()) / total : 0;
}

std::string FrameStats::Json(int width, int height, double firstFrameMs, double peakRssMb,
                             Draws draws) const {
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %d, \"width\": %d, \"height\": %d, \"median_ms\": %.3f, "
                  "\"p95_ms\": %.3f, \"max_ms\": %.3f, \"fps\": %.1f, "
                  "\"first_frame_ms\": %.0f, \"peak_rss_mb\": %.1f, \"draw_calls\": %d, "
                  "\"ui_draw_calls\": %d, \"ui_vertices\": %d}",
                  count(), width, height, Percentile(0.5), Percentile(0.95), Percentile(1.0), Fps(),
                  firstFrameMs, peakRssMb, draws.scene, draws.ui, draws.uiVertices);
    return buf;
}

std::string FrameStats::Table() const {
    std::string out =
        "frame\ttotal_ms\ttick_ms\tscene_ms\tinterface_ms\tpresent_ms\tcameras\tdraw_calls\t"
        "mesh_uploads\tui_draw_calls\tui_vertices\n";
    char line[192];
    for (size_t i = 0; i < frames_.size(); ++i) {
        const FrameRecord& f = frames_[i];
        std::snprintf(line, sizeof line, "%zu\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%d\t%d\t%d\n",
                      i + 1, f.totalMs, f.tickMs, f.sceneMs, f.interfaceMs, f.presentMs, f.cameras,
                      f.drawCalls, f.meshUploads, f.uiDrawCalls, f.uiVertices);
        out += line;
    }
    return out;
}

}  // namespace engine::desktop
