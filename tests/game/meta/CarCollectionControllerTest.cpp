/*
 * Runs the car showroom in a real engine scene and checks what the player would see: the model on
 * the stage, its paint, the colour buttons, the camera and the turntable. SetUp registers the
 * templates and the scene builder, Load runs that builder, and Open publishes the event that
 * brings up the view. Tests that need collected colours store them in the prefs before Load, then
 * click the view's buttons and read the state from the controller and the view. Timing is checked
 * by stepping the engine a known number of frames.
 */
#include "game/meta/CarCollectionController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/MessageRecorder.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/PrefKeys.h"
#include "game/heist/Car.h"
#include "game/meta/CarCollectionConfig.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/ColorBtn.h"

using namespace game;
using engine::Color;
using engine::GameObject;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The position of a colour in the list is the index its stored flag is kept under, so reordering a
// list changes what the Collect calls below mean.
struct Model {
    const char* name;
    std::vector<Color> colors;
};

// A car with a painted body and an unpainted wheel, so the silhouette is seen to reach every
// renderer and the paint only the painted parts.
void BuildModel(GameObject& root, const Model& model) {
    auto& car = root.AddComponent<Car>();
    car.carDetails.CarInfoName = model.name;
    car.carColors = model.colors;
    GameObject& body = root.scene().CreateGameObject("Body", &root.transform());
    auto& bodyRenderer = body.AddComponent<engine::MeshRenderer>();
    bodyRenderer.SetSharedMaterial(std::make_shared<engine::Material>("Paint", model.colors[0]));
    car.carPartRenderers = {&bodyRenderer};
    // The wheel hangs under the body, so a search from the root meets the body's renderer first
    // and the wheel's second; the stolen-colour test relies on that order.
    GameObject& wheel = root.scene().CreateGameObject("Wheel", &body.transform());
    wheel.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        std::make_shared<engine::Material>("Tyre", Color{0.1f, 0.1f, 0.1f, 1}));
}

// Image and Button sit on the same swatch object, so the tests reach a button's colour through the
// button itself. The lock is a separate object whose active flag tells whether it is shown.
void BuildColorButton(GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    GameObject& swatch = root.scene().CreateGameObject("Swatch", &root.transform());
    swatch.AddComponent<engine::Image>();
    auto& button = swatch.AddComponent<engine::Button>();
    GameObject& lock = root.scene().CreateGameObject("Lock", &root.transform());
    auto& colorBtn = root.AddComponent<ColorBtn>();
    colorBtn.btn = &button;
    colorBtn.lockImg = &lock;
}

// Three models as the showroom lists them: 4, 2 and 3 colours.
const std::vector<Model> kModels = {
    {"Pipit", {kRed, kBlue, kGreen, kWhite}},
    {"Marlow", {kGrey, kBlue}},
    {"Brawler", {kGreen, kRed, kWhite}},
};

class CarCollectionControllerTest : public ::testing::Test {
protected:
    engine::Engine engine{engine::Engine::Options{}};
    CarCollectionConfig config;
    // Build sets these two, so they are null until the first Load and point to new components
    // after each later one.
    CarCollectionController* controller = nullptr;
    CarCollectionView* view = nullptr;
    testutil::MessageRecorder published;

    void SetUp() override {
        for (const Model& model : kModels) {
            // The builder runs later, when a model is made, so it captures a pointer into kModels,
            // whose elements live for the whole run, and not the loop's own reference.
            const Model* m = &model;
            // The config keeps the address of the template that Add returns, so the registry must
            // not move its templates when more are added.
            config.cars.push_back(
                &engine.templates.Add(model.name, [m](GameObject& root) { BuildModel(root, *m); }));
        }
        engine.templates.Add("ColorBtn", BuildColorButton);
        engine.scenes.registry().Add(1, "Game", [this](engine::Scene& s) { Build(s); });
    }
    // The events are static and outlive the fixture. TearDown runs before the members are
    // destroyed, so they are disposed while the engine and the recorder still exist.
    void TearDown() override { GameEvents::Dispose(); }

    // Loads the scene with the first `models` models of the showroom.
    void Load(std::size_t models = 3) {
        // Meant for shortening the list. Asking for more models than it holds would append null
        // templates, so a test that loads a short showroom has to refill the list before a longer
        // one.
        config.cars.resize(models);
        engine.scenes.LoadSceneImmediate(1);
        engine.Step(kDt);
    }

    void Build(engine::Scene& s) {
        // The events are reset and the recorder emptied before any object is made, so a second
        // Load within one test starts with nothing left from the first.
        GameEvents::Dispose();
        GameEvents::Init();
        published.names.clear();
        published.Record<GameEvents::MovePlayerToGarage>("MovePlayerToGarage");
        published.Record<GameEvents::ShowHomeView>("ShowHomeView");

        GameObject& root = s.CreateGameObject("CarCollection");
        view = &root.AddComponent<CarCollectionView>();
        view->holder = &s.CreateGameObject("Holder", &root.transform());
        // The holder starts hidden, and the tests read its active flag as whether the showroom is
        // open.
        view->holder->SetActive(false);
        auto button = [&](const char* name) {
            return &s.CreateGameObject(name, &view->holder->transform())
                        .AddComponent<engine::Button>();
        };
        view->leftBtn = button("Left");
        view->rightBtn = button("Right");
        view->backBtn = button("Back");
        view->carNameTxt =
            &s.CreateGameObject("Name", &view->holder->transform()).AddComponent<engine::Text>();
        GameObject& colors = s.CreateGameObject("Colors", &view->holder->transform());
        colors.AddComponent<engine::RectTransform>();
        view->colorBtnsHolder = &colors.transform();
        // The floor and the car holder are children of the stage, which lets the opening test
        // check that a layer change reaches the whole tree and not just its root.
        GameObject& stage = s.CreateGameObject("Stage");
        GameObject& floor = s.CreateGameObject("Floor", &stage.transform());
        view->carStage = &stage.transform();
        view->carHolder = &s.CreateGameObject("CarHolder", &stage.transform()).transform();
        (void)floor;

        GameObject& controllerObject = s.CreateGameObject("Controller");
        // The references are filled in after AddComponent returns, so whatever the controller does
        // while it is being added cannot count on them.
        controller = &controllerObject.AddComponent<CarCollectionController>();
        controller->view = view;
        controller->carsConfig = &config;
        controller->colorBtn = engine.templates.Find("ColorBtn");
        controller->lockedMat = std::make_shared<engine::Material>("Silhouette");
        auto& cam = stage.AddComponent<engine::Camera>();
        // Starts off, so a camera found enabled later was switched on by the controller.
        cam.SetEnabled(false);
        controller->CarCam = &cam;
    }
    // Runs the whole number of frames nearest to the given time. The half-frame margin keeps the
    // rounding error of the running sum from adding or dropping a frame: 0.08 s is 4.8 frames and
    // runs 5, 0.92 s is 55.2 frames and runs 55.
    void Step(float seconds) {
        for (float t = 0; t + kDt / 2 < seconds; t += kDt)
            engine.Step(kDt);
    }
    // The view is still hidden 5 frames after the event and shown after 8, as the opening test
    // checks, so 9 are enough. The reopening test also multiplies the turntable's step by this
    // number, so Open has to run exactly this many frames.
    static constexpr int kOpenFrames = 9;
    // Opens the showroom and waits until its view (and so its buttons) is up.
    void Open() {
        GameEvents::Publish(GameEvents::OpenCollectionMenu{});
        for (int i = 0; i < kOpenFrames; ++i)
            engine.Step(kDt);
        ASSERT_TRUE(view->holder->activeSelf());
    }
    // The key is the model's name followed by the index, so index 0 of Pipit is read back as
    // Pipit0 below. The value can be changed to store something that does not count as collected.
    void Collect(const char* name, int index, int value = 1) {
        WritePref(engine.prefs(), PrefKeys::CarColorUnlocked(name, index), value);
    }

    // While the showroom is open unlockedCars holds all its models, collected or not, and it is
    // emptied on leaving. Call this only between Open and a click on the back button.
    Car& OnStage() const {
        return *controller->unlockedCars[static_cast<std::size_t>(controller->currentActiveCar)];
    }
    Color BodyColor() const { return OnStage().carPartRenderers[0]->sharedMaterial()->color; }
    // The models all exist at once and are switched on and off, so a result of 1 shows that the
    // previous model was hidden when the next one came on.
    int ActiveModels() const {
        int active = 0;
        for (const auto& car : controller->unlockedCars)
            active += car->gameObject().activeSelf() ? 1 : 0;
        return active;
    }

    struct Shown {
        Color color;
        bool interactable;
        bool locked;
    };
    // The colour buttons made for the model on the stage, left to right.
    std::vector<Shown> Buttons() const {
        std::vector<Shown> shown;
        std::vector<std::pair<float, Shown>> byX;
        for (const auto& child : view->colorBtnsHolder->gameObject().children()) {
            // A button of the previous model can still be listed among the children after it was
            // destroyed, and counting it would give too many colours.
            if (child->isDestroyed())
                continue;
            const ColorBtn& b = *child->GetComponent<ColorBtn>();
            const float x = child->GetComponent<engine::RectTransform>()->anchoredPosition().x;
            byX.push_back({x,
                           {b.btn->gameObject().GetComponent<engine::Image>()->color,
                            b.btn->interactable(), b.lockImg->activeSelf()}});
        }
        // The order of the children need not be the order on the screen, so the buttons are sorted
        // by their x position.
        std::sort(byX.begin(), byX.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : byX)
            shown.push_back(entry.second);
        return shown;
    }
    // Compares the material object itself, not its colour, so a look-alike material does not pass.
    // A car with no renderers gives false, which keeps an empty search from counting as a
    // silhouette.
    bool IsSilhouette(const Car& car) const {
        std::vector<engine::MeshRenderer*> renderers;
        car.gameObject().GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers) {
            if (r->sharedMaterial() != controller->lockedMat.get())
                return false;
        }
        return !renderers.empty();
    }
};

}  // namespace

TEST_F(CarCollectionControllerTest, FreshInstallShowsEveryModelAsASilhouetteWithEveryColourLocked) {
    Load();
    Open();
    ASSERT_EQ(controller->unlockedCars.size(), kModels.size());
    for (std::size_t i = 0; i < kModels.size(); ++i) {
        SCOPED_TRACE(kModels[i].name);
        EXPECT_EQ(controller->currentActiveCar, static_cast<int>(i));
        EXPECT_EQ(view->carNameTxt->text, kModels[i].name);
        EXPECT_EQ(ActiveModels(), 1);
        EXPECT_TRUE(IsSilhouette(OnStage()));
        const auto buttons = Buttons();
        ASSERT_EQ(buttons.size(), kModels[i].colors.size());
        for (std::size_t c = 0; c < buttons.size(); ++c) {
            EXPECT_EQ(buttons[c].color, kModels[i].colors[c]);
            EXPECT_FALSE(buttons[c].interactable);
            EXPECT_TRUE(buttons[c].locked);
        }
        // Brings the next model on for the next pass. The click in the last pass wraps back to
        // model 0, which is not checked here.
        view->rightBtn->Click();
        engine.Step(kDt);
    }
}

TEST_F(CarCollectionControllerTest,
       AModelStolenInItsThirdColourShowsThatColourFirstAndTheRestLocked) {
    Collect("Pipit", 2);
    Load();
    Open();
    EXPECT_FALSE(IsSilhouette(OnStage()));
    EXPECT_EQ(BodyColor(), kGreen);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[0].color, kGreen);
    EXPECT_TRUE(buttons[0].interactable);
    EXPECT_FALSE(buttons[0].locked);
    // The collected colour moves to the front and the rest keep the model's order: red, blue,
    // green, white without green leaves red, blue, white.
    const Color lockedOrder[] = {kRed, kBlue, kWhite};
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(buttons[i].color, lockedOrder[i - 1]);
        EXPECT_FALSE(buttons[i].interactable);
        EXPECT_TRUE(buttons[i].locked);
    }
    // The wheel keeps its own look: only the painted parts take the colour.
    std::vector<engine::MeshRenderer*> renderers;
    OnStage().gameObject().GetComponentsInChildren(renderers, true);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[1]->sharedMaterial()->color, (Color{0.1f, 0.1f, 0.1f, 1}));
}

TEST_F(CarCollectionControllerTest, OnlyAStoredOneCountsAsCollected) {
    // Hand-edited or stray values read as not collected, and stay as they were.
    Collect("Pipit", 0, 2);
    Collect("Pipit", 1, -1);
    // This is the key of colour 2, but it holds the text "1" and not the number, so it does not
    // count as collected.
    engine.prefs().SetString("Pipit2", "1");
    Collect("Pipit", 3, 1);
    Collect("Pipit", 4, 1);  // beyond the model's colours: ignored
    Load();
    Open();
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    // Index 3 is the one colour of the model with a stored number 1, so white, last in the model's
    // list, comes first here and is also the paint on the body.
    EXPECT_EQ(buttons[0].color, kWhite);
    EXPECT_TRUE(buttons[0].interactable);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(buttons[i].locked) << i;
    EXPECT_EQ(BodyColor(), kWhite);
    // Opening the showroom reads these entries without correcting them, so the odd values are
    // still there.
    EXPECT_EQ(engine.prefs().GetInt("Pipit0", 0), 2);
    EXPECT_EQ(engine.prefs().GetString("Pipit2"), "1");
}

TEST_F(CarCollectionControllerTest, ArrowsWrapAroundTheModels) {
    struct Case {
        std::size_t models;
        std::vector<char> taps;  // 'R' or 'L'
        std::vector<int> expected;
    };
    // Each case starts at model 0. In the third, right goes to 1, left back to 0, and left again
    // wraps to 2. With a single model both arrows wrap onto the same model.
    const Case cases[] = {
        {3, {'R', 'R', 'R'}, {1, 2, 0}},
        {3, {'L', 'L', 'L'}, {2, 1, 0}},
        {3, {'R', 'L', 'L'}, {1, 0, 2}},
        {1, {'R', 'L'}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.models) + " models");
        Load(c.models);
        Open();
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            (c.taps[i] == 'R' ? view->rightBtn : view->leftBtn)->Click();
            engine.Step(kDt);
            EXPECT_EQ(controller->currentActiveCar, c.expected[i]) << "tap " << i;
            EXPECT_EQ(view->carNameTxt->text,
                      kModels[static_cast<std::size_t>(c.expected[i])].name);
            EXPECT_EQ(ActiveModels(), 1);
            EXPECT_EQ(Buttons().size(),
                      kModels[static_cast<std::size_t>(c.expected[i])].colors.size());
        }
        // Load has cut the list to the size of this case, so it is built up again from the
        // registry before the next case picks its own size.
        config.cars.clear();
        for (const Model& model : kModels)
            config.cars.push_back(engine.templates.Find(model.name));
    }
}

TEST_F(CarCollectionControllerTest, ARepaintLastsUntilTheModelLeavesTheStageAndIsNeverStored) {
    Collect("Pipit", 1);
    Collect("Pipit", 3);
    Load();
    Open();
    // Blue has index 1 and white index 3; of several collected colours the one with the lowest
    // index is put on first.
    EXPECT_EQ(BodyColor(), kBlue);
    // Looks a button up by its swatch colour, because collected colours move to the front and a
    // position does not tell which colour it is. It returns null when no live button has that
    // colour, so pass only colours of the model on the stage.
    auto buttonFor = [this](Color color) -> engine::Button* {
        for (const auto& child : view->colorBtnsHolder->gameObject().children()) {
            const ColorBtn& b = *child->GetComponent<ColorBtn>();
            if (!child->isDestroyed() &&
                b.btn->gameObject().GetComponent<engine::Image>()->color == color)
                return b.btn.get();
        }
        return nullptr;
    };
    buttonFor(kWhite)->Click();
    EXPECT_EQ(BodyColor(), kWhite);
    // A locked colour does not paint.
    buttonFor(kRed)->Click();
    EXPECT_EQ(BodyColor(), kWhite);
    Step(2);
    EXPECT_EQ(BodyColor(), kWhite);
    // Pipit0 is the flag of red, the locked colour clicked above; the click has not unlocked it.
    EXPECT_EQ(engine.prefs().GetInt("Pipit0", 0), 0);

    // Leaves the model and comes back with no frame in between. The paint returns to blue, the
    // first collected colour, so white was held only while the model stayed on the stage.
    view->rightBtn->Click();
    view->leftBtn->Click();
    engine.Step(kDt);
    EXPECT_EQ(BodyColor(), kBlue);
}

TEST_F(CarCollectionControllerTest, OpeningShowsTheViewThenSwitchesTheShowroomCameraOn) {
    Load();
    GameEvents::Publish(GameEvents::OpenCollectionMenu{});
    EXPECT_FALSE(view->holder->activeSelf());
    // Counted from the event, the steps in this test end at frames 5, 8, 63 and 69. The view
    // therefore has to come up in frames 6 to 8, and the camera in frames 64 to 69, a little over
    // a second after the event.
    Step(0.08f);
    EXPECT_FALSE(view->holder->activeSelf());
    Step(0.05f);
    EXPECT_TRUE(view->holder->activeSelf());
    EXPECT_FALSE(controller->CarCam->enabled());
    Step(0.92f);
    EXPECT_FALSE(controller->CarCam->enabled());
    // The layer changes together with the camera, so the stage is still on layer 0 as long as the
    // camera is off.
    EXPECT_EQ(view->carStage->gameObject().layer(), 0);
    Step(0.1f);
    EXPECT_TRUE(controller->CarCam->enabled());
    // The stage, its floor and the models on it all move to the showroom layer.
    std::vector<engine::Transform*> all;
    view->carStage->gameObject().GetComponentsInChildren(all, true);
    for (engine::Transform* t : all)
        EXPECT_EQ(t->gameObject().layer(), CarCollectionController::kShowroomLayer) << t->name();
    EXPECT_TRUE(published.names.empty());
}

TEST_F(CarCollectionControllerTest, LeavingHandsBackToTheHomeAndReopeningStartsAfreshAtModelZero) {
    Collect("Marlow", 0);
    Load();
    Open();
    // With the 9 frames of Open this makes 81, past the 69 by which the camera is on, so the
    // checks after leaving see it being switched off.
    Step(1.2f);
    view->rightBtn->Click();
    engine.Step(kDt);
    ASSERT_EQ(controller->currentActiveCar, 1);
    const float angle = view->carHolder->localEulerAngles().y;
    // The turntable moves 0.3 degrees a frame, so more than 18 degrees means more than 60 frames
    // of turning.
    EXPECT_GT(angle, 0.3f * 60);

    view->backBtn->Click();
    EXPECT_EQ(published.names, (std::vector<std::string>{"MovePlayerToGarage", "ShowHomeView"}));
    EXPECT_FALSE(view->holder->activeSelf());
    EXPECT_FALSE(controller->CarCam->enabled());
    EXPECT_EQ(view->carStage->gameObject().layer(), 0);
    EXPECT_TRUE(controller->unlockedCars.empty());
    EXPECT_EQ(controller->currentActiveCar, 0);
    // The list of cars is emptied at once, but the objects under the holder are checked after a
    // frame, when their removal has taken effect.
    engine.Step(kDt);
    EXPECT_EQ(view->carHolder->childCount(), 0);

    const float before = view->carHolder->localEulerAngles().y;
    Open();
    EXPECT_EQ(controller->currentActiveCar, 0);
    EXPECT_EQ(view->carNameTxt->text, "Pipit");
    // Three and not six: the models of the first visit are gone and a new set was made.
    EXPECT_EQ(view->carHolder->childCount(), 3);
    // The turntable keeps turning from where it was.
    EXPECT_NEAR(view->carHolder->localEulerAngles().y, before + 0.3f * kOpenFrames, 1e-3f);
}

TEST_F(CarCollectionControllerTest, LeavingBeforeTheCameraCameInLeavesItOff) {
    Load();
    Open();
    // This leaves 27 frames after the event, well before the camera is due. The 90 frames that
    // follow run past that moment, so a switch-on still pending from the opening would show up.
    Step(0.3f);
    view->backBtn->Click();
    Step(1.5f);
    EXPECT_FALSE(controller->CarCam->enabled());
    EXPECT_FALSE(view->holder->activeSelf());
    EXPECT_EQ(view->carStage->gameObject().layer(), 0);
}

TEST_F(CarCollectionControllerTest, TheTurntableTurnsAFixedStepEachFrame) {
    Load();
    const float start = view->carHolder->localEulerAngles().y;
    // Frame lengths alternate between one and three units. A hundred frames at 0.3 degrees make
    // 30, while turning by elapsed time at the same rate would make 60. The showroom is never
    // opened here, so the turntable also turns while it is closed.
    for (int i = 0; i < 100; ++i)
        engine.Step(i % 2 == 0 ? kDt : 3 * kDt);
    EXPECT_NEAR(view->carHolder->localEulerAngles().y - start, 30, 1e-2f);
}

TEST_F(CarCollectionControllerTest, UnlockAllCollectsEveryColourOfEveryModel) {
    Load();
    controller->UnlockAllCars();
    for (const Model& model : kModels) {
        for (std::size_t i = 0; i < model.colors.size(); ++i) {
            EXPECT_EQ(ReadPref(engine.prefs(),
                               PrefKeys::CarColorUnlocked(model.name, static_cast<int>(i))),
                      1)
                << model.name << i;
        }
        // The key one past the last colour, such as Marlow2 for a model with two colours, must not
        // exist, so the unlocking stops at each model's own count.
        EXPECT_FALSE(
            engine.prefs().HasKey(std::string(model.name) + std::to_string(model.colors.size())));
    }
    // Nothing is left behind in the scene.
    std::vector<Car*> cars;
    // The showroom was not opened in this test, so a Car found here could only come from
    // UnlockAllCars itself.
    engine.scenes.GetActiveScene()->FindObjectsOfType(cars, true);
    EXPECT_TRUE(cars.empty());
}
