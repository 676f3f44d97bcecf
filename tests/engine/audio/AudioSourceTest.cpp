/*
 * Checks what an audio source plays, and when, against a backend that keeps a log of what it was
 * asked to do. Tests start clips on a source in an empty scene and step the engine in short
 * frames. They then compare the source's own clock, the number of playing voices and the log. A
 * source has one clip of its own, which has a time and can loop, while one-shots add voices beside
 * it that pausing and stopping also reach.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "common/OneScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using audiotest::Constant;
using Kind = AudioEvent::Kind;

namespace {

// 0.1 has no exact binary value, so clip times summed over many frames carry small rounding
// errors.
constexpr float kTolerance = 1e-4f;

class AudioSourceTest : public testing::Test {
protected:
    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine);
        source = &scene->CreateGameObject("Speaker").AddComponent<AudioSource>();
    }

    const NullAudioBackend& played() {
        // A cast to a reference throws if the engine runs on another backend, so the test fails at
        // once instead of reading a wrong object.
        return dynamic_cast<const NullAudioBackend&>(engine.audio.backend());
    }

    // Frames of 0.1 s until `seconds` have passed.
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame; a product such as 2.9999998 would otherwise be
        // cut to 2 frames.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            engine.Step(0.1f);
    }

    Engine engine{Engine::Options{}};
    Scene* scene = nullptr;
    AudioSource* source = nullptr;
    AudioClipPtr hum = Constant("hum", 1.0f);
    AudioClipPtr click = Constant("click", 0.5f);
};

}  // namespace

TEST_F(AudioSourceTest, PlayOneShotOverlapsTheClipWithoutInterruptingIt) {
    source->SetClip(hum);
    source->SetVolume(0.8f);
    source->Play();
    Run(0.3f);
    source->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, kTolerance);
    EXPECT_EQ(engine.audio.playingVoices(), 2);

    Run(0.3f);
    EXPECT_NEAR(source->time(), 0.6f, kTolerance);
    EXPECT_EQ(engine.audio.playingVoices(), 2);
    Run(0.3f);  // the click (0.5 s) is over, the hum goes on
    EXPECT_NEAR(source->time(), 0.9f, kTolerance);
    EXPECT_EQ(engine.audio.playingVoices(), 1);

    const auto& log = played().log();
    // Two entries only: the click has run out by now, and the end of a one-shot is not logged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, Kind::Play);
    EXPECT_EQ(log[0].clip, "hum");
    EXPECT_EQ(log[0].source, "Speaker");
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_EQ(log[1].kind, Kind::OneShot);
    EXPECT_EQ(log[1].clip, "click");
    // The source's volume times that of the one-shot: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(log[1].volume, 0.4f);
    EXPECT_EQ(log[1].group, AudioMixerGroup::SFX);
    // Three frames of 0.1 s had passed when the one-shot was started.
    EXPECT_EQ(log[1].frame, 3);
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndOneShotsUntilUnPause) {
    source->SetClip(hum);
    source->Play();
    Run(0.3f);
    source->PlayOneShot(click);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_EQ(engine.audio.playingVoices(), 0);
    // Longer than both clips, so voices that come back after UnPause must have been held and not
    // run out.
    Run(2.0f);
    EXPECT_NEAR(source->time(), 0.3f, kTolerance);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(engine.audio.playingVoices(), 2);
    Run(0.2f);
    EXPECT_NEAR(source->time(), 0.5f, kTolerance);
    EXPECT_EQ(played().Count(Kind::Pause, "hum"), 1);
    EXPECT_EQ(played().Count(Kind::UnPause, "hum"), 1);
}

TEST_F(AudioSourceTest, StopRewindsAndCutsOneShots) {
    source->SetClip(hum);
    source->Play();
    source->PlayOneShot(click);
    Run(0.2f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // The hum had 0.8 s left and the click 0.3 s, so the silence comes from Stop alone.
    EXPECT_EQ(engine.audio.playingVoices(), 0);
    EXPECT_EQ(played().Count(Kind::Stop, "hum"), 1);

    source->Stop();  // nothing left to stop: not logged again
    EXPECT_EQ(played().Count(Kind::Stop, "hum"), 1);
}

TEST_F(AudioSourceTest, PlayStartsAgainFromTheStartEvenWhenPaused) {
    source->SetClip(hum);
    source->Play();
    Run(0.4f);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Run(0.2f);
    // Played and paused at once: rewound and held, as a sound waiting for its moment.
    source->Play();
    // No frame passes between Play and Pause, so the clip is held at exactly 0.
    source->Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->UnPause();
    Run(0.1f);
    EXPECT_NEAR(source->time(), 0.1f, kTolerance);
}

namespace {

struct EndCase {
    bool loop;
    float pitch;
    // Seconds of engine time, while `time` below is the position within the clip.
    float elapsed;
    bool playing;
    float time;
};

class AudioSourceEnds : public AudioSourceTest, public testing::WithParamInterface<EndCase> {};

}  // namespace

// A one-second clip: a non-looping one stops at its end and rewinds, a looping one wraps, and
// pitch scales how fast the clip's time runs.
TEST_P(AudioSourceEnds, ClipTimeFollowsLoopAndPitch) {
    const EndCase c = GetParam();
    source->SetClip(hum);
    source->loop = c.loop;
    source->SetPitch(c.pitch);
    source->Play();
    Run(c.elapsed);
    EXPECT_EQ(source->isPlaying(), c.playing);
    EXPECT_NEAR(source->time(), c.time, kTolerance);
    // A clip that stops by itself logs one End. Looping clips log none, so wrapping does not count
    // as an end.
    EXPECT_EQ(played().Count(Kind::End, "hum"), c.playing ? 0 : 1);
}

// Clip time is elapsed time multiplied by pitch: 1.9 s at 0.5 gives 0.95, and 0.7 s at 2 gives
// 1.4, which wraps to 0.4. At pitch 0 the clip counts as playing but does not move. With the cap,
// 0.2 s at pitch 5 gives 0.6 instead of 1.0.
INSTANTIATE_TEST_SUITE_P(
    AudioSource, AudioSourceEnds,
    testing::Values(EndCase{false, 1.0f, 0.9f, true, 0.9f}, EndCase{false, 1.0f, 1.0f, false, 0.0f},
                    EndCase{false, 1.0f, 1.5f, false, 0.0f}, EndCase{true, 1.0f, 1.2f, true, 0.2f},
                    EndCase{true, 1.0f, 3.7f, true, 0.7f}, EndCase{false, 0.5f, 0.4f, true, 0.2f},
                    EndCase{false, 0.5f, 1.9f, true, 0.95f}, EndCase{false, 2.0f, 0.4f, true, 0.8f},
                    EndCase{false, 2.0f, 0.5f, false, 0.0f}, EndCase{true, 2.0f, 0.7f, true, 0.4f},
                    EndCase{false, 0.0f, 5.0f, true, 0.0f},
                    // pitch is capped at 3
                    EndCase{false, 5.0f, 0.2f, true, 0.6f}));

TEST_F(AudioSourceTest, AudioKeepsPlayingWhileTimeScaleIsZero) {
    source->SetClip(hum);
    source->Play();
    engine.time.SetTimeScale(0.0f);
    // The clip advances by the unscaled length of these five frames.
    Run(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, kTolerance);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOwnClipButNotOneShots) {
    source->SetClip(hum);
    source->Play();
    source->PlayOneShot(click);
    Run(0.2f);
    source->SetClip(Constant("tune", 2.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // The click still has 0.3 s to go and is the one voice left; changing the clip does not touch
    // it.
    EXPECT_EQ(engine.audio.playingVoices(), 1);
    source->Play();
    EXPECT_EQ(played().log().back().clip, "tune");
}

TEST_F(AudioSourceTest, SetTimeMovesAPlayingClipOnly) {
    source->SetClip(hum);
    source->SetTime(0.5f);  // stopped: ignored, Play starts at 0
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->SetTime(0.75f);
    EXPECT_NEAR(source->time(), 0.75f, kTolerance);
    // 0.75 s plus 0.3 s passes the 1 s end; without the move the hum would still be playing here.
    Run(0.3f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    LogCapture capture(engine.log);
    source->SetClip(hum);
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(click);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.audio.playingVoices(), 0);
    // One warning for Play and one for PlayOneShot; neither call reaches the backend.
    EXPECT_EQ(capture.Count(Log::Level::Warning), 2);
    EXPECT_TRUE(played().log().empty());
}

TEST_F(AudioSourceTest, DeactivationStopsEverythingAndPlayOnAwakeStartsAgain) {
    source->SetClip(hum);
    // Set while the source is already awake, so it matters only at the next activation.
    source->playOnAwake = true;
    source->Play();
    source->PlayOneShot(click);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.audio.playingVoices(), 0);
    EXPECT_EQ(engine.audio.sourceCount(), 0);

    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // One entry from the call above and one from the reactivation.
    EXPECT_EQ(played().Count(Kind::Play, "hum"), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsForTheObjectToWake) {
    GameObject& go = scene->CreateGameObject("Radio");
    // Deactivated before the source is added, so that clip, flag and group are all set by the time
    // it wakes.
    go.SetActive(false);
    auto& radio = go.AddComponent<AudioSource>();
    radio.SetClip(hum);
    radio.playOnAwake = true;
    radio.outputAudioMixerGroup = AudioMixerGroup::Music;
    EXPECT_FALSE(radio.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(radio.isPlaying());
    EXPECT_EQ(played().log().back().group, AudioMixerGroup::Music);
}

TEST_F(AudioSourceTest, ADestroyedSourceLeavesTheSystemWithItsOneShots) {
    source->SetClip(hum);
    source->Play();
    source->PlayOneShot(click);
    engine.scenes.Destroy(source->gameObject());
    // Both clips last longer than this one frame, so the count of 0 comes from the destruction.
    engine.Step(0.1f);
    EXPECT_EQ(engine.audio.sourceCount(), 0);
    EXPECT_EQ(engine.audio.playingVoices(), 0);
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClamped) {
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(-0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // Pitch ends at 0 below, so a clip can stand still but not run backwards.
    source->SetPitch(-1.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 0.0f);
}
