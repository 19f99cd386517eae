/*
 * Shows three objects in turn, one second each, then sets GameMgr's start flag. The coroutine
 * begun in Start only marks itself done; LateUpdate does the switching off.
 */
#include "screens/UIGameStart.h"

#include "platform/core/Time.h"
#include "race/GameMgr.h"

void UIGameStart::Start() {
    engine::Time::timeScale(1.0f);
    StartCoroutine(CountDown());
}

void UIGameStart::ShowOnly(engine::GameObject* g) {
    for (engine::GameObject* each : {g1, g2, g3})
        if (each)
            each->SetActive(each == g);
}

engine::Task UIGameStart::CountDown() {
    ShowOnly(g1);
    co_await engine::WaitForSeconds(1.0f);
    ShowOnly(g2);
    co_await engine::WaitForSeconds(1.0f);
    ShowOnly(g3);
    co_await engine::WaitForSeconds(1.0f);
    if (GameMgr::Instance)
        GameMgr::Instance->start = true;
    // Set even without a GameMgr, so the count-down still leaves the screen.
    done_ = true;
}

void UIGameStart::LateUpdate() {
    // Deactivated outside the count-down task, which must not stop itself while running.
    if (done_)
        gameObject().SetActive(false);
}
