#include "content/ReplayBar.h"

#include "content/GarageUi.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace content {
namespace {

namespace gu = garageui;
// Above the race's screens and the loading cover, under the kit's dialogs.
constexpr int kReplayOrder = 900;
constexpr float kButtonHeight = 48;
// The replay's column: from the top edge, its width, the status line's height (two lines), the
// gap between rows and the padding inside the bar's plate.
constexpr float kColumnTop = 196;
constexpr float kColumnWidth = 280;
constexpr float kStatusHeight = 64;
constexpr float kRowGap = 8;
constexpr float kPad = 12;

// Breaks `text` into lines of at most `width` characters at spaces.
std::string Wrapped(const std::string& text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

}  // namespace

std::string ReplaySpeedName(int index) {
    return "btnReplaySpeed" + std::to_string(index);
}

ReplayBar BuildReplayBar() {
    ReplayBar bar;
    bar.canvas = gu::ScreenCanvas("ReplayCanvas", kReplayOrder);
    engine::Transform& root = bar.canvas->transform();
    gu::Blocker("ReplayBlocker", root, {0, 0, 0, 0});

    // A column down the left edge, under the score and its streak badge: there the race keeps
    // nothing in any control layout, and the pause and game-over windows (the crash banner on
    // top, the offer and the results in the middle) leave it free.
    engine::Image* plate = engine::ui::CreateImage(
        "ReplayStatusPlate", root,
        gu::At({0, 1}, {theme::kMargin, -kColumnTop}, {kColumnWidth, kStatusHeight}), nullptr,
        theme::kHudPlate);
    plate->raycastTarget = false;
    bar.status = gu::Label("txtReplayStatus", plate->transform(), engine::ui::Placement::Stretch(),
                           "REPLAY 1x", theme::kFontBody, theme::kText, true);

    const float inner = kColumnWidth - 2 * kPad;
    engine::Image* strip = engine::ui::CreateImage(
        "ReplayBarPlate", root,
        gu::At({0, 1}, {theme::kMargin, -kColumnTop - kStatusHeight - kRowGap},
               {kColumnWidth, 3 * kButtonHeight + 2 * kRowGap + 2 * kPad}),
        nullptr, theme::kHudPlate);
    engine::Transform& column = strip->transform();
    auto row = [](int i) { return -kPad - static_cast<float>(i) * (kButtonHeight + kRowGap); };
    bar.pause = gu::MakeButton(kReplayPauseName, column,
                               gu::At({0.5f, 1}, {0, row(0)}, {inner, kButtonHeight}), "PAUSE",
                               theme::kAccent, theme::kFontBody);
    const float speedWidth = (inner - 3 * kRowGap) / 4;
    for (int i = 0; i < 4; ++i)
        bar.speeds[static_cast<size_t>(i)] = gu::MakeButton(
            ReplaySpeedName(i), column,
            gu::At({0, 1}, {kPad + static_cast<float>(i) * (speedWidth + kRowGap), row(1)},
                   {speedWidth, kButtonHeight}),
            kReplaySpeedLabels[static_cast<size_t>(i)], theme::kSecondary, theme::kFontCaption);
    bar.camera = gu::MakeButton(kReplayCameraName, column,
                                gu::At({0.5f, 1}, {0, row(2)}, {inner, kButtonHeight}), "CAMERA",
                                theme::kSecondary, theme::kFontBody);
    return bar;
}

void BuildReplayRefusal(const std::string& file, const std::string& why) {
    engine::Canvas* canvas = gu::ScreenCanvas("ReplayRefusalCanvas", kReplayOrder);
    engine::Transform& root = canvas->transform();
    gu::Blocker("ReplayRefusalBlocker", root, theme::kDim);
    engine::Image* window =
        gu::Window("ReplayRefusal", root, gu::At({0.5f, 0.5f}, {0, 0}, {860, 300}),
                   "THIS REPLAY CANNOT BE PLAYED");
    gu::Label("txtReplayFile", window->transform(), gu::At({0.5f, 1}, {0, -96}, {800, 36}), file,
              theme::kFontCaption, theme::kMuted);
    gu::Label("txtReplayRefusal", window->transform(), gu::At({0.5f, 0.5f}, {0, -30}, {800, 130}),
              Wrapped(why, 60), theme::kFontBody, theme::kText);
}

}  // namespace content
