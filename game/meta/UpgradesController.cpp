/*
 * Runs the garage's upgrade menu for its three sections. UpdateButtons recomputes every section's
 * price, offer and button state from the upgrades, the wallet and the preferences; a tap goes to
 * OnTryUpgrade, which either pays in cash at once or starts a rewarded video and leaves the
 * upgrade to its callbacks. Both ways end in RunUpgrade, which applies the upgrade to
 * `clickedType` and refreshes the buttons. `placement_` marks a reward still to be handled and
 * `videoType_` a video still running; the two differ between a dismissal and a late reward.
 */
#include "game/meta/UpgradesController.h"

#include <cstdint>
#include <string>

#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/core/Vibrations.h"
#include "game/meta/UpgradesView.h"
#include "game/services/SDKInitializer.h"

namespace game {

// Where one section's run-time values and controls live.
struct UpgradesController::Section {
    // Pointers to members, so one constant table per section serves whichever controller and view
    // they are applied to.
    bool UpgradesController::*isAd;
    int UpgradesController::*price;
    int UpgradesController::*maxLevel;
    engine::Handle<engine::Image> UpgradesView::*image;
    engine::Handle<engine::Image> UpgradesView::*icon;
    engine::Handle<engine::GameObject> UpgradesView::*adIcon;
    engine::Handle<engine::GameObject> UpgradesView::*moneyIcon;
    engine::Handle<engine::Button> UpgradesView::*button;
    engine::Handle<engine::Text> UpgradesView::*priceText;
    engine::Handle<engine::Text> UpgradesView::*levelText;
    const engine::Sprite* UpgradesView::*backOn;
    const engine::Sprite* UpgradesView::*iconOn;
    const engine::Sprite* UpgradesView::*iconOff;
};

namespace {

using C = UpgradesController;
using V = UpgradesView;

// Sent as the "Level" parameter of the rewarded video placement.
constexpr const char* kVideoLevel = "HomeScreen";

void SetActive(const engine::Handle<engine::GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}

void SetSprite(const engine::Handle<engine::Image>& image, const engine::Sprite* sprite) {
    if (image)
        image->sprite = sprite;
}

// The balance as the top bar counts it: its low 32 bits.
std::int32_t Low32(std::int64_t value) {
    // For example, 4294967301, which is 2^32 + 5, becomes 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xffffffffLL));
}

}  // namespace

const UpgradesController::Section& UpgradesController::SectionOf(GarageUpgradeType type) {
    // Entries are matched to the members of Section by position, and several neighbours share a
    // type, so a swapped pair would still compile. Static storage keeps the tables alive for the
    // tap handlers, which hold on to them.
    static constexpr Section kDecor{&C::decorIsAd,      &C::decorPrice,         &C::decorMaxLevel,
                                    &V::decorImage,     &V::decorIcon,          &V::decorAdIcon,
                                    &V::decorMoneyIcon, &V::upgradeDecorButton, &V::decorPriceText,
                                    &V::decorLevelText, &V::decorBackOn,        &V::decorIconOn,
                                    &V::decorIconOff};
    static constexpr Section kFurniture{
        &C::furnitureIsAd,      &C::furniturePrice,         &C::furnitureMaxLevel,
        &V::furnitureImage,     &V::furnitureIcon,          &V::furnitureAdIcon,
        &V::furnitureMoneyIcon, &V::upgradeFurnitureButton, &V::furniturePriceText,
        &V::furnitureLevelText, &V::furnitureBackOn,        &V::furnitureIconOn,
        &V::furnitureIconOff};
    static constexpr Section kTools{&C::toolsIsAd,      &C::toolsPrice,         &C::toolsMaxLevel,
                                    &V::toolsImage,     &V::toolsIcon,          &V::toolsAdIcon,
                                    &V::toolsMoneyIcon, &V::upgradeToolsButton, &V::toolsPriceText,
                                    &V::toolsLevelText, &V::toolsBackOn,        &V::toolsIconOn,
                                    &V::toolsIconOff};
    switch (type) {
        case GarageUpgradeType::Furniture:
            return kFurniture;
        case GarageUpgradeType::Tools:
            return kTools;
        case GarageUpgradeType::Decor:
            break;
    }
    // Decor also serves as the answer for a value outside the listed cases.
    return kDecor;
}

void UpgradesController::Init(GarageUpgrades* garageUpgrades, Wallet* walletRef) {
    upgrades = garageUpgrades;
    wallet = walletRef;
    // Unlike the click handlers below, these are not cleared first: a second Init on the same
    // object would subscribe it twice.
    GameEvents::Receive<GameEvents::OpenGarageMenu>()->TakeUntilDestroy(*this).Subscribe(
        this, &UpgradesController::OnOpenGarageMenu);
    GameEvents::Receive<GameEvents::ShowHomeView>()->TakeUntilDestroy(*this).Subscribe(
        this, &UpgradesController::UpdateButtons);

    if (view) {
        if (view->backBtn) {
            view->backBtn->onClick.RemoveAllListeners();
            view->backBtn->onClick.AddListener([this] { CloseUpgradingMenu(); });
        }
        for (GarageUpgradeType type : kGarageUpgradeTypes) {
            const Section& s = SectionOf(type);
            const engine::Handle<engine::Button>& button = view.get()->*s.button;
            if (!button)
                continue;
            button->onClick.RemoveAllListeners();
            // The flag and the price as they stand at the tap.
            button->onClick.AddListener(
                [this, type, &s] { OnTryUpgrade(type, this->*s.isAd, this->*s.price); });
        }
    }
    // Counted before the refresh below, which compares levels with these maximums; a maximum of 0
    // puts a section at its top.
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        this->*SectionOf(type).maxLevel =
            upgrades ? static_cast<int>(upgrades->Objects(type).size()) : 0;
    }
    UpdateButtons();
}

void UpgradesController::OnOpenGarageMenu() {
    if (view)
        view->Show();
    UpdateButtons();
}

void UpgradesController::UpdateButtons() {
    if (!upgrades)
        return;
    engine::PrefsStore& prefs = engine().prefs();
    // Filled by the first pass and reused by the last, so the labels and the button states rest on
    // the same levels.
    int levels[kGarageUpgradeTypes.size()] = {};

    for (std::size_t i = 0; i < kGarageUpgradeTypes.size(); ++i) {
        const GarageUpgradeType type = kGarageUpgradeTypes[i];
        const Section& s = SectionOf(type);
        levels[i] = upgrades->Level(type);
        this->*s.price = upgrades->GetUpgradeCost(levels[i], type);
        // Levels count from 0 but are shown from 1: level 0 reads "LV 1".
        if (view)
            SetText(view.get()->*s.levelText, "LV " + std::to_string(levels[i] + 1));
    }
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        const PrefKeys::BuiltIntKey count = UpgradeKey(PrefKeys::UpgradeCount, type);
        // Enough cash upgrades turn the section's next one into a free video and restart the
        // count. This has to come before the last pass, which reads the flag. The exact comparison
        // works because a cash upgrade adds one and is followed by a refresh.
        if (ReadPref(prefs, count) == kCashStepsPerVideo) {
            WritePref(prefs, UpgradeKey(PrefKeys::UpgradeIsAd, type), 1);
            WritePref(prefs, count, 0);
        }
    }

    bool anyInteractable = false;
    // Without a wallet the balance counts as 0, so a section with a positive price is open only
    // through a video.
    const std::int64_t balance = wallet ? wallet->StandardCurrency() : 0;
    for (std::size_t i = 0; i < kGarageUpgradeTypes.size(); ++i) {
        const GarageUpgradeType type = kGarageUpgradeTypes[i];
        const Section& s = SectionOf(type);
        const int next = levels[i] + 1;
        const int maxLevel = this->*s.maxLevel;
        // With three objects the levels run from 0 to 2: at level 1 the next is 2 and still on
        // offer, at level 2 the next is 3 and the section is at its top.
        const bool atTop = next >= maxLevel;
        const bool isAd =
            next != maxLevel && ReadPref(prefs, UpgradeKey(PrefKeys::UpgradeIsAd, type)) == 1;
        this->*s.isAd = isAd;
        const int price = this->*s.price;
        const bool affordable = isAd || balance >= price;
        // A section at its top level is never tappable, whatever it costs.
        const bool interactable = affordable && !atTop;
        anyInteractable = anyInteractable || interactable;
        // The flag, the price and the badge are worked out even without a view; only the drawing
        // is skipped.
        if (!view)
            continue;
        UpgradesView& v = *view;
        SetText(v.*s.priceText, atTop ? "MAX" : isAd ? "FREE" : std::to_string(price));
        SetActive(v.*s.adIcon, isAd);
        SetActive(v.*s.moneyIcon, !isAd);
        // The sprites follow affordability alone, so a section at its top can look lit while its
        // button does not respond.
        SetSprite(v.*s.image, affordable ? v.*s.backOn : v.buttonBackOff);
        SetSprite(v.*s.icon, affordable ? v.*s.iconOn : v.*s.iconOff);
        if (const auto& button = v.*s.button)
            button->SetInteractable(interactable);
    }
    if (anyInteractable)
        GameEvents::Publish(GameEvents::EnableGarageBadge{});
    else
        GameEvents::Publish(GameEvents::DisableGarageBadge{});
}

void UpgradesController::OnTryUpgrade(GarageUpgradeType type, bool isAd, int price) {
    // Remembered before any early return; RunUpgrade and the video callbacks take the section from
    // here rather than as an argument.
    clickedType = type;
    if (!upgrades)
        return;
    // Checked again here because the level may have changed since the buttons were last refreshed.
    const int next = upgrades->Level(type) + 1;
    if (next >= this->*SectionOf(type).maxLevel)
        return;

    if (!isAd) {
        // Never spend what the balance does not hold, whatever tapped the button.
        if (!wallet || wallet->StandardCurrency() < price)
            return;
        // Read before the payment, since the count-up needs both ends: with 500 in the wallet and
        // a price of 200 the message carries 500 and 300. The second reading relies on the wallet
        // having handled the subtraction by then.
        const std::int32_t prev = Low32(wallet->StandardCurrency());
        GameEvents::Publish(GameEvents::SubstractFromWallet{std::int64_t{price}, std::nullopt});
        GameEvents::Publish(GameEvents::UpdateCash{prev, Low32(wallet->StandardCurrency())});
        engine::PrefsStore& prefs = engine().prefs();
        const PrefKeys::BuiltIntKey count = UpgradeKey(PrefKeys::UpgradeCount, type);
        // Raised before RunUpgrade, whose refresh decides from this count whether a video is due.
        WritePref(prefs, count, ReadPref(prefs, count) + 1);
        RunUpgrade();
        return;
    }

    SDKInitializer* front = SDKInitializer::Instance();
    if (!front)
        return;
    RewardedPlacement placement(std::string(GarageUpgradeTypeName(type)) + "_Upgrade",
                                {{"Level", AnalyticsValue(std::string(kVideoLevel))}});
    // If the video does not begin, neither the state nor the callbacks are touched and the buttons
    // stay as they are.
    if (!placement.Begin(*front, engine().time))
        return;
    // Stored before the callbacks are set, because OnVideoDone ignores a reward without a
    // placement.
    placement_ = std::move(placement);
    videoType_ = type;
    // The slots outlive this scene; a late callback must not reach a menu that is gone.
    engine::Handle<UpgradesController> self(this);
    SDKInitializer::OnRewardFailed.Assign([self](const std::string&, std::int32_t) {
        if (self)
            self->OnVideoFailed();
    });
    SDKInitializer::OnRewardDone.Assign([self](const std::string&, const Reward&) {
        if (self)
            self->OnVideoDone();
    });
    SDKInitializer::OnRewardedAdDismissed.Assign([self](const std::string&) {
        if (self)
            self->OnVideoDismissed();
    });
    // No further tap while the video runs; the callbacks for reward, failure and dismissal each
    // bring the buttons back through UpdateButtons.
    SetButtonsLive(false);
}

void UpgradesController::OnVideoDone() {
    // The placement is dropped once a reward is handled, so a repeated callback grants nothing.
    if (!placement_)
        return;
    SDKInitializer* front = SDKInitializer::Instance();
    if (videoType_) {
        // Still running: the usual end of a paid video.
        if (front)
            placement_->Finish(*front, engine().time);
        else
            RewardedPlacement::EmptySlots();
    } else {
        // The reward came after the dismissal, which already restored time and sound.
        if (front)
            front->SendAnalyticsEvent("RV End", placement_->EventParams(), false);
        RewardedPlacement::EmptySlots();
    }
    placement_.reset();
    videoType_.reset();
    // The free offer is used up and the section costs cash again. Cleared before RunUpgrade so
    // that its refresh no longer shows "FREE".
    WritePref(engine().prefs(), UpgradeKey(PrefKeys::UpgradeIsAd, clickedType), 0);
    RunUpgrade();
}

void UpgradesController::OnVideoFailed() {
    // The stored video flag is left set, so a failed video can be tried again.
    if (placement_)
        placement_->Abort(engine().time);
    else
        RewardedPlacement::EmptySlots();
    placement_.reset();
    videoType_.reset();
    UpdateButtons();
}

void UpgradesController::OnVideoDismissed() {
    // Empty when the reward or a failure came first; that path has already closed the video.
    if (!videoType_)
        return;
    // The reward may still follow the dismissal: the done handler stays in its slot until it
    // comes or the next video takes the slots.
    SDKInitializer::OnRewardFailed.Clear();
    SDKInitializer::OnRewardedAdDismissed.Clear();
    engine().time.SetTimeScale(1.0f);
    GameEvents::Publish(GameEvents::UnmuteAll{});
    // Only the running mark goes; `placement_` stays, as OnVideoDone needs it to accept a late
    // reward.
    videoType_.reset();
    UpdateButtons();
}

void UpgradesController::RunUpgrade() {
    Vibrations::LightVibration(engine());
    if (upgrades)
        upgrades->UpgradeSection(clickedType);
    Vibrations::MediumVibration(engine());
    // The menu steps aside while the camera flies to the new things and back.
    if (view && view->IsShown()) {
        view->Hide();
        // An earlier timer would otherwise bring the menu back too soon after a second upgrade.
        StopCoroutine(reshow_);
        reshow_ = StartCoroutine(ShowViewAfter(kReshowSeconds), "Upgrades.ShowViewAfter");
    }
    UpdateButtons();
}

void UpgradesController::SetButtonsLive(bool live) {
    if (!view)
        return;
    // Ignores level and price, so passing true would also enable a section at its top;
    // UpdateButtons is the way to restore the proper states.
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        if (const auto& button = view.get()->*SectionOf(type).button)
            button->SetInteractable(live);
    }
}

void UpgradesController::CloseUpgradingMenu() {
    // Otherwise a pending return from an upgrade would reopen the menu after it was closed.
    StopCoroutine(reshow_);
    if (view)
        view->Hide();
    StartCoroutine(ActivateRoofAfter(kRoofSeconds), "Upgrades.ActivateRoof");
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    // This controller listens as well, so closing also refreshes the buttons and the badge.
    GameEvents::Publish(GameEvents::ShowHomeView{});
}

engine::Task UpgradesController::ShowViewAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Tested after the wait, as the view may have gone in the meantime.
    if (view)
        view->Show();
}

// The handle of this task is not kept, so reopening the menu does not cancel the roof's return.
engine::Task UpgradesController::ActivateRoofAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (view)
        SetActive(view->garageRoof, true);
}

}  // namespace game
