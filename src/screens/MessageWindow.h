#pragma once
// The toast every screen's short feedback goes through: the line pops up (grows to full size),
// holds, shrinks away and the window switches itself off. A new message interrupts the one
// running and grows again from whatever size it had reached.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

class MessageWindow : public engine::Component {
  public:
    // The window of the current scene (null once its scene is gone).
    static engine::Ref<MessageWindow> Instance;

    engine::Text* txt = nullptr;
    float timeA = 0.3f;   // grow, seconds of game time
    float wait = 0.6f;    // hold
    float timerV = 0.3f;  // shrink

    // Takes over as the scene's window; hides it at scale 0.
    void Init();
    void ShowMessage(const std::string& mes);
    // As ShowMessage, held for `hold` seconds instead of `wait` (a warning to be read).
    void ShowMessage(const std::string& mes, float hold);

    // Shows `mes` on the current scene's window, if the scene has one.
    static void Show(const std::string& mes);
    static void Show(const std::string& mes, float hold);

  private:
    engine::Task ShowSequence();
    engine::TaskHandle running_;
    float hold_ = -1;  // this message's hold when set
};
