/*
 * Runs the message window from one coroutine. The static calls forward to the window that Init
 * registered, or write to the log when there is none; ShowMessage stops a running sequence before
 * it starts a new one.
 */
#include "screens/MessageWindow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

engine::Ref<MessageWindow> MessageWindow::Instance;

namespace {

engine::Vector3 Toward(engine::Vector3 from, float target, float factor) {
    const float k = engine::Mathf::Clamp01(factor);
    return from + (engine::Vector3::one() * target - from) * k;
}

}  // namespace

void MessageWindow::Init() {
    Instance = this;
    gameObject().SetActive(false);
    transform().localScale(engine::Vector3::zero());
}

void MessageWindow::ShowMessage(const std::string& mes, float hold) {
    // This call resets hold_ to -1, so the new value must be set after it; the sequence reads it
    // only once the window has grown.
    ShowMessage(mes);
    hold_ = hold;
}

void MessageWindow::Show(const std::string& mes, float hold) {
    if (Instance)
        Instance->ShowMessage(mes, hold);
    else
        engine::Log::Info("message (no message window in this scene): " + mes);
}

void MessageWindow::ShowMessage(const std::string& mes) {
    hold_ = -1;
    if (txt)
        txt->text(mes);
    if (running_)
        StopCoroutine(running_);
    running_ = {};
    gameObject().SetActive(true);
    running_ = StartCoroutine(ShowSequence());
}

void MessageWindow::Show(const std::string& mes) {
    if (Instance)
        Instance->ShowMessage(mes);
    else
        engine::Log::Info("message (no message window in this scene): " + mes);
}

engine::Task MessageWindow::ShowSequence() {
    float t = 0;
    while (t < timeA) {
        t += engine::Time::deltaTime();
        // Each step covers part of the distance left: with timeA 0.3 and steps of 0.1 the scale
        // goes 0, 0.33, 0.78, 1.
        transform().localScale(Toward(transform().localScale(), 1.0f, t / timeA));
        co_await engine::NextFrame();
    }
    // A hold of 0 counts as set; a negative one falls back to wait.
    co_await engine::WaitForSeconds(hold_ >= 0 ? hold_ : wait);
    t = 0;
    while (t < timerV) {
        t += engine::Time::deltaTime();
        transform().localScale(Toward(transform().localScale(), 0.0f, t / timerV));
        co_await engine::NextFrame();
    }
    // Cleared so that the next message does not try to stop a finished sequence.
    running_ = {};
    gameObject().SetActive(false);
}
