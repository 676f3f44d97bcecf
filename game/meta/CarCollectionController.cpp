/*
 * Runs the showroom from opening to closing. Opening builds one hidden instance per configured
 * model, shows the first and starts a coroutine that brings in the view and then the camera;
 * browsing swaps the visible instance and rebuilds the colour buttons; closing undoes all of it.
 * `unlockedCars` keeps the order of the configuration and `currentActiveCar` indexes it, so the
 * two must change together.
 */
#include "game/meta/CarCollectionController.h"

#include <stdexcept>

#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DebugSwitches.h"
#include "game/core/GameEvents.h"
#include "game/heist/Car.h"
#include "game/meta/CarCollectionConfig.h"
#include "game/meta/CarCollectionView.h"
#include "game/meta/ColorBtn.h"
#include "game/meta/WireButton.h"

namespace game {

namespace {

void SetLayerRecursively(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (const auto& child : go.children())
        SetLayerRecursively(*child, layer);
}

}  // namespace

void CarCollectionController::Start() {
    if constexpr (DebugSwitches::unlockAllCars)
        UnlockAllCars();
    GameEvents::Subscribe<GameEvents::OpenCollectionMenu>(*this,
                                                          &CarCollectionController::OpenCollection);
    if (view) {
        WireButton(view->rightBtn, [this] { ShowNextCar(); });
        WireButton(view->leftBtn, [this] { ShowPreviousCar(); });
        WireButton(view->backBtn, [this] { CloseCollection(); });
        closingLock_.SetControls({view->backBtn});
    }
    currentActiveCar = 0;
}

// No frame time enters here: at 0.3 degrees a frame a full turn takes 1200 frames, 20 seconds at
// 60 frames a second.
void CarCollectionController::Update() {
    if (view && view->carHolder)
        view->carHolder->Rotate({0, kTurnPerFrame, 0});
}

void CarCollectionController::UnlockAllCars() {
    if (carsConfig)
        carsConfig->UnlockAllCars(transform());
}

void CarCollectionController::OpenCollection() {
    if (!view || !view->carHolder || !carsConfig)
        return;
    engine::Scene& scene = view->carHolder->scene();
    for (const engine::Template* model : carsConfig->cars) {
        engine::GameObject& instance = scene.Instantiate(*model, view->carHolder.get());
        Car* car = instance.GetComponent<Car>();
        if (!car)
            throw std::runtime_error("template " + model->name + " has no Car");
        unlockedCars.push_back(car);
        instance.transform().SetLocalPosition(engine::Vector3(0));
        // Built hidden, so that only the car chosen by SetActiveCar stands on the stage.
        instance.SetActive(false);
    }
    for (const auto& car : unlockedCars) {
        if (car)
            car->CheckUnlockedColors();
    }
    currentActiveCar = 0;
    // -1 stands for no previous car: CarAt turns it into null and nothing is hidden.
    if (!unlockedCars.empty())
        SetActiveCar(0, -1);
    // The handle is kept so that CloseCollection can stop a sequence still waiting.
    opening_ = StartCoroutine(OpenSequence(), "CarCollection.Open");
}

// The view appears 0.1 seconds after opening, and the layer and camera follow 1.0 second later,
// 1.1 seconds in all. Both waits are points where closing can cut the sequence short.
engine::Task CarCollectionController::OpenSequence() {
    co_await engine::WaitSeconds(kShowViewDelay);
    closingLock_.Release();
    view->Show();
    co_await engine::WaitSeconds(kCameraDelay);
    // The models hang below the stage, so they move to the layer CarCam draws before that camera
    // is switched on.
    if (view->carStage)
        SetLayerRecursively(view->carStage->gameObject(), kShowroomLayer);
    if (CarCam)
        CarCam->SetEnabled(true);
}

// Null for an index outside the list, which covers -1 and index 0 of an empty list, and for a
// handle that no longer holds a car. Callers test the result instead of the range.
Car* CarCollectionController::CarAt(int index) const {
    if (index < 0 || index >= static_cast<int>(unlockedCars.size()))
        return nullptr;
    return unlockedCars[static_cast<std::size_t>(index)].get();
}

// Hides the old car before showing the new one, so passing the same index twice leaves that car
// visible. An `index` without a car ends the call after the hiding, with name and buttons
// unchanged.
void CarCollectionController::SetActiveCar(int index, int lastActive) {
    if (Car* last = CarAt(lastActive))
        last->gameObject().SetActive(false);
    Car* car = CarAt(index);
    if (!car)
        return;
    // Refreshes the two colour lists that the paint and the buttons below are built from.
    car->CheckUnlockedColors();
    car->gameObject().SetActive(true);
    if (view && view->carNameTxt)
        view->carNameTxt->text = car->carDetails.CarInfoName;

    if (car->unlockedColors.empty()) {
        std::vector<engine::MeshRenderer*> renderers;
        car->gameObject().GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* renderer : renderers)
            renderer->SetSharedMaterial(lockedMat);
    } else {
        // Each showing starts from the first collected colour; a colour picked by button is not
        // remembered when the player browses away and back.
        car->SetCarColor(car->unlockedColors.front());
    }

    if (!view || !view->colorBtnsHolder || !colorBtn)
        return;
    engine::Transform& holder = *view->colorBtnsHolder;
    for (const auto& child : holder.gameObject().children())
        engine().scenes.Destroy(*child);
    // The row is laid out from this list and not from the holder's children, so it counts just the
    // buttons made by this call.
    std::vector<ColorBtn*> made;
    const auto makeButton = [&](engine::Color color, bool collected) {
        engine::GameObject& go = holder.scene().Instantiate(*colorBtn, &holder);
        ColorBtn* button = go.GetComponent<ColorBtn>();
        if (!button || !button->btn)
            throw std::runtime_error("template " + colorBtn->name + " has no ColorBtn");
        if (auto* image = button->btn->gameObject().GetComponent<engine::Image>())
            image->color = color;
        button->btn->SetInteractable(collected);
        if (button->lockImg)
            button->lockImg->SetActive(!collected);
        // `color` is captured by value because the listener outlives this call. A locked colour
        // gets no listener at all, besides being not interactable.
        if (collected)
            button->btn->onClick.AddListener([this, color] { PaintCarOnStage(color); });
        made.push_back(button);
    };
    // Collected colours come first in the row, locked ones after them.
    for (const engine::Color& color : car->unlockedColors)
        makeButton(color, true);
    for (const engine::Color& color : car->lockedColors)
        makeButton(color, false);
    view->ArrangeColorButtons(made);
}

// Looks the car up at the time of the tap, and does nothing once the list has been emptied.
void CarCollectionController::PaintCarOnStage(engine::Color color) {
    if (Car* car = CarAt(currentActiveCar))
        car->SetCarColor(color);
}

void CarCollectionController::ShowNextCar() {
    // Stopping at one car or none also keeps the modulo below from dividing by zero.
    const int count = static_cast<int>(unlockedCars.size());
    if (count <= 1)
        return;
    const int last = currentActiveCar;
    // Wraps at the end: with 3 cars, index 2 gives (2 + 1) % 3 = 0.
    currentActiveCar = (currentActiveCar + 1) % count;
    SetActiveCar(currentActiveCar, last);
}

void CarCollectionController::ShowPreviousCar() {
    const int count = static_cast<int>(unlockedCars.size());
    if (count <= 1)
        return;
    const int last = currentActiveCar;
    // Adding `count` keeps the dividend from going negative: with 3 cars, index 0 gives (0 + 3 -
    // 1) % 3 = 2, while -1 % 3 would be -1 in C++.
    currentActiveCar = (currentActiveCar + count - 1) % count;
    SetActiveCar(currentActiveCar, last);
}

void CarCollectionController::CloseCollection() {
    // Leaving before the camera came in must not let the opening switch the showroom on again.
    StopCoroutine(opening_);
    closingLock_.Hold();
    if (view)
        view->Hide();
    if (view && view->carStage)
        SetLayerRecursively(view->carStage->gameObject(), kDefaultLayer);
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    // Needs the index and the list as they were, so it comes before both are reset.
    if (Car* car = CarAt(currentActiveCar))
        car->gameObject().SetActive(false);
    if (CarCam)
        CarCam->SetEnabled(false);
    currentActiveCar = 0;
    unlockedCars = {};
    if (view && view->carHolder) {
        for (const auto& child : view->carHolder->gameObject().children())
            engine().scenes.Destroy(*child);
    }
}

}  // namespace game
