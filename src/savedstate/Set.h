#pragma once
// The player's settings. Read once when built; every setter writes its key and saves at once.

class Set {
  public:
    Set();

    bool Mute() const { return mute; }
    void Mute(bool value);
    bool UseMirrors() const { return useMirrors; }
    void UseMirrors(bool value);
    int ControlType() const { return controlType; }
    void ControlType(int value);
    int CameraPoint() const { return cameraPoint; }
    void CameraPoint(int value);

    bool mute = false;                      // all game sound off
    bool useMirrors = false;                // rear-view mirror cameras on
    int controlType = kDefaultControlType;  // 0 tilt, 1 on-screen buttons, 2 steering wheel
    int cameraPoint = 0;                    // chase-camera mount index

    // The scheme with no saved choice. The game runs on desktops, windowed or headless, where
    // there is no phone to tilt: the on-screen buttons, which the arrow keys press.
    static constexpr int kDefaultControlType = 1;

    static constexpr const char* kMuteKey = "Mute";
    static constexpr const char* kMirrorsKey = "STR_MIRRORS";
    static constexpr const char* kControlKey = "STR_CONTROL";
    static constexpr const char* kCameraKey = "STR_CAMERA";
};
