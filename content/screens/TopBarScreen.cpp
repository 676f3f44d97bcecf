#include "content/screens/TopBarScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/TopView.h"
#include "game/meta/TopViewController.h"

namespace content {

namespace {

using engine::GameObject;
using namespace screenkit;

// Night palette of the bar: a dark blue strip fading the garage ceiling, a deep pill for the
// balance with its coin and a green bar.
constexpr engine::Color kStripColor{0.05f, 0.07f, 0.14f, 0.55f};
constexpr engine::Color kPillColor{0.08f, 0.11f, 0.2f, 0.9f};
constexpr engine::Color kTrackColor{0.04f, 0.05f, 0.1f, 0.92f};
constexpr engine::Color kFillColor{0.27f, 0.82f, 0.42f, 1};
constexpr engine::Color kSheen{1, 1, 1, 0.28f};
constexpr engine::Color kIconShadow{0, 0, 0, 0.45f};

constexpr float kRowHeight = 150;
constexpr float kBarHeight = 270;
constexpr float kTrackWidth = 780;
constexpr float kTrackHeight = 60;
constexpr float kBadge = 124;

engine::Image& Fill(GameObject& go, const engine::Sprite* sprite, engine::Color color) {
    engine::Image& image = Paint(go, sprite, color);
    image.type = engine::Image::Type::Filled;
    image.fillMethod = engine::Image::FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.SetFillAmount(0);
    return image;
}

}  // namespace

void BuildTopBarScreen(engine::Scene& scene, GameObject& ui, game::TopViewController& controller,
                       const game::UnlocksConfig& unlocks) {
    const engine::Sprite* pill = Rounded(ui, "top_pill", 48);
    const engine::Sprite* trackPill = Rounded(ui, "top_track", kTrackHeight / 2);
    const engine::Sprite* circle = Builtin(ui, "circle");

    GameObject& root = scene.CreateGameObject("TopBar", &ui.transform());
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    rootRect.StretchToParent();
    auto& view = root.AddComponent<game::TopView>();

    GameObject& bar = Ui(root, "Bg", {0.5f, 1}, {1080, kBarHeight}, {0, 0}, {0.5f, 1});
    bar.GetComponent<engine::RectTransform>()->anchorMin = {0, 1};
    bar.GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    bar.GetComponent<engine::RectTransform>()->sizeDelta = {0, kBarHeight};
    // The strip never takes touches meant for the screens below it.
    Paint(bar, nullptr, kStripColor);
    view.bg = &bar;

    // First row: the settings button at the top left, the balance in a pill at the top right.
    GameObject& row = Ui(bar, "Row", {0.5f, 1}, {1080, kRowHeight}, {0, 0}, {0.5f, 1});
    engine::Button& settings =
        MakeButton(row, "SettingsBtn", {0, 0.5f}, {104, 104}, {92, 0}, circle, kTile, "", 10);
    Paint(Ui(settings.gameObject(), "Gear", {0.5f, 0.5f}, {66, 66}), Builtin(ui, "gear"), kWhite);
    view.settingsButton = &settings;

    GameObject& cashPill = Ui(row, "CashPill", {1, 0.5f}, {420, 96}, {-40, 0}, {1, 0.5f});
    Paint(cashPill, pill, kPillColor);
    // The coin of every price and reward: one sign for money on every screen.
    Paint(Ui(cashPill, "CashIcon", {0, 0.5f}, {72, 72}, {22, 0}, {0, 0.5f}), Builtin(ui, "coin"),
          kGold);
    GameObject& cash = Stretch(cashPill, "CashText");
    auto* cashRect = cash.GetComponent<engine::RectTransform>();
    cashRect->SetOffsetMin({100, 0});
    cashRect->SetOffsetMax({-28, 0});
    engine::Text& cashText =
        Label(cash, "0", 60, kWhite, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight);
    cashText.wrap = false;
    // Long balances shrink rather than spill out of the pill.
    cashText.bestFit = true;
    cashText.minFontSize = 28;
    view.cashTxt = &cashText;

    // Second row: the bar towards the next unlock, its icon in a gold-rimmed badge at its end.
    GameObject& progress =
        Ui(bar, "Progress", {0.5f, 0}, {kTrackWidth + kBadge / 2, kBadge}, {0, 12}, {0.5f, 0});
    GameObject& track =
        Ui(progress, "Track", {0, 0.5f}, {kTrackWidth, kTrackHeight}, {0, 0}, {0, 0.5f});
    Paint(track, trackPill, kTrackColor);
    GameObject& fill = Stretch(track, "Fill", 7);
    view.progress = &Fill(fill, trackPill, kFillColor);
    // The sheen along the fill's upper half follows the fill.
    GameObject& sheen = Ui(fill, "Sheen", {0.5f, 1}, {0, kTrackHeight * 0.3f}, {0, -6}, {0.5f, 1});
    sheen.GetComponent<engine::RectTransform>()->anchorMin = {0, 1};
    sheen.GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
    sheen.GetComponent<engine::RectTransform>()->sizeDelta = {-24, kTrackHeight * 0.3f};
    view.mirrorProgress = &Fill(sheen, trackPill, kSheen);

    GameObject& badge = Ui(progress, "Unlock", {1, 0.5f}, {kBadge, kBadge}, {0, 0}, {1, 0.5f});
    Paint(badge, circle, kGold);
    Paint(Stretch(badge, "Inner", 8), circle, kTile);
    view.mirrorNextUnlock =
        &Paint(Ui(badge, "IconShadow", {0.5f, 0.5f}, {70, 70}, {3, -5}), nullptr, kIconShadow);
    view.nextUnlock = &Paint(Ui(badge, "Icon", {0.5f, 0.5f}, {70, 70}), nullptr, kGold);

    controller.view = &view;
    controller.unlockInfo = &unlocks;
    // Hidden until the game asks for it (the garage home); missions play without it.
    bar.SetActive(false);
}

}  // namespace content
