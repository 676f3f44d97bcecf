/*
 * Plays a board of turnable pipe pieces: power runs from the source through meeting joints, and
 * the board is connected when it reaches the end pipe. The fixture builds board templates from
 * rows of joint masks and records events, effects and haptics. A test lays out a row in chosen
 * quarter turns, waits for the delayed first joint check, then taps pieces and waits out their
 * turns. Other tests cover laying out a fresh board after a wrong answer, the list per difficulty,
 * and the exact motion of one turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HotwireScene.h"
#include "common/FramePin.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Math.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PipePuzzleConfig.h"
#include "game/hotwire/PowerPipe.h"

using namespace game;
using engine::Vector3;

namespace {

// Distance between neighbouring pieces. A joint sits half of it from the centre, so facing joints
// meet: piece 1 at x = 0.1 has its E joint at 0.15, and piece 2 at 0.2 has its W joint there too.
constexpr float kCell = 0.1f;
// Bit flags, so that joints combine with |; E | W is 5. Bit d belongs to dirs[d] in Layout, so the
// two orders must stay the same.
enum Joint { E = 1, N = 2, W = 4, S = 8 };

// A row of cells along x: the source at 0, turnable pieces, the end pipe last. Each piece is
// given by its joints (E, W, N, S) in its unturned pose.
struct Row {
    // Also the template's name, by which the difficulty test recognises the board that was laid
    // out.
    std::string name;
    std::vector<int> joints;  // first the source's, last the end pipe's
};

// The hotwire scene with a pipe board holder on answer D, laying out boards from rows.
class PowerPipeTest : public HotwireScene {
protected:
    engine::LogCapture log{engine.log};
    PipePuzzle* puzzle = nullptr;
    // Shared with the puzzle, so a test can change the lists after SetUp and the next layout uses
    // them.
    std::shared_ptr<PipePuzzleConfig> config = std::make_shared<PipePuzzleConfig>();
    // The two materials have the same content; Shows tells them apart by address.
    std::shared_ptr<engine::Material> on = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> off = std::make_shared<engine::Material>();
    const engine::Template* completeVFX = nullptr;
    // Goes up each time the completion effect's template is spawned.
    int bursts = 0;
    int connected = 0;
    engine::GameObject* connectedBy = nullptr;
    std::vector<OnBoardingType> hints;

    void SetUp() override {
        HotwireScene::SetUp();
        // Felt casts the backend to this type, so it has to be in place before a test asks for
        // counts.
        engine.haptics.SetBackend(std::make_unique<engine::RecordingHapticsBackend>());
        completeVFX = &engine.templates.Add("Burst", [this](engine::GameObject&) { ++bursts; });
        // Index 3 has to match the answer index in the solution step below, or connecting the
        // board would count as a wrong answer.
        engine::GameObject& holder = *answers[3];
        puzzle = &holder.AddComponent<PipePuzzle>();
        puzzle->config = config;
        puzzle->completeVFX = completeVFX;
        using E = GameEvents;
        // The subscriptions have to outlast these statements, since the tests read the counts much
        // later; hence the Release.
        E::Receive<E::PipesConnected>()
            ->Subscribe([this](const E::PipesConnected& m) {
                ++connected;
                connectedBy = m.answerGO.get();
            })
            .Release();
        E::Receive<E::OBEvents::OnBoardingTrigger>()
            ->Subscribe(
                [this](const E::OBEvents::OnBoardingTrigger& m) { hints.push_back(m.type); })
            .Release();
        // The board is the box's one step, so connecting it is no wrong answer.
        box->steps = {Solution(HighjackStepType::PowerPipe, 3)};
        controller->Init(car, box);
        controller->StartHighJack();  // at the box: the mission is under way
        Step(1);
    }

    // Registers a builder and returns its template; the pieces are made when a board is spawned,
    // which can happen more than once. The row is therefore captured by value, while the materials
    // are read from the fixture at spawn time.
    const engine::Template& Layout(const Row& row) {
        return engine.templates.Add(row.name, [this, row](engine::GameObject& root) {
            for (std::size_t i = 0; i < row.joints.size(); ++i) {
                engine::GameObject& go =
                    root.scene().CreateGameObject("Pipe" + std::to_string(i), &root.transform());
                go.transform().SetLocalPosition({kCell * static_cast<float>(i), 0, 0});
                go.SetTag("Interactable");
                // Nine tenths of a cell leaves a gap of 0.01 between the boxes of unturned
                // neighbours.
                go.AddComponent<engine::BoxCollider>().size = {kCell * 0.9f, 0.02f, kCell * 0.9f};
                auto& tube = root.scene().CreateGameObject("Tube", &go.transform());
                auto& pipe = go.AddComponent<PowerPipe>();
                // The first piece is the source and the last the end pipe, so a row needs at least
                // two entries to have both as separate pieces.
                pipe.isStartingPipe = i == 0;
                pipe.isEndPipe = i + 1 == row.joints.size();
                pipe.on_Mat = on;
                pipe.off_Mat = off;
                pipe.pipeMesh = &tube.AddComponent<engine::MeshRenderer>();
                const Vector3 dirs[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
                for (int d = 0; d < 4; ++d) {
                    // Makes a joint for each bit that is set: for E | W, or binary 0101, d = 0 and
                    // d = 2 give joints at +x and -x.
                    if (!(row.joints[i] & (1 << d)))
                        continue;
                    auto& joint = root.scene().CreateGameObject("Joint", &go.transform());
                    joint.transform().SetLocalPosition(dirs[d] * (kCell / 2));
                    // Tiny against the cell, so that joints touch when they meet at the same point
                    // and not when a piece stands across the row.
                    joint.AddComponent<engine::SphereCollider>().radius = 0.002f;
                }
            }
        });
    }
    // Lays out `row` with the turnable pieces in the given quarter turns, before their first
    // joint check.
    void LayOut(const Row& row, const std::vector<int>& turns) {
        // A list of one leaves no choice about which board comes up.
        config->begginerPipes = {&Layout(row)};
        // The puzzle lays the board out while this event is being published, as the next line
        // relies on it without running a frame.
        GameEvents::Publish(GameEvents::SetPipeDifficulty{Difficulty::Beginner});
        ASSERT_TRUE(puzzle->layout);
        // The source is skipped: turns[0] goes to piece 1. Pieces beyond the end of the list keep
        // their unturned pose.
        for (std::size_t i = 0; i < turns.size(); ++i)
            SetTurn(Piece(i + 1), turns[i]);
    }
    // Finds the pieces anew on each call, so it stays right after the puzzle replaces its board.
    // The index is the place in the row and relies on children being returned in the order they
    // were made; at() throws when it is too large.
    PowerPipe* Piece(std::size_t i) const {
        std::vector<PowerPipe*> pieces;
        puzzle->layout->GetComponentsInChildren(pieces);
        return pieces.at(i);
    }
    // Places a piece without the turn animation. Index and rotation have to change together,
    // because the next tap goes on from rotIndex.
    static void SetTurn(PowerPipe* p, int k) {
        p->rotIndex = k;
        p->transform().SetLocalRotation(p->rotations[static_cast<std::size_t>(k)]);
    }
    // Publishes the press directly, without a ray, so the piece is reached whatever the colliders
    // are doing.
    void Tap(PowerPipe* p) {
        GameEvents::Publish(GameEvents::InteractablePressed{&p->gameObject()});
    }
    int Felt(engine::HapticKind kind) {
        return dynamic_cast<engine::RecordingHapticsBackend&>(engine.haptics.backend()).Count(kind);
    }
    static bool Shows(const PowerPipe* p, const std::shared_ptr<engine::Material>& m) {
        return p->pipeMesh->sharedMaterial() == m.get();
    }
};

// One turnable piece between source and end. A straight piece is in line at turns 0 and 2 and
// across the row at 1 and 3, so from turn 1 a single tap puts it in line.
const Row kLine{"Line", {E, E | W, W}};
// Pieces 1 to 3 can be turned; the long chain below adds a fourth.
const Row kChain{"Chain", {E, E | W, E | W, E | W, W}};
const Row kLongChain{"LongChain", {E, E | W, E | W, E | W, E | W, W}};

}  // namespace

TEST_F(PowerPipeTest, TurningTheMiddlePieceIntoLineConnectsTheBoard) {
    LayOut(kLine, {1});
    EXPECT_EQ(hints, std::vector<OnBoardingType>({OnBoardingType::PipePuzzle}));
    EXPECT_TRUE(engine::math::Equals(puzzle->layout->transform().localRotation(),
                                     engine::math::Euler(-180, 180, 0)));
    PowerPipe* middle = Piece(1);
    EXPECT_TRUE(Piece(0)->IsPowered());
    EXPECT_TRUE(Shows(Piece(0), on));
    // Outlasts kStartDelay, so the middle piece is dark because its joints point across the row
    // and not because the check is still to come.
    Wait(0.2f);
    EXPECT_FALSE(middle->IsPowered());
    EXPECT_TRUE(Shows(middle, off));

    Tap(middle);
    EXPECT_TRUE(middle->isTurning);
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 1);
    Tap(middle);  // during the turn: nothing
    Wait(PowerPipe::kTurnTime + 0.05f);
    EXPECT_FALSE(middle->isTurning);
    // One step on from 1. Had the tap during the turn counted, the index would have gone further.
    EXPECT_EQ(middle->rotIndex, 2);
    EXPECT_TRUE(middle->IsPowered());
    EXPECT_TRUE(Piece(2)->IsPowered());
    EXPECT_TRUE(Shows(Piece(2), on));
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(connectedBy, &puzzle->gameObject());
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(Felt(engine::HapticKind::HeavyImpact), 1);
    // Still one, so the ignored tap gave no haptic either.
    EXPECT_EQ(Felt(engine::HapticKind::LightImpact), 1);

    // A connected board turns no more.
    Tap(middle);
    EXPECT_FALSE(middle->isTurning);
}

TEST_F(PowerPipeTest, ABoardLaidOutConnectedIsSolvedATenthOfASecondLater) {
    LayOut(kLine, {2});
    // Three frames end before kStartDelay has passed, so even a board that is already in line is
    // not yet reported.
    Step(3);
    EXPECT_EQ(connected, 0);
    Wait(PowerPipe::kStartDelay + 0.02f);
    EXPECT_EQ(connected, 1);
    // The board was solved without a tap, and is locked just the same.
    Tap(Piece(1));
    EXPECT_FALSE(Piece(1)->isTurning);
}

TEST_F(PowerPipeTest, FiveTapsComeRoundToTheStartAndTurnOnSmoothly) {
    LayOut(kChain, {1, 0, 1});  // the first piece stays across the row: never connected
    Wait(0.2f);
    PowerPipe* p = Piece(2);
    const engine::Quaternion start = p->transform().localRotation();
    // From index 0, five quarter turns go once round and one further, which is why the index ends
    // at 1.
    for (int tap = 1; tap <= 5; ++tap) {
        const engine::Quaternion before = p->transform().localRotation();
        Tap(p);
        // Halfway through, a quarter turn stands half way: no jump from 270 to 360 degrees.
        Wait(PowerPipe::kTurnTime / 2);
        // The turn begins a frame after the tap, so halfway it reads somewhat under 45 degrees,
        // and the tolerance takes in whole frames. Going back from 270 to 0 the long way would be
        // 135 degrees off at this point.
        EXPECT_NEAR(engine::math::Angle(p->transform().localRotation(), before), 40, 10) << tap;
        Wait(PowerPipe::kTurnTime / 2 + 0.05f);
        EXPECT_NEAR(engine::math::Angle(p->transform().localRotation(), before), 90, 0.5f) << tap;
        if (tap == 4) {
            EXPECT_LT(engine::math::Angle(p->transform().localRotation(), start), 0.5f);
        }
    }
    EXPECT_EQ(p->rotIndex, 1);
    EXPECT_NEAR(engine::math::Angle(p->transform().localRotation(), start), 90, 0.5f);
}

TEST_F(PowerPipeTest, TurningAPieceInAPoweredChainCutsWhatItFedAndLightsItAgain) {
    // The source, three pieces in line, and the end pipe's piece turned away.
    LayOut(kChain, {0, 0, 1});
    // Pieces 1 and 2 are in line and powered by now; piece 3 stands across and keeps the board
    // unconnected.
    Wait(0.2f);
    ASSERT_TRUE(Piece(1)->IsPowered() && Piece(2)->IsPowered());
    ASSERT_FALSE(Piece(3)->IsPowered());

    Tap(Piece(1));
    // One frame is enough: power goes as the turn begins, for the turning piece and for the one it
    // fed, while the source keeps its own.
    Step(1);
    EXPECT_FALSE(Piece(1)->IsPowered());
    EXPECT_FALSE(Piece(2)->IsPowered());
    EXPECT_TRUE(Shows(Piece(2), off));
    EXPECT_TRUE(Piece(0)->IsPowered());
    Wait(PowerPipe::kTurnTime + 0.05f);  // now across the row
    EXPECT_FALSE(Piece(2)->IsPowered());
    // The second quarter turn brings the straight piece to 180 degrees, where its two joints have
    // changed places and meet the neighbours again.
    Tap(Piece(1));
    Wait(PowerPipe::kTurnTime + 0.05f);  // in line again
    EXPECT_TRUE(Piece(1)->IsPowered());
    EXPECT_TRUE(Piece(2)->IsPowered());
    EXPECT_EQ(connected, 0);

    // Piece 3 goes from turn 1 to 2 and closes the last gap to the end pipe.
    Tap(Piece(3));
    Wait(PowerPipe::kTurnTime + 0.05f);
    EXPECT_EQ(connected, 1);
}

TEST_F(PowerPipeTest, PowerNeverJumpsToAPieceTurnedAwayFromItsOldNeighbour) {
    // Piece 4 stands across throughout, so the board can't connect and lock while the others are
    // being turned.
    LayOut(kLongChain, {0, 0, 0, 1});
    Wait(0.2f);
    ASSERT_TRUE(Piece(3)->IsPowered());
    // The third piece turns away from the second, which then loses its power and gets it back.
    Tap(Piece(3));
    Wait(PowerPipe::kTurnTime + 0.05f);
    ASSERT_FALSE(Piece(3)->IsPowered());
    // The first tap takes piece 1 out of line and the second brings it back, so piece 2 loses its
    // power and regains it.
    for (int turn = 0; turn < 2; ++turn) {
        Tap(Piece(1));
        Wait(PowerPipe::kTurnTime + 0.05f);
    }
    EXPECT_TRUE(Piece(2)->IsPowered());
    EXPECT_FALSE(Piece(3)->IsPowered());
    // Looks at the neighbour list as well as the power: an entry left over from before piece 3
    // turned would let power through a gap.
    for (const PowerPipe* n : Piece(2)->adjPipes)
        EXPECT_NE(n, Piece(3));
}

TEST_F(PowerPipeTest, AWrongAnswerAfterTheBoardConnectedLaysOutAFreshOne) {
    using T = HighjackStepType;
    // The switch comes first in this solution, so connecting the pipes before it is the wrong
    // order.
    box->steps = {Solution(T::FlipSwitch, 1), Solution(T::PowerPipe, 3)};
    car->alarmTime = 60;
    controller->Init(car, box);
    controller->StartHighJack();
    LayOut(kLine, {1});
    Wait(0.2f);
    // A reset before the board connects leaves it as it is.
    GameEvents::Publish(GameEvents::Reset{});
    Step(2);
    // Kept to tell whether the puzzle still holds the same board later on.
    const engine::GameObject* first = puzzle->layout.get();
    EXPECT_FALSE(first->isDestroyed());

    Tap(Piece(1));
    Wait(PowerPipe::kTurnTime + 0.05f);
    ASSERT_EQ(connected, 1);
    GameEvents::Publish(GameEvents::SwitchToggled{answers[1], true});
    Wait(1.6f);  // the wrong order is found
    // One reset was published by this test above; the second comes from the wrong order.
    EXPECT_EQ(Count("Reset"), 2);
    ASSERT_TRUE(puzzle->layout);
    EXPECT_NE(puzzle->layout.get(), first);
    EXPECT_FALSE(puzzle->solved);
    // The onboarding hint is sent once for each of the two layouts.
    EXPECT_EQ(hints.size(), 2u);

    // The step can be performed again, now in order.
    GameEvents::Publish(GameEvents::SwitchToggled{answers[1], true});
    // The fresh board comes from the template in its unturned pose, where the line is already
    // complete. Turning the middle piece across leaves the connection to the tap below.
    for (std::size_t i = 1; i + 1 < kLine.joints.size(); ++i)
        SetTurn(Piece(i), 1);
    Wait(0.2f);
    Tap(Piece(1));
    Wait(PowerPipe::kTurnTime + 0.05f);
    EXPECT_EQ(connected, 2);
    Wait(2);
    EXPECT_EQ(Count("BoxPhaseFinished"), 1);
}

TEST_F(PowerPipeTest, EachDifficultyPlaysItsOwnListAndAnEmptyOneIsAContentError) {
    // Source and end pipe alone; these boards are told apart by name and are never played.
    const Row rows[] = {{"B", {E, W}}, {"Ea", {E, W}}, {"M", {E, W}}, {"H", {E, W}}};
    config->begginerPipes = {&Layout(rows[0])};
    config->easyPipes = {&Layout(rows[1])};
    config->mediumPipes = {&Layout(rows[2])};
    config->hardPipes = {&Layout(rows[3])};
    // Difficulty 7 lies beyond the named values and is expected to fall back to the hard list.
    const std::pair<int, const char*> cases[] = {{0, "B"}, {1, "Ea"}, {2, "M"}, {3, "H"}, {7, "H"}};
    for (const auto& [difficulty, name] : cases) {
        puzzle->Initialize(static_cast<Difficulty>(difficulty));
        ASSERT_TRUE(puzzle->layout);
        EXPECT_EQ(puzzle->layout->name(), name) << difficulty;
        Step(1);
    }
    config->easyPipes.clear();
    puzzle->Initialize(Difficulty::Easy);
    EXPECT_TRUE(log.Contains("no pipe layout for difficulty 1"));
}

// A quarter turn frame by frame, as it moved when it was pinned: the first step a frame after
// the tap, with that frame's time; the last one clamped onto the end.
TEST_F(PowerPipeTest, AQuarterTurnMovesAsPinned) {
    // The outer pieces stand across so that the board stays unsolved, and piece 2 starts at turn
    // 0, which gives the first row its identity rotation.
    LayOut(kChain, {1, 0, 1});
    Wait(0.2f);
    PowerPipe* p = Piece(2);
    Tap(p);
    testutil::FrameRows rows;
    const auto note = [&] {
        const engine::Quaternion q = p->transform().localRotation();
        // The fifth column is the turning flag as a number, so the frame in which the turn ends is
        // pinned along with the rotation.
        rows.push_back({q.x, q.y, q.z, q.w, p->isTurning ? 1.0f : 0.0f});
    };
    // The first row is taken before a frame has run; with the 19 from the loop that makes 20.
    note();
    for (int i = 0; i < 19; ++i) {
        Step(1);
        note();
    }
    // The rotation is about y, so a row holds the sine and cosine of half the angle. The second
    // row has not moved yet; the third has y = 0.0523, the sine of 3 degrees, which is a turn of
    // 6. Fifteen such steps reach 90 degrees in row 17, where the flag drops to 0, and the last
    // three rows show it at rest.
    testutil::ExpectFrames(rows, {
                                     {0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
                                     {0.0f, 0.0523359627f, 0.0f, 0.99862951f, 1.0f},
                                     {0.0f, 0.104528472f, 0.0f, 0.994521916f, 1.0f},
                                     {0.0f, 0.156434491f, 0.0f, 0.987688363f, 1.0f},
                                     {0.0f, 0.20791173f, 0.0f, 0.978147566f, 1.0f},
                                     {0.0f, 0.258819073f, 0.0f, 0.965925813f, 1.0f},
                                     {0.0f, 0.309017003f, 0.0f, 0.95105654f, 1.0f},
                                     {0.0f, 0.35836795f, 0.0f, 0.933580458f, 1.0f},
                                     {0.0f, 0.406736672f, 0.0f, 0.91354543f, 1.0f},
                                     {0.0f, 0.453990549f, 0.0f, 0.891006589f, 1.0f},
                                     {0.0f, 0.50000006f, 0.0f, 0.866025448f, 1.0f},
                                     {0.0f, 0.544639051f, 0.0f, 0.838670611f, 1.0f},
                                     {0.0f, 0.587785304f, 0.0f, 0.809017062f, 1.0f},
                                     {0.0f, 0.629320443f, 0.0f, 0.777145982f, 1.0f},
                                     {0.0f, 0.669130623f, 0.0f, 0.74314487f, 1.0f},
                                     {0.0f, 0.707106829f, 0.0f, 0.707106829f, 0.0f},
                                     {0.0f, 0.707106829f, 0.0f, 0.707106829f, 0.0f},
                                     {0.0f, 0.707106829f, 0.0f, 0.707106829f, 0.0f},
                                     {0.0f, 0.707106829f, 0.0f, 0.707106829f, 0.0f},
                                 });
}
