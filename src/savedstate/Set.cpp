/*
 * Holds the player's settings in memory and saves each change as it is made. The constructor
 * supplies a default for each key with no saved value. Later reads use the fields alone, so a
 * change must go through a setter to be kept.
 */
#include "savedstate/Set.h"

#include "savedstate/PrefsStore.h"

Set::Set()
    : mute(PrefsStore::GetBool(kMuteKey, false)),
      useMirrors(PrefsStore::GetBool(kMirrorsKey, false)),
      controlType(PrefsStore::GetInt(kControlKey, kDefaultControlType)),
      cameraPoint(PrefsStore::GetInt(kCameraKey, 0)) {}

void Set::Mute(bool value) {
    mute = value;
    PrefsStore::SetBool(kMuteKey, value);
    PrefsStore::Flush();
}

void Set::UseMirrors(bool value) {
    useMirrors = value;
    PrefsStore::SetBool(kMirrorsKey, value);
    PrefsStore::Flush();
}

void Set::ControlType(int value) {
    controlType = value;
    PrefsStore::SetInt(kControlKey, value);
    PrefsStore::Flush();
}

void Set::CameraPoint(int value) {
    cameraPoint = value;
    PrefsStore::SetInt(kCameraKey, value);
    PrefsStore::Flush();
}
