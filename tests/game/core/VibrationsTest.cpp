/*
 * Exercises the vibration helpers against a recording backend that keeps each haptic it is given
 * instead of shaking a device. Two independent switches decide whether anything is felt: a stored
 * "Vibration" preference and the engine's own haptics enabled flag. The tests set one or both,
 * call a helper, then inspect the recorded list, clearing it wherever an earlier call would spoil
 * the count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/platform/Engine.h"
#include "game/core/Vibrations.h"

using namespace game;
using engine::HapticKind;

namespace {

struct VibrationsTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Options{}};
    engine::RecordingHapticsBackend* felt = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<engine::RecordingHapticsBackend>();
        // The raw pointer has to be taken before the move, because ownership passes to the engine
        // and the local unique_ptr is empty afterwards.
        felt = backend.get();
        engine.haptics.SetBackend(std::move(backend));
    }
};

}  // namespace

TEST_F(VibrationsTest, EachLevelPlaysItsHapticKind) {
    struct Case {
        void (*level)(engine::Engine&);
        HapticKind kind;
    };
    const Case cases[] = {
        {&Vibrations::SelectionVibration, HapticKind::Selection},
        {&Vibrations::SuccessVibration, HapticKind::Success},
        {&Vibrations::WarningVibration, HapticKind::Warning},
        {&Vibrations::FailureVibration, HapticKind::Failure},
        {&Vibrations::LightVibration, HapticKind::LightImpact},
        {&Vibrations::MediumVibration, HapticKind::MediumImpact},
        {&Vibrations::HeavyVibration, HapticKind::HeavyImpact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::HapticKindName(c.kind));
        // Without this the list would grow from case to case, and the size check of one would fail
        // on the second pass.
        felt->Clear();
        c.level(engine);
        ASSERT_EQ(felt->played().size(), 1u);
        EXPECT_EQ(felt->played()[0].kind, c.kind);
    }
}

TEST_F(VibrationsTest, VibratesOnlyWhileThePreferenceIsExactlyOne) {
    struct Case {
        bool stored;
        int value;
        bool vibrates;
    };
    // Absent means the default, on.
    for (const Case& c :
         {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.stored << "/" << c.value);
        // Each case starts with no stored preferences, so the case marked as not stored really
        // tests an absent key. The value 2 must count as off, which rules out a plain non-zero
        // test.
        engine.prefs().DeleteAll();
        if (c.stored)
            engine.prefs().SetInt("Vibration", c.value);
        felt->Clear();
        Vibrations::HeavyVibration(engine);
        EXPECT_EQ(Vibrations::CanVibrate(engine.prefs()), c.vibrates);
        EXPECT_EQ(felt->played().size(), c.vibrates ? 1u : 0u);
    }
}

TEST_F(VibrationsTest, CanVibrateStoresOneOrZero) {
    Vibrations::SetCanVibrate(engine.prefs(), false);
    // The fallback of -1 is neither 0 nor 1, so a key that was never written cannot pass for a
    // stored value.
    EXPECT_EQ(engine.prefs().GetInt("Vibration", -1), 0);
    Vibrations::SetCanVibrate(engine.prefs(), true);
    EXPECT_EQ(engine.prefs().GetInt("Vibration", -1), 1);
}

TEST_F(VibrationsTest, RumbleOffGivesOneWarningBuzzAndNothingAfter) {
    // The warning is requested while haptics are still enabled and the flag drops afterwards. In
    // the opposite order the buzz would be lost and the list would be empty.
    Vibrations::SetHapticsActive(engine, false);
    Vibrations::HeavyVibration(engine);
    Vibrations::SuccessVibration(engine);
    ASSERT_EQ(felt->played().size(), 1u);
    EXPECT_EQ(felt->played()[0].kind, HapticKind::Warning);
    EXPECT_FALSE(engine.haptics.enabled());
}

TEST_F(VibrationsTest, RumbleOnRequestsSuccessBeforeEnablingLaterHaptics) {
    // Already on: the confirmation is felt.
    Vibrations::SetHapticsActive(engine, true);
    ASSERT_EQ(felt->played().size(), 1u);
    EXPECT_EQ(felt->played()[0].kind, HapticKind::Success);

    // From off: the confirmation is asked for while the switch is still off, so the package
    // drops it; everything after it is felt.
    engine.haptics.SetEnabled(false);
    felt->Clear();
    Vibrations::SetHapticsActive(engine, true);
    EXPECT_TRUE(felt->played().empty());
    Vibrations::LightVibration(engine);
    ASSERT_EQ(felt->played().size(), 1u);
    EXPECT_EQ(felt->played()[0].kind, HapticKind::LightImpact);
}

TEST_F(VibrationsTest, RumbleSwitchStillHonoursTheVibrationPreference) {
    engine.prefs().SetInt("Vibration", 0);
    Vibrations::SetHapticsActive(engine, false);
    // A preference of 0 silences even the farewell warning, yet the engine flag must still change.
    // Returning early when the preference is off would break the second check.
    EXPECT_TRUE(felt->played().empty());
    EXPECT_FALSE(engine.haptics.enabled());
}
