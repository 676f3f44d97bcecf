/*
 * Checks hotwiring boxes that hold a chip socket, a pipe board or both, from three distances. The
 * first test boots the game offscreen, sends the events that bring the player to the box and hands
 * it to the autoplay stage by stage, measuring pictures, hint captions and ghost hands in between.
 * The second starts the built program as a child process and judges it by the text it prints. The
 * parameterised tests at the end put one box in an empty scene and probe it with rays from the
 * close view, so a covered part shows up without a playthrough.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "TouchSize.h"
#include "common/OffscreenTour.h"
#include "common/OneScene.h"
#include "common/ScreenPixels.h"
#include "common/TempDir.h"
#include "content/screens/OnboardingScreen.h"
#include "engine/base/Math.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/heist/PlayerController.h"
#include "game/hotwire/ChipReplacement.h"
#include "game/hotwire/HighjackStep.h"
#include "game/hotwire/HotwireController.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PowerPipe.h"
#include "game/hotwire/PuzzleBox.h"
#include "game/meta/MissionBriefController.h"
#include "game/puzzles/ScrewsPuzzle.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/HotwirePhase.h"

namespace fs = std::filesystem;

using game::GameEvents;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A box with a pipe board, a chip socket and a switch, played by the autoplay's hotwiring from
// the close view. The pictures stay under a /tmp/joyride-chips-XXXXXX/ folder of the run for a
// look; the checks say that each stage shows on screen where it should.
class ChipPipeBox : public FingerTour {
protected:
    ChipPipeBox() : FingerTour("joyride-chips") {}

    // Set from the ReachedCableBox callback while StepUntil polls it. Nothing turns it off again,
    // so it serves one arrival per fixture.
    bool reachedBox = false;

    // Where a world point shows in a picture of the screen; false when off it.
    bool OnScreen(const Pixels& p, engine::Vector3 world) const {
        // Camera::main wants a non-const engine, so the cast lets this const method ask for it;
        // only reads follow.
        const engine::Camera& camera = *engine::Camera::main(const_cast<engine::Engine&>(engine));
        const engine::Vector3 at = camera.WorldToScreenPoint(world);
        // The projection is in camera pixels and the picture may be smaller, so one ratio, taken
        // from the widths, is used for both axes. With a camera 1080 wide and a picture 540 wide
        // it is 0.5, and x = 800 lands at 400. This holds only while both have the same aspect.
        const float scale = static_cast<float>(p.width) / static_cast<float>(camera.pixelWidth());
        // A point behind the camera can still project to an x and y inside the picture, so the
        // depth has to be past the near plane as well. The edges themselves count as off the
        // screen.
        return at.z > camera.nearClipPlane && at.x * scale > 0 && at.y * scale > 0 &&
               at.x * scale < static_cast<float>(p.width) &&
               at.y * scale < static_cast<float>(p.height);
    }
};

}  // namespace

// One continuous run: each stage starts from the state the one before left, so the blocks cannot
// change places. ASSERT guards what later lines dereference or wait for, EXPECT the rest.
TEST_F(ChipPipeBox, TheAutoplayReplacesTheChipAndConnectsThePipesOnScreen) {
    Boot(kWidth, kHeight);
    // A skip raised inside a called function leaves only that function, so the body has to return
    // by itself.
    if (IsSkipped())
        return;
    // Subscribed before the mission is started, so an arrival in any of the frames stepped below
    // is noticed.
    GameEvents::Receive<GameEvents::ReachedCableBox>()
        ->Subscribe([this] { reachedBox = true; })
        .Release();
    // The edits go to a local copy of the mission. With the wheel, break-in, lid and ignition
    // steps set to None, the puzzle box is what is left to play.
    game::LevelCars m = data.groupA.GetMission(1);
    m.wheelFixStep = game::WheelFixStep::None;
    m.breakInStep = game::BreakInStepType::None;
    m.openLidStep = game::OpenLidStepType::None;
    m.IgnitionStep = game::IgnitionStepType::None;
    m.pipesPuzzle = game::Difficulty::Medium;
    m.puzzleBoxPrefab = engine.templates.Find("SeatBoxPipesChipOpen");
    ASSERT_NE(m.puzzleBoxPrefab, nullptr);
    GameEvents::Publish(
        GameEvents::CarSelected{m.car1.car, m, m.car1.carColorIndex, m.car1.carReward});
    // The selection event, the controller's own field and the closing event must all carry the
    // same edited mission, or parts of the game would play different ones.
    gm->missionBriefController->missionData = m;
    GameEvents::Publish(GameEvents::MissionBriefClosed{m});
    ASSERT_TRUE(StepUntil([this] { return reachedBox; }, 1200));

    game::PuzzleBox& box = *gm->puzzleBox;
    game::ChipReplacement* chip = box.gameObject().GetComponentInChildren<game::ChipReplacement>();
    game::PipePuzzle* pipes = box.gameObject().GetComponentInChildren<game::PipePuzzle>();
    ASSERT_TRUE(chip && pipes);
    // The layout may come some frames after the arrival, and the piece list below dereferences it.
    ASSERT_TRUE(StepUntil([&] { return pipes->layout.get() != nullptr; }, 30));
    for (int i = 0; i < 30; ++i)
        Step();
    {
        const Pixels p = Take("1-box", 0.2f);
        EXPECT_TRUE(OnScreen(p, chip->hatchCol->bounds().center()));
        EXPECT_TRUE(OnScreen(p, pipes->transform().position()));
        // Every part to touch is big enough for a finger: the hatch, the old chip, each pipe
        // that turns and the switch.
        const engine::Camera& camera = *engine::Camera::main(engine);
        // Each entry pairs a label for the failure message with the collider to measure.
        // GetComponent may find nothing on a pipe or the switch, so null is checked in the loop
        // that measures, where the label can be printed.
        std::vector<std::pair<std::string, const engine::Collider*>> parts = {
            {"the hatch", chip->hatchCol.get()}, {"the old chip", chip->chipPosCol.get()}};
        std::vector<game::PowerPipe*> pieces;
        pipes->layout->GetComponentsInChildren(pieces);
        for (game::PowerPipe* piece : pieces) {
            if (piece->Turnable())
                parts.emplace_back("a pipe", piece->gameObject().GetComponent<engine::Collider>());
        }
        for (const game::HighjackStep& step : box.steps) {
            if (step.type == game::HighjackStepType::FlipSwitch)
                parts.emplace_back("the switch", step.answerGO->GetComponent<engine::Collider>());
        }
        for (const auto& [name, col] : parts) {
            ASSERT_NE(col, nullptr) << name;
            EXPECT_GE(TouchSizeOnReference(camera, *col), kLeastTouchSize) << name;
        }
        // The hints that come up together here (the timeline's, the hatch's, the pipes') keep
        // their captions apart and off one another's parts.
        std::vector<content::HintGesture*> gestures;
        // A hint may sit in any loaded scene, so the roots of each are searched. This relies on
        // GetComponentsInChildren adding to the vector instead of replacing what earlier roots
        // gave.
        for (int i = 0; i < engine.scenes.sceneCount(); ++i) {
            for (const auto& root : engine.scenes.GetSceneAt(i).rootObjects())
                root->GetComponentsInChildren(gestures);
        }
        std::vector<const content::HintGesture*> up;
        for (const content::HintGesture* g : gestures) {
            if (g->gameObject().activeInHierarchy())
                up.push_back(g);
        }
        // With fewer than two active hints the pair checks below would pass without comparing any
        // two.
        EXPECT_GE(up.size(), 2u) << "the hints this picture is about";
        for (const content::HintGesture* a : up) {
            // Goes through ordered pairs, a hint with itself included. Covering a part works in
            // one direction, so both orders are needed, and a caption must not hide its own hint's
            // part either.
            for (const content::HintGesture* b : up) {
                const auto ca = a->caption->GetWorldCorners();
                const auto cb = b->caption->GetWorldCorners();
                // Overlap is the same both ways, so comparing the pointers tests each pair once.
                // Corner 0 holds the smallest x and y and corner 2 the largest; two rectangles
                // overlap when each begins before the other ends on both axes. Captions from x 100
                // to 300 and from 300 to 450 only touch, as 300 < 300 is false.
                if (a < b) {
                    EXPECT_FALSE(ca[0].x < cb[2].x && cb[0].x < ca[2].x && ca[0].y < cb[2].y &&
                                 cb[0].y < ca[2].y)
                        << "two captions overlap: " << a->captionText->text << " and "
                        << b->captionText->text;
                }
                // A hint without a target on screen has nothing that a caption could cover.
                if (b->targetOnScreen) {
                    EXPECT_FALSE(a->caption->RectangleContainsScreenPoint(*b->targetOnScreen))
                        << a->captionText->text << " covers the part of " << b->captionText->text;
                }
            }
        }
    }

    {
        // The same hints, frame after frame over whole loops: their ghost hands take turns, so
        // no two hands are ever drawn over each other, and each one plays.
        std::vector<content::HintGesture*> gestures;
        for (int i = 0; i < engine.scenes.sceneCount(); ++i) {
            for (const auto& root : engine.scenes.GetSceneAt(i).rootObjects())
                root->GetComponentsInChildren(gestures);
        }
        // The box around one hint's visible hand in a single frame.
        struct Hand {
            const content::HintGesture* hint;
            engine::Vector2 lo, hi;
        };
        // Hints whose hand has been visible in at least one frame, each entered once.
        std::vector<const content::HintGesture*> played;
        float cycle = 0;
        // As the hands take turns, a full round lasts as long as the periods of the active hints
        // together.
        for (const content::HintGesture* g : gestures)
            cycle += g->gameObject().activeInHierarchy() ? g->period : 0;
        // Two rounds at 60 steps a second, plus two frames for the part lost in rounding down.
        // Periods of 1.5 and 2.5 seconds make a cycle of 4, hence 482 frames.
        for (int frame = 0; frame < static_cast<int>(2 * cycle * 60) + 2; ++frame) {
            Step();
            std::vector<Hand> hands;
            for (const content::HintGesture* g : gestures) {
                if (!g->hand || !g->hand->gameObject().activeInHierarchy())
                    continue;
                // Starts inside out, so the first corner sets both ends. It then grows over the
                // corners of every rectangle found under the hand, so a piece that sticks out
                // counts too.
                Hand h{g, {1e9f, 1e9f}, {-1e9f, -1e9f}};
                std::vector<engine::RectTransform*> pieces;
                g->hand->gameObject().GetComponentsInChildren(pieces);
                for (const engine::RectTransform* piece : pieces) {
                    for (const engine::Vector2 c : piece->GetWorldCorners()) {
                        h.lo = glm::min(h.lo, c);
                        h.hi = glm::max(h.hi, c);
                    }
                }
                hands.push_back(h);
                if (std::find(played.begin(), played.end(), g) == played.end())
                    played.push_back(g);
            }
            for (std::size_t a = 0; a < hands.size(); ++a) {
                for (std::size_t b = a + 1; b < hands.size(); ++b) {
                    const Hand &x = hands[a], &y = hands[b];
                    EXPECT_FALSE(x.lo.x < y.hi.x && y.lo.x < x.hi.x && x.lo.y < y.hi.y &&
                                 y.lo.y < x.hi.y)
                        << "frame " << frame << ": the hands of " << x.hint->captionText->text
                        << " and " << y.hint->captionText->text << " overlap";
                }
            }
        }
        std::size_t up = 0;
        for (const content::HintGesture* g : gestures)
            up += g->gameObject().activeInHierarchy() ? 1 : 0;
        EXPECT_GE(up, 2u);
        // The active hints are counted after the loop, so equality also needs the same hints to
        // have stayed up throughout. A hint that played and then went away would make the numbers
        // differ.
        EXPECT_EQ(played.size(), up) << "a hint whose hand never played";
    }

    // The pacer is declared first and so outlives the phase built with it. The same phase object
    // plays every stage below, which lets its progress carry over from one wait to the next.
    tools::Pacer pacer;
    tools::HotwirePhase phase(gm->hotWireController, gm->puzzleBox, pacer);
    // The switch, then the pipes, then the chip.
    ASSERT_TRUE(StepUntil([&] { return pipes->solved; }, 3000, [&] { phase.Play(finger); }));
    // These steps leave out phase.Play, so the autoplay starts no new move before the picture of
    // the connected pipes.
    for (int i = 0; i < 20; ++i)
        Step();
    Take("2-pipes-connected", 0.2f);
    // The new chip's collider is off in a fresh box, as the interior test below checks, so its
    // turning on marks the moment the chip is shown.
    ASSERT_TRUE(
        StepUntil([&] { return chip->newChipCol->enabled(); }, 1500, [&] { phase.Play(finger); }));
    {
        const Pixels p = Take("3-chip-shown", 0.2f);
        EXPECT_TRUE(OnScreen(p, chip->newChip->position()));
    }
    ASSERT_TRUE(StepUntil([&] { return chip->activeObj.get() == chip->newChip.get(); }, 300,
                          [&] { phase.Play(finger); }));
    // The distance check below measures from chipEntryPos, so the finger needs some frames of
    // carrying to get the chip more than 0.02 away from there.
    for (int i = 0; i < 8; ++i) {
        Step();
        phase.Play(finger);
    }
    {
        // Carried: it floats over the board, away from where it was shown.
        const Pixels p = Take("4-chip-carried", 0.2f);
        EXPECT_TRUE(OnScreen(p, chip->newChip->position()));
        EXPECT_GT(
            engine::math::Magnitude(chip->newChip->position() - chip->chipEntryPos->position()),
            0.02f);
    }
    bool finished = false;
    GameEvents::Receive<GameEvents::BoxPhaseFinished>()
        ->Subscribe([&] { finished = true; })
        .Release();
    ASSERT_TRUE(StepUntil([&] { return finished; }, 2000, [&] { phase.Play(finger); }));
    Take("5-solved");
    // One queued step each for the switch, the pipes and the chip.
    EXPECT_EQ(gm->hotWireController->queuedSteps.size(), 3u);
}

namespace {

// Returns what the program wrote to standard output, or an empty string when it could not be
// started. Without the display variables no window can open. The exit code and error output are
// dropped, so callers judge by the text alone. A shell reads the line, so args must already be
// quoted where needed.
std::string RunJoyride(const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(JOYRIDE_BINARY) +
                            " " + args + " 2>/dev/null";
    // The deleter is pclose, which also waits for the child to end. A unique_ptr does not call it
    // on null, so a failed popen needs no special care.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    // fgets takes at most 255 characters at a time and appending joins the pieces: a line of 600
    // arrives as 255, 255 and 90.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()))
        out += buffer.data();
    return out;
}

}  // namespace

// The group's missions with a chip socket, a pipe board and both, played from the first of them
// by the autoplay, once cleanly and once getting each order wrong first.
TEST(ChipPipeMissions, TheAutoplayWinsEveryMissionWithAChipOrPipes) {
    for (const char* mistakes : {"", " --autoplay-mistakes"}) {
        // A new folder per round, so the second does not start from the progress the first one
        // saved.
        const fs::path dir = testutil::KeptTempDir("joyride-chip-missions");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the program reads it. CurrentLvl counts from zero: 7 is mission 8.
        std::ofstream(dir / "prefs.json")
            << "{\"slimJimOpenOB\": 0, \"missionStartOB\": 1, \"CurrentLvl\": 7}";
        // Missions 8 to 11: the chip, a four-part box, the pipes, and both.
        const std::string out = RunJoyride("--headless --autoplay --missions 4 --seed 2" +
                                           std::string(mistakes) + " --data-dir " + dir.string());
        // The printed number counts within the run, so missions 8 to 11 appear as 1 to 4.
        // Excluding line breaks keeps a match on one line, so a lost mission cannot borrow the
        // result of the next.
        const std::regex won("mission [1-4]: [^\n]* result=won time=[^\n]*\n");
        const auto count = std::distance(std::sregex_iterator(out.begin(), out.end(), won),
                                         std::sregex_iterator());
        EXPECT_EQ(count, 4) << mistakes << "\n" << out;
        // Four wins alone would not prove that chips and pipes were played, so the printed hints
        // are searched as well.
        EXPECT_NE(out.find("hints=ChipReplacement"), std::string::npos) << out;
        EXPECT_NE(out.find(",PipePuzzle,"), std::string::npos) << out;
        fs::remove_all(dir);
    }
}

namespace {

// A single box in an otherwise empty scene, built from the template the parameter names.
class ChipPipeInterior : public ::testing::TestWithParam<const char*> {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    content::GameContent data;
    // Owned by the scene. If SetUp fails before filling it, GoogleTest skips the test body, so the
    // tests use it unchecked.
    game::PuzzleBox* box = nullptr;

    void SetUp() override {
        content::Install(engine, data, content::DefaultDataDir());
        GameEvents::Init();
        engine::Scene& scene = testutil::LoadEmptyScene(engine, 42, "BoxYard");
        const engine::Template* tmpl = engine.templates.Find(GetParam());
        ASSERT_NE(tmpl, nullptr);
        box = scene.Instantiate(*tmpl).GetComponent<game::PuzzleBox>();
        ASSERT_NE(box, nullptr);
        // A lid left in place would stop the rays meant for the parts inside.
        if (box->puzzleBoxLid && box->puzzleBoxLid->lid)
            box->puzzleBoxLid->lid->SetActive(false);
        engine.Step(1.0f / 60);
    }
    // The events are static and outlive the fixture, so each Init is matched by a Dispose to keep
    // one test's subscriptions from the next.
    void TearDown() override { GameEvents::Dispose(); }

    // What a tap from the close view aimed at `target` lands on.
    engine::GameObject* TapFromCloseView(engine::Vector3 target) {
        // Tests move parts without stepping a frame, so the physics world has to take over the new
        // positions before the ray is cast.
        engine.physics.SyncTransforms();
        const engine::Vector3 eye = box->closerToBoxPos->position();
        const auto hit =
            engine.physics.Raycast({eye, engine::math::Normalized(target - eye)}, 20,
                                   engine::LayerMask::Everything(), engine::QueryTriggers::Collide);
        return hit && hit->collider->CompareTag("Interactable") ? &hit->collider->gameObject()
                                                                : nullptr;
    }
};

}  // namespace

TEST_P(ChipPipeInterior, EachStepIsAnsweredByItsPartAndThePartsAreTappable) {
    using T = game::HighjackStepType;
    for (const game::HighjackStep& step : box->steps) {
        ASSERT_NE(step.answerGO.get(), nullptr);
        EXPECT_NE(step.icon, nullptr);
        if (step.type == T::ReplaceChip) {
            auto* chip = step.answerGO->GetComponent<game::ChipReplacement>();
            ASSERT_NE(chip, nullptr);
            EXPECT_EQ(TapFromCloseView(chip->hatchCol->bounds().center()),
                      &chip->hatchCol->gameObject());
            // The starting state: the stop for opening is armed, while the stop for shutting, the
            // new chip and the hint wait for later stages.
            EXPECT_TRUE(chip->openCol->enabled() && chip->openCol->isTrigger);
            EXPECT_FALSE(chip->closeCol->enabled());
            EXPECT_FALSE(chip->newChipCol->enabled());
            EXPECT_FALSE(chip->hintObj->activeSelf());
        }
        if (step.type == T::PowerPipe) {
            auto* pipes = step.answerGO->GetComponent<game::PipePuzzle>();
            ASSERT_NE(pipes, nullptr);
            // Each difficulty from 0 to 3 is built on the same puzzle, so the pieces are gathered
            // anew from the current layout every round.
            for (int d = 0; d < 4; ++d) {
                pipes->Initialize(static_cast<game::Difficulty>(d));
                ASSERT_TRUE(pipes->layout);
                std::vector<game::PowerPipe*> pieces;
                pipes->layout->GetComponentsInChildren(pieces);
                for (game::PowerPipe* piece : pieces) {
                    if (!piece->Turnable())
                        continue;
                    auto* col = piece->gameObject().GetComponent<engine::Collider>();
                    ASSERT_NE(col, nullptr);
                    // Aimed at the middle of its top, as the autoplay does.
                    const engine::Bounds b = col->bounds();
                    // Aiming 0.001 below the top face makes the ray enter the collider instead of
                    // grazing it. With the top at 0.5 the target is 0.499.
                    EXPECT_EQ(TapFromCloseView({b.center().x, b.max.y - 0.001f, b.center().z}),
                              &piece->gameObject());
                }
                engine.Step(1.0f / 60);
            }
        }
    }
}

// The hatch opens and shuts with a short slide of the finger (the game moves it 0.000025 track
// units per pixel), and where it counts as open it has uncovered the socket, where it counts as
// shut it covers it again: the stops along its track are placed for that.
TEST_P(ChipPipeInterior, TheHatchOpensAndShutsWithAShortSlideAndClearsTheSocket) {
    for (const game::HighjackStep& step : box->steps) {
        // Steps answered by something else are passed over, so a box without a chip has nothing to
        // check here.
        auto* chip = step.answerGO ? step.answerGO->GetComponent<game::ChipReplacement>() : nullptr;
        if (!chip)
            continue;
        engine::Transform& hatch = chip->hatchCol->transform();
        // Sets the hatch at a distance from the zero of its track, not from where it is now. At
        // the scale given above, 100 pixels put it at x = 0.0025.
        const auto slideTo = [&](int pixels) {
            engine::Vector3 local = hatch.localPosition();
            local.x = static_cast<float>(pixels) * game::ChipReplacement::kTouchScale;
            hatch.SetLocalPosition(local);
            engine.physics.SyncTransforms();
        };
        const int travel = static_cast<int>(game::ChipReplacement::kHatchTravel /
                                            game::ChipReplacement::kTouchScale);
        const auto socketShows = [&] {
            return TapFromCloseView(chip->chipPosCol->bounds().center()) ==
                   &chip->chipPosCol->gameObject();
        };
        slideTo(0);
        EXPECT_FALSE(socketShows()) << "the closed hatch covers the socket";
        int open = 0;
        // Finds the first pixel at which the hatch meets the stop for opening. The comma slides
        // the hatch before each test, and the limit is checked first, so a stop that is never met
        // ends the search at travel + 1.
        while (open <= travel &&
               (slideTo(open), !chip->hatchCol->bounds().Intersects(chip->openCol->bounds())))
            ++open;
        EXPECT_LE(open, 160) << "pixels to open";
        EXPECT_GE(open, 60) << "pixels to open";
        EXPECT_TRUE(socketShows()) << "open at " << open << " px, the socket is uncovered";
        // Searches back from the open position, as a finger would, and ends at -1 if the stop is
        // never met. Opening at 120 and shutting at 20 would be a slide of 100 pixels, within the
        // 160 allowed.
        int shut = open;
        while (shut >= 0 &&
               (slideTo(shut), !chip->hatchCol->bounds().Intersects(chip->closeCol->bounds())))
            --shut;
        EXPECT_LE(open - shut, 160) << "pixels to shut";
        EXPECT_FALSE(socketShows()) << "shut at " << shut << " px, the socket is covered";
        slideTo(0);
    }
}

// Both parameterised tests run for each of the four boxes, eight tests in all.
INSTANTIATE_TEST_SUITE_P(ChipPipeInteriors, ChipPipeInterior,
                         ::testing::Values("SeatBoxChipButton", "SeatBoxChipTrio",
                                           "SeatBoxPipesButton", "SeatBoxPipesChip"));
