// The sound manager and the engine sound.

#include <gtest/gtest.h>

#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/services/PreferenceStore.h"
#include "race/LineCarAudio.h"
#include "race/SoundManager.h"
#include "savedstate/SetManager.h"
#include "support/Managers.h"

namespace {

class SoundTest : public ::testing::Test {
  protected:
    // The preferences move to memory before any manager exists, so a Mute value saved elsewhere
    // cannot leak into a test. One test resets the engine again without registering the sounds a
    // second time and still expects music, so the registered clips have to outlive a reset.
    void SetUp() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::UseInMemory();
        test::DestroyManagers();
        content::RegisterRaceSounds();
    }
    void TearDown() override {
        engine::Engine::Reset();
        test::DestroyManagers();
    }
    // Ticks one frame before handing the manager back, so what it does on its first frame is over
    // when a test looks at it.
    SoundManager* Make() {
        auto* s = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
        engine::Engine::Get().Tick(1.0 / 60.0);
        return s;
    }
};

TEST_F(SoundTest, MusicStartsUnlessTheSoundIsSavedOff) {
    for (bool muted : {false, true}) {
        engine::Engine::Reset();
        test::DestroyManagers();
        // The setting is a string, not a flag, and has to be in the store before both managers are
        // built, because the music's state is checked straight after Make.
        engine::PlayerPrefs::SetString("Mute", muted ? "true" : "false");
        new SetManager();
        SoundManager* s = Make();
        EXPECT_EQ(s->isBGMPlaying(), !muted);
        s->PlayAudio("click");
        EXPECT_EQ(s->btnAudioSource->isPlaying(), !muted);
    }
}

TEST_F(SoundTest, StopThenPlayPlaysNothingUntilTheClipIsSetAgain) {
    SoundManager* s = Make();
    s->StopBGM();
    s->PlayBGM();
    EXPECT_FALSE(s->isBGMPlaying());
    s->PlayBGM("BGM0");
    EXPECT_TRUE(s->isBGMPlaying());
}

TEST_F(SoundTest, ANewInterfaceSoundCutsThePreviousOneButEffectsOverlap) {
    SoundManager* s = Make();
    // Calls without a position share btnAudioSource, so the second clip replaces the first. Calls
    // with a position leave that source alone, and no frame passes before the count, so both
    // effects are still playing.
    s->PlayAudio("ZQ");
    s->PlayAudio("click");
    EXPECT_EQ(s->btnAudioSource->clip()->name, "click");
    s->PlayAudio("ZQ", {0, 0, 0});
    s->PlayAudio("Collsion", {0, 0, 5});
    int playing = 0;
    for (auto* src : engine::FindObjectsOfType<engine::AudioSource>())
        if (src != s->btnAudioSource && src != s->musicAudioCSource && src->isPlaying())
            ++playing;
    EXPECT_EQ(playing, 2);
}

TEST_F(SoundTest, AMissingClipChangesNothing) {
    SoundManager* s = Make();
    auto before = s->musicAudioCSource->clip();
    s->PlayBGM("NoSuchClip");
    EXPECT_EQ(s->musicAudioCSource->clip(), before);
}

TEST_F(SoundTest, EnginePitchFollowsTheRevs) {
    auto* go = engine::GameObject::Create("Car");
    auto* audio = go->AddComponent<LineCarAudio>();
    // With p at 0, full revs double the pitch from 0.25 to 0.5; with revs at 1, raising p from 0
    // to 1 adds a further 1.0.
    struct Case {
        float revs, p, pitch;
    } cases[] = {{1, 0, 0.5f}, {1, 1, 1.5f}, {0, 0, 0.25f}};
    for (const Case& c : cases) {
        audio->p = c.p;
        EXPECT_NEAR(audio->PitchFor(c.revs), c.pitch, 1e-5f);
    }
}

TEST_F(SoundTest, EveryNamedClipExists) {
    for (const char* path : {"Sounds/BGM0", "Sounds/click", "Sounds/ZQ", "Sounds/medium_horn_0",
                             "Sounds/medium_horn_1", "Sounds/Collsion", "Sounds/Car_Horn2",
                             "Sounds/dq", "Audio/CC", "Sounds/Engine0"}) {
        auto clip = engine::Resources::LoadClip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->samples.size(), 100u) << path;
    }
}

}  // namespace
