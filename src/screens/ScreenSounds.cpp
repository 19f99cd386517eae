/*
 * Plays the shared button click, looking the sound manager up on each call.
 */
#include "screens/ScreenSounds.h"

#include "race/SoundManager.h"

namespace screens {

void PlayClick() {
    if (SoundManager::Instance)
        SoundManager::Instance->PlayAudio("click");
}

}  // namespace screens
