/*
 * Checks the order of component lifecycle calls, the lifetime of objects, lookups, transforms and
 * scene loading. Recorder components write each call into a journal shared by the test, and a test
 * compares the whole journal with the expected sequence, so an extra or missing call fails as well
 * as a misplaced one. Steps of the engine separate what happens at once, such as waking, from what
 * waits for a frame, such as Start, deferred destruction and scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OneScene.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Records every lifecycle call as "name.Call" in a shared journal.
class Recorder : public Component {
public:
    // Given at construction: a component added at run time wakes inside AddComponent.
    Recorder(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}
    // Not owned. It must outlive the component, which still writes to it when it is destroyed.
    std::vector<std::string>* journal;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const char* what) { journal->push_back(label + "." + what); }
};

// Creates another recorded object from its own Awake.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    void Awake() override {
        // Noted before the child is made, so that "A.Awake" stands ahead of the child's calls in
        // the journal.
        Recorder::Awake();
        GameObject& child = scene().CreateGameObject("spawned");
        child.AddComponent<Recorder>(journal, "B");
    }
};

// Overrides nothing, so it gives the type search something to find that is not a Recorder.
class NoUpdate : public Component {};

struct SceneTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine: teardown still reports
    Engine engine{Engine::Options{}};
    Scene* scene = nullptr;

    void SetUp() override {
        scene = &testutil::LoadEmptyScene(engine);
        journal.clear();
    }
    // On an active object outside a template build, Awake and OnEnable are in the journal by the
    // time this returns. On an inactive one they wait for activation.
    Recorder& Add(GameObject& go, const std::string& label) {
        return go.AddComponent<Recorder>(&journal, label);
    }
    void Frame() { engine.Step(1.0f / 60); }
};

}  // namespace

// B wakes and is enabled within A's Awake, so both its entries come before A.OnEnable. The frame
// then runs in phases over both objects: Start for A and B, then Update, then LateUpdate.
TEST_F(SceneTest, ObjectCreatedInAwakeWakesInsideItAndStartsAfterItsCreator) {
    engine.templates.Add("spawner",
                         [this](GameObject& root) { root.AddComponent<Spawner>(&journal, "A"); });
    scene->Instantiate(*engine.templates.Find("spawner"));
    Frame();
    const std::vector<std::string> expected = {
        "A.Awake", "B.Awake",  "B.OnEnable", "A.OnEnable",   "A.Start",
        "B.Start", "A.Update", "B.Update",   "A.LateUpdate", "B.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// Once the build is over the tree wakes from the parent down, and each component gets its Awake
// and OnEnable together before the next one wakes. No frame is run, so no Start appears.
TEST_F(SceneTest, TemplateBuildWakesOnlyOnceEverythingExists) {
    engine.templates.Add("pair", [this](GameObject& root) {
        Add(root, "P");
        Add(scene->CreateGameObject("child", &root.transform()), "C");
        EXPECT_TRUE(journal.empty());  // nothing wakes mid-build
    });
    scene->Instantiate(*engine.templates.Find("pair"));
    const std::vector<std::string> expected = {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, StartRunsBeforeFirstUpdateEvenWhenCreatedDuringUpdate) {
    Add(scene->CreateGameObject("a"), "A");
    Frame();
    // Drops A's first frame, leaving only what follows from adding B.
    journal.clear();
    // Created between frames: no Update until its Start has run.
    Add(scene->CreateGameObject("b"), "B");
    Frame();
    // The first two entries come from Add itself. B's Start then precedes even A's Update,
    // although A is the older object.
    const std::vector<std::string> expected = {
        "B.Awake", "B.OnEnable", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, InactiveObjectWakesWhenActivatedAndDisablesWhenDeactivated) {
    GameObject& go = scene->CreateGameObject("x");
    // Must come before the component is added, which would otherwise wake at once.
    go.SetActive(false);
    Add(go, "X");
    Frame();
    EXPECT_TRUE(journal.empty());
    go.SetActive(true);
    Frame();
    go.SetActive(false);
    Frame();
    // The last frame adds nothing, since a deactivated object is no longer updated. It is disabled
    // but not destroyed, so there is no OnDestroy.
    const std::vector<std::string> expected = {"X.Awake",  "X.OnEnable",   "X.Start",
                                               "X.Update", "X.LateUpdate", "X.OnDisable"};
    EXPECT_EQ(journal, expected);
}

// Destroy only marks the object, and the end of the next step removes it together with its child.
// After that the references `go`, `r` and `child` are dead, and only the handles may be read.
TEST_F(SceneTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNullAfter) {
    GameObject& go = scene->CreateGameObject("doomed");
    Recorder& r = Add(go, "D");
    GameObject& child = scene->CreateGameObject("child", &go.transform());
    Handle<Recorder> handle(&r);
    Handle<GameObject> childHandle(&child);
    Frame();
    journal.clear();
    engine.scenes.Destroy(go);
    EXPECT_TRUE(handle);  // still there for the rest of the frame
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(handle.get(), nullptr);
    // Destroyed at the end of the frame: its Update of that frame still ran.
    const std::vector<std::string> expected = {"D.Update", "D.LateUpdate", "D.OnDisable",
                                               "D.OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, DestroyImmediateDuringUpdateSkipsTheVictim) {
    struct Killer : Component {
        // Reads null once the object is gone, so the killer acts once and later updates pass it
        // by.
        Handle<GameObject> victim;
        void Update() override {
            if (victim)
                scene().manager().DestroyImmediate(*victim);
        }
    };
    GameObject& a = scene->CreateGameObject("a");
    auto& killer = a.AddComponent<Killer>();
    GameObject& b = scene->CreateGameObject("b");
    Add(b, "B");
    Add(scene->CreateGameObject("c"), "C");
    // Lets B and C get their Start over with while the victim is still unset.
    Frame();
    journal.clear();
    killer.victim = &b;  // the killer updates first and removes B before its turn
    Frame();
    // B is disabled and destroyed within the killer's Update, so it gets neither Update nor
    // LateUpdate. C follows it in the order and must not be skipped by the removal.
    const std::vector<std::string> expected = {"B.OnDisable", "B.OnDestroy", "C.Update",
                                               "C.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, FindByTypeTagAndName) {
    GameObject& go = scene->CreateGameObject("tagged");
    go.SetTag("Interactable");
    go.AddComponent<NoUpdate>();
    GameObject& hidden = scene->CreateGameObject("hidden");
    hidden.AddComponent<Recorder>(&journal, "H");
    hidden.SetActive(false);
    EXPECT_EQ(scene->FindWithTag("Interactable"), &go);
    EXPECT_EQ(scene->Find("tagged"), &go);
    EXPECT_NE(scene->FindObjectOfType<NoUpdate>(), nullptr);
    // The only Recorder sits on an inactive object, which the search passes over unless it is
    // given `true`.
    EXPECT_EQ(scene->FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene->FindObjectOfType<Recorder>(true), nullptr);
    // A layer out of range is refused with an exception, not clamped.
    EXPECT_THROW(go.SetLayer(32), std::out_of_range);
}

// The parent has no parent of its own, so its values are world values too. The child's position
// and angles are given in world space, with angles in degrees.
struct TransformCase {
    Vector3 parentPos, parentEuler, parentScale, childPos, childEuler;
};

class TransformRoundTrip : public SceneTest, public ::testing::WithParamInterface<TransformCase> {};

// Sets the child's world pose under a moved, turned and scaled parent and reads it back, so the
// conversion to local values and its inverse must cancel out.
TEST_P(TransformRoundTrip, WorldAndLocalAgreeUnderRotatedScaledParents) {
    const TransformCase c = GetParam();
    GameObject& parent = scene->CreateGameObject("parent");
    parent.transform().SetLocalPosition(c.parentPos);
    parent.transform().SetLocalEulerAngles(c.parentEuler);
    parent.transform().SetLocalScale(c.parentScale);
    GameObject& child = scene->CreateGameObject("child", &parent.transform());

    child.transform().SetPosition(c.childPos);
    child.transform().SetRotation(math::Euler(c.childEuler));
    EXPECT_TRUE(math::Equals(child.transform().position(), c.childPos));
    // Rotations are compared by the angle between them, because different Euler angles can
    // describe the same rotation.
    EXPECT_LT(math::Angle(child.transform().rotation(), math::Euler(c.childEuler)), 0.01f);
    EXPECT_TRUE(math::Equals(
        parent.transform().InverseTransformPoint(parent.transform().TransformPoint(c.childPos)),
        c.childPos));

    // Reparenting to the root keeps the world pose.
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(math::Equals(child.transform().position(), c.childPos));
    // Without a parent, local and world position are the same.
    EXPECT_TRUE(math::Equals(child.transform().localPosition(), c.childPos));
    child.transform().SetParent(&parent.transform());
    // Attaching it again must work out new local values, so that the object does not jump in the
    // world.
    EXPECT_TRUE(math::Equals(child.transform().position(), c.childPos));
}

// Parent scales are the same on all three axes. A turned child under an uneven scale would be
// sheared, which position, rotation and scale cannot express.
INSTANTIATE_TEST_SUITE_P(
    Poses, TransformRoundTrip,
    ::testing::Values(TransformCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 0, 0}},
                      TransformCase{{5, 0, -2}, {0, 90, 0}, {2, 2, 2}, {1, 2, 3}, {10, 20, 30}},
                      TransformCase{{-1, 3, 4}, {30, 45, 60}, {1, 1, 1}, {0.5f, -2, 7}, {80, 0, 0}},
                      TransformCase{
                          {2, 2, 2}, {0, 180, 15}, {0.5f, 0.5f, 0.5f}, {-3, 1, 1}, {0, 270, 5}}));

TEST_F(SceneTest, ForwardFollowsEulerConvention) {
    GameObject& go = scene->CreateGameObject("cam");
    go.transform().SetEulerAngles({30, 0, 0});
    EXPECT_LT(go.transform().forward().y, 0);  // positive pitch looks down
    go.transform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(math::Equals(go.transform().forward(), {1, 0, 0}));
}

// An additive load leaves the active scene as it is, while a single load replaces all loaded
// scenes. The kept object survives that and its scene-bound neighbour does not.
TEST_F(SceneTest, AdditiveAndSingleLoadsKeepSurvivors) {
    int loaded = 0, changed = 0;
    engine.scenes.registry().Add(1, "Street", [](Scene& s) { s.CreateGameObject("lamp"); });
    engine.scenes.registry().Add(2, "Other", [](Scene& s) { s.CreateGameObject("tree"); });
    // Release lets the link live on without its Connection. Otherwise the temporary would end it
    // at the close of this statement and nothing would be counted.
    engine.scenes.sceneLoaded.Connect([&](Scene&, LoadSceneMode) { ++loaded; }).Release();
    engine.scenes.activeSceneChanged.Connect([&](Scene*, Scene*) { ++changed; }).Release();

    GameObject& keeper = scene->CreateGameObject("keeper");
    engine.scenes.DontDestroyOnLoad(keeper);
    Handle<GameObject> keep(&keeper);
    Handle<GameObject> gone(&scene->CreateGameObject("gone"));

    engine.scenes.LoadScene(1, LoadSceneMode::Additive);
    EXPECT_EQ(engine.scenes.sceneCount(), 1);  // loads happen next frame
    Frame();
    EXPECT_EQ(engine.scenes.sceneCount(), 2);
    EXPECT_EQ(engine.scenes.GetActiveScene(), scene);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(changed, 0);

    // Loads singly by default, so both the first scene and "Street" go. `scene` must not be used
    // after the next frame.
    engine.scenes.LoadScene("Other");
    Frame();
    EXPECT_EQ(engine.scenes.sceneCount(), 1);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Other");
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
}

TEST_F(SceneTest, HeldBackgroundLoadStaysAtNinetyPercentUntilAllowed) {
    bool built = false;
    engine.scenes.registry().Add(1, "Game", [&](Scene&) { built = true; });
    auto op = engine.scenes.LoadSceneAsync(1);
    // Set before any frame runs, so that the load cannot finish first.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i)
        Frame();
    // Ten frames make no difference: progress waits at 0.9 and the old scene stays active until
    // activation is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes.GetActiveScene(), scene);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(built);
    EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "Game");
}
