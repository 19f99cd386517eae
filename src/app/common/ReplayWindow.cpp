/*
 * Plays a recorded race in the window by stepping a HeadlessRace at the viewer's pace. Start must
 * succeed before Tick is called, since it creates the race and the control bar. Each Tick reads
 * the keys, adds the scaled real time to a balance and runs replay frames until that balance is
 * used up. Buttons and keys go through the same methods, which change the pause, speed and camera
 * state and refresh the status text where it is affected. When the race has no more steps, End
 * prints the result and leaves the window standing silent.
 */
#include "common/ReplayWindow.h"

#include <cstdio>
#include <iostream>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "race/GameMgr.h"
#include "screens/RaceKeys.h"

namespace app {
namespace {

using engine::KeyCode;
namespace Input = engine::Input;

// A slow machine catches up at most this many replay frames per window frame.
constexpr int kMaxFramesPerTick = 32;

void OnClick(engine::Button* button, std::function<void()> action) {
    if (button)
        button->onClick.AddListener(std::move(action));
}

}  // namespace

ReplayWindow::ReplayWindow(std::shared_ptr<const race::replay::Replay> replay)
    : replay_(std::move(replay)) {}

ReplayWindow::~ReplayWindow() = default;

bool ReplayWindow::Start(std::string& error) {
    race::sim::PrepareReplayProfile(replay_->setup);
    race_ = std::make_unique<race::sim::HeadlessRace>(race::sim::OptionsOf(replay_));
    if (!race_->Start(error))
        return false;
    // The race answers the replay, not the keyboard or the mouse.
    for (RaceKeys* keys : engine::FindObjectsOfType<RaceKeys>(true))
        keys->enabled(false);
    bar_ = content::BuildReplayBar();
    OnClick(bar_.pause, [this] { TogglePause(); });
    // Each listener captures its own copy of i. The listeners also hold this, so the window must
    // outlive any click on the bar.
    for (int i = 0; i < 4; ++i)
        OnClick(bar_.speeds[static_cast<size_t>(i)], [this, i] { SetSpeed(i); });
    OnClick(bar_.camera, [this] { NextCamera(); });
    ShowStatus();
    return true;
}

void ReplayWindow::TogglePause() {
    // After the end a toggle is ignored, so the sounds End muted stay muted.
    if (ended_)
        return;
    paused_ = !paused_;
    Silence(paused_);
    ShowStatus();
}

void ReplayWindow::SetSpeed(int index) {
    if (index < 0 || index >= static_cast<int>(content::kReplaySpeeds.size()))
        return;
    speed_ = index;
    ShowStatus();
}

void ReplayWindow::NextCamera() {
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr || mgr->cameraParent.empty())
        return;
    // A negative camera_ means the viewer has not chosen yet, so the first change starts from the
    // race's current camera. With four cameras, index 3 wraps to 0.
    const int current = camera_ >= 0 ? camera_ : mgr->currentCameraParentIndex;
    camera_ = (current + 1) % static_cast<int>(mgr->cameraParent.size());
    mgr->tran = mgr->cameraParent[static_cast<size_t>(camera_)];
}

// Mutes the race's sounds while the replay stands still; only those it muted are given back.
void ReplayWindow::Silence(bool quiet) {
    // A repeated call must not gather again: the sources are already muted, and muted_ has to keep
    // the first list until it is given back.
    if (quiet == quiet_)
        return;
    quiet_ = quiet;
    if (quiet) {
        for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>(true))
            if (!s->mute()) {
                s->mute(true);
                muted_.emplace_back(s);
            }
        return;
    }
    // A source may have been destroyed while the replay stood still, so each reference is tested
    // first.
    for (engine::Ref<engine::AudioSource>& s : muted_)
        if (s)
            s->mute(false);
    muted_.clear();
}

void ReplayWindow::ShowStatus() {
    if (!bar_.status)
        return;
    std::string text;
    if (ended_ && endedEarly_)
        text = "THE FILE IS CUT SHORT:\nTHE REPLAY ENDS HERE";
    else if (ended_)
        text = "END OF THE REPLAY";
    else if (paused_)
        text = "REPLAY PAUSED";
    else
        text = std::string("REPLAY ") + content::kReplaySpeedLabels[static_cast<size_t>(speed_)];
    bar_.status->text(text);
    if (engine::Transform* label = bar_.pause ? bar_.pause->transform().Find("Text") : nullptr)
        if (auto* t = label->gameObject().GetComponent<engine::Text>())
            t->text(paused_ ? "PLAY" : "PAUSE");
    // The button of the current speed is disabled, which also marks it as the chosen one.
    for (size_t i = 0; i < bar_.speeds.size(); ++i)
        if (bar_.speeds[i])
            bar_.speeds[i]->interactable = static_cast<int>(i) != speed_;
}

void ReplayWindow::HandleKeys() {
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::P))
        TogglePause();
    const KeyCode speeds[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
    for (int i = 0; i < 4; ++i)
        if (Input::GetKeyDown(speeds[i]))
            SetSpeed(i);
    if (Input::GetKeyDown(KeyCode::C))
        NextCamera();
    if (Input::GetKeyDown(KeyCode::Escape))
        engine::Engine::Get().Quit();
}

void ReplayWindow::End() {
    // Set before ShowStatus, which picks its text by it, and it stops later ticks from stepping
    // the race.
    ended_ = true;
    const race::sim::RaceResult& r = race_->Result();
    endedEarly_ = r.replayEndedEarly;
    result_ = race::sim::ToJson(race_->options(), r);
    // Standard output gets only the JSON result; the note about a truncated file goes to standard
    // error, so the output can still be parsed.
    std::cout << result_ << std::endl;
    if (endedEarly_)
        std::cerr << "redline: the replay is truncated: it ends after frame " << replay_->Frames()
                  << ", and the race was played to there\n";
    Silence(true);
    ShowStatus();
}

void ReplayWindow::Tick(double realDt) {
    // Keys come first, so a pause or a new speed already applies to this tick.
    HandleKeys();
    // Stays false also when the balance is still negative and no step is due. Uncleared edges
    // would then let one press of Space toggle the pause twice.
    bool ticked = false;
    if (!paused_ && !ended_) {
        // With speed() at 2, a tick of 0.05 s adds 0.1 s; replay frames of 0.016 s then take seven
        // steps and leave -0.012 s, which the next tick pays off first.
        owed_ += realDt * speed();
        for (int n = 0; owed_ > 0 && n < kMaxFramesPerTick; ++n) {
            if (!race_->Step()) {
                End();
                break;
            }
            ticked = true;
            owed_ -= race_->LastFrameTime();
            // Applied again after each step, so a camera switch made by the race does not displace
            // the viewer's choice.
            if (GameMgr* mgr = GameMgr::Instance;
                mgr && camera_ >= 0 && camera_ < static_cast<int>(mgr->cameraParent.size()))
                mgr->tran = mgr->cameraParent[static_cast<size_t>(camera_)];
        }
        if (owed_ > 0)
            owed_ = 0;  // what a slow machine could not run is dropped, not owed
    }
    // The engine's frame clears the keys' edges; without one they are cleared here.
    if (!ticked)
        Input::detail::EndFrame();
}

}  // namespace app
