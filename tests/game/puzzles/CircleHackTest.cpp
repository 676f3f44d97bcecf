/*
 * Drives a ring-lock puzzle through a running engine with a scripted finger, and checks how the
 * rings turn, snap and click, how the key descends, and which messages go out on which frame.
 * SetUp builds the screen by hand and subscribes the counters. Start then opens the hack and
 * records the rings' centre, which the finger helpers need, so it has to come before a Press.
 * Press, Turn and Release script touches for the coming frame and then step it, so their effect
 * can be read as soon as they return. The last test holds the motion to a table of pinned frames.
 */
#include "game/puzzles/CircleHackController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/FramePin.h"
#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/haptics/HapticKind.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/puzzles/CircleHackView.h"

using E = game::GameEvents;
using game::CircleHackController;
using game::Difficulty;

namespace {

// The frame counts below rest on this step: 30 frames are half a second and 60 a full one.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRadius = 200;  // pixels from the rings' centre where the finger turns them

// Gives the screen point at an angle round the centre, with 0 along +x and 90 along +y: Around({0,
// 0}, 90) is about (0, 200). The angle may run past 360 or below 0, since sine and cosine wrap, so
// fingerAngle needs no clamping.
engine::Vector2 Around(engine::Vector2 centre, float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return centre + kRadius * engine::Vector2(std::cos(r), std::sin(r));
}

}  // namespace

// A ring screen of three concentric rings at the middle of an overlay, a key that steps down
// through three positions, and the hack's messages counted by frame.
class CircleHackTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    engine::Scene* scene = nullptr;
    CircleHackController* hack = nullptr;
    game::CircleHackView* view = nullptr;
    engine::GameObject* vfx = nullptr;
    engine::Sprite openLock{"open", engine::SpriteShape::Check};
    // Ring counts taken from the Settings messages, in the order they arrived.
    std::vector<int> settings;
    // Frame numbers at which levelAccessed arrived; the size of the list is the number of
    // messages.
    std::vector<std::int64_t> accessed;
    // Frame numbers at which Complete arrived, so a test can check both that it came once and how
    // long after the last snap.
    std::vector<std::int64_t> complete;
    // Position of ring 0, set by Start and (0, 0) until then.
    engine::Vector2 centre{0, 0};
    float fingerAngle = 0;  // where the finger is round the centre, degrees

    // The bus is made first because the subscriptions further down need it. The screen is hidden
    // at the end of the wiring, so a test can see that Init is what shows it.
    void SetUp() override {
        E::Init();
        scene = &testutil::LoadEmptyScene(engine, 1, "Game");
        engine.SetScript(&touches);
        engine::GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& owner = Ui(canvas, "RingHack");
        hack = &owner.AddComponent<CircleHackController>();
        engine::GameObject& screen = Ui(owner, "Screen");
        view = &screen.AddComponent<game::CircleHackView>();
        hack->view = view;
        view->background = &Ui(screen, "Background").AddComponent<engine::Image>();
        view->lockImage = &Ui(screen, "Lock").AddComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            auto& ring = Ui(screen, "Ring").AddComponent<engine::Image>();
            // Grey, so that the white found on the active ring after Init is a change and not the
            // starting value.
            ring.color = {0.4f, 0.4f, 0.4f, 1};
            view->rings.push_back(&ring);
        }
        view->key = &Ui(screen, "Key").AddComponent<engine::Image>();
        // Above the first key position of 300, so the opening descent shows as a move from 400.
        view->key->transform().SetLocalPosition({0, 400, 0});
        engine::GameObject& text = Ui(screen, "Unlocked");
        view->unlockText = &text.AddComponent<engine::Text>();
        // Text and sparks begin hidden, so finding them active later proves that solving the hack
        // showed them.
        text.SetActive(false);
        vfx = &Ui(screen, "Sparks");
        vfx->SetActive(false);
        hack->successVFX = vfx;
        hack->unlockedSprite = &openLock;
        // Highest first, one position per descent: 300 at the start, then 200 and 100 as the two
        // rings of a Medium hack are solved.
        hack->keyPositions = {300, 200, 100};
        screen.SetActive(false);

        // Release() gives up the returned handle, and the handlers go on counting for the rest of
        // the test. They capture this, which is why TearDown disposes of the bus while the fixture
        // still exists.
        E::Receive<E::RingHackEvents::Settings>()
            ->Subscribe(
                [this](const E::RingHackEvents::Settings& m) { settings.push_back(m.levelCount); })
            .Release();
        E::Receive<E::RingHackEvents::levelAccessed>()
            ->Subscribe([this](const E::RingHackEvents::levelAccessed& m) {
                // Level 0 is expected whichever ring was solved, so the tests count these messages
                // and do not read progress from them.
                EXPECT_EQ(m.lvl, 0);
                accessed.push_back(frame());
            })
            .Release();
        E::Receive<E::RingHackEvents::Complete>()
            ->Subscribe([this] { complete.push_back(frame()); })
            .Release();
        engine.Step(kFrame);
    }
    void TearDown() override { E::Dispose(); }

    // Parents the object at creation and gives it no offset, so the rings share one centre and one
    // finger path fits them all.
    engine::GameObject& Ui(engine::GameObject& parent, const char* name) {
        engine::GameObject& go = scene->CreateGameObject(name, &parent.transform());
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    std::int64_t frame() const { return engine.time.frameCount(); }
    // Touches are scripted for a frame that has not run yet; the Frames(1) after each scripted
    // touch is what plays it.
    int NextFrame() const { return static_cast<int>(frame()) + 1; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kFrame);
    }
    // The centre is read after Init, when the screen is active. Ring 0 can stand for all the rings
    // because they are concentric.
    void Start(Difficulty d) {
        hack->Init(d);
        centre = view->rings[0]->rectTransform()->position();
    }
    // Wraps the reading into the range from 0 up to 360, so a ring turned to -4 reads 356. The
    // range checks and the choice of direction in Solve count on that.
    float Angle(int ring) const {
        return engine::math::Repeat(
            view->rings[static_cast<std::size_t>(ring)]->transform().localEulerAngles().z, 360);
    }
    void SetAngle(int ring, float degrees) {
        view->rings[static_cast<std::size_t>(ring)]->transform().SetLocalEulerAngles(
            {0, 0, degrees});
    }
    // Sets fingerAngle afresh, so a following Turn goes on from this point and not from where the
    // finger was last lifted.
    void Press(float at) {
        fingerAngle = at;
        touches.Press(NextFrame(), Around(centre, at));
        Frames(1);
    }
    // Moves the held finger round the centre by `degrees`, one degree a frame.
    void Turn(float degrees) {
        // The amount is rounded to whole degrees: Turn(25) takes 25 frames and Turn(0.4f) takes
        // none. Steps of one degree stay far from a half turn, where the direction of a drag could
        // be read either way.
        const int steps = static_cast<int>(std::lround(std::fabs(degrees)));
        for (int i = 0; i < steps; ++i) {
            fingerAngle += degrees > 0 ? 1.0f : -1.0f;
            touches.MoveTo(NextFrame(), Around(centre, fingerAngle));
            Frames(1);
        }
    }
    void Release() {
        touches.Release(NextFrame());
        Frames(1);
    }
    // Turns the active ring, against the finger, until it snaps.
    void Solve(int ring) {
        Press(0);
        // The ring turns against the finger, so from 170 a turn of +1 brings it down towards 0,
        // and from 200 a turn of -1 brings it up towards 360. Either way it takes the shorter
        // route.
        const float way = Angle(ring) <= 180 ? 1.0f : -1.0f;
        // Ends as soon as the ring gives way: currentRing moves on after an earlier ring, and
        // isHacking falls after the last one. The limit of 360 steps, a full circle, stops the
        // loop if the ring does not snap.
        for (int i = 0; i < 360 && hack->isHacking && hack->currentRing == ring; ++i)
            Turn(way);
        ASSERT_TRUE(!hack->isHacking || hack->currentRing != ring) << "ring " << ring;
        Release();
    }
    // Counts over the whole test and clears nothing, so the numbers expected below are running
    // totals.
    int Felt(engine::HapticKind kind) {
        int n = 0;
        for (const auto& e :
             static_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend()).played())
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    float KeyY() const { return view->key->transform().localPosition().y; }
};

TEST_F(CircleHackTest, StartsTheLastRingsAtRandomUnsolvedAnglesAndSendsTheRingCount) {
    // With the rings upright beforehand, ring 0 still at 0 means it was left alone, while a ring
    // to solve that Init had missed would fail the lower bound of 10.
    for (int ring = 0; ring < 3; ++ring)
        SetAngle(ring, 0);
    Start(Difficulty::Medium);
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(settings, std::vector<int>{2});
    EXPECT_EQ(hack->ringDifficulty, 2);
    // Medium asks for two of the three rings, so the first to solve has index 3 - 2 = 1.
    EXPECT_EQ(hack->currentRing, 1);
    EXPECT_FLOAT_EQ(Angle(0), 0) << "rings before the first to solve stay as they are";
    for (int ring = 1; ring < 3; ++ring) {
        // The range keeps a new ring clear of the snap zone, which reaches less than 5 degrees to
        // either side of upright. The 1e-3 allows for rounding in the angle.
        EXPECT_GE(Angle(ring), 10 - 1e-3f);
        EXPECT_LE(Angle(ring), 350 + 1e-3f);
    }
    EXPECT_EQ(view->rings[1]->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(CircleHackTest, ARingSnapsOnlyInsideFiveDegreesOfUpright) {
    Start(Difficulty::Medium);
    struct Case {
        float angle;
        bool snaps;
    };
    // The limits themselves are outside the zone on both sides: 5 and 355 stay put, while 4.9 and
    // 355.1 snap.
    for (const Case c : {Case{5, false}, Case{355, false}, Case{4.9f, true}, Case{355.1f, true}}) {
        SCOPED_TRACE(c.angle);
        // A case that snaps moves the hack on to ring 2, so ring 1 is made active again before
        // each one.
        hack->currentRing = 1;
        hack->isHacking = true;
        SetAngle(1, c.angle);
        // Touching without turning puts the ring back where it reads.
        Press(0);
        EXPECT_EQ(hack->currentRing, c.snaps ? 2 : 1);
        Release();
        // Long enough for a snap and the key's 30-frame descent to end, so neither is still
        // running when the next case sets its angle.
        Frames(40);
    }
}

TEST_F(CircleHackTest, TheRingTurnsWithTheDragAndALiftedFingerGoesOnFromWhereItLeftIt) {
    Start(Difficulty::Medium);
    // As far from upright as a ring can be, so the drags below cannot bring it into the snap zone.
    SetAngle(1, 180);
    Press(0);
    Turn(30);
    // The finger goes 30 degrees one way and the ring 30 the other: 180 - 30 = 150.
    EXPECT_NEAR(Angle(1), 150, 0.5f);
    Release();
    Press(90);  // somewhere else round the ring
    Turn(-20);
    // Pressing at 90 turns nothing by itself, or the ring would have jumped by the quarter turn
    // between the two touches. Only the drag of -20 counts: 150 + 20 = 170.
    EXPECT_NEAR(Angle(1), 170, 0.5f);
    Release();
    EXPECT_NEAR(Angle(1), 170, 0.5f);
    EXPECT_EQ(hack->currentRing, 1);
}

TEST_F(CircleHackTest, ClicksOncePerNewMultipleOfTenDegrees) {
    Start(Difficulty::Medium);
    SetAngle(1, 180);
    Press(0);
    Turn(25);  // 10, 20
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 2);
    // From 25 back to 10 the finger passes 20 again, which is still the last multiple and gives no
    // click. Reaching 10 gives the third.
    Turn(-15);  // back to 10: a multiple other than the last one
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 3);
    Frames(10);  // resting on it
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 3);
    Turn(1);
    Turn(-1);  // off and back onto the same multiple
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 3);
    // The number follows the drag and not the ring, which reads 180 - 10 = 170 here.
    EXPECT_EQ(hack->lastTickNum, 10);
}

TEST_F(CircleHackTest, SolvingEveryRingLowersTheKeyStepByStepAndCompletesWithTheLastDescent) {
    Start(Difficulty::Medium);
    // A descent takes 30 frames, so after 40 the key is at rest.
    Frames(40);
    EXPECT_FLOAT_EQ(KeyY(), 300) << "one descent at the start";
    EXPECT_EQ(hack->currKeyIndex, 1);

    Solve(1);
    EXPECT_EQ(accessed.size(), 1u);
    EXPECT_EQ(hack->currentRing, 2);
    EXPECT_EQ(view->rings[1]->color, hack->neutralRingColor);
    Frames(40);
    EXPECT_FLOAT_EQ(Angle(1), 0);
    EXPECT_FLOAT_EQ(KeyY(), 200);
    EXPECT_EQ(Felt(engine::HapticKind::HeavyImpact), 1);

    Solve(2);
    EXPECT_FALSE(hack->isHacking);
    EXPECT_EQ(accessed.size(), 1u) << "the last ring is not announced as a round";
    EXPECT_EQ(view->lockImage->sprite, &openLock);
    EXPECT_TRUE(view->unlockText->gameObject().activeSelf());
    EXPECT_EQ(view->background->color, hack->successColor);
    // Solve ends with a Release that steps one more frame, so this is the frame after the snap.
    // The tolerance of 3 in the check on the delay takes that in.
    const std::int64_t solved = frame();
    EXPECT_TRUE(complete.empty());
    Frames(70);
    ASSERT_EQ(complete.size(), 1u);
    // The key's half-second descent, then half a second more.
    EXPECT_NEAR(static_cast<double>(complete[0] - solved), 61, 3);
    EXPECT_FLOAT_EQ(KeyY(), 100);
    EXPECT_TRUE(vfx->activeSelf());

    // Nothing turns any more.
    Press(0);
    // A drag of 40 degrees would move a ring that was still in play well away from 0.
    Turn(40);
    EXPECT_FLOAT_EQ(Angle(2), 0);
    EXPECT_EQ(complete.size(), 1u);
}

TEST_F(CircleHackTest, AOneRingHackStartsOnTheThirdRingWithTheKeyAStepLower) {
    Start(Difficulty::Easy);
    // Easy asks for one ring of three, so the hack starts at index 3 - 1 = 2.
    EXPECT_EQ(hack->currentRing, 2);
    EXPECT_EQ(settings, std::vector<int>{1});
    Frames(40);
    // Position 300 is passed over: the key goes from 400 straight to 200, which leaves 100 for the
    // single ring.
    EXPECT_FLOAT_EQ(KeyY(), 200);
    Solve(2);
    Frames(70);
    EXPECT_EQ(complete.size(), 1u);
    EXPECT_TRUE(accessed.empty());
    // One ring needs three positions because the first is passed over. Two rings need one for the
    // start and one for each ring, 1 + 2 = 3, and three rings need 1 + 3 = 4.
    EXPECT_EQ(CircleHackController::KeyPositionsNeeded(3, 1), 3);
    EXPECT_EQ(CircleHackController::KeyPositionsNeeded(3, 2), 3);
    EXPECT_EQ(CircleHackController::KeyPositionsNeeded(3, 3), 4);
}

// The hack completes once, after its last ring, whether or not the key list fits the screen's
// rings (the mission loader refuses a mission whose hack does not fit; a short list once
// completed a ring early and again with the last ring, a long one never).
TEST_F(CircleHackTest, CompletesOnceAndOnlyWithTheLastRingWhateverTheKeyList) {
    struct Case {
        int rings;
        std::vector<float> keys;
        Difficulty difficulty;
        bool fits;
    };
    const Case cases[] = {
        {3, {300, 200, 100}, Difficulty::Hard, false},  // a step short
        {3, {300, 250, 200, 100}, Difficulty::Hard, true},
        {3, {300, 250, 200, 150, 100}, Difficulty::Medium, false},  // steps to spare
        {4, {300, 250, 200, 100}, Difficulty::Hard, true},
        {4, {300, 250, 200, 100}, Difficulty::Medium, true},
        {4, {300, 250, 200, 100}, Difficulty::Easy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rings << " rings, " << c.keys.size() << " keys, difficulty "
                     << static_cast<int>(c.difficulty));
        // The first three cases use the fixture's own rings; the first case with four adds one,
        // and the later ones find it there.
        while (static_cast<int>(view->rings.size()) < c.rings) {
            auto& ring = Ui(view->gameObject(), "Ring").AddComponent<engine::Image>();
            view->rings.push_back(&ring);
        }
        view->rings.resize(static_cast<std::size_t>(c.rings));
        hack->keyPositions = c.keys;
        // One fixture serves all the cases, so the key's index, its height and the completions go
        // back to their starting state before each Init.
        hack->currKeyIndex = 0;
        view->key->transform().SetLocalPosition({0, 400, 0});
        complete.clear();
        // The fit is asked before the start. A list that does not fit is still played to the end
        // below, since completing once must not depend on it.
        EXPECT_EQ(hack->Phone().Serves(c.difficulty), c.fits);

        Start(c.difficulty);
        Frames(40);
        const int last = c.rings - 1;
        for (int ring = hack->currentRing; ring < last; ++ring) {
            Solve(ring);
            // 70 frames outlast the 60 between a last snap and its completion, so a completion set
            // off by an earlier ring would show here.
            Frames(70);
            EXPECT_TRUE(complete.empty()) << "after ring " << ring;
        }
        EXPECT_TRUE(hack->isHacking);
        Solve(last);
        EXPECT_FALSE(hack->isHacking);
        Frames(70);
        EXPECT_EQ(complete.size(), 1u);
        // Holds for a list with steps to spare too: with five positions, the start and two rings
        // make three descents, which taken one position at a time would stop at 200, yet the key
        // ends at 100.
        EXPECT_FLOAT_EQ(KeyY(), c.keys.back()) << "home";
        // Two more seconds, in which a second completion would show.
        Frames(120);
        EXPECT_EQ(complete.size(), 1u);
    }
}

// A ring's snap and the key's descent frame by frame, then the last ring's descent and the
// half second before the hack completes, as they moved when they were pinned.
TEST_F(CircleHackTest, TheSnapAndTheKeysDescentsMoveAsPinned) {
    Start(Difficulty::Medium);
    Frames(40);
    testutil::FrameRows rows;
    // A row holds the ring's angle, the key's height and the completions so far. The ring is a
    // parameter because the two halves of the test watch different rings.
    const auto note = [&](int ring) {
        rows.push_back(
            {view->rings[static_cast<std::size_t>(ring)]->transform().localEulerAngles().z, KeyY(),
             static_cast<float>(complete.size())});
    };
    hack->currentRing = 1;
    // 4 degrees is inside the snap zone, so the press alone sets off the snap. The row noted right
    // after it still reads 4 and 300; the motion shows from the next frame on.
    SetAngle(1, 4);
    Press(0);
    note(1);
    // Runs past the 24 frames of the snap and the 30 of the descent, so the rows also pin that
    // ring and key come to rest.
    for (int i = 0; i < 34; ++i) {
        Frames(1);
        note(1);
    }
    Release();
    // Comes to upright from the other side: the ring rises from 356 and ends on a reading of 0,
    // not 360.
    SetAngle(2, 356);
    Press(0);
    note(2);
    // Completion shows 60 frames after the press, 30 for the descent and 30 of waiting. The six
    // frames after that pin that the count stays at one.
    for (int i = 0; i < 66; ++i) {
        Frames(1);
        note(2);
    }
    // Both moves are linear: the ring covers 4 degrees in 24 frames, 1/6 of a degree each, and the
    // key 100 units in 30 frames, about 3.33 each. A change of duration or easing fails here even
    // if the end values stay the same.
    testutil::ExpectFrames(rows, {
                                     {4.0f, 300.0f, 0.0f},
                                     {3.83333302f, 296.666656f, 0.0f},
                                     {3.66666651f, 293.333344f, 0.0f},
                                     {3.50000024f, 290.0f, 0.0f},
                                     {3.33333397f, 286.666656f, 0.0f},
                                     {3.16666722f, 283.333344f, 0.0f},
                                     {3.00000024f, 280.0f, 0.0f},
                                     {2.83333325f, 276.666656f, 0.0f},
                                     {2.66666698f, 273.333344f, 0.0f},
                                     {2.50000048f, 270.0f, 0.0f},
                                     {2.33333325f, 266.666656f, 0.0f},
                                     {2.16666627f, 263.333344f, 0.0f},
                                     {2.0f, 260.0f, 0.0f},
                                     {1.83333349f, 256.666656f, 0.0f},
                                     {1.66666675f, 253.333328f, 0.0f},
                                     {1.50000012f, 250.0f, 0.0f},
                                     {1.33333349f, 246.666656f, 0.0f},
                                     {1.16666675f, 243.333328f, 0.0f},
                                     {0.999999523f, 240.0f, 0.0f},
                                     {0.833332956f, 236.666656f, 0.0f},
                                     {0.666666031f, 233.333313f, 0.0f},
                                     {0.499999404f, 229.999985f, 0.0f},
                                     {0.3333323f, 226.666656f, 0.0f},
                                     {0.166665584f, 223.333313f, 0.0f},
                                     {0.0f, 219.999969f, 0.0f},
                                     {0.0f, 216.666641f, 0.0f},
                                     {0.0f, 213.333313f, 0.0f},
                                     {0.0f, 209.999969f, 0.0f},
                                     {0.0f, 206.666626f, 0.0f},
                                     {0.0f, 203.333298f, 0.0f},
                                     {0.0f, 200.0f, 0.0f},
                                     {0.0f, 200.0f, 0.0f},
                                     {0.0f, 200.0f, 0.0f},
                                     {0.0f, 200.0f, 0.0f},
                                     {0.0f, 200.0f, 0.0f},
                                     {356.0f, 200.0f, 0.0f},
                                     {356.166656f, 196.666672f, 0.0f},
                                     {356.333344f, 193.333328f, 0.0f},
                                     {356.5f, 190.0f, 0.0f},
                                     {356.666656f, 186.666672f, 0.0f},
                                     {356.833344f, 183.333328f, 0.0f},
                                     {357.0f, 180.0f, 0.0f},
                                     {357.166656f, 176.666672f, 0.0f},
                                     {357.333344f, 173.333328f, 0.0f},
                                     {357.5f, 170.0f, 0.0f},
                                     {357.666656f, 166.666656f, 0.0f},
                                     {357.833344f, 163.333328f, 0.0f},
                                     {358.0f, 160.0f, 0.0f},
                                     {358.166656f, 156.666672f, 0.0f},
                                     {358.333344f, 153.333328f, 0.0f},
                                     {358.5f, 150.0f, 0.0f},
                                     {358.666656f, 146.666656f, 0.0f},
                                     {358.833344f, 143.333328f, 0.0f},
                                     {359.0f, 140.0f, 0.0f},
                                     {359.166656f, 136.666656f, 0.0f},
                                     {359.333344f, 133.333313f, 0.0f},
                                     {359.5f, 129.999985f, 0.0f},
                                     {359.666656f, 126.666649f, 0.0f},
                                     {359.833344f, 123.333313f, 0.0f},
                                     {0.0f, 119.999977f, 0.0f},
                                     {0.0f, 116.666641f, 0.0f},
                                     {0.0f, 113.333305f, 0.0f},
                                     {0.0f, 109.999969f, 0.0f},
                                     {0.0f, 106.666634f, 0.0f},
                                     {0.0f, 103.333298f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 0.0f},
                                     {0.0f, 100.0f, 1.0f},
                                     {0.0f, 100.0f, 1.0f},
                                     {0.0f, 100.0f, 1.0f},
                                     {0.0f, 100.0f, 1.0f},
                                     {0.0f, 100.0f, 1.0f},
                                     {0.0f, 100.0f, 1.0f},
                                     {0.0f, 100.0f, 1.0f},
                                 });
}
