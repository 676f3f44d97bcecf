/*
 * Takes each rewarded-video offer through each order in which the video's callbacks may come, and
 * checks that the reward is given once, to the offer that asked, or not at all. A Placement knows
 * how to bring its offer up, how to leave it another way and how to count what was given; an
 * OrderCase names the order and the count expected. The test taps the offer's button, plays the
 * callbacks through the fake video, and compares the counters filled by SetUp's subscriptions, the
 * saved preferences and the analytics. Eight placements and six orders make 48 cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "game/core/LevelGroupConfig.h"
#include "game/core/Wallet.h"
#include "game/meta/CrewController.h"
#include "game/meta/CrewView.h"
#include "game/meta/ExtraCashController.h"
#include "game/meta/ExtraCashView.h"
#include "game/meta/GarageUpgrades.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"
#include "game/meta/MissionBriefCarOptionView.h"
#include "game/meta/MissionBriefView.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"
#include "game/meta/VIPView.h"

using namespace game;

namespace {

// Every placement of the game, in the real game scene: the offer is brought on screen the way
// the game brings it, its video button tapped, and the video's callbacks played in each order.
class RewardedOffers : public HeadlessGame {
public:
    GameManager* g = nullptr;
    std::vector<GameEvents::CarSelected> selected;
    int briefsClosed = 0;
    int bonusSteps = 0;
    std::int64_t paid = 0;  // every AddToWallet

    void SetUp() override {
        g = &Boot();
        ASSERT_FALSE(HasFatalFailure());
        // The handle that Subscribe returns is gone at the end of the statement, while the
        // counters have to run for the whole test, hence the Release on each subscription.
        GameEvents::Receive<GameEvents::CarSelected>()
            ->Subscribe([this](const GameEvents::CarSelected& m) { selected.push_back(m); })
            .Release();
        GameEvents::Receive<GameEvents::MissionBriefClosed>()
            ->Subscribe([this] { ++briefsClosed; })
            .Release();
        // Ordinary progress is published through the same event, so only the steps marked as bonus
        // are counted.
        GameEvents::Receive<GameEvents::UpdateProgress>()
            ->Subscribe(
                [this](const GameEvents::UpdateProgress& m) { bonusSteps += m.isBonus ? 1 : 0; })
            .Release();
        GameEvents::Receive<GameEvents::AddToWallet>()
            ->Subscribe(
                [this](const GameEvents::AddToWallet& m) { paid += m.standard.value_or(0); })
            .Release();
    }

    LevelCars Mission() const { return g->cars->GetMission(0); }
    LevelCompleteView& Cash() const { return *g->levelCompleteController->view; }
    CrewController& Crew() const { return *engine.scenes.FindObjectOfType<CrewController>(); }
    ExtraCashController& Briefcase() const {
        return *engine.scenes.FindObjectOfType<ExtraCashController>();
    }
    UpgradesView& Upgrades() const { return *g->UpgradesController->view; }
    engine::Button* UpgradeButton(GarageUpgradeType type) const {
        switch (type) {
            case GarageUpgradeType::Furniture:
                return Upgrades().upgradeFurnitureButton.get();
            case GarageUpgradeType::Tools:
                return Upgrades().upgradeToolsButton.get();
            case GarageUpgradeType::Decor:
                // Decor shares the return after the switch, so the function has a result on every
                // path.
                break;
        }
        return Upgrades().upgradeDecorButton.get();
    }
    void Give(std::int64_t cash) {
        GameEvents::Publish(GameEvents::AddToWallet{cash, std::nullopt});
        // The subscription in SetUp counts this gift as well, so it is taken off again: after
        // Give(100000) the wallet has the cash and paid is where it was. That keeps paid to what
        // the game itself gave.
        paid -= cash;
    }
};

// One offer, as plain functions that work on the running test. The name is also the placement the
// analytics must report, so changing it here alone makes the test fail.
struct Placement {
    const char* name;
    // Brings the offer on screen and answers its video button.
    engine::Button* (*open)(RewardedOffers&);
    // The screen's other way on, tapped while a closed video's reward has not come yet.
    void (*other)(RewardedOffers&);
    // How often the reward was given.
    int (*granted)(RewardedOffers&);
};

template <GarageUpgradeType T>
engine::Button* OpenUpgrade(RewardedOffers& t) {
    // Makes the next step of this section one that is paid for by a video. It is written before
    // the menu opens, so the menu comes up with the video offer.
    WritePref(t.engine.prefs(), UpgradeKey(PrefKeys::UpgradeIsAd, T), 1);
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    t.Frames(2);
    return t.UpgradeButton(T);
}

// A step of the next section bought with cash meanwhile.
template <GarageUpgradeType T>
void BuyAnotherWithCash(RewardedOffers& t) {
    // Has to be another section than T: Decor is paired with Tools, and both Tools and Furniture
    // with Decor.
    const GarageUpgradeType other =
        T == GarageUpgradeType::Decor ? GarageUpgradeType::Tools : GarageUpgradeType::Decor;
    t.Give(100000);
    // The buttons are brought up to date with the new cash before one of them is clicked.
    t.g->UpgradesController->UpdateButtons();
    t.UpgradeButton(other)->Click();
    // The cash step went to the other section, so the late reward can still be seen to raise T and
    // not the section touched last.
    EXPECT_EQ(t.g->garageUpgrades->Level(other), 1);
}

template <GarageUpgradeType T>
int UpgradeLevel(RewardedOffers& t) {
    return t.g->garageUpgrades->Level(T);
}

const Placement kPlacements[] = {
    {"VIPClient",
     [](RewardedOffers& t) {
         // Set before the brief is prepared, so that the brief comes up with the VIP offer.
         t.SetPref(PrefKeys::ShowVIP, 1);
         MissionBriefController& brief = *t.g->missionBriefController;
         brief.Init(t.g->cars);
         brief.GetLevel(0);
         t.Seconds(2.5f);
         return brief.vipView->takeJobBtn.get();
     },
     // Declined and the regular car taken before the reward came.
     [](RewardedOffers& t) {
         MissionBriefController& brief = *t.g->missionBriefController;
         brief.vipView->noThanksBtn->Click();
         brief.view->car->takeCar->Click();
         t.Seconds(1);
     },
     [](RewardedOffers& t) {
         // The VIP car stolen in this mission, or kept for the next brief.
         const bool vipNow = t.briefsClosed == 1 && t.selected.back().car == t.Mission().car2.car;
         return (vipNow ? 1 : 0) + t.Pref(PrefKeys::VIPEarned);
     }},
    {"MultiplyCash",
     [](RewardedOffers& t) {
         GameEvents::Publish(GameEvents::CarSelected{t.Mission().car1.car, t.Mission(),
                                                     t.Mission().car1.carColorIndex,
                                                     t.Mission().car1.carReward});
         t.g->levelCompleteController->InitView1(&t.g->wallet, t.g->targetCar, 1);
         return t.Cash().view1Data.multiplyBtn.get();
     },
     [](RewardedOffers& t) { t.Cash().view1Data.nextBtn->Click(); },
     [](RewardedOffers& t) {
         // Collected by hand if it did not go by itself.
         t.Cash().view1Data.nextBtn->Click();
         // Plain collecting pays the base once, and that is not a grant. With a base of 500, a
         // total of 500 gives 1 - 1 = 0 and a total of 1000 gives 2 - 1 = 1.
         const int base = t.g->targetCar->reward;
         return static_cast<int>(t.paid / base) - 1;
     }},
    {"FillProgress",
     [](RewardedOffers& t) {
         // Opens the second view directly, without going through the first.
         t.g->levelCompleteController->InitView2();
         return t.Cash().view2Data.bonusProgBtn.get();
     },
     [](RewardedOffers& t) { t.Cash().view2Data.nextBtn->Click(); },
     [](RewardedOffers& t) { return t.bonusSteps; }},
    {"CrewUpgrade",
     [](RewardedOffers& t) {
         GameEvents::Publish(GameEvents::OpenCrewMenu{});
         return t.Crew().view->hireCrewBtn.get();
     },
     [](RewardedOffers& t) { t.Crew().view->backBtn->Click(); },
     [](RewardedOffers& t) { return t.Pref(PrefKeys::CrewMates); }},
    {"CashBriefcase",
     [](RewardedOffers& t) {
         // The video pays three times this sum, which is why the count below divides by 3000: 3000
         // paid is one grant, 6000 would be two.
         GameEvents::Publish(GameEvents::SetExtraCashData{1000});
         GameEvents::Publish(GameEvents::ShowExtraCashView{});
         t.Seconds(1);
         return t.Briefcase().view->extraCashBtn.get();
     },
     [](RewardedOffers& t) { t.Briefcase().view->loseItBtn->Click(); },
     [](RewardedOffers& t) { return static_cast<int>(t.paid / 3000); }},
    {"Decor_Upgrade", OpenUpgrade<GarageUpgradeType::Decor>,
     BuyAnotherWithCash<GarageUpgradeType::Decor>, UpgradeLevel<GarageUpgradeType::Decor>},
    {"Furniture_Upgrade", OpenUpgrade<GarageUpgradeType::Furniture>,
     BuyAnotherWithCash<GarageUpgradeType::Furniture>, UpgradeLevel<GarageUpgradeType::Furniture>},
    {"Tools_Upgrade", OpenUpgrade<GarageUpgradeType::Tools>,
     BuyAnotherWithCash<GarageUpgradeType::Tools>, UpgradeLevel<GarageUpgradeType::Tools>},
};

// The reward and the closing of a video are separate reports and may come either way round. The
// last two orders put another tap between them, to see whether a late reward still finds its own
// offer.
enum class Order {
    DoneThenDismissed,
    DismissedThenDone,
    Failed,
    DismissedWithoutReward,
    // Closed, the same offer tapped again, the first reward while the second video plays.
    AgainBeforeTheLateReward,
    // Closed, the screen's other way on tapped, then the first reward.
    OtherBeforeTheLateReward,
};

// An order with the number of rewards it must lead to, the same for all placements.
struct OrderCase {
    Order order;
    const char* name;
    int granted;
};

const OrderCase kOrders[] = {
    {Order::DoneThenDismissed, "DoneThenDismissed", 1},
    {Order::DismissedThenDone, "DismissedThenDone", 1},
    {Order::Failed, "Failed", 0},
    {Order::DismissedWithoutReward, "DismissedWithoutReward", 0},
    {Order::AgainBeforeTheLateReward, "AgainBeforeTheLateReward", 1},
    {Order::OtherBeforeTheLateReward, "OtherBeforeTheLateReward", 1},
};

struct Case {
    Placement placement;
    OrderCase order;
};

class EveryPlacement : public RewardedOffers, public ::testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(EveryPlacement, PaysOnceToTheOfferThatAskedWhateverTheOrder) {
    const Placement& p = GetParam().placement;
    const OrderCase& o = GetParam().order;
    int mutes = 0;
    int unmutes = 0;
    GameEvents::Receive<GameEvents::MuteAll>()->Subscribe([&] { ++mutes; }).Release();
    GameEvents::Receive<GameEvents::UnmuteAll>()->Subscribe([&] { ++unmutes; }).Release();

    engine::Button* button = p.open(*this);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsInteractable());
    Frames(1);
    // Bringing the offer up may have logged events of its own. Clearing both lists together keeps
    // them in step and makes the tap's event the first.
    analytics.events.clear();
    analytics.params.clear();
    button->Click();
    ASSERT_EQ(analytics.events, std::vector<std::string>{"RV Start"});
    ASSERT_EQ(analytics.params[0].front().first, "Placement");
    EXPECT_EQ(std::get<std::string>(analytics.params[0].front().second), p.name);
    // While the video is up the game stands still and the button is dead, so the second click
    // below must not start another video.
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    EXPECT_FALSE(button->IsInteractable());
    button->Click();  // inert under the video
    EXPECT_EQ(video.Shows(), 1);

    switch (o.order) {
        case Order::DoneThenDismissed:
            video.Pay(0);
            video.Dismiss(0);
            break;
        case Order::DismissedThenDone:
            video.Dismiss(0);
            video.Pay(0);
            break;
        case Order::Failed:
            video.Fail(0);
            break;
        case Order::DismissedWithoutReward:
            video.Dismiss(0);
            break;
        case Order::AgainBeforeTheLateReward:
            video.Dismiss(0);
            // Closing the first video without a reward has to free the button, or the offer could
            // not be tapped again.
            EXPECT_TRUE(button->IsInteractable());
            button->Click();
            ASSERT_EQ(video.Shows(), 2);
            // Videos are numbered from zero in the order shown: the first pays while the second is
            // still up, then the second closes without paying. One reward is due, not two.
            video.Pay(0);
            video.Dismiss(1);
            break;
        case Order::OtherBeforeTheLateReward:
            video.Dismiss(0);
            p.other(*this);
            video.Pay(0);
            break;
    }
    // After a reward or a failure this report must change nothing. In the order without a reward
    // it would be the first report, a late but valid one, and would pay, so it is left out there.
    if (o.order != Order::DismissedWithoutReward)
        video.Pay(0);  // a repeated report pays nothing more
    // Time runs again and each mute has its unmute, also in the order that shows two videos.
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    EXPECT_EQ(mutes, unmutes);
    // Some rewards arrive through a sequence that takes a while, so the count waits two seconds.
    // Counting may itself tap a button to collect, so it is done once.
    Seconds(2);
    EXPECT_EQ(p.granted(*this), o.granted);
    // The end is logged for a reward given, not for a video closed, so its count equals the
    // grants.
    EXPECT_EQ(analytics.Count("RV End"), o.granted);
    // A late reward has to be logged under the offer that started the video, even when something
    // else was tapped in between.
    for (std::size_t i = 0; i < analytics.events.size(); ++i) {
        if (analytics.events[i] == "RV End") {
            EXPECT_EQ(std::get<std::string>(analytics.params[i].front().second), p.name);
        }
    }
}

namespace {

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Placement& p : kPlacements) {
        for (const OrderCase& o : kOrders)
            cases.push_back({p, o});
    }
    return cases;
}

}  // namespace

// The names come out like VIPClient_Failed. Test names have to be unique and may hold only
// letters, digits and underscores, so the names in both tables must keep to that.
INSTANTIATE_TEST_SUITE_P(, EveryPlacement, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.placement.name) + "_" + p.param.order.name;
                         });
