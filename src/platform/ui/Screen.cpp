#include <algorithm>

#include "platform/ui/UI.h"

namespace engine::Screen {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
SleepTimeout sleep = SleepTimeout::SystemSetting;
bool wantFullScreen = false;
}  // namespace

int width() {
    return screenWidth;
}
int height() {
    return screenHeight;
}
void SetSize(int w, int h) {
    // A minimised window reports 0; keep the layout math away from division by zero.
    screenWidth = std::max(1, w);
    screenHeight = std::max(1, h);
}
bool portrait() {
    return screenHeight > screenWidth;
}
Orientation orientation() {
    return portrait() ? Orientation::Portrait : Orientation::Landscape;
}
void sleepTimeout(SleepTimeout s) {
    sleep = s;
}
SleepTimeout sleepTimeout() {
    return sleep;
}
bool fullScreen() {
    return wantFullScreen;
}
void fullScreen(bool value) {
    wantFullScreen = value;
}

}  // namespace engine::Screen
