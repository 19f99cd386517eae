#pragma once
// The daily sign-in panel of the menu scene: four rewards, one per claim, each due a full day
// (24 hours on the local clock) after the previous claim; nothing after the fourth. While the
// next claim is not due the panel counts down to it. Progress and the moment of the last claim
// are kept under the panel's own keys in the preference store.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/UI.h"

class Sign : public engine::Component {
  public:
    const std::string SIGNNUM = "SIGNNUM";
    const std::string Year = "Year_STR";
    const std::string Month = "Month_STR";
    const std::string Day = "Day_STR";
    const std::string Hour = "Hour_STR";
    const std::string Minute = "Minute_STR";
    const std::string Second = "Second_STR";

    std::int32_t signNum = 0;
    engine::DateTime lastSign;

    engine::Button* btnSign = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Text* txtNextSginTime = nullptr;
    std::vector<engine::Image*> Geteds;

    // Reads the saved progress, binds both buttons and hides the panel. Once per scene load.
    void Init();
    void ShowSign();
    void OnBtnSignClick();
    void GetArardAndUplastSign();
    void OnBtnCloseClick();

    // One row of the reward sequence.
    struct Reward {
        int tickets;
        int coins;
        const char* message;
    };
    static constexpr int kRewards = 4;
    static const Reward kRewardTable[kRewards];

    // The moment a last claim is assumed at when none was saved: long enough ago that the
    // first claim is due at once.
    static engine::DateTime DefaultLastSign() { return {2017, 12, 2, 10, 30, 5}; }
    // The count-down text for the elapsed time since the last claim ("hh:mm:ss" to go).
    static std::string CountDownText(engine::TimeSpan elapsed);

  private:
    engine::Task CountDown();
    void StopCountDown();
    engine::TaskHandle countDown_;
};
