/*
 * Checks an ignition panel that follows a ring hack through bus messages: Settings chooses how
 * many lamps show, levelAccessed lights the next lamp, and Complete presses the engine button,
 * after which the panel publishes IgnitionStepComplete. Settings has to come first, as it prepares
 * the round count and the colours that the later steps use. SetUp builds and initialises the panel
 * and runs a frame, so the tests only publish, step and read. One test checks the states, the
 * other pins the button's motion.
 */
#include "game/puzzles/IgnitionHack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/FramePin.h"
#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"

using E = game::GameEvents;
using game::IgnitionHack;

namespace {

// The glow that button and plate are built with; Settings turns it white, and the finished press
// brings it back.
constexpr engine::Color kRed{0.8f, 0.1f, 0.1f, 1};
constexpr engine::Color kDark{0.1f, 0.1f, 0.1f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// Colours are copied, never computed, so they compare exactly.
bool Same(engine::Color a, engine::Color b) {
    return a == b;
}

}  // namespace

// A panel with four hidden lamps, a plate and an engine button that presses 2 cm in; button
// and plate glow red in their second slot.
class IgnitionHackTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Engine engine{engine::Engine::Options{}};
    engine::Scene* scene = nullptr;
    IgnitionHack* panel = nullptr;
    engine::MeshRenderer* plate = nullptr;
    engine::MeshRenderer* button = nullptr;
    std::vector<engine::MeshRenderer*> lamps;
    // A count and not a flag, so that a repeated message would show.
    int done = 0;

    void SetUp() override {
        E::Init();
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine::GameObject& root = scene->CreateGameObject("Panel");
        panel = &root.AddComponent<IgnitionHack>();
        // Unlike the three colours above, so a lamp in this green must have been lit by the panel.
        panel->successColor = {0, 1, 0, 1};
        plate = &TwoSlots(root, "Plate");
        panel->plate = plate;
        button = &TwoSlots(root, "Button");
        panel->engineButton = &button->transform();
        engine::GameObject& end = scene->CreateGameObject("ButtonIn", &root.transform());
        // The panel stands unturned at the origin, so 0.02 along its own z is the same distance in
        // the world, where the tests measure.
        end.transform().SetLocalPosition({0, 0, 0.02f});
        panel->engineButtonFinalPos = &end.transform();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& lamp = scene->CreateGameObject("Lamp", &root.transform());
            auto& r = lamp.AddComponent<engine::MeshRenderer>();
            // Each lamp has a material of its own, so lighting one cannot colour its neighbours.
            r.SetSharedMaterial(std::make_shared<engine::Material>("Off", kDark));
            // Hidden at first, so a lamp found active was shown by Settings.
            lamp.SetActive(false);
            // Filled in the same order as the panel's lights, so an index means the same lamp in
            // both lists.
            lamps.push_back(&r);
            panel->lights.push_back(&r);
        }
        E::Receive<E::IgnitionStepComplete>()->Subscribe([this] { ++done; }).Release();
        panel->Init(game::Difficulty::Hard);
        Step(1);
    }
    void TearDown() override { E::Dispose(); }

    engine::MeshRenderer& TwoSlots(engine::GameObject& parent, const char* name) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        auto& r = go.AddComponent<engine::MeshRenderer>();
        // The order matters: Glow() reads index 1, and index 0 is the body, which has no part in
        // the checks.
        r.sharedMaterials = {std::make_shared<engine::Material>("Body", kDark),
                             std::make_shared<engine::Material>("Glow", kRed)};
        return r;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kFrame);
    }
    static engine::Color Glow(engine::MeshRenderer* r) { return r->materials()[1]->color; }
    bool Lit(int lamp) const {
        return Same(lamps[static_cast<std::size_t>(lamp)]->material().color, {0, 1, 0, 1});
    }
};

TEST_F(IgnitionHackTest, AThreeRingHackShowsThreeLampsLightsTwoAndPressesTheButtonOnComplete) {
    E::Publish(E::RingHackEvents::Settings{3});
    EXPECT_EQ(panel->totalRounds, 3);
    EXPECT_EQ(panel->buttonMesh.get(), button);
    // The red has to be read from the button's second slot before that slot turns white; the other
    // way round, white would be stored and the press would have no red to return to.
    EXPECT_TRUE(Same(panel->pressedColor, kRed));
    EXPECT_TRUE(Same(Glow(button), kWhite));
    EXPECT_TRUE(Same(Glow(plate), kWhite));
    // With three rings, lamps 0 to 2 show and lamp 3 stays hidden.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lamps[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i < 3) << i;

    // Two messages for three rings, because the last ring is reported by Complete.
    E::Publish(E::RingHackEvents::levelAccessed{});
    E::Publish(E::RingHackEvents::levelAccessed{});
    EXPECT_TRUE(Lit(0));
    EXPECT_TRUE(Lit(1));
    EXPECT_FALSE(Lit(2));
    // The index of the next lamp to light: 0 and 1 are used up.
    EXPECT_EQ(panel->currIndx, 2);

    const engine::Vector3 out = button->transform().position();
    E::Publish(E::RingHackEvents::Complete{});
    // The press lasts half a second, or 30 frames. After 15 the button has gone 14/30 of the way,
    // about 0.0093, so it is strictly between its two ends.
    Step(15);
    const engine::Vector3 halfway = button->transform().position();
    EXPECT_GT(halfway.z, out.z);
    EXPECT_LT(halfway.z, out.z + 0.02f);
    EXPECT_EQ(done, 0);
    // Makes 31 frames in all: the first shows time zero, and the 31st finds the press time reached
    // and reports.
    Step(16);
    EXPECT_EQ(done, 1);
    // The button stops at 29/30 of the way, 0.01933, which is 0.00067 short of the end position
    // and inside the tolerance of 0.001.
    EXPECT_NEAR(button->transform().position().z, out.z + 0.02f, 1e-3f);
    EXPECT_TRUE(Same(Glow(button), kRed));
    EXPECT_TRUE(Same(Glow(plate), kRed));
    EXPECT_FALSE(Lit(2)) << "the button stands for the last ring";
}

// The press frame by frame, as it moved when it was pinned: each frame shows the time before
// it, and the step found at or past the press time is the last (no extra snap).
TEST_F(IgnitionHackTest, TheButtonPressMovesAsPinned) {
    E::Publish(E::RingHackEvents::Settings{3});
    E::Publish(E::RingHackEvents::Complete{});
    testutil::FrameRows rows;
    const auto note = [&] {
        rows.push_back({button->transform().position().z, static_cast<float>(done)});
    };
    // Noted before a frame has run, so row n is the state after n steps.
    note();
    // The message shows in row 31, so 34 steps leave three more rows to pin that the button rests
    // and the count stays at one.
    for (int i = 0; i < 34; ++i) {
        Step(1);
        note();
    }
    // Each step adds 0.02 / 30 = 0.000667. Rows 0 and 1 are both 0, row 2 shows the first movement
    // and row 30 reaches 0.01933; row 31 repeats that height with the count at 1, so the report
    // comes without a further move.
    testutil::ExpectFrames(rows, {
                                     {0.0f, 0.0f},
                                     {0.0f, 0.0f},
                                     {0.00066666666f, 0.0f},
                                     {0.00133333332f, 0.0f},
                                     {0.00200000009f, 0.0f},
                                     {0.00266666664f, 0.0f},
                                     {0.00333333341f, 0.0f},
                                     {0.00400000019f, 0.0f},
                                     {0.0046666665f, 0.0f},
                                     {0.00533333328f, 0.0f},
                                     {0.00600000005f, 0.0f},
                                     {0.00666666683f, 0.0f},
                                     {0.00733333314f, 0.0f},
                                     {0.00800000038f, 0.0f},
                                     {0.00866666622f, 0.0f},
                                     {0.009333333f, 0.0f},
                                     {0.00999999978f, 0.0f},
                                     {0.0106666666f, 0.0f},
                                     {0.0113333343f, 0.0f},
                                     {0.012000001f, 0.0f},
                                     {0.0126666687f, 0.0f},
                                     {0.0133333355f, 0.0f},
                                     {0.0140000032f, 0.0f},
                                     {0.01466667f, 0.0f},
                                     {0.0153333377f, 0.0f},
                                     {0.0160000045f, 0.0f},
                                     {0.0166666713f, 0.0f},
                                     {0.0173333399f, 0.0f},
                                     {0.0180000067f, 0.0f},
                                     {0.0186666735f, 0.0f},
                                     {0.0193333402f, 0.0f},
                                     {0.0193333402f, 1.0f},
                                     {0.0193333402f, 1.0f},
                                     {0.0193333402f, 1.0f},
                                     {0.0193333402f, 1.0f},
                                 });
}
