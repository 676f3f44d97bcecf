/*
 * Checks which trigger messages are sent, to whom and in what order. Logging components write each
 * message into one shared journal, so a single comparison covers both the content and the order
 * across objects. A test moves or changes something, runs fixed steps, and compares the journal
 * with the expected list. Moves and lost bodies show up at the next step, whereas disabling,
 * deactivating or destroying a collider immediately reports the end at once.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "label.Enter(other)" and so on into the journal.
class ContactLog : public Component {
public:
    ContactLog(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    // Not owned. Several logs point at the same journal, which is what makes the order between
    // objects visible.
    Journal* journal;
    std::string label;
    // Optional reaction to an enter. It runs after the message is noted, so whatever it causes
    // appears later in the journal.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void Note(const char* what, Collider& other) {
        // Names the collider that was touched, not the body it belongs to.
        journal->push_back(label + "." + what + "(" + other.name() + ")");
    }
};

// A hand tool (a kinematic body with a trigger sphere) and a screw (a static solid box).
struct TriggerContactsTest : PhysicsFixture {
    GameObject* tool = nullptr;
    SphereCollider* toolCollider = nullptr;
    ContactLog* toolLog = nullptr;
    GameObject* screw = nullptr;
    BoxCollider* screwCollider = nullptr;

    void SetUp() override {
        PhysicsFixture::SetUp();
        // Starts well away from the screw, so that the first step is silent until a test moves it.
        tool = &Object("tool", {0, 0, -5});
        // Kinematic, so it stays exactly where a test puts it.
        tool->AddComponent<Rigidbody>().isKinematic = true;
        // Created before the screw's collider on purpose: the side whose collider was enabled
        // first is told first, and the expected journals rely on it.
        toolCollider = &tool->AddComponent<SphereCollider>();
        toolCollider->isTrigger = true;
        toolCollider->radius = 0.25f;
        toolLog = &tool->AddComponent<ContactLog>(&journal, "tool");
        screwCollider = &Box("screw", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
        screw = &screwCollider->gameObject();
        screw->AddComponent<ContactLog>(&journal, "screw");
    }
    // Changes only the transform; contacts follow at the next step.
    void MoveTool(Vector3 p) { tool->transform().SetPosition(p); }
    // Hands over the messages and leaves the journal empty, so each comparison sees only what
    // happened since the last one.
    Journal Take() {
        Journal j;
        j.swap(journal);
        return j;
    }
};

}  // namespace

TEST_F(TriggerContactsTest, EnterThenStayEveryStepThenExit) {
    Steps(1);
    EXPECT_TRUE(Take().empty());
    // Nearer than the 0.35 at which the sphere and the box part.
    MoveTool({0.3f, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"tool.Enter(screw)", "screw.Enter(tool)"}));
    Steps(2);
    // One round of messages per step. The step that sent the enter sent no stay, so two more steps
    // give exactly two rounds.
    EXPECT_EQ(Take(), (Journal{"tool.Stay(screw)", "screw.Stay(tool)", "tool.Stay(screw)",
                               "screw.Stay(tool)"}));
    MoveTool({0.36f, 0, 0});  // just apart: 0.1 half width + 0.25 radius
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"tool.Exit(screw)", "screw.Exit(tool)"}));
    Steps(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerContactsTest, ExitsComeBeforeEntersOfTheSameStep) {
    auto& other = Box("other", {2, 0, 0}, {0.2f, 0.2f, 0.2f});
    other.gameObject().AddComponent<ContactLog>(&journal, "other");
    MoveTool({0, 0, 0});
    Steps(1);
    // Throws away the enter with the screw, which is not what is checked here.
    Take();
    // Goes from one box to the other between two steps, so a single step has both an end and a
    // beginning to report.
    MoveTool({2, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"tool.Exit(screw)", "screw.Exit(tool)", "tool.Enter(other)",
                               "other.Enter(tool)"}));
}

namespace {

// One way of ending a contact, with the messages expected from it. Splitting them in two shows
// whether the end is reported inside the call or only by a later step.
struct Ending {
    const char* name;
    std::function<void(TriggerContactsTest&)> act;
    Journal atOnce;     // right after `act`
    Journal nextFrame;  // after one more frame
};

// Who hears the exit depends on what is left. Disabling a collider leaves both objects active, so
// both are told. Deactivating or destroying an object silences that side, and only the other one
// hears.
const Ending kEndings[] = {
    {"tool's collider disabled",
     [](TriggerContactsTest& f) { f.toolCollider->SetEnabled(false); },
     {"tool.Exit(screw)", "screw.Exit(tool)"},
     {}},
    {"screw's collider disabled",
     [](TriggerContactsTest& f) { f.screwCollider->SetEnabled(false); },
     {"tool.Exit(screw)", "screw.Exit(tool)"},
     {}},
    {"screw deactivated",
     [](TriggerContactsTest& f) { f.screw->SetActive(false); },
     {"tool.Exit(screw)"},
     {}},
    {"tool deactivated",
     [](TriggerContactsTest& f) { f.tool->SetActive(false); },
     {"screw.Exit(tool)"},
     {}},
    {"screw destroyed now",
     [](TriggerContactsTest& f) { f.engine.scenes.DestroyImmediate(*f.screw); },
     {"tool.Exit(screw)"},
     {}},
    // A screw queued for destruction is told nothing more; the tool keeps its contact until
    // the end of the frame.
    {"screw destroyed at the end of the frame",
     [](TriggerContactsTest& f) { f.engine.scenes.Destroy(*f.screw); },
     {},
     {"tool.Stay(screw)", "tool.Exit(screw)"}},
    // Without a body neither collider can make a trigger contact: it ends at the next step.
    {"tool's body removed",
     [](TriggerContactsTest& f) {
         // Removes just the body component. Both objects stay active, which is why both sides are
         // told once the step finds the contact no longer allowed.
         f.engine.scenes.DestroyImmediate(*f.tool->GetComponent<Rigidbody>());
     },
     {},
     {"tool.Exit(screw)", "screw.Exit(tool)"}},
    {"tool turned solid",
     [](TriggerContactsTest& f) { f.toolCollider->isTrigger = false; },
     {},
     {"tool.Exit(screw)", "screw.Exit(tool)"}},
};

struct TriggerContactsEndingMidContact : TriggerContactsTest,
                                         ::testing::WithParamInterface<Ending> {};

// GoogleTest accepts only letters, digits and underscores here, and these names also contain
// apostrophes: "tool's body removed" becomes "tool_s_body_removed".
std::string EndingName(const ::testing::TestParamInfo<Ending>& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
}

}  // namespace

TEST_P(TriggerContactsEndingMidContact, EndsWithOneExitPerToldSide) {
    MoveTool({0, 0, 0});
    // The first step sends the enter and the second a stay, so the contact is well under way when
    // it is ended.
    Steps(2);
    Take();
    GetParam().act(*this);
    // Compared before any step runs, so only messages sent during the act itself count.
    EXPECT_EQ(Take(), GetParam().atOnce);
    Steps(1);
    EXPECT_EQ(Take(), GetParam().nextFrame);
    Steps(2);
    EXPECT_TRUE(Take().empty());
    // Silence alone is not enough; the contact must also be gone from the world's own list.
    EXPECT_EQ(physics().contactCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(TriggerContacts, TriggerContactsEndingMidContact,
                         ::testing::ValuesIn(kEndings), EndingName);

TEST_F(TriggerContactsTest, AHandlerMayEndTheContactItIsToldAbout) {
    // Like a hammer that disarms itself on its first touch: the screw never hears of it.
    toolLog->onEnter = [this](Collider&) { toolCollider->SetEnabled(false); };
    MoveTool({0, 0, 0});
    Steps(1);
    // The contact ends between the two enters. The screw was never told it began, so it gets no
    // exit either.
    EXPECT_EQ(Take(), (Journal{"tool.Enter(screw)", "tool.Exit(screw)"}));
    Steps(1);
    EXPECT_TRUE(Take().empty());

    // Enabled again, the tool's collider now comes after the screw's in contact order.
    toolCollider->SetEnabled(true);
    // Replaces the first handler, which would otherwise disable the collider again. This one
    // destroys the other side in the middle of the message.
    toolLog->onEnter = [this](Collider& other) {
        engine.scenes.DestroyImmediate(other.gameObject());
    };
    Steps(1);
    // The screw is told first this time and so has heard its enter when it is destroyed. Being
    // gone, it gets no exit, while the tool does.
    EXPECT_EQ(Take(), (Journal{"screw.Enter(tool)", "tool.Enter(screw)", "tool.Exit(screw)"}));
    EXPECT_EQ(physics().contactCount(), 0);
}

// A pair counts when at least one side is a trigger and at least one side has a body, and these
// may be different sides. Each row covers one combination.
TEST_F(TriggerContactsTest, TriggerContactsNeedATriggerAndABody) {
    enum Body { None, Kinematic, Dynamic };
    struct Rule {
        const char* name;
        bool aTrigger;
        Body aBody;
        bool bTrigger;
        Body bBody;
        bool touching;
    };
    const Rule rules[] = {
        {"solid kinematic, solid static", false, Kinematic, false, None, false},
        {"trigger static, solid static", true, None, false, None, false},
        {"trigger static, trigger static", true, None, true, None, false},
        {"trigger static, solid kinematic", true, None, false, Kinematic, true},
        {"trigger kinematic, solid static", true, Kinematic, false, None, true},
        {"trigger static, trigger kinematic", true, None, true, Kinematic, true},
        {"trigger kinematic, trigger kinematic", true, Kinematic, true, Kinematic, true},
        {"trigger dynamic, solid static", true, Dynamic, false, None, true},
    };
    std::vector<std::pair<Collider*, Collider*>> pairs;
    // Each pair gets its own place, 10 apart, so a box can only overlap its partner.
    float x = 100;  // clear of the tool and the screw
    for (const Rule& r : rules) {
        // Both boxes of a pair are put at the same spot. They overlap for certain, and only the
        // rule decides the outcome.
        auto make = [&](const char* name, bool trigger, Body body) -> Collider& {
            auto& c = Box(name, {x, 0, 0});
            c.isTrigger = trigger;
            if (body != None) {
                auto& rb = c.gameObject().AddComponent<Rigidbody>();
                rb.isKinematic = body == Kinematic;
                // Keeps the dynamic body from being pulled away by gravity.
                rb.useGravity = false;
            }
            return c;
        };
        Collider& a = make("a", r.aTrigger, r.aBody);
        Collider& b = make("b", r.bTrigger, r.bBody);
        // Added in the order of the rules, because the check below matches the two by index.
        pairs.emplace_back(&a, &b);
        x += 10;
    }
    Steps(1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(rules[i].name);
        EXPECT_EQ(physics().IsTouching(*pairs[i].first, *pairs[i].second), rules[i].touching);
    }
}

// The tip has a collider but no body of its own, so it belongs to the body on its parent. Messages
// about the tip go to its own object and to the body's object.
TEST_F(TriggerContactsTest, TheBodysObjectIsToldTooAndCollidersOfOneBodyNeverTouch) {
    GameObject& cutter = Object("cutter", {50, 0, 0});
    cutter.AddComponent<Rigidbody>().isKinematic = true;
    // This object has no collider itself; it hears of contacts only through its body.
    cutter.AddComponent<ContactLog>(&journal, "body");
    GameObject& tip = Object("tip", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &cutter.transform());
    auto& tipCollider = tip.AddComponent<SphereCollider>();
    tipCollider.isTrigger = true;
    tip.AddComponent<ContactLog>(&journal, "tip");
    // A disabled listener on the same object, whose label must never turn up in the journal.
    tip.AddComponent<ContactLog>(&journal, "muted").SetEnabled(false);
    // The tool's own handle overlaps the tip but belongs to the same body.
    Object("handle", {0, 0.2f, 0}, {0, 0, 0}, {1, 1, 1}, &cutter.transform())
        .AddComponent<BoxCollider>();
    // Overlaps the handle as well as the tip, but handle and cable are both solid, so that pair
    // sends nothing.
    Box("cable", {50, 0, 0.3f}).gameObject().AddComponent<ContactLog>(&journal, "cable");
    Steps(1);
    // The tip's own object comes first, then the body's, then the other side. The cable is told
    // about the tip, the collider it touched, and hears of it only once.
    EXPECT_EQ(journal, (Journal{"tip.Enter(cable)", "body.Enter(cable)", "cable.Enter(tip)"}));
    journal.clear();

    // The tip put away: its own object is off, its body's object still hears the end.
    tip.SetActive(false);
    // Sent during the call, before any step.
    EXPECT_EQ(journal, (Journal{"body.Exit(cable)", "cable.Exit(tip)"}));
    // Switching the tip on again puts its collider behind the cable's in contact order, which
    // turns round the last expected list.
    tip.SetActive(true);
    Steps(1);
    journal.clear();

    // Without its body the tip is a static trigger: the contact ends at the next step.
    engine.scenes.DestroyImmediate(*cutter.GetComponent<Rigidbody>());
    EXPECT_TRUE(journal.empty());
    Steps(1);
    // The body's object is no longer told, because the tip stopped being part of it when the body
    // went.
    EXPECT_EQ(journal, (Journal{"cable.Exit(tip)", "tip.Exit(cable)"}));  // tip enabled last
    EXPECT_EQ(tipCollider.attachedRigidbody(), nullptr);
}
