#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/ui/ControlLock.h"
#include "game/core/Wallet.h"
#include "game/meta/GarageUpgrades.h"
#include "game/services/RewardedOffer.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class UpgradesView;

// The garage upgrade menu: per section its level, price (or "FREE" or "MAX") and whether it can
// be bought; buys a step with cash or, every third step, with a rewarded video; keeps the home
// screen's garage badge up while something can be bought.
class UpgradesController : public engine::Component {
public:
    static constexpr float kReshowSeconds = 3.0f;
    static constexpr float kRoofSeconds = 0.25f;
    // Steps bought with cash before the next one is offered for a video.
    static constexpr int kCashStepsPerVideo = 2;

    // Authored.
    engine::Handle<UpgradesView> view;

    // Run time.
    GarageUpgradeType clickedType = GarageUpgradeType::Decor;
    engine::Handle<GarageUpgrades> upgrades;
    Wallet* wallet = nullptr;
    bool decorIsAd = false;
    bool furnitureIsAd = false;
    bool toolsIsAd = false;
    int decorPrice = 0;
    int furniturePrice = 0;
    int toolsPrice = 0;
    int decorMaxLevel = 0;
    int furnitureMaxLevel = 0;
    int toolsMaxLevel = 0;

    // Called by the game manager as the scene starts: subscribes, wires the buttons, refreshes.
    void Init(GarageUpgrades* garageUpgrades, Wallet* walletRef);

    void UpdateButtons();
    void OnTryUpgrade(GarageUpgradeType type, bool isAd, int price);
    void CloseUpgradingMenu();

private:
    struct Section;
    static const Section& SectionOf(GarageUpgradeType type);
    void OnOpenGarageMenu();
    void RunUpgrade(GarageUpgradeType type);
    // The video of `type`'s step at `level` paid.
    void OnVideoDone(GarageUpgradeType type, int level);
    std::vector<engine::Handle<engine::Selectable>> MenuButtons() const;
    engine::Task ShowViewAfter(float seconds);
    engine::Task ActivateRoofAfter(float seconds);

    engine::TaskHandle reshow_;
    RewardedOffer offer_;
    // The menu's buttons, from a tap that hides the menu until it shows again.
    engine::ControlLock menuLock_;
};

}  // namespace game
