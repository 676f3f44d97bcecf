#pragma once

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/ui/ControlLock.h"

namespace game {

class Car;
class CarCollectionView;
struct CarCollectionConfig;

// The showroom of the garage: every car model on a turning stage, painted in a collected
// colour, or a silhouette while none of its colours is collected, with a button per colour.
class CarCollectionController : public engine::Component {
public:
    static constexpr int kShowroomLayer = 12;  // what CarCam draws
    static constexpr int kDefaultLayer = 0;
    static constexpr float kTurnPerFrame = 0.3f;  // degrees; the turntable follows the frame rate
    static constexpr float kShowViewDelay = 0.1f;
    static constexpr float kCameraDelay = 1.0f;  // the player's camera flies in meanwhile

    // Authored.
    engine::Handle<CarCollectionView> view;
    const CarCollectionConfig* carsConfig = nullptr;
    engine::Handle<engine::Camera> CarCam;
    const engine::Template* colorBtn = nullptr;  // holds a ColorBtn at its root
    std::shared_ptr<engine::Material> lockedMat;

    // Run-time state: the showroom instances of every model while the showroom is open.
    std::vector<engine::Handle<Car>> unlockedCars;
    int currentActiveCar = 0;

    // Start: the bus of this load exists (the game manager made it when it woke).
    void Start() override;
    void Update() override;

    void OpenCollection();
    void SetActiveCar(int index, int lastActive);
    void ShowNextCar();
    void ShowPreviousCar();
    void CloseCollection();
    void UnlockAllCars();

private:
    engine::Task OpenSequence();
    void PaintCarOnStage(engine::Color color);
    Car* CarAt(int index) const;

    engine::TaskHandle opening_;
    // The back button, from its tap until the showroom opens again.
    engine::ControlLock closingLock_;
};

}  // namespace game
