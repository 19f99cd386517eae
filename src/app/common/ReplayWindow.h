#pragma once
// A replay played in the window (redline --replay FILE): the race is raced again from the
// file's inputs on the replay's own time steps, a window frame running as many of them as the
// chosen speed asks (0.5x, 1x, 2x, 4x), none while paused. The player switches the camera
// without touching the race: the replay's own camera changes still move what they moved.
// Keys: Space or P pauses and resumes, 1 / 2 / 3 / 4 pick the speed, C the camera, Escape
// ends. The bar on screen (content/ReplayBar) does the same with the mouse.

#include <memory>
#include <string>
#include <vector>

#include "content/ReplayBar.h"
#include "platform/audio/Audio.h"
#include "platform/core/Object.h"
#include "race/replay/Replay.h"
#include "race/sim/HeadlessRace.h"

namespace app {

class ReplayWindow {
  public:
    explicit ReplayWindow(std::shared_ptr<const race::replay::Replay> replay);
    ~ReplayWindow();

    // Makes the open (scratch) profile the replay's, loads its race and puts up the controls.
    // False with `error` when the race cannot be set up.
    bool Start(std::string& error);
    // One window frame of `realDt` seconds.
    void Tick(double realDt);

    bool ended() const { return ended_; }
    bool paused() const { return paused_; }
    float speed() const { return content::kReplaySpeeds[static_cast<size_t>(speed_)]; }
    // The race's figures once it has ended (redline-sim's JSON line), else empty.
    const std::string& resultJson() const { return result_; }
    bool endedEarly() const { return endedEarly_; }

    void TogglePause();
    void SetSpeed(int index);  // index into kReplaySpeeds
    void NextCamera();

  private:
    void HandleKeys();
    void ShowStatus();
    void Silence(bool quiet);
    void End();

    std::shared_ptr<const race::replay::Replay> replay_;
    std::unique_ptr<race::sim::HeadlessRace> race_;
    content::ReplayBar bar_;
    int speed_ = 1;
    bool paused_ = false;
    bool ended_ = false;
    bool endedEarly_ = false;
    bool quiet_ = false;
    double owed_ = 0;  // replay seconds the speed asks for and not yet run
    int camera_ = -1;  // the viewer's camera mount; -1 follows the replay
    std::string result_;
    std::vector<engine::Ref<engine::AudioSource>> muted_;
};

}  // namespace app
