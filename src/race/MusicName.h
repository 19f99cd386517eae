#pragma once
// Names of the built-in clips, looked up under the sound manager's resource folder.

struct MusicName {
    static constexpr const char* BGMName = "BGM0";
    static constexpr const char* ZQ = "ZQ";
    static constexpr const char* medium_horn_0 = "medium_horn_0";
    static constexpr const char* medium_horn_1 = "medium_horn_1";
    static constexpr const char* Collsion = "Collsion";
    static constexpr const char* dq = "dq";
};
