/*
 * Samples the live race into a result: the clock is settled first, then events are stamped once
 * with its time while the top speed only rises.
 */
#include "race/sim/RaceFigures.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "race/GameMgr.h"
#include "race/GamePlay.h"
#include "race/LineCarControl.h"
#include "race/sim/HeadlessRace.h"
#include "traffic/PoliceCar.h"

namespace race::sim {

double RaceClock::Now() const {
    const double now = engine::Time::time();
    // Before the start is noted, a scene loaded at 10 reads -2 at 11.
    return countDownEnd ? now - *countDownEnd : now - sceneStart - kCountDownSeconds;
}

void NoteRaceFigures(RaceClock& clock, RaceResult& result) {
    GameMgr* mgr = GameMgr::Instance;
    if (!mgr)
        return;
    if (mgr->start && !clock.countDownEnd)
        clock.countDownEnd = engine::Time::time();
    // Read after the start is noted, so a crash seen in that same step is stamped 0, not the
    // estimate.
    const double t = clock.Now();
    if (LineCarControl* car = mgr->lineCarControl.get())
        result.topSpeedKmh = std::max(result.topSpeedKmh, static_cast<double>(car->CurrentSpeed()));
    if (!result.policeJoinedAt)
        if (GamePlay* play = GamePlay::Instance.get();
            play && play->policeCar && play->policeCar->gameObject().activeSelf())
            result.policeJoinedAt = t;
    if (mgr->over && !result.crashAt)
        result.crashAt = t;
}

}  // namespace race::sim
