/*
 * Plays missions through the global event bus and checks how a day counter stores, publishes and
 * draws its progress. Load opens a fresh bus, builds the scene and initialises the controller; Win
 * then publishes a mission's two events, and the tests compare the stored prefs, the pip row and
 * the counts gathered by the fixture's subscribers. Prefs live in the engine and outlast a scene,
 * so a test writes them or the config before Load. The last tests need no scene: they write JSON
 * text to a temporary file and check the loaded patterns or the error text.
 */
#include "game/meta/DaySystemController.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/data/DataError.h"
#include "game/meta/DayPatternConfig.h"
#include "game/meta/DaySystemView.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Six is the largest day a scene test asks for, so every expected count fits the row, and smaller
// days leave some pips hidden.
constexpr int kPipCount = 6;

// One pattern covering every day.
DayPatternConfig Days(int missionsPerDay) {
    // The outer braces are the config, the next its list, the innermost one pattern running from
    // day 1 to the largest int.
    return {{{1, std::numeric_limits<int>::max(), missionsPerDay}}};
}

// Owns the engine, the sprites and the config that the scene's objects point to, so these outlast
// every reload within a test.
class DaySystemControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    engine::Sprite full{"full", engine::SpriteShape::Circle};
    engine::Sprite empty{"empty", engine::SpriteShape::Ring};
    // The controller gets a pointer to this object, so a test changes the patterns by assigning
    // here and then calling Load.
    DayPatternConfig config = Days(4);
    // Build overwrites this and view on each load, so a copy taken before a Load points into the
    // old scene.
    DaySystemController* controller = nullptr;
    DaySystemView* view = nullptr;
    // One entry per win or loss: what the day system published for it.
    std::vector<int> completedDays;
    // Keeps growing across loads; tests compare it with an earlier value or set it to zero first.
    int vipGrants = 0;

    void SetUp() override {
        // Registering does not build anything yet, which leaves a test free to prepare prefs and
        // config before its first Load.
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
    }
    // The bus is global and its subscribers capture this fixture, so they must be gone before the
    // fixture is destroyed.
    void TearDown() override { GameEvents::Dispose(); }

    // A fresh load of the scene, as before every mission.
    void Load() {
        // Drops the subscribers of the previous load; otherwise a completed day would be recorded
        // once per load made so far.
        GameEvents::Dispose();
        GameEvents::Init();
        // Release gives up the handle, so the subscription lasts until the bus is disposed instead
        // of ending with this statement.
        GameEvents::Receive<GameEvents::DayCompleted>()
            ->Subscribe(
                [this](const GameEvents::DayCompleted& m) { completedDays.push_back(m.day); })
            .Release();
        // Runs Build, which sets controller, so Init can only follow it.
        engine.scenes.LoadSceneImmediate(1);
        controller->Init();
        GameEvents::Receive<GameEvents::EnableVIP>()->Subscribe([this] { ++vipGrants; }).Release();
    }

    void Build(engine::Scene& s) {
        engine::GameObject& root = s.CreateGameObject("Day");
        root.AddComponent<engine::RectTransform>();
        view = &root.AddComponent<DaySystemView>();
        view->currentDayTitle = &s.CreateGameObject("Title").AddComponent<engine::Text>();
        view->currentDayText = &s.CreateGameObject("Today").AddComponent<engine::Text>();
        view->nextDayText = &s.CreateGameObject("Tomorrow").AddComponent<engine::Text>();
        view->pipCompleteSprite = &full;
        view->pipIncompleteSprite = &empty;
        // The distance between neighbouring pips, which the layout check in the first test relies
        // on.
        view->pipSpacing = 100;
        for (int i = 0; i < kPipCount; ++i) {
            engine::GameObject& pip = s.CreateGameObject("Pip", &root.transform());
            pip.AddComponent<engine::RectTransform>();
            view->dayPips.push_back(&pip.AddComponent<engine::Image>());
        }
        controller = &s.CreateGameObject("DaySystem").AddComponent<DaySystemController>();
        controller->view = view;
        controller->dayPatternConfig = &config;
    }

    // Each win is a mission of its own: its brief closes, then it is won.
    void Win() {
        // The brief has to close first: a win published after a finished mission without a new
        // brief is ignored, as the loss test below checks.
        GameEvents::Publish(GameEvents::MissionBriefClosed{});
        GameEvents::Publish(GameEvents::GameOver{true});
    }
    // Reads the stored value rather than the controller's own field, so a check covers what a
    // reload would find.
    int Pref(PrefKeys::IntKey key) { return ReadPref(engine.prefs(), key); }

    int ShownPips() const {
        int n = 0;
        for (const auto& pip : view->dayPips)
            n += pip->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // The shown pips as "x" (filled) and "o" (empty), hidden ones left out.
    std::string Pips() const {
        std::string s;
        for (const auto& pip : view->dayPips) {
            // A shown pip with neither sprite becomes "?", which makes the comparison fail visibly
            // instead of passing as filled or empty.
            if (pip->gameObject().activeSelf())
                s += pip->sprite == &full ? 'x' : (pip->sprite == &empty ? 'o' : '?');
        }
        return s;
    }
};

}  // namespace

// Nothing is stored here, so the day comes from the defaults and the four pips from the fixture's
// config.
TEST_F(DaySystemControllerTest, AFreshInstallShowsDayOneWithEveryPipEmpty) {
    Load();
    EXPECT_EQ(controller->currDay, 1);
    EXPECT_EQ(controller->maxPips, 4);
    EXPECT_EQ(view->currentDayTitle->text, "DAY 1");
    EXPECT_EQ(view->currentDayText->text, "1");
    EXPECT_EQ(view->nextDayText->text, "2");
    EXPECT_EQ(Pips(), "oooo");
    // The shown pips sit evenly about the row's middle.
    std::vector<float> xs;
    for (const auto& pip : view->dayPips) {
        if (pip->gameObject().activeSelf())
            xs.push_back(engine::RectTransform::Of(pip->gameObject())->anchoredPosition().x);
    }
    // Four pips have three gaps of 100, so the row is 300 wide and runs from -150 to 150. These
    // values are exact in a float, so plain equality is enough.
    EXPECT_EQ(xs, (std::vector<float>{-150, -50, 50, 150}));
}

// Win by win through the first days: which win completes a day and which grants the VIP job.
TEST_F(DaySystemControllerTest, PipsFillUntilTheDayCompletesAndTheVIPJobComesHalfWay) {
    struct Case {
        int missionsPerDay;
        std::vector<int> vipAfterWins;   // 1-based
        std::vector<int> dayEndsAtWins;  // 1-based
    };
    // The VIP job comes at half a day rounded down, counted afresh each day. With 5 missions half
    // is 2, so wins 2 and 7 grant it, and win 12 would be next but only eight are played. With 1
    // mission half is 0, and each win both ends a day and grants the job.
    const std::vector<Case> cases = {
        {4, {2, 6}, {4, 8}},
        {5, {2, 7}, {5}},  // floor(2.5)
        {3, {1, 4, 7}, {3, 6}},
        {2, {1, 3, 5, 7}, {2, 4, 6, 8}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},  // floor(0.5) is 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.missionsPerDay) + " missions a day");
        // The engine is shared by the cases, so the stored day and pips of the last one must go.
        // completedDays is emptied too, because the checks below expect its days to start from 1
        // again.
        engine.prefs().DeleteAll();
        completedDays.clear();
        config = Days(c.missionsPerDay);
        Load();
        std::vector<int> vips, ends;
        for (int win = 1; win <= 8; ++win) {
            const int vipBefore = vipGrants;
            const std::size_t daysBefore = completedDays.size();
            Win();
            if (vipGrants > vipBefore)
                vips.push_back(win);
            if (completedDays.size() > daysBefore) {
                // Pushed before the check, so the size of ends is the number of the day just
                // finished: at 4 a day, win 8 is the second entry and must have published day 2.
                ends.push_back(win);
                // The day just finished, and the next one starts with every pip empty.
                EXPECT_EQ(completedDays.back(), static_cast<int>(ends.size()));
                EXPECT_EQ(Pips(), std::string(static_cast<std::size_t>(c.missionsPerDay), 'o'));
            }
            // A winning mission grants the job exactly once or not at all; this catches a double
            // grant that the list of win numbers would hide.
            EXPECT_EQ(vipGrants - vipBefore, vips.empty() || vips.back() != win ? 0 : 1);
            // For example, win 7 at 5 a day leaves 7 % 5 = 2 pips on day 1 + 7 / 5 = 2.
            const int pips = win % c.missionsPerDay;
            EXPECT_EQ(Pref(PrefKeys::CompletedPips), pips) << "win " << win;
            EXPECT_EQ(Pref(PrefKeys::CurrentDay), 1 + win / c.missionsPerDay) << "win " << win;
            // The counter in memory must agree with the stored one after the reset at a day's end
            // as well.
            EXPECT_EQ(controller->pipCompletedCounter, pips);
        }
        EXPECT_EQ(vips, c.vipAfterWins);
        EXPECT_EQ(ends, c.dayEndsAtWins);
    }
}

TEST_F(DaySystemControllerTest, TheDayAndItsPipsCarryOverAReloadAndALossChangesNothing) {
    Load();
    Win();
    Win();
    Win();
    EXPECT_EQ(Pips(), "xxxo");
    // The prefs stay in the engine, so the new scene has to restore the three pips from them.
    Load();
    EXPECT_EQ(Pips(), "xxxo");
    // The second win above already granted the job, so the count restarts here to show that the
    // loss adds nothing.
    vipGrants = 0;
    GameEvents::Publish(GameEvents::MissionBriefClosed{});
    GameEvents::Publish(GameEvents::GameOver{false});
    // A win reported for the attempt already lost (a completion that landed late) is not one.
    GameEvents::Publish(GameEvents::GameOver{true});
    EXPECT_EQ(Pips(), "xxxo");
    EXPECT_EQ(Pref(PrefKeys::CompletedPips), 3);
    EXPECT_TRUE(completedDays.empty());
    EXPECT_EQ(vipGrants, 0);

    // A new brief makes wins count again, and this fourth one ends day 1.
    Win();
    EXPECT_EQ(completedDays, std::vector<int>{1});
    Load();
    EXPECT_EQ(view->currentDayTitle->text, "DAY 2");
    EXPECT_EQ(view->currentDayText->text, "2");
    EXPECT_EQ(view->nextDayText->text, "3");
    EXPECT_EQ(Pips(), "oooo");

    // A second Init in the same scene does not count each win twice.
    controller->Init();
    Win();
    // Two live subscriptions would have stored 2 here.
    EXPECT_EQ(Pref(PrefKeys::CompletedPips), 1);
}

// Patterns are searched in order; past them all a running scene keeps the day it had and a
// fresh one takes the last pattern's.
TEST_F(DaySystemControllerTest, EachDayTakesTheFirstPatternCoveringIt) {
    // The patterns overlap on purpose. Day 3 is in the second and third and takes the second's 4;
    // day 8 is in the third and fourth and takes the third's 6; day 10 is in none and takes the
    // last one's 2.
    config = {{{1, 2, 3}, {3, 5, 4}, {2, 9, 6}, {8, 8, 2}}};
    struct Case {
        int day;
        int pips;
    };
    for (const Case& c :
         std::vector<Case>{{1, 3}, {2, 3}, {3, 4}, {5, 4}, {6, 6}, {8, 6}, {10, 2}, {1000, 2}}) {
        // Written before Load because the controller picks up the stored day when it is
        // initialised.
        WritePref(engine.prefs(), PrefKeys::CurrentDay, c.day);
        Load();
        EXPECT_EQ(controller->maxPips, c.pips) << "day " << c.day;
        EXPECT_EQ(ShownPips(), c.pips) << "day " << c.day;
    }

    // Leaves a gap at day 2, which the four wins below reach from day 1.
    config = {{{1, 1, 4}, {3, 3, 2}}};
    engine.prefs().DeleteAll();
    Load();
    for (int i = 0; i < 4; ++i)
        Win();
    EXPECT_EQ(controller->currDay, 2);
    EXPECT_EQ(ShownPips(), 4);  // day 2 is in no pattern: it keeps day 1's four
    Load();
    EXPECT_EQ(ShownPips(), 2);  // a reload takes the last pattern's two
}

// Bad values are corrected in memory: a day below 1 plays as day 1, and the pips are held between
// 0 and the day's count.
TEST_F(DaySystemControllerTest, BadStoredValuesAreReportedAndTheDayStillEnds) {
    struct Case {
        const char* name;
        int storedDay;
        int storedPips;
        const char* logged;  // a part of the error or warning, or nothing
        const char* title;
        const char* pips;
        int completedDay;  // what the next win completes, 0 for none
    };
    const int kMax = std::numeric_limits<int>::max();
    // Two examples with four pips a day: 9 stored pips show as four full ones and the next win
    // ends day 3, while -3 shows none and the next win gives one pip, so no day ends.
    for (const Case& c : std::vector<Case>{
             {"day zero", 0, 1, "CurrentDay is 0", "DAY 1", "xooo", 0},
             {"negative day", -4, 3, "CurrentDay is -4", "DAY 1", "xxxo", 1},
             {"negative pips", 2, -3, "CompletedPips is -3", "DAY 2", "oooo", 0},
             {"pips past the day's end", 3, 9, "CompletedPips is 9", "DAY 3", "xxxx", 3},
             {"the last day there is", kMax, 3, nullptr, "DAY 2147483647", "xxxo", kMax},
         }) {
        SCOPED_TRACE(c.name);
        engine.prefs().DeleteAll();
        completedDays.clear();
        WritePref(engine.prefs(), PrefKeys::CurrentDay, c.storedDay);
        WritePref(engine.prefs(), PrefKeys::CompletedPips, c.storedPips);
        // Must exist before Load, since the messages are expected while the scene is loaded and
        // initialised.
        engine::LogCapture log(engine.log);
        Load();
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        else
            EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(view->currentDayTitle->text, c.title);
        EXPECT_EQ(Pips(), c.pips);
        // Nothing stored is rewritten until the next win.
        EXPECT_EQ(Pref(PrefKeys::CurrentDay), c.storedDay);
        EXPECT_EQ(Pref(PrefKeys::CompletedPips), c.storedPips);

        Win();
        if (c.completedDay != 0) {
            EXPECT_EQ(completedDays, std::vector<int>{c.completedDay});
            EXPECT_EQ(Pref(PrefKeys::CompletedPips), 0);
        } else {
            EXPECT_TRUE(completedDays.empty());
            EXPECT_GT(Pref(PrefKeys::CompletedPips), 0);
        }
    }
    // The view still belongs to the last case. The day after 2147483647 does not fit a 32-bit int,
    // so the text has to come from a wider type.
    EXPECT_EQ(view->nextDayText->text, "2147483648");
}

namespace {

// Writes `text` as day_patterns.json in a folder of this test's own (tests run side by side)
// and loads it.
DayPatternConfig LoadText(const std::string& text) {
    // The process id separates parallel runs and the test name separates tests within one. There
    // is a current test only while one is running, so this can't be called from outside a test
    // body.
    const fs::path dir = fs::temp_directory_path() /
                         ("joyride-day-patterns-" + std::to_string(getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An existing folder is no error, so a test may call this repeatedly; each call replaces the
    // file's text.
    fs::create_directories(dir);
    const fs::path file = dir / "day_patterns.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(file) << text;
    return LoadDayPatternConfig(file.string());
}

}  // namespace

TEST(DayPatternConfig, LoadsThePatternsInOrder) {
    const DayPatternConfig config = LoadText(R"({"dayPatterns": [
        {"fromDay": 1, "toDay": 2, "missionsPerDay": 3},
        {"fromDay": 3, "toDay": 2147483647, "missionsPerDay": 10}]})");
    // An assertion that stops the test, because the lines below index the second pattern.
    ASSERT_EQ(config.dayPatterns.size(), 2u);
    EXPECT_EQ(config.dayPatterns[1].fromDay, 3);
    EXPECT_EQ(config.dayPatterns[1].toDay, 2147483647);
    // The larger of 3 and 10; 10 is also the highest count the loader accepts.
    EXPECT_EQ(config.MostMissionsPerDay(), 10);
}

TEST(DayPatternConfig, ABrokenFileNamesTheFieldAndTheValue) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is a part of the full message, so most cases leave out the file name. Where a
    // field is misnamed, as with "missions", the right one is missing too, and the unknown name is
    // the one that must be reported.
    for (const Case& c : std::vector<Case>{
             {R"({"dayPatterns": []})", "day_patterns.json: dayPatterns: must hold at least one"},
             {R"({"patterns": []})", "day_patterns.json: patterns: unknown field"},
             {R"({"dayPatterns": {}})", "day_patterns.json: dayPatterns: {} is not an array"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 3}]})",
              "day_patterns.json: dayPatterns[0].missionsPerDay: missing"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 3, "missionsPerDay": 0}]})",
              "dayPatterns[0].missionsPerDay: 0 is not an integer from 1 to 10"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 3, "missionsPerDay": 11}]})",
              "dayPatterns[0].missionsPerDay: 11 is not an integer from 1 to 10"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 3, "missionsPerDay": "4"}]})",
              "dayPatterns[0].missionsPerDay: \"4\" is not an integer"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 3, "missionsPerDay": 2.5}]})",
              "dayPatterns[0].missionsPerDay: 2.5 is not an integer"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 1, "missionsPerDay": 2},
                                  {"fromDay": 5, "toDay": 4, "missionsPerDay": 2}]})",
              "dayPatterns[1].toDay: 4 is not a day number from fromDay (5) on"},
             {R"({"dayPatterns": [{"fromDay": 0, "toDay": 4, "missionsPerDay": 2}]})",
              "dayPatterns[0].fromDay: 0 is not a day number from 1"},
             {R"({"dayPatterns": [{"fromDay": 1, "toDay": 4, "missions": 2}]})",
              "dayPatterns[0].missions: unknown field"},
             {"{\"dayPatterns\": [\n  {\"fromDay\": 1,}]}", "not valid JSON (line 2"},
         }) {
        // Loading has to throw a DataError: a normal return reaches ADD_FAILURE, and any other
        // exception type escapes the catch and fails the test.
        try {
            LoadText(c.text);
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}
