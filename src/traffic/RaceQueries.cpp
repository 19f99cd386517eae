/*
 * Forwards small requests from traffic code to the map, sound, HUD and picture systems. The
 * functions keep no state and look their target up afresh on each call, so a target may appear or
 * vanish between calls.
 */
#include "traffic/RaceQueries.h"

#include "content/SelfAdsPictures.h"
#include "platform/audio/Audio.h"
#include "platform/ui/UI.h"
#include "race/LineCarAudio.h"
#include "race/LineCarControl.h"
#include "race/RaceMode.h"
#include "race/SoundManager.h"
#include "savedstate/MapManager.h"
#include "screens/GameInfoViewPresenter.h"

namespace traffic {

bool CurrentMapTypeIs(MapType type) {
    if (!MapManager::Instance || !MapManager::Instance->currentMap)
        return false;
    // Compared by number, so both enums must keep matching values: MapType::Two matches only a
    // current type of 1.
    return static_cast<int>(race::CurrentMapType()) == static_cast<int>(type);
}

void PlayAudio(const char* name) {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayAudio(name);
}

void StopEngineSound(LineCarControl& car) {
    if (car.lineCarAudio && car.lineCarAudio->source)
        car.lineCarAudio->source->Stop();
}

bool SceneIsSeen() {
    return content::DrawPictures();
}

void SetTimeBackground(engine::Color color) {
    GameInfoViewPresenter* hud = GameInfoViewPresenter::Instance.get();
    if (hud && hud->imgTimeBg)
        hud->imgTimeBg->color = color;
}

}  // namespace traffic
