/*
 * Checks when and in which order a scene calls its components. Tracer components write
 * "id:Callback" strings through a global pointer into a vector owned by the fixture, so a test can
 * compare a whole sequence at once. The fixture's scene moves only when a test calls RunFrame, and
 * tests clear the trace between steps to look at one step alone. Other tests cover deferred
 * destruction, exceptions thrown in callbacks, system phases and building objects from templates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "tests/fixtures/log_capture.h"

using namespace engine;

namespace {

// Points at the running test's trace from SetUp to TearDown and is null otherwise.
std::vector<std::string>* g_trace = nullptr;

// Records each lifecycle callback it receives, prefixed with its id so that several tracers can
// share one trace.
class Tracer : public Component {
public:
    explicit Tracer(std::string id) : id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        // The scene is destroyed after TearDown has cleared the pointer, so callbacks from that
        // teardown are dropped here.
        if (g_trace) g_trace->push_back(id_ + ":" + what);
    }
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is shared by the whole process, so what an earlier test left in it would carry over
        // into this one.
        Time::Reset();
        g_trace = &trace;
    }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    // Declared after the trace and therefore destroyed before it.
    Scene scene;
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenTheFrameOrder) {
    // The last argument creates the object inactive, which lets the component be added without
    // waking it.
    GameObject* go = GameObject::Create("A", nullptr, false);
    go->AddComponent<Tracer>("a");
    EXPECT_TRUE(trace.empty()) << "an inactive object wakes nothing";
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:Awake", "a:OnEnable"}))
        << "activation notifies at once";
    // Dropping the wake entries leaves only what the frame itself adds.
    trace.clear();
    scene.RunFrame(0.02f);  // exactly one fixed step
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, CreationOrderIsUpdateOrder) {
    for (const char* id : {"first", "second", "third"}) {
        GameObject* go = GameObject::Create(id);
        go->AddComponent<Tracer>(id);
    }
    // The first frame uses up the Start calls, so the second holds nothing but updates. Two frames
    // of 0.001 s stay below the 0.02 s fixed step, so no FixedUpdate shows up either.
    scene.RunFrame(0.001f);
    trace.clear();
    scene.RunFrame(0.001f);
    // Every Update comes before the first LateUpdate; the frame does not finish one object before
    // going to the next.
    EXPECT_EQ(trace, (std::vector<std::string>{"first:Update", "second:Update", "third:Update",
                                               "first:LateUpdate", "second:LateUpdate",
                                               "third:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationDoesNotWakeAgain) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Tracer>("c");
    trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent; only the combined state in the hierarchy
    // turns false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(trace, (std::vector<std::string>{"c:OnDisable"}));
    trace.clear();
    scene.RunFrame(0.02f);
    EXPECT_TRUE(trace.empty()) << "no updates while inactive";
    parent->SetActive(true);
    // Awake ran when the component was added and does not run again. Start is not in the list
    // because no frame has run while the child was active.
    EXPECT_EQ(trace, (std::vector<std::string>{"c:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndTakesChildrenLastToFirst) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Tracer>("p");
    for (const char* id : {"k1", "k2"})
        GameObject::Create(id, parent->transform())->AddComponent<Tracer>(id);
    // Lets the Start calls pass before the trace is cleared.
    scene.RunFrame(0.001f);
    trace.clear();

    Ref<GameObject> ref(parent);
    // Index 1 is k2, the child created last; its handle shows that children go along with the
    // parent.
    Ref<GameObject> kid(parent->transform()->GetChild(1)->gameObject());
    Destroy(parent);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    scene.RunFrame(0.001f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kid);
    // The frame may record updates before it destroys anything, so only the last six entries are
    // compared: three objects with OnDisable and OnDestroy each. k2 goes before k1, and the parent
    // comes after both.
    std::vector<std::string> tail(trace.end() - 6, trace.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"k2:OnDisable", "k2:OnDestroy", "k1:OnDisable",
                                              "k1:OnDestroy", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Adder : Component {
        bool added = false;
        void Update() override {
            // Update runs every frame, so without the flag each frame would add another tracer.
            if (!added) {
                added = true;
                gameObject()->AddComponent<Tracer>("late");
            }
        }
    };
    GameObject::Create("A")->AddComponent<Adder>();
    scene.RunFrame(0.001f);
    // The new component wakes inside AddComponent, but gets neither Update nor LateUpdate in the
    // frame that added it.
    EXPECT_EQ(trace, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    trace.clear();
    scene.RunFrame(0.001f);
    EXPECT_EQ(trace, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    fixtures::LogCapture log;
    // Bad is created first and so updates first; Good's entry in the trace then shows that the
    // frame went on past the exception.
    GameObject::Create("Bad")->AddComponent<Thrower>();
    GameObject::Create("Good")->AddComponent<Tracer>("good");
    scene.RunFrame(0.001f);
    log.Stop();
    const std::vector<std::string> errors = log.Lines(LogLevel::Error);
    // An assertion that ends the test here, since the next lines index the first element.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bad"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "good:Update"), trace.end());
}

TEST_F(LifecycleTest, SystemsRunInTheirPhases) {
    std::vector<std::string> order;
    struct Up : Component {
        // Has no default value and is used unchecked in the callbacks, so it must be set before
        // the first frame runs.
        std::vector<std::string>* o;
        void Update() override { o->push_back("Update"); }
        void LateUpdate() override { o->push_back("LateUpdate"); }
    };
    GameObject::Create("A")->AddComponent<Up>()->o = &order;
    // Each system keeps its own string copy of the phase name and a reference to the shared order
    // vector, which the component also writes to.
    for (auto [phase, name] : {std::pair{FramePhase::FrameStart, "FrameStart"},
                               {FramePhase::FixedStep, "FixedStep"},
                               {FramePhase::BeforeUpdate, "BeforeUpdate"},
                               {FramePhase::AfterSequences, "AfterSequences"},
                               {FramePhase::AfterLateUpdate, "AfterLateUpdate"},
                               {FramePhase::EndOfFrame, "EndOfFrame"}})
        scene.AddSystem(phase, [&order, n = std::string(name)] { order.push_back(n); });
    // 0.02 s is one fixed step, so FixedStep appears exactly once.
    scene.RunFrame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"FrameStart", "FixedStep", "BeforeUpdate", "Update",
                                               "AfterSequences", "LateUpdate", "AfterLateUpdate",
                                               "EndOfFrame"}));
}

TEST_F(LifecycleTest, TemplatesInstantiateAndCopiesRebuildFromTheirTemplate) {
    // The builder keeps the crate inactive until its component and its lid are in place, then
    // wakes the whole at once.
    Scene::RegisterTemplate("Test/Crate", [](Transform* parent) {
        GameObject* go = GameObject::Create("Crate", parent, false);
        go->AddComponent<Tracer>("crate");
        GameObject::Create("Lid", go->transform());
        go->SetActive(true);
        return go;
    });
    GameObject* holder = GameObject::Create("Holder");
    GameObject* a = Instantiate("Test/Crate", holder->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_EQ(a->templatePath(), "Test/Crate");
    a->SetName("Crate 1");
    // The copy takes the changed name from the instance, while its lid comes from running the
    // template again.
    GameObject* b = Instantiate(*a, holder->transform());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Crate 1");
    EXPECT_NE(b->transform()->Find("Lid"), nullptr);
    // Both calls below are meant to fail and return null, so stderr is muted around them.
    Log::SetStderr(false);
    EXPECT_EQ(Instantiate("Test/Missing"), nullptr);
    EXPECT_EQ(Instantiate(*holder), nullptr) << "not from a template";
    Log::SetStderr(true);
}

}  // namespace
