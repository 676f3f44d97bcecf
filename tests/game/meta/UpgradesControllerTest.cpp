/*
 * Checks the garage upgrade menu: what each of the three sections shows, what a tap costs, and how
 * the menu, the wallet, the rewarded video and the preferences move together. The fixture builds a
 * garage, a view and a controller in one scene and records the messages and charges that come out.
 * A tap is paid from the wallet or by a scripted video; a successful one raises the stored level
 * and hides the menu for a few seconds. The tests therefore check the state right after the tap,
 * and again after stepping enough frames.
 */
#include "game/meta/UpgradesController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GarageFixture.h"
#include "common/MessageRecorder.h"
#include "common/RecordingAnalytics.h"
#include "common/ServicesFront.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Wallet.h"
#include "game/meta/UpgradesView.h"
#include "game/services/SDKInitializer.h"
#include "game/services/ScriptedRewardedVideo.h"

using namespace game;
using engine::GameObject;
using garage_fixture::kDt;
using Outcome = ScriptedRewardedVideo::Outcome;
using Type = GarageUpgradeType;

namespace {

// One section's controls in the view, read back by the tests.
struct Controls {
    engine::Button* button;
    engine::Image* image;
    engine::Image* icon;
    GameObject* adIcon;
    GameObject* moneyIcon;
    engine::Text* price;
    engine::Text* level;
};

// One array position stands for the same section everywhere: 0 is decor, 1 furniture and 2 tools,
// in steps, controls and the sprite arrays alike. Card turns the enum value straight into that
// index, so the order of the enum matters.
class UpgradesControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    testutil::RecordingAnalytics analytics;
    ScriptedRewardedVideo video;
    Wallet wallet;
    garage_fixture::Garage garage;
    // The length of each section's upgrade list. The top level is the last index, so decor ends at
    // stored level 6, shown as LV 7, and the other two at 4, shown as LV 5.
    std::vector<int> steps{7, 5, 5};
    UpgradesController* controller = nullptr;
    UpgradesView* view = nullptr;
    Controls controls[3] = {};
    GameObject* roof = nullptr;
    testutil::MessageRecorder published;
    // Neither this list nor charged is emptied by Load; only the recorded message names are.
    std::vector<GameEvents::UpdateCash> counted;
    std::vector<std::int64_t> charged;

    engine::Sprite backOn[3] = {{"decorOn"}, {"furnitureOn"}, {"toolsOn"}};
    engine::Sprite backOff{"off"};
    engine::Sprite iconOn[3] = {{"decorIcon"}, {"furnitureIcon"}, {"toolsIcon"}};
    engine::Sprite iconOff[3] = {{"decorLocked"}, {"furnitureLocked"}, {"toolsLocked"}};

    // The services start before any scene exists, with the recording analytics and the scripted
    // video plugged in, so that the controller finds them in place when it is built.
    void SetUp() override { testutil::StartConsentingFront(engine, &analytics, &video); }
    void TearDown() override {
        GameEvents::Dispose();
        engine.time.SetTimeScale(1);
        // The reward callbacks are reached through SDKInitializer and not through an object of
        // this fixture, so one left behind would still be there in the next test.
        testutil::ClearRewardSlots();
    }

    // Builds the garage and the menu the way the game manager starts them, with `cash`.
    void Load(std::int64_t cash) {
        const engine::Template& puff = garage_fixture::PuffTemplate(engine, &garage.puffsMade);
        engine.scenes.registry().Add(1, "Game", [this, &puff, cash](engine::Scene& s) {
            // The bus comes first because the recorders below subscribe to it. The wallet is
            // filled before the controller's Init, which works out from the balance what can be
            // bought.
            GameEvents::Init();
            wallet.Init(engine.prefs(), engine.log);
            wallet.SetWalletBalance(cash);
            published.Record<GameEvents::EnableGarageBadge>("EnableGarageBadge");
            published.Record<GameEvents::DisableGarageBadge>("DisableGarageBadge");
            published.Record<GameEvents::MovePlayerToGarage>("MovePlayerToGarage");
            published.Record<GameEvents::ShowHomeView>("ShowHomeView");
            published.Record<GameEvents::MuteAll>("MuteAll");
            published.Record<GameEvents::UnmuteAll>("UnmuteAll");
            GameEvents::Receive<GameEvents::UpdateCash>()
                ->Subscribe([this](const GameEvents::UpdateCash& m) { counted.push_back(m); })
                .Release();
            GameEvents::Receive<GameEvents::SubstractFromWallet>()
                ->Subscribe([this](const GameEvents::SubstractFromWallet& m) {
                    // A charge that carries no standard amount is stored as -1, so it shows up in
                    // the comparison and does not pass for zero.
                    charged.push_back(m.standard.value_or(-1));
                })
                .Release();
            garage.Build(s, puff, steps);
            BuildView(s);
            controller = &s.CreateGameObject("Upgrades").AddComponent<UpgradesController>();
            controller->view = view;
            // The garage must read its stored levels before the controller starts, which then
            // builds its buttons from them. A test that wants a given level has to write it before
            // Load.
            garage.upgrades->LoadGarageUpgradeData();
            controller->Init(garage.upgrades, &wallet);
        });
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
        // Starting up already publishes badge messages, so the record is emptied to leave a test
        // only what it causes itself.
        published.names.clear();
    }

    void BuildView(engine::Scene& s) {
        GameObject& root = s.CreateGameObject("UpgradesView");
        view = &root.AddComponent<UpgradesView>();
        GameObject& bg = s.CreateGameObject("Bg", &root.transform());
        view->bg = &bg;
        view->shortColor = {1, 0.3f, 0.3f, 1};
        view->backBtn = &s.CreateGameObject("Back", &bg.transform()).AddComponent<engine::Button>();
        roof = &s.CreateGameObject("Roof");
        // Starts inactive, so a roof that is active later must have been put back by the
        // controller.
        roof->SetActive(false);
        view->garageRoof = roof;
        view->buttonBackOff = &backOff;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            GameObject& card = s.CreateGameObject("Card" + n, &bg.transform());
            Controls& c = controls[i];
            c.image = &card.AddComponent<engine::Image>();
            c.button = &card.AddComponent<engine::Button>();
            // Adds the section's number to the name and hangs the object under the card, so it
            // must be called after the card is made.
            auto child = [&](const std::string& name) -> GameObject& {
                return s.CreateGameObject(name + n, &card.transform());
            };
            c.icon = &child("Icon").AddComponent<engine::Image>();
            c.adIcon = &child("Ad");
            c.moneyIcon = &child("Money");
            c.price = &child("Price").AddComponent<engine::Text>();
            c.level = &child("Level").AddComponent<engine::Text>();
        }
        // Takes pointers to members of UpgradesView, so one body fills the fields of all three
        // sections. The parameters are auto because the members differ in type: images, objects, a
        // button, texts and sprites. Most neighbours share a type, so a swapped pair of arguments
        // would still compile.
        auto wire = [&](int i, auto image, auto icon, auto ad, auto money, auto button, auto price,
                        auto level, auto on, auto iOn, auto iOff) {
            view->*image = controls[i].image;
            view->*icon = controls[i].icon;
            view->*ad = controls[i].adIcon;
            view->*money = controls[i].moneyIcon;
            view->*button = controls[i].button;
            view->*price = controls[i].price;
            view->*level = controls[i].level;
            view->*on = &backOn[i];
            view->*iOn = &iconOn[i];
            view->*iOff = &iconOff[i];
        };
        using V = UpgradesView;
        // The index must fit the member names beside it: 0 with the decor fields, 1 with
        // furniture, 2 with tools. A mismatch would let a test read one section while the
        // controller writes to another.
        wire(0, &V::decorImage, &V::decorIcon, &V::decorAdIcon, &V::decorMoneyIcon,
             &V::upgradeDecorButton, &V::decorPriceText, &V::decorLevelText, &V::decorBackOn,
             &V::decorIconOn, &V::decorIconOff);
        wire(1, &V::furnitureImage, &V::furnitureIcon, &V::furnitureAdIcon, &V::furnitureMoneyIcon,
             &V::upgradeFurnitureButton, &V::furniturePriceText, &V::furnitureLevelText,
             &V::furnitureBackOn, &V::furnitureIconOn, &V::furnitureIconOff);
        wire(2, &V::toolsImage, &V::toolsIcon, &V::toolsAdIcon, &V::toolsMoneyIcon,
             &V::upgradeToolsButton, &V::toolsPriceText, &V::toolsLevelText, &V::toolsBackOn,
             &V::toolsIconOn, &V::toolsIconOff);
        // The menu starts closed, so a test has to publish OpenGarageMenu before it can expect to
        // see it.
        bg.SetActive(false);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(kDt);
    }
    // Taps a section and lets the camera flight and the menu's pause play out.
    void Buy(Type type) {
        // A cash step is bought by the click itself, while a video step only opens the video,
        // which then has to be finished by hand. The 200 frames are about 3.3 s, a little more
        // than the three seconds the menu stays away.
        Card(type).button->Click();
        if (video.IsShowing())
            video.Finish();
        Frames(200);
    }
    // Returns a reference into the fixture's own array, so it stays valid while the controller
    // rewrites the texts and sprites behind it.
    Controls& Card(Type type) { return controls[static_cast<int>(type)]; }
    int Pref(const PrefKeys::UpgradeKeyFamily& family, Type type) {
        return ReadPref(engine.prefs(), UpgradeKey(family, type));
    }
    void SetPref(const PrefKeys::UpgradeKeyFamily& family, Type type, int value) {
        WritePref(engine.prefs(), UpgradeKey(family, type), value);
    }
    int Count(const std::string& message) const {
        int n = 0;
        // The comparison binds tighter than the addition, so each matching name adds one.
        for (const auto& m : published.names)
            n += m == message;
        return n;
    }
};

}  // namespace

// Walks decor from the first level to the last. After two cash steps the next one costs a video,
// so the six taps are cash, cash, video, cash, cash, video.
TEST_F(UpgradesControllerTest, StepsArePaidCashCashVideoAndTheMenuFollows) {
    Load(10000);
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    struct Row {
        const char* level;
        const char* price;
        bool video;
    };
    // Before each tap, then after the last; a list of 7 steps tops out at LV 7.
    const Row rows[] = {{"LV 1", "100", false}, {"LV 2", "150", false}, {"LV 3", "FREE", true},
                        {"LV 4", "150", false}, {"LV 5", "150", false}, {"LV 6", "FREE", true},
                        {"LV 7", "MAX", false}};
    // The row number is also the stored level, which starts at 0, so row 0 reads LV 1. The last
    // row is only checked and not tapped, because nothing is left to buy.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Controls& decor = Card(Type::Decor);
        EXPECT_EQ(decor.level->text, rows[i].level);
        EXPECT_EQ(decor.price->text, rows[i].price);
        EXPECT_EQ(decor.adIcon->activeSelf(), rows[i].video);
        EXPECT_EQ(decor.moneyIcon->activeSelf(), !rows[i].video);
        EXPECT_EQ(decor.button->interactable(), i + 1 < std::size(rows));
        EXPECT_EQ(Pref(PrefKeys::UpgradeLevel, Type::Decor), static_cast<int>(i));
        if (i + 1 < std::size(rows))
            Buy(Type::Decor);
    }
    // Four of the six taps cost money, 100 + 3 * 150 = 550. The two video steps send no charge at
    // all, not even one of zero.
    EXPECT_EQ(charged, (std::vector<std::int64_t>{100, 150, 150, 150}));
    EXPECT_EQ(wallet.StandardCurrency(), 10000 - 550);
    // The last purchase was by video, and it must leave both the count towards the next video and
    // the video flag cleared.
    EXPECT_EQ(Pref(PrefKeys::UpgradeCount, Type::Decor), 0);
    EXPECT_EQ(Pref(PrefKeys::UpgradeIsAd, Type::Decor), 0);
    EXPECT_EQ(video.Shows(), 2);
    // Only the video steps are logged; the four cash purchases add no event.
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"RV Start", "RV End", "RV Start", "RV End"}));
    const AnalyticsParams expected{{"Placement", AnalyticsValue(std::string("Decor_Upgrade"))},
                                   {"Level", AnalyticsValue(std::string("HomeScreen"))}};
    for (const AnalyticsParams& p : analytics.params)
        EXPECT_EQ(p, expected);
    // Every bought step stands in the garage but the list's last, which is the top level.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(garage.Thing(Type::Decor, i).activeSelf(), i != 0) << i;
    // The loop above expects thing 0 to be hidden and 1 to 5 to stand. Reaching level 6 must not
    // bring out thing 6.
    EXPECT_FALSE(garage.Thing(Type::Decor, 6).activeSelf());
    EXPECT_TRUE(view->IsShown());
}

TEST_F(UpgradesControllerTest, TooLittleCashGreysTheSectionAndSpendsNothing) {
    // 120 covers the first decor step at 100 but not furniture's at 250, so one scene shows both
    // looks side by side.
    Load(120);
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    const Controls& furniture = Card(Type::Furniture);
    EXPECT_EQ(furniture.price->text, "250");
    EXPECT_EQ(furniture.image->sprite, &backOff);
    EXPECT_EQ(furniture.icon->sprite, &iconOff[1]);
    EXPECT_FALSE(furniture.button->interactable());
    // What it lacks is written on the price.
    EXPECT_EQ(furniture.price->color, view->shortColor);
    const Controls& decor = Card(Type::Decor);
    EXPECT_EQ(decor.image->sprite, &backOn[0]);
    EXPECT_EQ(decor.icon->sprite, &iconOn[0]);
    EXPECT_TRUE(decor.button->interactable());
    EXPECT_EQ(decor.price->color, view->priceColor);

    // Two ways round the greyed look: a click on a button that is not interactable, then a direct
    // call. The second shows that the controller compares price and balance itself and does not
    // rely on the button's state.
    furniture.button->Click();
    controller->OnTryUpgrade(Type::Furniture, false, 250);  // even when told to directly
    EXPECT_TRUE(charged.empty());
    EXPECT_EQ(Pref(PrefKeys::UpgradeLevel, Type::Furniture), 0);

    published.names.clear();
    decor.button->Click();
    // One purchase sends one UpdateCash with the balance before and after, 120 and 20, from which
    // the top bar can count down.
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].prevCurrency, 120);
    EXPECT_EQ(counted[0].newCurrency, 20);
    EXPECT_EQ(wallet.StandardCurrency(), 20);
    // The menu steps aside for the flight and is back after three seconds, with nothing left
    // to afford.
    EXPECT_FALSE(view->IsShown());
    // The texts are refreshed at the tap, while the menu is still hidden. The next step costs 150
    // against the 20 left, so decor is now greyed as well.
    EXPECT_EQ(decor.price->text, "150");
    EXPECT_FALSE(decor.button->interactable());
    EXPECT_EQ(decor.price->color, view->shortColor);
    EXPECT_EQ(published.names, std::vector<std::string>{"DisableGarageBadge"});
    // 175 frames are about 2.92 s and 185 about 3.08 s, so the two checks enclose the three-second
    // mark with room for rounding.
    Frames(175);
    EXPECT_FALSE(view->IsShown());
    Frames(10);
    EXPECT_TRUE(view->IsShown());
}

TEST_F(UpgradesControllerTest, AVideoStepPaysOnlyWhenTheVideoDoes) {
    struct Case {
        const char* name;
        bool ready;
        Outcome outcome;
        bool bought;
        std::vector<std::string> events;
    };
    const std::vector<std::string> paid{"RV Start", "RV End"};
    // The reward may arrive before or after the video is dismissed, and both orders must buy the
    // step. A video that starts but does not pay logs a start without an end.
    const Case cases[] = {
        {"paid then dismissed", true, Outcome::PaidThenDismissed, true, paid},
        {"dismissed then paid", true, Outcome::DismissedThenPaid, true, paid},
        {"failed", true, Outcome::FailedToDisplay, false, {"RV Start"}},
        {"dismissed unpaid", true, Outcome::DismissedWithoutReward, false, {"RV Start"}},
        {"no video ready", false, Outcome::PaidThenDismissed, false, {}},
    };
    // With no cash at all, a raised level can only come from the video.
    Load(0);
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, so the level is put back first. A count of 2 is what makes
        // UpdateButtons turn the next step into a video step; it also sets the count back to 0, as
        // checked further down.
        SetPref(PrefKeys::UpgradeLevel, Type::Tools, 0);
        SetPref(PrefKeys::UpgradeCount, Type::Tools, 2);
        controller->UpdateButtons();
        ASSERT_EQ(Card(Type::Tools).price->text, "FREE");
        ASSERT_TRUE(Card(Type::Tools).button->interactable());  // even with no cash
        analytics.events.clear();
        published.names.clear();
        video.ready = c.ready;
        video.script = {c.outcome};

        Card(Type::Tools).button->Click();
        // While the video is up the game stands still and no section can be tapped, so a second
        // purchase cannot start underneath. With no video ready, the tap must leave the time scale
        // at 1 and mute nothing.
        if (c.ready) {
            EXPECT_EQ(engine.time.timeScale(), 0.0f);
            EXPECT_FALSE(Card(Type::Tools).button->interactable());
            EXPECT_FALSE(Card(Type::Decor).button->interactable());
            video.Finish();
        }
        EXPECT_EQ(engine.time.timeScale(), 1.0f);
        EXPECT_EQ(analytics.events, c.events);
        // The sound must go off exactly once for each video shown. For the unmute only a lower
        // bound is set, so more than one is accepted.
        EXPECT_EQ(Count("MuteAll"), c.ready ? 1 : 0);
        EXPECT_GE(Count("UnmuteAll"), c.ready ? 1 : 0);
        EXPECT_EQ(Pref(PrefKeys::UpgradeLevel, Type::Tools), c.bought ? 1 : 0);
        // An unpaid step remains a video step: the flag stays 1, the price stays FREE and the
        // player can tap again.
        EXPECT_EQ(Pref(PrefKeys::UpgradeIsAd, Type::Tools), c.bought ? 0 : 1);
        EXPECT_EQ(Pref(PrefKeys::UpgradeCount, Type::Tools), 0);
        EXPECT_TRUE(charged.empty());
        if (!c.bought) {
            EXPECT_EQ(Card(Type::Tools).price->text, "FREE");
            EXPECT_TRUE(Card(Type::Tools).button->interactable());
            EXPECT_TRUE(view->IsShown());
        }
        if (c.bought) {
            // A callback still in the slot after paying would be there for a later reward, so the
            // controller must have taken it out.
            EXPECT_TRUE(SDKInitializer::OnRewardDone.empty());
        }
        // Lets the camera flight and the menu's pause after a purchase run out, because the next
        // case may expect the menu to be showing.
        Frames(200);
    }
}

TEST_F(UpgradesControllerTest, TheTopLevelReadsMaxAndCannotBeTapped) {
    // Written before Load so that start-up reads them. Level 4 is the last index of furniture's
    // five steps, and the video flag is set to show that MAX wins over FREE and hides the video
    // icon.
    SetPref(PrefKeys::UpgradeLevel, Type::Furniture, 4);
    SetPref(PrefKeys::UpgradeIsAd, Type::Furniture, 1);
    // More than enough cash, so a refusal can only be due to the level.
    Load(1'000'000);
    const Controls& furniture = Card(Type::Furniture);
    EXPECT_EQ(furniture.level->text, "LV 5");
    EXPECT_EQ(furniture.price->text, "MAX");
    EXPECT_FALSE(furniture.adIcon->activeSelf());
    EXPECT_FALSE(furniture.button->interactable());
    furniture.button->Click();
    // Calls past the button again: the controller must refuse at the top level on its own.
    controller->OnTryUpgrade(Type::Furniture, false, 150);
    EXPECT_TRUE(charged.empty());
    EXPECT_EQ(Pref(PrefKeys::UpgradeLevel, Type::Furniture), 4);
}

TEST_F(UpgradesControllerTest, TheHomeBadgeShowsWhileSomethingCanBeBought) {
    Load(0);
    // Published twice on purpose: the badge is worked out and announced each time the home shows,
    // even if the answer has not changed.
    GameEvents::Publish(GameEvents::ShowHomeView{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    EXPECT_EQ(Count("DisableGarageBadge"), 2);
    EXPECT_EQ(Count("EnableGarageBadge"), 0);

    // A video step is always there for the taking.
    SetPref(PrefKeys::UpgradeCount, Type::Decor, 2);
    published.names.clear();
    // Opening the menu refreshes the buttons, and that refresh turns the count of 2 into a video
    // step. There is still no cash, so the badge comes from the video alone.
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(published.names, std::vector<std::string>{"EnableGarageBadge"});
    EXPECT_EQ(Pref(PrefKeys::UpgradeIsAd, Type::Decor), 1);

    // And cash covering a price.
    SetPref(PrefKeys::UpgradeIsAd, Type::Decor, 0);
    GameEvents::Publish(GameEvents::AddToWallet{std::int64_t{400}, std::nullopt});
    published.names.clear();
    controller->UpdateButtons();
    EXPECT_EQ(published.names, std::vector<std::string>{"EnableGarageBadge"});
    EXPECT_TRUE(Card(Type::Tools).button->interactable());
    EXPECT_TRUE(Card(Type::Furniture).button->interactable());
}

TEST_F(UpgradesControllerTest, BackClosesTheMenuAndPutsTheRoofBackAQuarterSecondLater) {
    Load(0);
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    published.names.clear();
    view->backBtn->Click();
    EXPECT_FALSE(view->IsShown());
    // The order is part of the check. The badge message comes last, as the answer to ShowHomeView,
    // and it disables because the wallet is empty and no video step is due.
    EXPECT_EQ(published.names, (std::vector<std::string>{"MovePlayerToGarage", "ShowHomeView",
                                                         "DisableGarageBadge"}));
    // 13 frames are about 0.22 s and 18 are 0.3 s, so the roof has to come back between them,
    // around a quarter of a second.
    Frames(13);
    EXPECT_FALSE(roof->activeSelf());
    Frames(5);
    EXPECT_TRUE(roof->activeSelf());
}
