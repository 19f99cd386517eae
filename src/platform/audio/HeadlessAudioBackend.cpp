/*
 * Collects the voices submitted between BeginFrame and EndFrame and, while recording, mixes them
 * into an interleaved stereo buffer. EndFrame appends silence for the frame's real time, then Mix
 * adds each voice on top. The voices stay readable until the next BeginFrame.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"

namespace engine {

void HeadlessAudioBackend::BeginFrame() {
    voices_.clear();  // keeps its capacity: a steady frame does not allocate
}

void HeadlessAudioBackend::Submit(const AudioVoice& voice) {
    voices_.push_back(voice);
}

void HeadlessAudioBackend::EndFrame(float realDt) {
    if (!recording_ || realDt <= 0)
        return;
    // At 44100 Hz a 0.0101 s frame is 445.41 output frames: 445 are mixed and 0.41 is carried, so
    // the recording does not drift from real time.
    double exact = double(realDt) * sampleRate_ + carry_;
    // The frame time arrives as a float: a hair below a whole sample count still counts as it.
    auto frames = static_cast<size_t>(exact + 1e-4);
    // When the tolerance rounded up, the difference is slightly negative and is held at 0.
    carry_ = std::max(0.0, exact - double(frames));
    size_t first = recorded_.size() / 2;
    recorded_.resize(recorded_.size() + frames * 2, 0.0f);
    for (const auto& v : voices_)
        Mix(v, first, frames);
}

void HeadlessAudioBackend::Reset() {
    voices_.clear();
    recorded_.clear();
    recording_ = false;
    carry_ = 0;
}

const AudioVoice* HeadlessAudioBackend::VoiceOf(const AudioSource& source) const {
    for (const auto& v : voices_)
        if (v.source == &source && !v.oneShot)
            return &v;
    return nullptr;
}

int HeadlessAudioBackend::oneShotVoicesOf(const AudioSource& source) const {
    int n = 0;
    for (const auto& v : voices_)
        n += (v.source == &source && v.oneShot) ? 1 : 0;
    return n;
}

void HeadlessAudioBackend::StartRecording(int sampleRate) {
    recording_ = true;
    sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
    recorded_.clear();
    carry_ = 0;
}

void HeadlessAudioBackend::Mix(const AudioVoice& v, size_t firstFrame, size_t frames) {
    // The frequency and sample checks also keep the divisor of fmod and the index below valid.
    if (!v.clip || v.clip->samples.empty() || v.gain <= 0 || v.clip->frequency <= 0)
        return;
    const auto& samples = v.clip->samples;
    const double count = double(samples.size());
    // Equal-power panning: the centre sends 0.707 to each side.
    const double angle = (double(v.pan) + 1.0) * 0.25 * 3.14159265358979;
    const float left = v.gain * float(std::cos(angle));
    const float right = v.gain * float(std::sin(angle));
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 recorded at 44100 Hz steps by 0.5,
    // with the values between interpolated.
    const double step = double(v.pitch) * v.clip->frequency / sampleRate_;
    double pos = double(v.time) * v.clip->frequency;
    float* out = recorded_.data() + firstFrame * 2;
    for (size_t i = 0; i < frames; ++i, pos += step) {
        if (v.loop) {
            pos = std::fmod(pos, count);
            if (pos < 0)
                pos += count;
        } else if (pos < 0 || pos >= count) {
            break;
        }
        auto i0 = static_cast<size_t>(pos);
        // The last sample blends into the first in a loop, and into itself otherwise.
        size_t i1 = i0 + 1 < samples.size() ? i0 + 1 : (v.loop ? 0 : i0);
        float frac = float(pos - double(i0));
        float s = samples[i0] + (samples[i1] - samples[i0]) * frac;
        // Voices add up without a limit, so the sum can leave -1..1.
        out[2 * i] += s * left;
        out[2 * i + 1] += s * right;
    }
}

}  // namespace engine
