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

    engine::Image* plate = engine::ui::CreateImage(
        "ReplayStatusPlate", root, gu::At({0.5f, 1}, {0, -theme::kMargin}, {420, 44}), nullptr,
        theme::kHudPlate);
    plate->raycastTarget = false;
    bar.status = gu::Label("txtReplayStatus", plate->transform(), engine::ui::Placement::Stretch(),
                           "REPLAY 1x", theme::kFontBody, theme::kText, true);

    const float widths[] = {110, 80, 80, 80, 80, 120};
    float total = theme::kGap * 5;
    for (float w : widths)
        total += w;
    engine::Image* strip =
        engine::ui::CreateImage("ReplayBarPlate", root,
                                gu::At({0.5f, 1}, {0, -theme::kMargin - 44 - 8},
                                       {total + 2 * theme::kGap, kButtonHeight + 24}),
                                nullptr, theme::kHudPlate);
    float x = -total / 2;
    auto next = [&](int i) {
        const float w = widths[i];
        const gu::Placement at = gu::At({0.5f, 0.5f}, {x + w / 2, 0}, {w, kButtonHeight});
        x += w + theme::kGap;
        return at;
    };
    bar.pause = gu::MakeButton(kReplayPauseName, strip->transform(), next(0), "PAUSE",
                               theme::kAccent, theme::kFontBody);
    for (int i = 0; i < 4; ++i)
        bar.speeds[static_cast<size_t>(i)] = gu::MakeButton(
            ReplaySpeedName(i), strip->transform(), next(i + 1),
            kReplaySpeedLabels[static_cast<size_t>(i)], theme::kSecondary, theme::kFontBody);
    bar.camera = gu::MakeButton(kReplayCameraName, strip->transform(), next(5), "CAMERA",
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
