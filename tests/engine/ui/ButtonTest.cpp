/*
 * Taps or clicks buttons built by the fixture and counts listener calls, covering listeners that
 * change or destroy their own button, the interactable and enabled switches, and late target
 * graphics. The tapped point lies on the buttons as the fixture places them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"

#include "engine/scene/SceneManager.h"

using namespace engine;

using ButtonTest = UiFixture;

TEST_F(ButtonTest, ListenerRemovedDuringATouchClickIsSkippedSafely) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "go");
    std::vector<int> calls;
    UIEvent<>::ListenerId second = 0;
    // Both ids are captured by reference and read only when a click comes, by which time the calls
    // below have filled them in.
    UIEvent<>::ListenerId first = button.onClick.AddListener([&] {
        calls.push_back(1);
        button.onClick.RemoveListener(first);
        button.onClick.RemoveListener(second);
    });
    second = button.onClick.AddListener([&] { calls.push_back(2); });
    button.onClick.AddListener([&] { calls.push_back(3); });
    Tap({540, 960});
    Tap({540, 960});
    // The first tap runs 1, skips the just removed 2 and still reaches 3; the second finds only 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
}

TEST_F(ButtonTest, ListenerMayDestroyTheButtonAtOnce) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "close");
    int after = 0;
    // The captured reference dangles once this returns, so nothing may use button afterwards, and
    // the event must not go on to the next listener.
    button.onClick.AddListener([&] { engine.scenes.DestroyImmediate(button.gameObject()); });
    button.onClick.AddListener([&] { ++after; });
    Tap({540, 960});
    EXPECT_EQ(after, 0);
    EXPECT_EQ(canvas.transform().childCount(), 0);
    Tap({540, 960});  // nothing left to hit
}

TEST_F(ButtonTest, ClickFromCodeHonoursInteractable) {
    Canvas& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "b");
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.Click();
    button.SetInteractable(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonComponentLetsTheTouchGoToTheControlAbove) {
    Canvas& canvas = MakeCanvas();
    Button& outer = MakeButton(canvas, "row", {0, 0}, {600, 200});
    Button& inner = MakeButton(outer, "cell");
    int outerClicks = 0;
    int innerClicks = 0;
    outer.onClick.AddListener([&] { ++outerClicks; });
    inner.onClick.AddListener([&] { ++innerClicks; });
    Tap({540, 960});
    inner.SetEnabled(false);
    Tap({540, 960});
    // One click each shows that a tap reaches a single button: first the inner, then its parent
    // once the inner is disabled.
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(outerClicks, 1);
}

TEST_F(ButtonTest, GraphicAddedAfterTheButtonBecomesItsTarget) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas, "late");
    Button& button = rt.gameObject().AddComponent<Button>();
    Image& image = rt.gameObject().AddComponent<Image>();
    // The button was added while its object had no graphic, so the target has to be picked up
    // later.
    EXPECT_EQ(button.targetGraphic.get(), &image);
    button.SetInteractable(false);
    EXPECT_EQ(image.tint(), button.disabledColor);
}
