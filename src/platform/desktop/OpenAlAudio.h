#pragma once
// The engine's sound through OpenAL Soft. The audio system works out what the listener hears of
// every playing sound (gain with distance rolloff, pitch with the Doppler shift, pan); this
// backend plays those voices on OpenAL sources, one per voice, from clips uploaded once.
// Opened with a file path, OpenAL's wave writer records everything to that file instead.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine::desktop {

class OpenAlAudio {
  public:
    OpenAlAudio() = default;
    ~OpenAlAudio();
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Opens the device (the wave writer when recordPath is set) and installs the backend in
    // the engine's audio system. Without a device the game runs silent; false then.
    bool Open(const std::string& recordPath = {});
    // Restores the headless backend and closes the device (a recording is complete after it).
    void Close();
    bool isOpen() const { return device_ != nullptr; }
    void Update() {}

  private:
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string configPath_;
};

// Voices on OpenAL sources. Public for tests that drive it directly.
class OpenAlBackend final : public AudioBackend {
  public:
    OpenAlBackend();
    ~OpenAlBackend() override;
    void BeginFrame() override;
    void Submit(const AudioVoice& voice) override;
    void EndFrame(float realDt) override;
    void Reset() override;

    int activeVoices() const { return static_cast<int>(live_.size()); }

  private:
    struct Live {
        unsigned source = 0;
        std::uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        long long frame = 0;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> owner;
        size_t samples = 0;
        unsigned id = 0;
    };
    unsigned BufferFor(const AudioClipPtr& clip);
    unsigned TakeSource();
    void Release(Live& live);

    std::unordered_map<std::uint64_t, Live> live_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<unsigned> freeSources_;
    std::vector<short> scratch_;
    std::vector<std::uint64_t> ended_;
    int sourceCount_ = 0;
    long long frame_ = 0;
};

}  // namespace engine::desktop
