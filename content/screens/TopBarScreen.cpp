#include "content/screens/TopBarScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/TopViewController.h"

namespace content {

namespace {

// Night palette of the bar: a dark blue strip, a warm money-green pill, white digits.
constexpr engine::Color kStripColor{0.05f, 0.07f, 0.14f, 0.55f};
constexpr engine::Color kPillColor{0.08f, 0.11f, 0.2f, 0.9f};
constexpr engine::Color kDollarColor{0.45f, 0.9f, 0.45f, 1};
constexpr engine::Color kDigitsColor{1, 1, 1, 1};

constexpr float kBarHeight = 150;

engine::RectTransform& Rect(engine::GameObject& go) {
    return go.AddComponent<engine::RectTransform>();
}

}  // namespace

void BuildTopBarScreen(engine::Scene& scene, engine::GameObject& ui,
                       game::TopViewController& controller) {
    engine::GameObject& bar = scene.CreateGameObject("TopBar", &ui.transform());
    auto& barRect = Rect(bar);
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    barRect.sizeDelta = {0, kBarHeight};
    auto& strip = bar.AddComponent<engine::Image>();
    strip.color = kStripColor;
    // The bar never takes touches meant for the screens below it.
    strip.raycastTarget = false;

    // The balance sits in a pill at the top right, clear of the settings button's corner.
    engine::GameObject& pill = scene.CreateGameObject("CashPill", &bar.transform());
    auto& pillRect = Rect(pill);
    pillRect.anchorMin = pillRect.anchorMax = {1, 0.5f};
    pillRect.pivot = {1, 0.5f};
    pillRect.sizeDelta = {420, 96};
    pillRect.SetAnchoredPosition({-40, 0});
    auto& pillImage = pill.AddComponent<engine::Image>();
    pillImage.color = kPillColor;
    pillImage.raycastTarget = false;

    engine::GameObject& dollar = scene.CreateGameObject("CashIcon", &pill.transform());
    auto& dollarRect = Rect(dollar);
    dollarRect.anchorMin = dollarRect.anchorMax = {0, 0.5f};
    dollarRect.pivot = {0, 0.5f};
    dollarRect.sizeDelta = {80, 96};
    dollarRect.SetAnchoredPosition({20, 0});
    auto& dollarText = dollar.AddComponent<engine::Text>();
    dollarText.text = "$";
    dollarText.fontSize = 64;
    dollarText.fontStyle = engine::FontStyle::Bold;
    dollarText.color = kDollarColor;

    engine::GameObject& cash = scene.CreateGameObject("CashText", &pill.transform());
    auto& cashRect = Rect(cash);
    cashRect.anchorMin = {0, 0};
    cashRect.anchorMax = {1, 1};
    cashRect.SetOffsetMin({100, 0});
    cashRect.SetOffsetMax({-28, 0});
    auto& cashText = cash.AddComponent<engine::Text>();
    cashText.text = "0";
    cashText.fontSize = 60;
    cashText.fontStyle = engine::FontStyle::Bold;
    cashText.alignment = engine::TextAnchor::MiddleRight;
    cashText.wrap = false;
    // Long balances shrink rather than spill out of the pill.
    cashText.bestFit = true;
    cashText.minFontSize = 28;
    cashText.color = kDigitsColor;

    controller.cashTxt = &cashText;
    controller.view = &bar;
    // Hidden until the game asks for it (the garage home); missions play without it.
    bar.SetActive(false);
}

}  // namespace content
