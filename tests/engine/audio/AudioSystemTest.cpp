/*
 * Checks the numbers that come out of the audio mixer, using short clips whose sample values are
 * known. A test creates sources in an empty scene and starts them, then either pulls frames
 * directly with engine.audio.Mix or installs a CapturingBackend and lets engine.Step push frames
 * to it. One Mix call continues where the last one stopped, so the order of play, pause and mix
 * calls decides the expected values. Voices are summed, so a voice left over from an earlier step
 * of a test would change the later sums.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AudioTestClips.h"
#include "common/OneScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using audiotest::Constant;
using audiotest::kRate;
using audiotest::Samples;

namespace {

// Clips hold 16-bit samples: one step is about 3e-5.
constexpr float kTolerance = 1e-4f;

// A device stand-in: asks for a format and keeps every frame it is handed.
class CapturingBackend : public AudioBackend {
public:
    explicit CapturingBackend(AudioFormat f) : format_(f) {}
    AudioFormat format() const override { return format_; }
    void Submit(std::span<const float> samples) override {
        // Counts samples, not frames: a stereo submit of 10 frames is stored as 20.
        submits.push_back(static_cast<int>(samples.size()));
        received.insert(received.end(), samples.begin(), samples.end());
    }
    void OnEvent(const AudioEvent&) override {}

    std::vector<int> submits;
    std::vector<float> received;

private:
    AudioFormat format_;
};

// GoogleTest builds a new fixture for each test, so voices, bus gains and the pause flag do not
// carry over between tests.
class AudioSystemTest : public testing::Test {
protected:
    void SetUp() override { scene = &testutil::LoadEmptyScene(engine); }

    // Each call adds a new object, so several sources can sound together. The scene keeps the
    // component; the caller only borrows the reference. A null clip will do for a source that
    // plays nothing but one-shots.
    AudioSource& Source(AudioClipPtr clip, AudioMixerGroup group = AudioMixerGroup::SFX,
                        float volume = 1.0f) {
        auto& s = scene->CreateGameObject("Source").AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        s.outputAudioMixerGroup = group;
        s.SetVolume(volume);
        return s;
    }

    std::vector<float> Mix(int frames, int channels = 1, int rate = kRate) {
        // 99 is far outside the range of -1 to 1, so a sample that Mix leaves unwritten shows as a
        // mismatch. Expected zeros thus prove that silence is written too.
        std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
        engine.audio.Mix(out, {rate, channels});
        return out;
    }

    static void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
        // Leaves the helper on a size mismatch, before the loop could read past the end of got.
        // The calling test still goes on.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], kTolerance) << "sample " << i;
    }

    Engine engine{Engine::Options{}};
    Scene* scene = nullptr;
};

// Bus gains in decibels and the sample wanted in each mixed frame. A gain is the factor
// 10^(dB/20): -20 gives 0.1, -6.0206 gives 0.5, and -80 gives 0.0001, which at these levels is
// within the tolerance of silence.
struct BusCase {
    float musicDecibels;
    float effectsDecibels;
    float mixed;
};

class AudioSystemBuses : public AudioSystemTest, public testing::WithParamInterface<BusCase> {};

}  // namespace

// Music at 0.25 and effects at 0.5 × volume 0.5 meet in the mix through their bus gains.
TEST_P(AudioSystemBuses, MixSumsVoicesThroughTheirBusGains) {
    const BusCase c = GetParam();
    Source(Constant("music", 1.0f, 0.25f), AudioMixerGroup::Music).Play();
    Source(Constant("effect", 1.0f, 0.5f), AudioMixerGroup::SFX, 0.5f).Play();
    engine.audio.mixer.SetFloat("Music", c.musicDecibels);
    engine.audio.mixer.SetFloat("SFXVolume", c.effectsDecibels);
    ExpectSamples(Mix(3), std::vector<float>(3, c.mixed));
}

// Both voices reach their bus at 0.25. At -6.0206 dB on the effects the sum is 0.25 + 0.125 =
// 0.375; at -20 dB on the music it is 0.025 + 0.25 = 0.275.
INSTANTIATE_TEST_SUITE_P(AudioSystem, AudioSystemBuses,
                         testing::Values(BusCase{0.0f, 0.0f, 0.5f}, BusCase{-80.0f, 0.0f, 0.25f},
                                         BusCase{0.0f, -80.0f, 0.25f},
                                         BusCase{-80.0f, -80.0f, 0.0f},
                                         BusCase{0.0f, -6.0206f, 0.375f},
                                         BusCase{-20.0f, 0.0f, 0.275f}));

// The clamp applies to the finished sum, not to single voices: 3 × 0.6 - 0.6 = 1.2 becomes 1.
// Clamping the effects first would give 1 - 0.6 = 0.4 instead.
TEST_F(AudioSystemTest, MixClampsTheSum) {
    for (int i = 0; i < 3; ++i)
        Source(Constant("loud", 1.0f, 0.6f)).Play();
    Source(Constant("low", 1.0f, -0.6f), AudioMixerGroup::Music).Play();
    engine.audio.mixer.SetFloat("SFXVolume", 0.0f);
    ExpectSamples(Mix(2), {1.0f, 1.0f});
    engine.audio.mixer.SetFloat("SFXVolume", -80.0f);
    engine.audio.mixer.SetFloat("Music", 20.0f);  // -6 before the clamp
    ExpectSamples(Mix(2), {-1.0f, -1.0f});
}

// Pitch is the number of clip frames passed per output frame, so 2 skips frames and 0.5 lands
// between them.
TEST_F(AudioSystemTest, PitchResamplesTheClip) {
    const auto ramp = Samples("ramp", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
    AudioSource& fast = Source(ramp);
    fast.SetPitch(2.0f);
    fast.Play();
    // Every other frame, then silence once the clip has run out.
    ExpectSamples(Mix(6), {0.0f, 0.2f, 0.4f, 0.6f, 0.0f, 0.0f});
    // The fast voice has to be over here, or it would add to the samples of the slow one below.
    EXPECT_FALSE(fast.isPlaying());

    AudioSource& slow = Source(ramp);
    slow.SetPitch(0.5f);
    slow.Play();
    // Half-way frames are interpolated.
    ExpectSamples(Mix(5), {0.0f, 0.05f, 0.1f, 0.15f, 0.2f});
    // 5 output frames at pitch 0.5 move 2.5 clip frames, so the position keeps its fraction. The
    // tolerance of 0.0001 s is a hundredth of a frame at this rate.
    EXPECT_NEAR(slow.time(), 2.5f / kRate, kTolerance);
}

TEST_F(AudioSystemTest, ClipRateIsConvertedToTheOutputRate) {
    // A clip at half the output rate lasts twice as many output frames.
    Source(Samples("half", {0.0f, 0.2f, 0.4f}, 1, kRate / 2)).Play();
    // The last value lies half-way between the final sample, 0.4, and the silence after it, hence
    // 0.2.
    ExpectSamples(Mix(6), {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.2f});
}

TEST_F(AudioSystemTest, ALoopingVoiceWrapsInsideOneBuffer) {
    AudioSource& s = Source(Samples("cycle", {0.0f, 0.1f, 0.2f, 0.3f}));
    s.loop = true;
    s.Play();
    ExpectSamples(Mix(10), {0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.1f});
    EXPECT_TRUE(s.isPlaying());
    // 10 frames through a clip of 4 leave the position at 10 - 2 × 4 = 2, so the time is that
    // within the clip, not the total played.
    EXPECT_NEAR(s.time(), 2.0f / kRate, kTolerance);
}

TEST_F(AudioSystemTest, AFinishedVoiceLeavesSilenceAndStops) {
    AudioSource& s = Source(Samples("blip", {0.5f, 0.5f, 0.5f}));
    s.Play();
    ExpectSamples(Mix(5), {0.5f, 0.5f, 0.5f, 0.0f, 0.0f});
    EXPECT_FALSE(s.isPlaying());
    // A voice that ran out goes back to the start instead of staying at the clip's end.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSystemTest, ChannelsAreSpreadAndDownmixed) {
    AudioSource& mono = Source(Samples("mono", {0.1f, 0.2f}));
    mono.Play();
    // A mono sample is copied at full level to both output channels, frame by frame. The clip is
    // just two frames long, so it adds nothing to the mixes below.
    ExpectSamples(Mix(2, 2), {0.1f, 0.1f, 0.2f, 0.2f});

    AudioSource& stereo = Source(Samples("stereo", {0.2f, 0.6f, -0.2f, 0.4f}, 2));
    stereo.Play();
    ExpectSamples(Mix(2, 2), {0.2f, 0.6f, -0.2f, 0.4f});
    stereo.Play();
    // Downmixing takes the average of the channels: (0.2 + 0.6) / 2 = 0.4 and (-0.2 + 0.4) / 2 =
    // 0.1.
    ExpectSamples(Mix(2, 1), {0.4f, 0.1f});
}

// Mute silences the source's one-shots as well as its own clip, while both keep running.
TEST_F(AudioSystemTest, AMutedSourceIsSilentButKeepsItsPlace) {
    AudioSource& s = Source(Constant("hum", 1.0f));
    s.mute = true;
    s.Play();
    s.PlayOneShot(Constant("click", 1.0f));
    ExpectSamples(Mix(5), std::vector<float>(5, 0.0f));
    EXPECT_NEAR(s.time(), 5.0f / kRate, kTolerance);
    s.mute = false;
    // The hum and the click hold 0.5 each, so 1.0 shows that both are still playing after the
    // mute.
    ExpectSamples(Mix(1), {1.0f});
}

TEST_F(AudioSystemTest, OneShotsAreScaledAndTheOldestGivesWayWhenThePoolIsFull) {
    AudioSource& s = Source(nullptr);
    s.SetVolume(0.5f);
    // One-shot k holds k/1000 at volume scale 2, so the mix tells which ones still play.
    for (int k = 1; k <= AudioSystem::kOneShotVoices + 1; ++k)
        s.PlayOneShot(Constant("tick", 1.0f, static_cast<float>(k) / 1000.0f), 2.0f);
    EXPECT_EQ(engine.audio.playingVoices(), AudioSystem::kOneShotVoices);
    const int n = AudioSystem::kOneShotVoices + 1;
    // The sum 1 + 2 + ... + n less the dropped first one. With a pool of 3, n would be 4 and the
    // value (10 - 1) / 1000 = 0.009. The total has to stay below 1 or the clamp would hide which
    // voice is gone, which limits this scheme to pools of at most 43 voices.
    const float withoutTheFirst = static_cast<float>(n * (n + 1) / 2 - 1) / 1000.0f;
    ExpectSamples(Mix(1), {withoutTheFirst});
}

TEST_F(AudioSystemTest, MixRefusesAFormatWithoutRateOrChannels) {
    std::vector<float> out(4);
    EXPECT_THROW(engine.audio.Mix(out, {0, 1}), std::invalid_argument);
    EXPECT_THROW(engine.audio.Mix(out, {kRate, 0}), std::invalid_argument);
}

TEST_F(AudioSystemTest, FramesSubmittedFollowTheUnscaledClock) {
    constexpr int kDeviceRate = 96;
    auto owned = std::make_unique<CapturingBackend>(AudioFormat{kDeviceRate, 1});
    // Taken before the move below, since owned is empty afterwards. The reference is good only as
    // long as the engine keeps this backend.
    CapturingBackend& device = *owned;
    engine.audio.SetBackend(std::move(owned));
    AudioSource& s =
        Source(Samples("ramp", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 1, kDeviceRate));
    s.Play();
    // Game time stands still from here on, so frames that still arrive must come from real time.
    engine.time.SetTimeScale(0.0f);
    // 1.5 frames of output a frame: the half frames add up instead of being lost.
    for (int i = 0; i < 4; ++i)
        engine.Step(1.0f / 64.0f);
    // 96 × 1/64 = 1.5 frames a step, so 4 steps give 6 frames. Dropping the halves would give 4.
    // The clip has a seventh sample, so the voice is still playing when its time is read.
    ExpectSamples(device.received, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_NEAR(s.time(), 6.0f / kDeviceRate, kTolerance);
}

TEST_F(AudioSystemTest, LongFramesAreSubmittedInChunks) {
    auto owned = std::make_unique<CapturingBackend>(AudioFormat{48000, 2});
    CapturingBackend& device = *owned;
    engine.audio.SetBackend(std::move(owned));
    engine.Step(0.05f);  // 2400 frames
    const int chunk = AudioSystem::kMixChunkFrames * 2;
    // Submits are counted in samples, two per frame. The three entries hold only while two chunks
    // are shorter than 2400 frames and three are not; with chunks of 1024 frames they would be
    // 2048, 2048 and 704.
    EXPECT_EQ(device.submits, (std::vector<int>{chunk, chunk, 2 * 2400 - 2 * chunk}));
    EXPECT_TRUE(std::all_of(device.received.begin(), device.received.end(),
                            [](float x) { return x == 0.0f; }));
}

TEST_F(AudioSystemTest, ANullBackendPutsBackTheLog) {
    engine.audio.SetBackend(std::make_unique<CapturingBackend>(AudioFormat{kRate, 1}));
    engine.audio.SetBackend(nullptr);
    Source(Constant("hum", 1.0f)).Play();
    // The cast to a reference throws if the backend is of another type, which fails the test.
    // Starting one source is expected to leave one log entry.
    EXPECT_EQ(dynamic_cast<NullAudioBackend&>(engine.audio.backend()).log().size(), 1u);
}

TEST_F(AudioSystemTest, TheGamesPauseHoldsTheEffectsPlayingAndLetsExactlyThoseGoOn) {
    // Each voice holds its own value, so a mixed sample tells which ones play.
    AudioSource& hum = Source(Constant("hum", 1.0f, 0.1f));
    hum.loop = true;
    hum.Play();
    AudioSource& torch = Source(nullptr);
    torch.PlayOneShot(Constant("hiss", 1.0f, 0.02f));
    AudioSource& music = Source(Constant("tune", 1.0f, 0.3f), AudioMixerGroup::Music);
    music.loop = true;
    music.Play();
    AudioSource& idle = Source(Constant("idle", 1.0f, 0.004f));
    idle.Play();
    idle.Pause();  // its own pause, before the game's
    // The idle voice would add 0.004, well above the tolerance, so its absence is really checked.
    ExpectSamples(Mix(10), std::vector<float>(10, 0.1f + 0.02f + 0.3f));

    engine.audio.SetGamePaused(true);
    EXPECT_TRUE(engine.audio.gamePaused());
    EXPECT_TRUE(hum.isPaused());
    // A click on the pause panel is heard.
    AudioSource& click = Source(nullptr);
    click.PlayOneShot(Constant("click", 1.0f, 0.0005f));
    // Only the music and the click started during the pause remain: the hum and the hiss, both
    // effects, are held.
    ExpectSamples(Mix(20), std::vector<float>(20, 0.3f + 0.0005f));
    EXPECT_NEAR(hum.time(), 10.0f / kRate, kTolerance) << "the loop ran on behind the pause";

    engine.audio.SetGamePaused(false);
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_TRUE(idle.isPaused()) << "the game's resume undid a source's own pause";
    // All clips last 100 frames. The hiss has played 15 by now and the click 25, so neither
    // one-shot has run out.
    ExpectSamples(Mix(5), std::vector<float>(5, 0.1f + 0.02f + 0.3f + 0.0005f));
    EXPECT_NEAR(hum.time(), 15.0f / kRate, kTolerance);
}

struct HeldCase {
    const char* name;
    std::function<void(AudioSource&)> meanwhile;  // what the source does while the game is paused
    bool playsAfter;
    float timeAfter;  // of its own clip after the resume and 5 mixed frames
};

// A held source resumes with the game unless it acted in between. From frame 10, with 20 frames
// mixed in the pause and 5 after it: Play restarts at once and reaches 25, UnPause goes on at once
// to 10 + 20 + 5 = 35, Pause stays at 10 and Stop returns to 0.
TEST_F(AudioSystemTest, AHeldSourceThatActsDuringThePauseKeepsWhatItDid) {
    const HeldCase cases[] = {
        {"plays again", [](AudioSource& s) { s.Play(); }, true, 25.0f / kRate},
        {"stops", [](AudioSource& s) { s.Stop(); }, false, 0.0f},
        {"pauses itself", [](AudioSource& s) { s.Pause(); }, false, 10.0f / kRate},
        {"unpauses itself", [](AudioSource& s) { s.UnPause(); }, true, 35.0f / kRate},
    };
    for (const HeldCase& c : cases) {
        AudioSource& s = Source(Constant("hum", 1.0f, 0.1f));
        s.loop = true;
        s.Play();
        Mix(10);
        engine.audio.SetGamePaused(true);
        c.meanwhile(s);
        Mix(20);
        engine.audio.SetGamePaused(false);
        Mix(5);
        EXPECT_EQ(s.isPlaying(), c.playsAfter) << c.name;
        EXPECT_NEAR(s.time(), c.timeAfter, kTolerance) << c.name;
        s.Stop();
    }
}
