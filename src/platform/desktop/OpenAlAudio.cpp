#include "platform/desktop/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine::desktop {
namespace {

// OpenAL Soft keeps well over this many sources; beyond it the quietest new sounds drop.
constexpr int kMaxSources = 96;

// The wave writer's settings go into a private config file that OpenAL reads when it first
// starts (ALSOFT_CONF); the driver list goes through ALSOFT_DRIVERS.
std::string WriteWaveConfig(const std::string& wavPath) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    std::filesystem::path conf = dir / ("redline-alsoft-" + std::to_string(getpid()) + ".conf");
    std::ofstream out(conf);
    out << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
           "frequency = 44100\n[wave]\nfile = "
        << std::filesystem::absolute(wavPath, ec).string() << "\n";
    return out ? conf.string() : std::string();
}

// Without a sound card ALSA and OpenAL Soft print a screenful of probing errors on the
// terminal. Unless the game runs verbose, OpenAL Soft's own log is turned off (a user's
// ALSOFT_LOGLEVEL still wins) and ALSA's error printer is replaced by a silent one; the game
// then reports a missing device itself, in one line.
void SilenceAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void QuietenAudioProbing() {
    if (Log::terminalLevel() == Log::Level::Info)
        return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // The same library OpenAL Soft loads when it probes ALSA; kept loaded for the process.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&SilenceAlsaErrors);
    }
}

}  // namespace

OpenAlAudio::~OpenAlAudio() {
    Close();
}

bool OpenAlAudio::Open(const std::string& recordPath) {
    if (!recordPath.empty()) {
        configPath_ = WriteWaveConfig(recordPath);
        if (configPath_.empty()) {
            Log::Error("desktop: cannot prepare the audio recording to " + recordPath);
            return false;
        }
        setenv("ALSOFT_CONF", configPath_.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    QuietenAudioProbing();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("desktop: no sound device; the game runs silent");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("desktop: no sound context; the game runs silent");
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    // Placement is already in the voices' gain and pan: OpenAL must not attenuate again.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    AudioSystem::Get().SetBackend(std::make_unique<OpenAlBackend>());
    return true;
}

void OpenAlAudio::Close() {
    if (context_) {
        if (AudioSystem* system = AudioSystem::Existing())
            system->SetBackend(nullptr);  // frees every source and buffer while AL is current
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(static_cast<ALCdevice*>(device_));  // finishes the wave file
        device_ = nullptr;
    }
    if (!configPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(configPath_, ec);
        configPath_.clear();
    }
}

OpenAlBackend::OpenAlBackend() {
    live_.reserve(kMaxSources);
    freeSources_.reserve(kMaxSources);
    ended_.reserve(kMaxSources);
}

OpenAlBackend::~OpenAlBackend() {
    Reset();
    for (unsigned s : freeSources_)
        alDeleteSources(1, &s);
    freeSources_.clear();
    for (auto& [clip, b] : buffers_)
        alDeleteBuffers(1, &b.id);
    buffers_.clear();
}

unsigned OpenAlBackend::BufferFor(const AudioClipPtr& clip) {
    if (!clip || clip->samples.empty() || clip->frequency <= 0)
        return 0;
    Buffer& b = buffers_[clip.get()];
    if (b.id && b.owner.lock() == clip && b.samples == clip->samples.size())
        return b.id;
    if (!b.id)
        alGenBuffers(1, &b.id);
    scratch_.resize(clip->samples.size());
    for (size_t i = 0; i < clip->samples.size(); ++i)
        scratch_[i] =
            static_cast<short>(std::lround(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(b.id, AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(scratch_.size() * sizeof(short)), clip->frequency);
    b.owner = clip;
    b.samples = clip->samples.size();
    return b.id;
}

unsigned OpenAlBackend::TakeSource() {
    if (!freeSources_.empty()) {
        unsigned s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (sourceCount_ >= kMaxSources)
        return 0;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    ++sourceCount_;
    // Each voice is panned by placing it on a unit circle around the listener's head.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    return s;
}

void OpenAlBackend::Release(Live& live) {
    alSourceStop(live.source);
    alSourcei(live.source, AL_BUFFER, 0);
    freeSources_.push_back(live.source);
    live.source = 0;
}

void OpenAlBackend::BeginFrame() {
    ++frame_;
}

void OpenAlBackend::Submit(const AudioVoice& voice) {
    auto it = live_.find(voice.id);
    bool restart = it == live_.end() || it->second.generation != voice.generation ||
                   it->second.clip != voice.clip.get();
    if (it == live_.end()) {
        unsigned buffer = BufferFor(voice.clip);
        if (!buffer)
            return;
        unsigned source = TakeSource();
        if (!source)
            return;
        it =
            live_.emplace(voice.id, Live{source, voice.generation, voice.clip.get(), frame_}).first;
    }
    Live& live = it->second;
    live.frame = frame_;
    const ALuint s = live.source;
    alSourcef(s, AL_GAIN, std::max(0.0f, voice.gain));
    alSourcef(s, AL_PITCH, std::clamp(voice.pitch, 0.01f, 10.0f));
    float pan = std::clamp(voice.pan, -1.0f, 1.0f);
    alSource3f(s, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
    alSourcei(s, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    if (restart) {
        unsigned buffer = BufferFor(voice.clip);
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(s, AL_SEC_OFFSET, std::max(0.0f, voice.time));
        alSourcePlay(s);
        live.generation = voice.generation;
        live.clip = voice.clip.get();
    } else {
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && voice.loop)  // a looping voice must never fall silent
            alSourcePlay(s);
    }
}

void OpenAlBackend::EndFrame(float /*realDt*/) {
    // A voice the audio system did not submit this frame has stopped.
    ended_.clear();
    for (auto& [id, live] : live_)
        if (live.frame != frame_)
            ended_.push_back(id);
    for (std::uint64_t id : ended_) {
        Release(live_[id]);
        live_.erase(id);
    }
    if (frame_ % 600 == 0)
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            bool inUse = false;
            for (auto& [id, live] : live_)
                inUse |= live.clip == it->first;
            if (it->second.owner.expired() && !inUse) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
}

void OpenAlBackend::Reset() {
    for (auto& [id, live] : live_)
        Release(live);
    live_.clear();
}

}  // namespace engine::desktop
