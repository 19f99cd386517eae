#include "platform/desktop/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/Log.h"

namespace engine::desktop {

OpenAlAudio::~OpenAlAudio() {
    Close();
}

bool OpenAlAudio::Open(const std::string& recordPath) {
    (void)recordPath;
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
    return true;
}

void OpenAlAudio::Close() {
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        context_ = nullptr;
    }
    if (device_) {
        alcCloseDevice(static_cast<ALCdevice*>(device_));
        device_ = nullptr;
    }
}

void OpenAlAudio::Update() {}

}  // namespace engine::desktop
