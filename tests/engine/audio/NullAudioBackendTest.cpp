/*
 * Checks the event log of NullAudioBackend: how it stays bounded and how events are counted. Tests
 * feed events in directly, without a mixer or sound source.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

AudioEvent Event(AudioEvent::Kind kind, std::string_view clip) {
    return {kind, "Speaker", clip, AudioMixerGroup::SFX, 1.0f, 1.0f, 0};
}

}  // namespace

// With room for four, the fifth event finds a to d stored; a and b go, leaving c, d and e.
TEST(NullAudioBackend, AFullLogDropsItsOlderHalf) {
    NullAudioBackend backend(4);
    for (const char* clip : {"a", "b", "c", "d", "e"})
        backend.OnEvent(Event(AudioEvent::Kind::Play, clip));
    ASSERT_EQ(backend.log().size(), 3u);
    EXPECT_EQ(backend.log().front().clip, "c");
    EXPECT_EQ(backend.log().back().clip, "e");
}

TEST(NullAudioBackend, CountMatchesKindAndClip) {
    NullAudioBackend backend;
    backend.OnEvent(Event(AudioEvent::Kind::OneShot, "click"));
    backend.OnEvent(Event(AudioEvent::Kind::OneShot, "click"));
    backend.OnEvent(Event(AudioEvent::Kind::Play, "click"));
    backend.OnEvent(Event(AudioEvent::Kind::OneShot, "clack"));
    // Kind and clip must both match, so the Play of click and the OneShot of clack are left out.
    EXPECT_EQ(backend.Count(AudioEvent::Kind::OneShot, "click"), 2);
    EXPECT_EQ(backend.Count(AudioEvent::Kind::Stop, "click"), 0);
    backend.ClearLog();
    EXPECT_TRUE(backend.log().empty());
}
