/*
 * Wires the window's buttons once in Awake and leaves it hidden; Open then looks up the replays
 * and stores their paths before showing it. The click handlers read those stored paths when
 * clicked, so a button plays what the latest Refresh found. An empty path stands for no replay.
 */
#include "screens/ReplaysViewPresenter.h"

#include "platform/core/GameObject.h"
#include "race/replay/ReplayWatch.h"
#include "screens/ScreenSounds.h"

namespace {

constexpr const char* kModeTitles[] = {"POLICE", "TWO-WAY", "TIMED", "FREE"};

void OnClick(engine::Button* b, std::function<void()> action) {
    if (b)
        b->onClick.AddListener(std::move(action));
}

// An empty path still gives the click sound but starts nothing.
void Play(const std::filesystem::path& file) {
    screens::PlayClick();
    if (!file.empty())
        race::replay::Watch(file);
}

}  // namespace

void ReplaysViewPresenter::Awake() {
    OnClick(btnReplays, [this] {
        screens::PlayClick();
        Open();
    });
    OnClick(btnClose, [this] {
        screens::PlayClick();
        Close();
    });
    OnClick(btnLast, [this] { Play(last_); });
    // The index is captured by value because the handler outlives the loop.
    for (size_t i = 0; i < btnBest.size(); ++i)
        OnClick(btnBest[i], [this, i] { Play(best_[i]); });
    if (window)
        window->SetActive(false);
}

void ReplaysViewPresenter::Open() {
    Refresh();
    if (window)
        window->SetActive(true);
}

void ReplaysViewPresenter::Close() {
    if (window)
        window->SetActive(false);
}

void ReplaysViewPresenter::Refresh() {
    const std::optional<std::filesystem::path> last = race::replay::LastToWatch();
    last_ = last ? *last : std::filesystem::path();
    if (btnLast)
        btnLast->interactable = last.has_value();
    if (txtLast)
        txtLast->text(last ? "LAST RACE" : "NO RACE YET");
    for (size_t i = 0; i < best_.size(); ++i) {
        const auto best = race::replay::BestToWatch(static_cast<int>(i));
        best_[i] = best ? best->path : std::filesystem::path();
        if (btnBest[i])
            btnBest[i]->interactable = best.has_value();
        // A best score of 1200 in mode 0 reads "BEST POLICE  1200"; a replay without a score shows
        // 0, and no replay leaves the title alone.
        if (txtBest[i])
            txtBest[i]->text(std::string("BEST ") + kModeTitles[i] +
                             (best ? "  " + std::to_string(best->score.value_or(0)) : ""));
    }
}
