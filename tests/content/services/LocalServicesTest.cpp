/*
 * Tests the readers that turn JSON in a data folder into remote variables, sponsor break settings
 * and rating state, and then the consent dialog and rating prompt inside the running start-up
 * scene. The reader tests write a file, read it back and compare the values or the error text. The
 * scene tests build a Start over such a folder, step frames, answer by button clicks or autoplay
 * touches, and look at panels and preferences. Two Starts built one after the other on one folder
 * act as two launches: the first saves its preferences when it is destroyed, and the second begins
 * from them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "content/GameContent.h"
#include "content/scenes/Scenes.h"
#include "content/services/LocalServices.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/PrefKeys.h"
#include "game/data/DataError.h"
#include "game/flow/SplashScreen.h"
#include "game/meta/SettingsController.h"
#include "game/services/GDPR.h"
#include "game/services/RatingPrompt.h"
#include "game/services/SDKInitializer.h"
#include "game/services/SponsorBreak.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/ServicesPlay.h"

namespace fs = std::filesystem;
using game::PrefKeys::AdvertisingConsent;
using game::PrefKeys::AnalyticsConsent;
using game::PrefKeys::ConsentDialogDisplayed;
using game::PrefKeys::DirectToDataControl;

namespace {

// Frame counts in these tests are times at this step: 40 frames are two thirds of a second, 61
// just over one second.
constexpr float kDt = 1.0f / 60;

// A folder of this test's own, removed afterwards.
struct Folder {
    // Must stay above `path`: members are initialised in the order they are declared, and `path`
    // is read from `tmp`.
    const testutil::TempDir tmp{"joyride-services"};
    const fs::path path = tmp.path();
    void Write(const std::string& file, const std::string& text) const {
        // Opening the stream truncates the file, so a second Write replaces the first text whole.
        // The temporary stream closes at the end of the statement, which puts the text on disk
        // before a reader opens it.
        std::ofstream(path / file) << text;
    }
};

// Runs `fn` and hands back the message of the DataError it throws. An exception of another type is
// not caught here and fails the calling test.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const game::DataError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(RemoteConfig, TheDataFolderOverridesTheShippedDefaults) {
    const Folder data;
    const fs::path shipped = content::DefaultDataDir();
    auto values = content::ReadRemoteConfig(shipped, data.path);
    // Comparing the whole map also catches an extra variable in the defaults, not just a wrong
    // value.
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"ab_config", "0"},
                                                          {"ab_experiment_group", "A"},
                                                          {"gold_multiplier", "2"},
                                                          {"review_prompt", "3"}}));
    // One value is a number and the other a text: the number 1 has to come back as the text "1".
    // `gold_multiplier` is left out and keeps its 2, so the override works variable by variable
    // and does not replace the whole set.
    data.Write("remote_config.json", R"({"ab_config": 1, "ab_experiment_group": "B"})");
    values = content::ReadRemoteConfig(shipped, data.path);
    EXPECT_EQ(values["ab_config"], "1");
    EXPECT_EQ(values["ab_experiment_group"], "B");
    EXPECT_EQ(values["gold_multiplier"], "2");
}

TEST(RemoteConfig, ABrokenOverrideNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[1, 2]", "[1,2] is not an object"},
        {R"({"ab_confg": "1"})", "ab_confg: unknown remote variable"},
        {R"({"gold_multiplier": 2.5})", "gold_multiplier: 2.5 is not a text or a whole number"},
        {R"({"ab_config": null})", "ab_config: null is not a text or a whole number"},
        {R"({"ab_config": "1",)", "not valid JSON (line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Folder data;
        data.Write("remote_config.json", c.text);
        const std::string error =
            ErrorOf([&] { content::ReadRemoteConfig(content::DefaultDataDir(), data.path); });
        // The full path is required, not just the file name, since the shipped defaults are read
        // in the same call from another folder.
        EXPECT_NE(error.find((data.path / "remote_config.json").string() + ": "), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SponsorBreakSettings, AreReadWithTheirErrors) {
    const Folder data;
    // The folder is still empty here, so this is the default without a file: a consent dialog
    // applies.
    EXPECT_EQ(content::ReadSponsorBreakSettings(data.path).consentDialog,
              game::ConsentDialogState::Applies);
    data.Write("sponsor_break.json",
               R"({"consentDialog": "doesNotApply", "failLoad": true, "reward": "afterDismissal",
                   "length": 1.5})");
    const game::SponsorBreakSettings s = content::ReadSponsorBreakSettings(data.path);
    EXPECT_EQ(s.consentDialog, game::ConsentDialogState::DoesNotApply);
    EXPECT_TRUE(s.failLoad);
    // `failDisplay` is not in the file, so a field left out keeps its default while its neighbours
    // are set.
    EXPECT_FALSE(s.failDisplay);
    EXPECT_EQ(s.rewardOrder, game::SponsorBreakSettings::RewardOrder::AfterDismissal);
    EXPECT_FLOAT_EQ(s.length, 1.5f);

    struct Case {
        const char* text;
        const char* error;
    };
    // The limits differ by field: `length` must be above 0, while the error for `closeAfter`
    // counts from 0. There is an upper limit too, as 1e9 seconds is refused although it is a
    // positive number.
    const Case cases[] = {
        {R"({"consentDialog": "maybe"})", "consentDialog: \"maybe\" is not"},
        {R"({"failLoad": 1})", "failLoad: 1 is not true or false"},
        {R"({"length": 0})", "length: 0 is not a number of seconds above 0"},
        {R"({"closeAfter": -1})", "closeAfter: -1 is not a number of seconds from 0"},
        {R"({"length": 1e9})", "length: 1000000000.0 is not a number of seconds"},
        {R"({"lenght": 3})", "lenght: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        data.Write("sponsor_break.json", c.text);
        const std::string error = ErrorOf([&] { content::ReadSponsorBreakSettings(data.path); });
        EXPECT_NE(error.find("sponsor_break.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(RatingState, KeepsItsOwnFileAndReadsABrokenOneAsEmptyWithAWord) {
    const Folder data;
    engine::Engine engine{engine::Engine::Options{}};
    // No file has been written yet, and that reads as the empty state.
    EXPECT_EQ(content::ReadRatingState(data.path, engine.log), game::RatingPrompt::State{});
    const game::RatingPrompt::State later{std::int64_t{1798761600}, false};
    content::WriteRatingState(data.path, later, engine.log);
    EXPECT_EQ(content::ReadRatingState(data.path, engine.log), later);
    EXPECT_FALSE(fs::exists(data.path / "prefs.json")) << "not a game preference";

    std::vector<std::string> warnings;
    // Added after the good reads, so that `warnings` holds just what the broken files cause. The
    // message arrives as a view and is copied into a string to outlast the call.
    engine.log.AddSink([&](engine::Log::Level, std::string_view m) { warnings.emplace_back(m); });
    // A text that breaks off, a word for a time, a number far beyond 64 bits (which end near
    // 9.2e18), a number for a flag, and an unknown field. Each one must drop the whole state and
    // log exactly one message.
    for (const char* broken : {"{", R"({"laterAt": "soon"})", R"({"laterAt": 1e40})",
                               R"({"rated": 1})", R"({"later": 5})"}) {
        SCOPED_TRACE(broken);
        data.Write("rating_prompt.json", broken);
        warnings.clear();
        EXPECT_EQ(content::ReadRatingState(data.path, engine.log), game::RatingPrompt::State{});
        // An ASSERT, because the next line reads `warnings[0]`.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("rating_prompt.json"), std::string::npos) << warnings[0];
    }
}

namespace {

// The game's start-up scene over file preferences in `data`, with a "Game" scene that is
// empty, and the sponsor break as the ad service.
struct Start {
    engine::Engine engine{engine::Engine::Options{}};
    engine::ScriptedTouches touches;
    // Declared after `engine` and `touches` because it is built from both.
    tools::Finger finger{engine, touches};
    game::GDPR* dialog = nullptr;
    game::SplashScreen* splash = nullptr;
    game::SDKInitializer* front = nullptr;

    // The order matters: preferences and scene registrations go in before the load, the lookups
    // need the loaded scene, and the consent setting is in place before StartServices hands the
    // sponsor break over.
    Start(const fs::path& data, game::ConsentDialogState applies) {
        engine.SetPrefs(std::make_unique<engine::FilePrefs>(data.string(), engine.log));
        engine.input.SetScreenSize(540, 960);
        engine.SetScript(&touches);
        content::RegisterStartupScene(engine.scenes.registry());
        engine.scenes.registry().Add(content::kGameScene, "Game", [](engine::Scene&) {});
        engine.scenes.LoadSceneImmediate(content::kStartupScene);
        front = game::SDKInitializer::Instance();
        dialog = engine.scenes.FindObjectOfType<game::GDPR>();
        splash = engine.scenes.FindObjectOfType<game::SplashScreen>();
        auto* video = engine.scenes.FindObjectOfType<game::SponsorBreak>();
        // What the ad service will answer about the dialog is a plain setting here, so a test
        // picks the case by its constructor argument.
        video->settings.consentDialog = applies;
        game::SDKInitializer::Services services;
        services.videos = video;
        front->StartServices(services);
    }
    ~Start() {
        // `touches` is destroyed before `engine`, as members go in reverse order, so the engine
        // has to let go of the script first. Save then writes the preferences that a later Start
        // on the same folder reads, and the front gives up the video service, which belongs to
        // this scene.
        engine.SetScript(nullptr);
        engine.prefs().Save();
        front->SetRewardedVideoService(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    int Pref(game::PrefKeys::IntKey key) { return game::ReadPref(engine.prefs(), key); }
    // An empty handle counts as not shown and is not followed.
    bool Shown(const engine::Handle<engine::GameObject>& go) {
        return go && go->activeInHierarchy();
    }
    // The autoplay's answers, through touches, until the dialog closes.
    void Answer(tools::ServicesPlay::Consent consent) {
        tools::ServicesPlay play(engine, consent);
        // Runs at least 60 frames, even if the dialog closes sooner, and at most 600, which is ten
        // seconds. A dialog closed at frame 30 still gets the other 30 frames; one open at frame
        // 600 fails the check below.
        for (int i = 0; i < 600 && (dialog->IsOpen() || i < 60); ++i) {
            play.Step(finger);
            Frames(1);
        }
        // A failure here leaves Answer alone; the calling test carries on with its next line.
        ASSERT_FALSE(dialog->IsOpen());
    }
};

}  // namespace

TEST(ConsentDialog, WhereNoneAppliesNoPanelShowsAndBothConsentsBecomeOne) {
    const Folder data;
    Start s(data.path, game::ConsentDialogState::DoesNotApply);
    // Looks before every frame for two seconds, so a panel that flashes up for a single frame
    // fails as well.
    for (int i = 0; i < 120; ++i) {
        EXPECT_FALSE(s.Shown(s.dialog->makeBetterPanel));
        s.Frames(1);
    }
    EXPECT_EQ(s.Pref(AnalyticsConsent), 1);
    EXPECT_EQ(s.Pref(AdvertisingConsent), 1);
    EXPECT_EQ(s.Pref(ConsentDialogDisplayed), 1);
    EXPECT_TRUE(s.splash->activateScene);
}

TEST(ConsentDialog, WaitsOnTheLoadingImageThenShowsTheFirstPanelWithTheFourTexts) {
    const Folder data;
    Start s(data.path, game::ConsentDialogState::Applies);
    // Two frames are too few for the ad service's answer; the 40 further down are enough.
    s.Frames(2);
    EXPECT_TRUE(s.dialog->IsOpen());
    EXPECT_TRUE(s.Shown(s.dialog->loadingImage)) << "the ad service has not answered yet";
    EXPECT_FALSE(s.Shown(s.dialog->makeBetterPanel));
    s.Frames(40);
    EXPECT_TRUE(s.Shown(s.dialog->makeBetterPanel));
    EXPECT_FALSE(s.Shown(s.dialog->loadingImage));
    EXPECT_FALSE(s.splash->activateScene);
    EXPECT_EQ(s.dialog->makeBetterTitle->text, "Make Joyride better and keep it free!");
    EXPECT_EQ(s.dialog->howBetterTitle->text, "How your data makes Joyride better");
    // `rfind` with position 0 can match at the start alone, so this asks whether the text begins
    // with these words.
    EXPECT_EQ(s.dialog->makeBetterDescription->text.rfind(
                  "Hi! We hope you\u2019re excited to play Joyride. Before", 0),
              0u);
    // The trailing space belongs to the expected text, so trimming it would fail here.
    EXPECT_EQ(s.dialog->makeBetterDescription->text.back(), ' ');
    EXPECT_NE(s.dialog->finalWarningDescription->text.find("support Joyride harder"),
              std::string::npos);
    EXPECT_EQ(s.dialog->finalWarningDescription->text.find("{GameName}"), std::string::npos);
}

TEST(ConsentDialog, RefusingBothStoresZerosShowsTheOverlayAndTheNextStartHasNoConsent) {
    const Folder data;
    {
        // The inner block ends this start before `next` is built. Its destructor must save the
        // refusal first, or `next` would find no stored answer.
        Start s(data.path, game::ConsentDialogState::Applies);
        s.Frames(40);
        s.Answer(tools::ServicesPlay::Consent::Refuse);
        EXPECT_EQ(s.Pref(AnalyticsConsent), 0);
        EXPECT_EQ(s.Pref(AdvertisingConsent), 0);
        EXPECT_EQ(s.Pref(ConsentDialogDisplayed), 1);
        EXPECT_EQ(s.Pref(DirectToDataControl), 0);
        EXPECT_TRUE(s.dialog->warningPanel->gameObject().activeInHierarchy());
        EXPECT_TRUE(s.splash->activateScene);
        EXPECT_TRUE(s.front->HasConsent()) << "this start keeps the consent it began with";
    }
    Start next(data.path, game::ConsentDialogState::Applies);
    // Asked before any frame has run: the stored zeros count from the moment the services start.
    EXPECT_FALSE(next.front->HasConsent());
    next.Frames(40);
    // Remote variables are still found without consent; the ad on the next line is refused
    // although a video service was handed over.
    EXPECT_EQ(next.front->TryGetRemoteVariable("gold_multiplier").first, true);
    EXPECT_FALSE(next.front->ShowRewardedAd());
    // A refusal is asked about again at every start.
    EXPECT_TRUE(next.Shown(next.dialog->makeBetterPanel));
}

TEST(ConsentDialog, AcceptingWithBothSwitchesOnIsNotAskedAgain) {
    const Folder data;
    {
        Start s(data.path, game::ConsentDialogState::Applies);
        s.Frames(40);
        // The whole path by clicks: first panel, how-better panel, data settings, accept. On a
        // first visit both switches start on, so accepting without touching them stores two
        // consents.
        s.dialog->manageDataSettingsButton->Click();
        EXPECT_TRUE(s.Shown(s.dialog->howBetterPanel));
        s.dialog->nextButton->Click();
        ASSERT_TRUE(s.Shown(s.dialog->dataSettingsPanel));
        EXPECT_TRUE(s.dialog->analyticsConsentToggle->isOn());
        EXPECT_TRUE(s.dialog->advertisingConsentToggle->isOn());
        s.dialog->acceptButton->Click();
        EXPECT_FALSE(s.dialog->IsOpen());
        EXPECT_EQ(s.Pref(ConsentDialogDisplayed), 1);
        EXPECT_FALSE(s.dialog->warningPanel->gameObject().activeInHierarchy());
    }
    // The displayed flag alone does not keep the dialog away: it is 1 after a refusal too, and
    // that start asks again.
    Start next(data.path, game::ConsentDialogState::Applies);
    // 60 frames go well past the 40 after which a first start shows its panel, so the panel is
    // absent and not merely late.
    for (int i = 0; i < 60; ++i) {
        EXPECT_FALSE(next.Shown(next.dialog->makeBetterPanel));
        next.Frames(1);
    }
    EXPECT_TRUE(next.splash->activateScene);
    EXPECT_TRUE(next.front->HasConsent());
}

TEST(ConsentDialog, TheOverlayReopensTheDataSettingsWithTheStoredChoicesAndNoCallback) {
    const Folder data;
    Start s(data.path, game::ConsentDialogState::Applies);
    s.Frames(40);
    s.Answer(tools::ServicesPlay::Consent::Refuse);
    ASSERT_TRUE(s.dialog->warningPanel->gameObject().activeInHierarchy());
    s.splash->activateScene = false;  // to see that no callback runs again

    // The overlay jumps straight to the data settings, past the two panels before them. The
    // preference stays 1 while this visit lasts and returns to 0 when the dialog closes.
    s.dialog->warningPanel->tapButton->Click();
    EXPECT_EQ(s.Pref(DirectToDataControl), 1);
    ASSERT_TRUE(s.Shown(s.dialog->dataSettingsPanel));
    EXPECT_FALSE(s.dialog->warningPanel->gameObject().activeInHierarchy());
    // Off, unlike on a first visit: the switches now follow the stored zeros.
    EXPECT_FALSE(s.dialog->analyticsConsentToggle->isOn());
    EXPECT_FALSE(s.dialog->advertisingConsentToggle->isOn());

    s.dialog->analyticsConsentToggle->SetIsOn(true);
    EXPECT_EQ(s.Pref(AnalyticsConsent), 1) << "a switch writes at once";
    // With one consent still off, accepting leads to the final warning instead of closing the
    // dialog.
    s.dialog->acceptButton->Click();
    ASSERT_TRUE(s.Shown(s.dialog->finalWarningPanel)) << "advertising is still refused";
    s.dialog->fixSettingsButton->Click();
    ASSERT_TRUE(s.Shown(s.dialog->dataSettingsPanel));
    EXPECT_TRUE(s.dialog->analyticsConsentToggle->isOn());
    s.dialog->advertisingConsentToggle->SetIsOn(true);
    s.dialog->acceptButton->Click();
    EXPECT_FALSE(s.dialog->IsOpen());
    EXPECT_EQ(s.Pref(DirectToDataControl), 0);
    EXPECT_EQ(s.Pref(AdvertisingConsent), 1);
    EXPECT_FALSE(s.dialog->warningPanel->gameObject().activeInHierarchy());
    EXPECT_FALSE(s.splash->activateScene) << "the overlay's showing has no callback";
}

TEST(RatingPrompt, ShowsOnlyASecondAfterLaunchAndNotWithinTwoDaysOfALater) {
    const Folder data;
    Start s(data.path, game::ConsentDialogState::DoesNotApply);
    auto* prompt = s.engine.scenes.FindObjectOfType<game::RatingPrompt>();
    // The prompt's clock reads this variable by reference, so assigning to it moves the time in
    // seconds. The second after launch is counted in frames instead: `now` stands still while the
    // 61 frames run.
    std::int64_t now = 1798761600;
    prompt->clock = [&] { return now; };
    std::vector<game::RatingPrompt::State> saved;
    prompt->save = [&](const game::RatingPrompt::State& st) { saved.push_back(st); };
    // A "later" as long ago as a hand-edited file can say: long cooled down.
    prompt->state.laterAt = std::numeric_limits<std::int64_t>::min();
    prompt->RequestPrompt();
    EXPECT_FALSE(prompt->IsShowing()) << "under a second after launch";
    s.Frames(61);
    prompt->RequestPrompt();
    ASSERT_TRUE(prompt->IsShowing());
    EXPECT_TRUE(prompt->root->activeInHierarchy());
    prompt->laterButton->Click();
    EXPECT_FALSE(prompt->IsShowing());
    // Showing the prompt saves nothing; the one entry comes from the click on "later".
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back().laterAt, now);
    // The moment of the "later" itself, one second short of two days (2 * 86400 = 172800), and a
    // clock set back by a minute. None of them may show the prompt.
    for (const std::int64_t after : {std::int64_t{0}, std::int64_t{172799}, std::int64_t{-60}}) {
        now = 1798761600 + after;
        prompt->RequestPrompt();
        EXPECT_FALSE(prompt->IsShowing()) << after;
    }
    // Exactly two days is enough.
    now = 1798761600 + 172800;
    prompt->RequestPrompt();
    ASSERT_TRUE(prompt->IsShowing());
    prompt->rateButton->Click();
    EXPECT_TRUE(saved.back().rated);
    // Twenty days on, so the wait after a "later" cannot be what keeps the prompt away.
    now += 10 * 172800;
    prompt->RequestPrompt();
    EXPECT_FALSE(prompt->IsShowing()) << "never again after a rating";
}

TEST(ConsentDialog, TheSettingsPrivacyButtonOpensTheDataSettings) {
    const Folder data;
    Start s(data.path, game::ConsentDialogState::Applies);
    s.Frames(40);
    s.Answer(tools::ServicesPlay::Consent::Accept);
    EXPECT_EQ(s.Pref(AnalyticsConsent), 1);
    // The controller is added to whichever scene is active now and called directly, without a
    // settings screen around it.
    auto& settings = s.engine.scenes.GetActiveScene()
                         ->CreateGameObject("Settings")
                         .AddComponent<game::SettingsController>();
    settings.OnPrivacyTapped();
    EXPECT_EQ(s.Pref(DirectToDataControl), 1);
    ASSERT_TRUE(s.Shown(s.dialog->dataSettingsPanel));
    EXPECT_TRUE(s.dialog->analyticsConsentToggle->isOn());
    // Back leads to the how-better panel although this visit never passed through it, and closing
    // from there also clears the direct-entry preference.
    s.dialog->backButton->Click();
    EXPECT_TRUE(s.Shown(s.dialog->howBetterPanel));
    s.dialog->awesomeButtonTwo->Click();
    EXPECT_FALSE(s.dialog->IsOpen());
    EXPECT_EQ(s.Pref(DirectToDataControl), 0);
}
