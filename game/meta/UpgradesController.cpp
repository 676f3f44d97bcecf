/*
 * Runs the garage upgrade menu, from stored levels and preferences to the drawn buttons and back.
 * Init wires buttons and events, then UpdateButtons works out price, video flag and tappability
 * per section and draws them. A tap goes to OnTryUpgrade, which charges the wallet or asks for a
 * video; both ways meet in RunUpgrade, which upgrades the section, hides the menu for a while and
 * refreshes. Preferences hold the cash count and the video flag, so they must be written before
 * the refresh that reads them.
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

namespace game {

// Where one section's run-time values and controls live.
struct UpgradesController::Section {
    // Pointers to members, not values: one constant table works for whichever controller and view
    // it is applied to, as in `this->*s.price`.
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
    // Masking first drops the high bits: 4294967301 (2^32 + 5) becomes 5, and 2^31 comes out
    // negative.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xffffffffLL));
}

}  // namespace

// The tables are static, so the returned reference outlives the call; Init's click listeners keep
// it. Field order must match Section. Any value other than Furniture or Tools gets the decor
// table.
const UpgradesController::Section& UpgradesController::SectionOf(GarageUpgradeType type) {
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
    return kDecor;
}

void UpgradesController::Init(GarageUpgrades* garageUpgrades, Wallet* walletRef) {
    upgrades = garageUpgrades;
    wallet = walletRef;
    GameEvents::Subscribe<GameEvents::OpenGarageMenu>(*this, &UpgradesController::OnOpenGarageMenu);
    GameEvents::Subscribe<GameEvents::ShowHomeView>(*this, &UpgradesController::UpdateButtons);

    if (view) {
        if (view->backBtn) {
            // Clearing first leaves one listener per button, so a tap cannot run its action twice.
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
    menuLock_.SetControls(MenuButtons());
    // Must come before UpdateButtons, which compares levels with these. Five objects give a
    // maximum of 5, reached at level 4, since level 0 already counts as the first.
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        this->*SectionOf(type).maxLevel =
            upgrades ? static_cast<int>(upgrades->Objects(type).size()) : 0;
    }
    UpdateButtons();
}

// Opening by hand overtakes a reshow still pending from an upgrade, so that timer is stopped and
// the buttons are freed here instead.
void UpgradesController::OnOpenGarageMenu() {
    StopCoroutine(reshow_);
    menuLock_.Release();
    if (view)
        view->Show();
    UpdateButtons();
}

// Works in three passes: levels and prices, then the switch from cash to video, then the drawing.
// The flags must be settled before the last pass reads them. Without a view the prices, flags and
// badge are still brought up to date.
void UpgradesController::UpdateButtons() {
    if (!upgrades)
        return;
    engine::PrefsStore& prefs = engine().prefs();
    int levels[kGarageUpgradeTypes.size()] = {};

    for (std::size_t i = 0; i < kGarageUpgradeTypes.size(); ++i) {
        const GarageUpgradeType type = kGarageUpgradeTypes[i];
        const Section& s = SectionOf(type);
        levels[i] = upgrades->Level(type);
        this->*s.price = upgrades->GetUpgradeCost(levels[i], type);
        if (view)
            SetText(view.get()->*s.levelText, "LV " + std::to_string(levels[i] + 1));
    }
    for (GarageUpgradeType type : kGarageUpgradeTypes) {
        const PrefKeys::BuiltIntKey count = UpgradeKey(PrefKeys::UpgradeCount, type);
        // The second cash step brings the count to 2: the flag turns 1 and the count restarts at
        // 0, so the third step is offered as a video. OnVideoDone clears the flag again.
        if (ReadPref(prefs, count) == kCashStepsPerVideo) {
            WritePref(prefs, UpgradeKey(PrefKeys::UpgradeIsAd, type), 1);
            WritePref(prefs, count, 0);
        }
    }

    bool anyInteractable = false;
    // Without a wallet the balance is 0, so a section with a price above 0 needs its video flag to
    // be affordable.
    const std::int64_t balance = wallet ? wallet->StandardCurrency() : 0;
    for (std::size_t i = 0; i < kGarageUpgradeTypes.size(); ++i) {
        const GarageUpgradeType type = kGarageUpgradeTypes[i];
        const Section& s = SectionOf(type);
        const int next = levels[i] + 1;
        const int maxLevel = this->*s.maxLevel;
        // With a maximum of 5, level 4 gives next = 5 and is the top; level 3 can still be
        // upgraded.
        const bool atTop = next >= maxLevel;
        // Exactly at the top a stored flag is ignored, not erased, so no video is offered for a
        // step that does not exist.
        const bool isAd =
            next != maxLevel && ReadPref(prefs, UpgradeKey(PrefKeys::UpgradeIsAd, type)) == 1;
        this->*s.isAd = isAd;
        const int price = this->*s.price;
        // Kept apart from `interactable` because the sprites follow affordability alone: a section
        // at its top can look lit and still refuse taps.
        const bool affordable = isAd || balance >= price;
        // A section at its top level is never tappable, whatever it costs.
        const bool interactable = affordable && !atTop;
        anyInteractable = anyInteractable || interactable;
        if (!view)
            continue;
        UpgradesView& v = *view;
        // The order decides: \"MAX\" wins over \"FREE\", and \"FREE\" over the number.
        SetText(v.*s.priceText, atTop ? "MAX" : isAd ? "FREE" : std::to_string(price));
        v.ShowPriceShort(v.*s.priceText, !affordable && !atTop);
        SetActive(v.*s.adIcon, isAd);
        SetActive(v.*s.moneyIcon, !isAd);
        SetSprite(v.*s.image, affordable ? v.*s.backOn : v.buttonBackOff);
        SetSprite(v.*s.icon, affordable ? v.*s.iconOn : v.*s.iconOff);
        if (const auto& button = v.*s.button)
            button->SetInteractable(interactable);
    }
    // Published on every refresh, even when the answer has not changed.
    if (anyInteractable)
        GameEvents::Publish(GameEvents::EnableGarageBadge{});
    else
        GameEvents::Publish(GameEvents::DisableGarageBadge{});
}

// Takes the flag and price the caller saw but checks level and balance again. Cash buys the step
// at once; a video only starts an offer, and the step follows in OnVideoDone. `clickedType` is set
// before the checks, so it also records refused taps.
void UpgradesController::OnTryUpgrade(GarageUpgradeType type, bool isAd, int price) {
    clickedType = type;
    if (!upgrades)
        return;
    const int next = upgrades->Level(type) + 1;
    if (next >= this->*SectionOf(type).maxLevel)
        return;

    if (!isAd) {
        // Never spend what the balance does not hold, whatever tapped the button.
        if (!wallet || wallet->StandardCurrency() < price)
            return;
        // Read before the subtraction, as UpdateCash carries the balance before and after. The
        // second read relies on the wallet having changed by the time the first Publish returns.
        const std::int32_t prev = Low32(wallet->StandardCurrency());
        GameEvents::Publish(GameEvents::SubstractFromWallet{std::int64_t{price}, std::nullopt});
        GameEvents::Publish(GameEvents::UpdateCash{prev, Low32(wallet->StandardCurrency())});
        engine::PrefsStore& prefs = engine().prefs();
        const PrefKeys::BuiltIntKey count = UpgradeKey(PrefKeys::UpgradeCount, type);
        // Counted before RunUpgrade, because the refresh at its end is what turns a count of 2
        // into the video flag.
        WritePref(prefs, count, CountUp(ReadPref(prefs, count)));
        RunUpgrade(type);
        return;
    }

    RewardedOffer::Ask ask;
    ask.placement = std::string(GarageUpgradeTypeName(type)) + "_Upgrade";
    ask.params = {{"Level", AnalyticsValue(std::string(kVideoLevel))}};
    ask.inert = MenuButtons();
    // The reward pays the step this tap asked for, whatever was tapped or bought meanwhile.
    const int level = upgrades->Level(type);
    ask.grant = [this, type, level] { OnVideoDone(type, level); };
    // Redraws on closing too, since a video closed without a reward never reaches RunUpgrade.
    ask.closed = [this] { UpdateButtons(); };
    offer_.Show(engine().time, std::move(ask));
}

// Pays the step only if the section is still at the level the video was asked for and its flag is
// still up. The flag alone would not do: two later cash steps raise it again, and a late reward
// would then pay a different step.
void UpgradesController::OnVideoDone(GarageUpgradeType type, int level) {
    engine::PrefsStore& prefs = engine().prefs();
    const PrefKeys::BuiltIntKey isAd = UpgradeKey(PrefKeys::UpgradeIsAd, type);
    if (!upgrades || upgrades->Level(type) != level || ReadPref(prefs, isAd) != 1) {
        // Another video of the same section paid this step first (this one was closed before
        // its reward came): the step is given once.
        engine().log.Info("upgrades: the " + std::string(GarageUpgradeTypeName(type)) +
                          " video step was paid already; a second reward adds nothing");
        return;
    }
    // Cleared before RunUpgrade, or its refresh would offer the next step for free as well.
    WritePref(prefs, isAd, 0);
    RunUpgrade(type);
}

// The shared end of both ways to pay; payment must be settled before the call, as nothing is
// checked here.
void UpgradesController::RunUpgrade(GarageUpgradeType type) {
    Vibrations::LightVibration(engine());
    if (upgrades)
        upgrades->UpgradeSection(type);
    Vibrations::MediumVibration(engine());
    // The menu steps aside while the camera flies to the new things and back; its buttons stay
    // dead until it is back.
    if (view && view->IsShown()) {
        // Skipped when the menu is already hidden, so a reward arriving after it was closed does
        // not bring it back.
        view->Hide();
        menuLock_.Hold();
        // One reshow timer at a time: a newer upgrade starts the wait of kReshowSeconds afresh.
        StopCoroutine(reshow_);
        reshow_ = StartCoroutine(ShowViewAfter(kReshowSeconds), "Upgrades.ShowViewAfter");
    }
    // Runs while the menu is hidden too, so it comes back with the new level and price.
    UpdateButtons();
}

// Gathers the section buttons and the back button for the lock and the video offer; the list is
// empty without a view.
std::vector<engine::Handle<engine::Selectable>> UpgradesController::MenuButtons() const {
    std::vector<engine::Handle<engine::Selectable>> buttons;
    if (!view)
        return buttons;
    for (GarageUpgradeType type : kGarageUpgradeTypes)
        buttons.emplace_back(view.get()->*SectionOf(type).button);
    buttons.emplace_back(view->backBtn);
    return buttons;
}

void UpgradesController::CloseUpgradingMenu() {
    // A pending reshow would otherwise open the menu again after the player has left it. The hold
    // below lasts until OnOpenGarageMenu releases it.
    StopCoroutine(reshow_);
    menuLock_.Hold();
    if (view)
        view->Hide();
    StartCoroutine(ActivateRoofAfter(kRoofSeconds), "Upgrades.ActivateRoof");
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    // This controller listens to ShowHomeView as well, so publishing it also refreshes the buttons
    // and the badge.
    GameEvents::Publish(GameEvents::ShowHomeView{});
}

engine::Task UpgradesController::ShowViewAfter(float seconds) {
    // The view is tested after the wait, not before, because it may be gone by then.
    co_await engine::WaitSeconds(seconds);
    menuLock_.Release();
    if (view)
        view->Show();
}

engine::Task UpgradesController::ActivateRoofAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (view)
        SetActive(view->garageRoof, true);
}

}  // namespace game
