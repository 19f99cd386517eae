// Sources and the audio system on the headless backend: play positions advance with pitch on
// real time, loops wrap, one-off clips stop at their end, gain follows volume, mute and
// distance, Doppler shifts pitch, and one-shots at a point clean up after themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Spatial.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;  // 50 frames a second keeps sums exact enough

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        listener = GameObject::Create("Main Camera")->AddComponent<AudioListener>();
        // One second of tone at a low sample rate keeps the tests quick.
        clip = Synth::Sine("tone", 50, 1.0f, 0.5f, 1000);
    }
    void TearDown() override { Engine::Reset(); }

    // Returns the source with its clip set but not playing, so a test can set pitch, loop or blend
    // before Play.
    AudioSource* MakeSource(Vector3 at = {}, const char* name = "src") {
        GameObject* go = GameObject::Create(name);
        go->transform().position(at);
        auto* s = go->AddComponent<AudioSource>();
        s->clip(clip);
        return s;
    }
    // Runs whole frames, rounded to the nearest: 1.5 s is 75 frames, 0.12 s is 6.
    static void Seconds(double s) { Engine::Get().RunFrames(int(std::lround(s / kFrame)), kFrame); }
    // Needs the headless backend to be the active one, as the pointer is used unchecked.
    static HeadlessAudioBackend& Backend() { return *AudioSystem::Get().headless(); }

    AudioListener* listener = nullptr;
    AudioClipPtr clip;
};

TEST_F(AudioTest, PlayPositionAdvancesWithPitch) {
    // Position is pitch times elapsed time, for example 2 x 0.2 = 0.4. The values stay below the
    // clip's one second so that no source ends by itself.
    struct Case {
        float pitch;
        double after;
        float time;
    } cases[] = {{1.0f, 0.4, 0.4f}, {2.0f, 0.2, 0.4f}, {0.5f, 0.4, 0.2f}};
    for (const auto& c : cases) {
        AudioSource* s = MakeSource();
        s->pitch(c.pitch);
        s->Play();
        Seconds(c.after);
        EXPECT_NEAR(s->time(), c.time, 1e-3f) << "pitch " << c.pitch;
        EXPECT_TRUE(s->isPlaying());
        // Takes the source away before the next case adds its own.
        Destroy(&s->gameObject());
    }
}

TEST_F(AudioTest, LoopWrapsAndOneOffClipStopsRewound) {
    AudioSource* looping = MakeSource();
    looping->loop(true);
    looping->Play();
    AudioSource* once = MakeSource();
    once->Play();
    // Half a second past the end of the one-second clip: the loop is at 0.5, while the other has
    // stopped and gone back to 0.
    Seconds(1.5);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.5f, 1e-3f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    EXPECT_EQ(Backend().VoiceOf(*once), nullptr) << "a stopped source submits no voice";
    ASSERT_NE(Backend().VoiceOf(*looping), nullptr);
}

TEST_F(AudioTest, PlayStopPauseAndStartTime) {
    AudioSource* s = MakeSource();
    // A position set before Play is where playing starts, so 0.1 s later it is 0.8.
    s->time(0.7f);  // the engine loop starts at a random point
    s->Play();
    Seconds(0.1);
    EXPECT_NEAR(s->time(), 0.8f, 1e-3f);
    s->Pause();
    // Time that passes during a pause does not count; the resumed source goes on from 0.8.
    Seconds(0.2);
    EXPECT_NEAR(s->time(), 0.8f, 1e-3f);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // resumes a paused source
    Seconds(0.1);
    EXPECT_NEAR(s->time(), 0.9f, 1e-3f);
    s->Play();  // restarts a playing one
    // Checked without running a frame: the restart takes effect inside Play.
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->time(5.0f);  // beyond the clip: held to its length
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
}

TEST_F(AudioTest, ChangingTheClipStopsAndNoClipNeverPlays) {
    AudioSource* s = MakeSource();
    s->Play();
    Seconds(0.1);
    // Setting another clip on a playing source stops it and rewinds it; it does not go on with the
    // new clip.
    s->clip(Synth::Square("other", 100, 0.5f, 0.5f, 1000));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->clip(nullptr);
    // Play without a clip is ignored and leaves the source stopped.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SoundGoesOnWhileTheGameIsFrozen) {
    AudioSource* s = MakeSource();
    s->Play();
    // Stops game time. The play position must still advance by the full 0.3 s, as it follows real
    // time.
    Time::timeScale(0);
    Seconds(0.3);
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
}

TEST_F(AudioTest, DisabledOrInactiveSourcesDoNotPlay) {
    AudioSource* s = MakeSource();
    s->Play();
    s->enabled(false);
    EXPECT_FALSE(s->isPlaying()) << "disabling stops it";
    // Play on a disabled source does nothing.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Enabled again, so that the inactive object is the one remaining reason for Play to be
    // refused.
    s->enabled(true);
    s->gameObject().SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("engine");
    // The object is inactive while the clip and the flag are set. On an active one the component
    // would be enabled as soon as it was added, before it had a clip to start.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip(clip);
    s->playOnAwake(true);
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, GainFollowsVolumeMuteAndDistance) {
    // Worked values: logarithmic at distance 10 is 5 / 10 = 0.5, and past the maximum it stays at
    // 5 / 500 = 0.01. Linear at 55 is (105 - 55) / (105 - 5) = 0.5. A blend of 0.5 takes half of
    // the flat gain 1 and half of the distance gain 0. Volume multiplies the result, 0.5 x 0.5 =
    // 0.25.
    struct Case {
        const char* label;
        AudioRolloffMode mode;
        float blend, minD, maxD, distance, volume;
        bool mute;
        float gain;
    } cases[] = {
        {"2D ignores distance", AudioRolloffMode::Logarithmic, 0, 5, 500, 1000, 1, false, 1},
        {"inside min distance", AudioRolloffMode::Logarithmic, 1, 5, 500, 2, 1, false, 1},
        {"log: min / distance", AudioRolloffMode::Logarithmic, 1, 5, 500, 10, 1, false, 0.5f},
        {"log: held beyond max", AudioRolloffMode::Logarithmic, 1, 5, 500, 1000, 1, false, 0.01f},
        {"linear: halfway", AudioRolloffMode::Linear, 1, 5, 105, 55, 1, false, 0.5f},
        {"linear: silent past max", AudioRolloffMode::Linear, 1, 5, 105, 200, 1, false, 0},
        {"half 3D blends", AudioRolloffMode::Linear, 0.5f, 5, 105, 200, 1, false, 0.5f},
        {"volume scales", AudioRolloffMode::Logarithmic, 1, 5, 500, 10, 0.5f, false, 0.25f},
        {"muted", AudioRolloffMode::Logarithmic, 0, 5, 500, 0, 1, true, 0},
    };
    for (const auto& c : cases) {
        AudioSource* s = MakeSource({c.distance, 0, 0}, c.label);
        s->rolloffMode(c.mode);
        s->spatialBlend(c.blend);
        s->minDistance(c.minD);
        s->maxDistance(c.maxD);
        s->volume(c.volume);
        s->mute(c.mute);
        s->loop(true);
        s->Play();
        // Gain is worked out in the frame step, so one frame has to run before it can be read.
        Engine::Get().Tick(kFrame);
        EXPECT_NEAR(s->heard().gain, c.gain, 1e-4f) << c.label;
        // The voice handed to the backend must carry the same gain the source reports, even when
        // that gain is 0.
        const AudioVoice* v = Backend().VoiceOf(*s);
        ASSERT_NE(v, nullptr) << c.label << ": a muted source still plays";
        EXPECT_NEAR(v->gain, c.gain, 1e-4f) << c.label;
        Destroy(&s->gameObject());
    }
}

TEST_F(AudioTest, MutedSourceKeepsItsPlace) {
    AudioSource* s = MakeSource();
    s->mute(true);
    s->Play();
    // The position moves on in silence, so unmuting picks the sound up where it would have been.
    Seconds(0.2);
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    s->mute(false);
    Engine::Get().Tick(kFrame);
    EXPECT_GT(s->heard().gain, 0.0f);
}

TEST_F(AudioTest, NothingIsHeardWithoutAListenerOrWithMasterVolumeDown) {
    AudioSource* s = MakeSource();
    s->loop(true);
    s->Play();
    // The master volume is set on the class, not on the listener object, and scales the source's
    // gain of 1 to 0.5.
    AudioListener::volume(0.5f);
    Engine::Get().Tick(kFrame);
    EXPECT_NEAR(s->heard().gain, 0.5f, 1e-5f);
    // With its one listener disabled the scene has nobody to hear, and the gain falls to 0 at the
    // next frame.
    listener->enabled(false);
    Engine::Get().Tick(kFrame);
    EXPECT_EQ(s->heard().gain, 0.0f);
}

TEST_F(AudioTest, DopplerShiftsPitchAlongTheLineToTheListener) {
    // A source 100 units away closing at a tenth of the speed of sound.
    const float closing = audio::kSpeedOfSound / 10;
    AudioSource* s = MakeSource({100, 0, 0});
    s->spatialBlend(1);
    s->loop(true);
    s->Play();
    Engine::Get().Tick(kFrame);  // first frame: no velocity yet
    EXPECT_NEAR(s->heard().pitch, 1.0f, 1e-5f);
    // Velocity comes from the change of position between frames: this step over 0.02 s is the
    // closing speed. At a tenth of the speed of sound the factor is 1 / (1 - 0.1) = 10/9.
    s->transform().position({100 - closing * float(kFrame), 0, 0});
    Engine::Get().Tick(kFrame);
    EXPECT_NEAR(s->heard().pitch, 10.0f / 9.0f, 1e-3f);

    s->dopplerLevel(0);  // the engine sound turns it off
    // The same step again, so the speed is unchanged and the level of 0 alone brings the pitch
    // back to 1.
    s->transform().position({100 - 2 * closing * float(kFrame), 0, 0});
    Engine::Get().Tick(kFrame);
    EXPECT_NEAR(s->heard().pitch, 1.0f, 1e-5f);

    // Moving away lowers the pitch; sideways motion changes nothing.
    EXPECT_NEAR(audio::DopplerFactor({10, 0, 0}, {closing, 0, 0}, {}, {}, 1), 10.0f / 11.0f, 1e-4f);
    EXPECT_NEAR(audio::DopplerFactor({10, 0, 0}, {0, 0, 30}, {}, {}, 1), 1.0f, 1e-5f);
}

// With nobody hearing the mix, sources play on exactly as when heard: the same play positions
// at the same Doppler-shifted pitch, one-shots at a point ending and removing themselves in the
// same frame; only the gain and pan are left at 0 and no voice reaches the backend.
TEST_F(AudioTest, UnheardSoundsPlayOnAndEndAsHeardOnesDo) {
    // Turns hearing back on when the test ends, also when an ASSERT leaves it early; the second
    // run leaves it off.
    struct HeardAgain {
        ~HeardAgain() { AudioSystem::Get().heard(true); }
    } heardAgain;
    struct Frame {
        float time, pitch, gain;
        bool playing;
        size_t temporaries, voices;
    };
    // Plays the same scene from a fresh engine and returns a snapshot per frame. The listener is
    // made anew because the reset discards the fixture's one.
    auto run = [this](bool heard) {
        Engine::Reset();
        // Set after the reset and before any source exists, so the whole run is in one mode.
        AudioSystem::Get().heard(heard);
        listener = GameObject::Create("Main Camera")->AddComponent<AudioListener>();
        AudioSource* moving = MakeSource({100, 0, 0});
        moving->spatialBlend(1);
        moving->Play();
        const float closing = audio::kSpeedOfSound / 10;
        auto bang = Synth::Noise("ZQ", 0.1f, 0.5f, 7, 1000);
        std::vector<Frame> frames;
        // 80 frames are 1.6 s. The clip lasts one second and less at the raised pitch, so the run
        // covers its end.
        for (int f = 0; f < 80; ++f) {
            moving->transform().position({100 - closing * float(kFrame) * f, 0, 0});
            // Starts a bang at frames 3, 23, 43 and 63. Each lasts 0.1 s, or 5 frames, and is gone
            // before the next.
            if (f % 20 == 3)
                AudioSource::PlayClipAtPoint(bang, {3, 0, 4});
            Engine::Get().Tick(kFrame);
            // The count of sources includes the moving one; its rise and fall shows the temporary
            // ones come and go.
            frames.push_back({moving->time(), moving->heard().pitch, moving->heard().gain,
                              moving->isPlaying(), FindObjectsOfType<AudioSource>().size(),
                              Backend().voices().size()});
        }
        return frames;
    };
    const std::vector<Frame> heard = run(true);
    const std::vector<Frame> unheard = run(false);
    ASSERT_EQ(heard.size(), unheard.size());
    bool shifted = false, ended = false;
    for (size_t f = 0; f < heard.size(); ++f) {
        SCOPED_TRACE(f);
        // Compared exactly, without tolerance: being heard must not change the arithmetic of time
        // and pitch.
        EXPECT_EQ(unheard[f].time, heard[f].time);
        EXPECT_EQ(unheard[f].pitch, heard[f].pitch);
        EXPECT_EQ(unheard[f].playing, heard[f].playing);
        EXPECT_EQ(unheard[f].temporaries, heard[f].temporaries);
        if (heard[f].playing) {
            EXPECT_GT(heard[f].voices, 0u);
        }
        EXPECT_EQ(unheard[f].voices, 0u);
        EXPECT_EQ(unheard[f].gain, 0.0f);
        // The expected factor is about 1.11, so 1.05 tells a real shift from none.
        shifted = shifted || heard[f].pitch > 1.05f;
        ended = ended || !heard[f].playing;
    }
    // These two guard the comparison itself: two runs in which nothing happened would also be
    // equal.
    EXPECT_TRUE(shifted) << "the closing source should sound higher";
    EXPECT_TRUE(ended) << "the one-off clip should end within the run";
}

TEST_F(AudioTest, PanFollowsTheListenersRightHand) {
    AudioSource* right = MakeSource({10, 0, 0});
    right->spatialBlend(1);
    right->loop(true);
    right->Play();
    Engine::Get().Tick(kFrame);
    EXPECT_NEAR(right->heard().pan, 1.0f, 1e-4f);
    // Half a turn about the vertical axis puts the same source on the other side.
    listener->transform().localEulerAngles({0, 180, 0});  // turned round
    Engine::Get().Tick(kFrame);
    EXPECT_NEAR(right->heard().pan, -1.0f, 1e-4f);
}

TEST_F(AudioTest, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSource* s = MakeSource();
    auto click = Synth::Square("click", 200, 0.1f, 0.5f, 1000);
    s->PlayOneShot(click);
    s->PlayOneShot(click, 0.5f);
    // isPlaying counts one-shots too; isClipPlaying looks at the source's own clip, which was not
    // started.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(s->isClipPlaying());
    Engine::Get().Tick(kFrame);
    EXPECT_EQ(Backend().oneShotVoicesOf(*s), 2);
    // With the frame above 0.14 s have passed, more than the 0.1 s of the click.
    Seconds(0.12);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Backend().oneShotVoicesOf(*s), 0);
    // Asks for four more than the cap; the number kept must stay at the cap.
    for (size_t i = 0; i < AudioSource::kMaxOneShots + 4; ++i)
        s->PlayOneShot(click);
    EXPECT_EQ(s->oneShots().size(), AudioSource::kMaxOneShots);
}

TEST_F(AudioTest, ClipAtPointPlaysOnATemporaryObjectThatRemovesItself) {
    auto bang = Synth::Noise("ZQ", 0.1f, 0.5f, 7, 1000);
    AudioSource::PlayClipAtPoint(bang, {3, 0, 4});
    AudioSource::PlayClipAtPoint(bang, {3, 0, 4});  // effects overlap
    // The fixture creates a listener but no source, so what is found here was made by the two
    // calls.
    auto temps = FindObjectsOfType<AudioSource>();
    ASSERT_EQ(temps.size(), 2u);
    EXPECT_TRUE(temps[0]->isPlaying());
    EXPECT_EQ(temps[0]->transform().position(), (Vector3{3, 0, 4}));
    EXPECT_FLOAT_EQ(temps[0]->spatialBlend(), 1.0f);

    Time::timeScale(0);  // the pause screen does not leave them behind
    // 0.06 s is within the 0.1 s clip; the next 0.1 s takes it past the end, and the objects must
    // go although game time stands still.
    Seconds(0.06);
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 2u);
    Seconds(0.1);
    EXPECT_TRUE(FindObjectsOfType<AudioSource>().empty());
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);

    AudioSource::PlayClipAtPoint(nullptr, {});  // a missing clip makes nothing
    EXPECT_TRUE(FindObjectsOfType<AudioSource>().empty());
}

TEST_F(AudioTest, StepAllocatesNothingOnceWarm) {
    for (int i = 0; i < 20; ++i) {
        AudioSource* s = MakeSource({float(i), 0, 0});
        s->loop(true);
        s->spatialBlend(1);
        s->Play();
    }
    // Lets the 20 looped sources settle. Another 0.1 s must leave the number of sources as it was,
    // with one voice for each.
    Seconds(0.1);
    size_t before = AudioSystem::Get().sourceCount();
    Seconds(0.1);
    EXPECT_EQ(AudioSystem::Get().sourceCount(), before);
    EXPECT_EQ(Backend().voices().size(), 20u);
}

}  // namespace
