#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/core/PrefKeys.h"
#include "game/getaway/OutroManager.h"
#include "game/heist/Car.h"
#include "game/heist/PlayerController.h"
#include "game/meta/GarageUpgrades.h"
#include "game/meta/LevelCompleteController.h"
#include "game/meta/LevelCompleteView.h"

using engine::Bounds;
using engine::Vector3;
using game::GameEvents;
using game::GarageUpgradeType;

namespace {

struct Triangle {
    Vector3 a, b, c;
};

// One drawn model of the garage in world space: its box for a quick miss and its triangles.
struct Solid {
    std::string name;
    Bounds bounds;
    std::vector<Triangle> triangles;
};

// Closest point of a triangle to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, const Triangle& t) {
    const Vector3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return t.a;
    const Vector3 bp = p - t.b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return t.b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return t.a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - t.c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return t.c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return t.a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1 / (va + vb + vc);
    return t.a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether the segment from p to q crosses the triangle (Moller-Trumbore, both faces).
bool SegmentHits(Vector3 p, Vector3 q, const Triangle& t) {
    const Vector3 dir = q - p;
    const Vector3 e1 = t.b - t.a, e2 = t.c - t.a;
    const Vector3 h = glm::cross(dir, e2);
    const float det = glm::dot(e1, h);
    if (std::abs(det) < 1e-9f)
        return false;
    const float inv = 1 / det;
    const Vector3 s = p - t.a;
    const float u = glm::dot(s, h) * inv;
    if (u < 0 || u > 1)
        return false;
    const Vector3 qv = glm::cross(s, e1);
    const float v = glm::dot(dir, qv) * inv;
    if (v < 0 || u + v > 1)
        return false;
    const float along = glm::dot(e2, qv) * inv;
    return along >= 0 && along <= 1;
}

bool SegmentMayHit(Vector3 p, Vector3 q, const Bounds& b) {
    const Bounds s{glm::min(p, q), glm::max(p, q)};
    return s.Intersects(b);
}

Solid SolidOf(const engine::MeshRenderer& renderer) {
    Solid solid{renderer.gameObject().name(), renderer.bounds(), {}};
    const engine::Mesh* mesh = renderer.mesh();
    const engine::Transform& t = renderer.transform();
    for (std::size_t i = 0; mesh && i + 2 < mesh->indices.size(); i += 3) {
        solid.triangles.push_back({t.TransformPoint(mesh->positions[mesh->indices[i]]),
                                   t.TransformPoint(mesh->positions[mesh->indices[i + 1]]),
                                   t.TransformPoint(mesh->positions[mesh->indices[i + 2]])});
    }
    return solid;
}

// Every model drawn under `root`, as it stands now.
std::vector<Solid> SolidsUnder(const engine::GameObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    std::vector<Solid> solids;
    for (const engine::MeshRenderer* r : renderers) {
        if (r->enabled() && r->mesh())
            solids.push_back(SolidOf(*r));
    }
    return solids;
}

// The camera's position on every frame of one move, with the name of the move.
struct Flight {
    std::string name;
    std::vector<Vector3> path;
};

// A lens this close to a surface fills the screen with it: nearer than the near plane it
// shows the model's inside.
constexpr float kClearance = 0.12f;

// What a flight passes through: the first model it crosses or comes too near, or "".
std::string FirstModelIn(const Flight& flight, const std::vector<Solid>& solids) {
    for (std::size_t i = 0; i < flight.path.size(); ++i) {
        const Vector3 p = flight.path[i];
        const Vector3 q = i + 1 < flight.path.size() ? flight.path[i + 1] : p;
        for (const Solid& s : solids) {
            if (!SegmentMayHit(p, q, s.bounds.Expanded(kClearance)))
                continue;
            for (const Triangle& t : s.triangles) {
                if (SegmentHits(p, q, t))
                    return s.name + " (crossed at frame " + std::to_string(i) + ")";
                if (glm::distance(ClosestOnTriangle(p, t), p) < kClearance)
                    return s.name + " (within " + std::to_string(kClearance) + " m at frame " +
                           std::to_string(i) + ")";
            }
        }
    }
    return "";
}

// Points spread over a model's box: the middle and the corners drawn a quarter in.
std::vector<Vector3> SightPoints(const Bounds& b) {
    std::vector<Vector3> points{b.center()};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 at((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                         (corner & 4) ? b.max.z : b.min.z);
        points.push_back(glm::mix(b.center(), at, 0.75f));
    }
    return points;
}

// The crew figure (locked or hired) standing between the eye and the target, or "".
std::string FigureInFront(Vector3 eye, const Bounds& target, const std::vector<Solid>& figures) {
    for (const Vector3 point : SightPoints(target)) {
        for (const Solid& f : figures) {
            if (!SegmentMayHit(eye, point, f.bounds))
                continue;
            for (const Triangle& t : f.triangles) {
                if (SegmentHits(eye, point, t))
                    return f.name;
            }
        }
    }
    return "";
}

// Around every renderer under `go`, shown or not (a step's things wait hidden).
Bounds BoundsOf(const engine::GameObject& go) {
    std::vector<engine::MeshRenderer*> renderers;
    go.GetComponentsInChildren(renderers, true);
    Bounds b = renderers.empty() ? Bounds{} : renderers.front()->bounds();
    for (const engine::MeshRenderer* r : renderers)
        b.Encapsulate(r->bounds());
    return b;
}

// The garage after a won mission, from the car rolling in to every camera move of its menus:
// the getaway's garage shot and its drift, the walk to the home spot, the upgrade view and
// every step's flight out and back, the showroom and back. Each frame's camera position is
// kept, and the garage's models (the stolen car among them) are checked against the paths.
class GarageSightlines : public HeadlessGame, public ::testing::WithParamInterface<const char*> {
protected:
    game::GameManager* g = nullptr;
    engine::GameObject* garage = nullptr;

    void SetUp() override {
        g = &Boot();
        garage = GameScene().Find("Garage");
        ASSERT_NE(garage, nullptr);
    }
    engine::Scene& GameScene() const { return *engine.scenes.GetSceneByName("Game"); }
    Vector3 MainCamera() { return engine::Camera::main(engine)->transform().position(); }
    Flight Record(const std::string& name, float seconds,
                  const engine::Transform* camera = nullptr) {
        Flight f{name, {}};
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            f.path.push_back(camera ? camera->position() : MainCamera());
            engine.Step(kDt);
        }
        f.path.push_back(camera ? camera->position() : MainCamera());
        return f;
    }
    // Won, revved and the cash panel closed: the car rolls into the garage.
    game::Car& WinWith(const char* model) {
        const game::LevelCars mission = data.groupA.GetMission(0);
        const engine::Template* car = engine.templates.Find(model);
        EXPECT_NE(car, nullptr) << model;
        GameEvents::Publish(GameEvents::CarSelected{car, mission, 0, mission.car1.carReward});
        g->playerInGarage = false;
        GameEvents::Publish(GameEvents::GameOver{true});
        RunUntil([this] { return g->outroManager->gameObject().activeInHierarchy(); }, 300);
        Frames(5);
        GameEvents::Publish(GameEvents::LevelComplete1Closed{});
        return *g->targetCar;
    }
    std::vector<Solid> Figures() const {
        std::vector<Solid> figures = SolidsUnder(*GameScene().Find("Crew"));
        const std::vector<Solid> more = SolidsUnder(*GameScene().Find("GarageCharacters"));
        figures.insert(figures.end(), more.begin(), more.end());
        return figures;
    }
};

}  // namespace

TEST_P(GarageSightlines, NoCameraMovePassesThroughAModel) {
    game::Car& car = WinWith(GetParam());
    const game::OutroReferences& refs = car.outroReferences;
    std::vector<Solid> solids = SolidsUnder(*garage);
    std::vector<Flight> flights;
    flights.push_back(Record("the garage shot and its drift", 4.5f, &refs.garageCam->transform()));
    const std::vector<Solid> carSolids = SolidsUnder(car.gameObject());

    // What the progress panel's next button does.
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    GameEvents::Publish(GameEvents::ShowHomeView{});
    flights.push_back(Record("from the garage shot to the home spot", 0.8f));
    GameEvents::Publish(GameEvents::OpenGarageMenu{});
    flights.push_back(Record("home to the upgrade view", 0.8f));
    for (GarageUpgradeType type : game::kGarageUpgradeTypes) {
        const std::size_t steps = g->garageUpgrades->Objects(type).size();
        for (std::size_t step = 0; step < steps; ++step) {
            game::WritePref(engine.prefs(), game::UpgradeKey(game::PrefKeys::UpgradeLevel, type),
                            static_cast<int>(step));
            g->garageUpgrades->UpgradeSection(type);
            flights.push_back(Record(
                std::string(game::GarageUpgradeTypeName(type)) + " step " + std::to_string(step),
                3.2f));
        }
    }
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    flights.push_back(Record("upgrade view back home", 0.8f));
    GameEvents::Publish(GameEvents::OpenCollectionMenu{});
    flights.push_back(Record("home to the showroom", 1.4f));
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    flights.push_back(Record("showroom back home", 0.8f));

    // The garage as it stood before the steps and after all of them: every flight met one or
    // the other (the step's things appear while its camera is there).
    const std::vector<Solid> after = SolidsUnder(*garage);
    solids.insert(solids.end(), after.begin(), after.end());
    solids.insert(solids.end(), carSolids.begin(), carSolids.end());
    for (const Flight& f : flights)
        EXPECT_EQ(FirstModelIn(f, solids), "") << f.name;
    // The check itself sees a path straight through the parked car.
    const Vector3 middle = BoundsOf(car.gameObject()).center();
    EXPECT_NE(
        FirstModelIn({"through the car", {middle - Vector3(0, 0, 4), middle + Vector3(0, 0, 4)}},
                     carSolids),
        "");
}

TEST_P(GarageSightlines, NoCrewFigureStandsInFrontOfTheCarOrAnUpgrade) {
    game::Car& car = WinWith(GetParam());
    const engine::Transform& shot = car.outroReferences.garageCam->transform();
    Frames(60);
    const Vector3 shotStart = shot.position();
    Seconds(4);
    ASSERT_TRUE(GameScene().Find("GarageCharacters")->activeSelf());
    // Every figure, hired or not, and the two who greet the car.
    const std::vector<Solid> figures = Figures();
    ASSERT_GE(figures.size(), 5u);
    const Bounds parked = BoundsOf(car.gameObject());
    EXPECT_EQ(FigureInFront(shotStart, parked, figures), "") << "as the garage shot drifts";
    EXPECT_EQ(FigureInFront(shot.position(), parked, figures), "") << "the mission-complete shot";
    EXPECT_EQ(FigureInFront(g->garageHomeCam->position(), parked, figures), "") << "at home";
    for (GarageUpgradeType type : game::kGarageUpgradeTypes) {
        const game::GarageObjects& steps = g->garageUpgrades->Objects(type);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Vector3 eye = steps[i].cameraLerpPoint->position();
            for (const auto& shown : steps[i].objectsToActivate) {
                EXPECT_EQ(FigureInFront(eye, BoundsOf(*shown), figures), "")
                    << game::GarageUpgradeTypeName(type) << " step " << i << ": " << shown->name();
            }
        }
    }
    // The check itself sees a figure put between the home camera and the car.
    engine::GameObject& driver = *GameScene().Find("Crew_Driver");
    driver.transform().SetPosition(glm::mix(g->garageHomeCam->position(), parked.center(), 0.5f) -
                                   Vector3(0, 1, 0));
    EXPECT_EQ(FigureInFront(g->garageHomeCam->position(), parked, Figures()), "Crew_Driver");
}

// The progress panel's continue button can be tapped as soon as the panel shows, while the car
// still rolls in: the walk to the home spot starts from the garage shot and overtakes it.
TEST_P(GarageSightlines, LeavingAsSoonAsThePanelShowsPassesOverTheRollingCar) {
    game::Car& car = WinWith(GetParam());
    RunUntil([this] { return g->levelCompleteController->view->View2().bg->activeSelf(); }, 300);
    GameEvents::Publish(GameEvents::MovePlayerToGarage{});
    std::vector<Solid> solids = SolidsUnder(car.gameObject());
    Flight f{"from the garage shot to the home spot", {}};
    for (int i = 0; i < 50; ++i) {
        f.path.push_back(MainCamera());
        engine.Step(kDt);
        const std::vector<Solid> now = SolidsUnder(car.gameObject());
        // The car moves under the camera: each frame is checked against where it is then.
        EXPECT_EQ(FirstModelIn({f.name, {f.path.back(), MainCamera()}}, now), "") << "frame " << i;
    }
    (void)solids;
}

// Nobody stands inside the car or an upgrade's things, shown or still to come.
TEST_P(GarageSightlines, EveryFigureStandsClearOfTheCarAndTheUpgrades) {
    game::Car& car = WinWith(GetParam());
    Seconds(5);
    std::vector<Bounds> things{BoundsOf(car.gameObject())};
    for (GarageUpgradeType type : game::kGarageUpgradeTypes) {
        for (const game::GarageUpgrade& step : g->garageUpgrades->Objects(type)) {
            for (const auto& shown : step.objectsToActivate)
                things.push_back(BoundsOf(*shown));
        }
    }
    for (const Solid& figure : Figures()) {
        for (const Bounds& thing : things)
            EXPECT_FALSE(figure.bounds.Intersects(thing)) << figure.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, GarageSightlines,
                         ::testing::Values("Hatchback", "Sedan", "MuscleCar"),
                         [](const auto& p) { return std::string(p.param); });
