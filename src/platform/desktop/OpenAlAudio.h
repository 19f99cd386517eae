#pragma once
// The engine's sound through OpenAL Soft. Opened with a file path, OpenAL's wave writer records
// everything the game plays to that file instead of the sound card.

#include <string>

namespace engine::desktop {

class OpenAlAudio {
  public:
    OpenAlAudio() = default;
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Opens the device (the wave writer when recordPath is set). Without a device the game
    // runs silent; false then.
    bool Open(const std::string& recordPath = {});
    void Close();
    bool isOpen() const { return device_ != nullptr; }
    // Follows the engine's sources and listener; once per frame after the engine's tick.
    void Update();

  private:
    void* device_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::desktop
