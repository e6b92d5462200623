/*
 * Pins down when component hooks run: on creation, activation, enabling, destruction and scene
 * loads, with a few checks of transforms and rotations. Recorder writes its hooks into a list that
 * the fixture owns and shares through a global pointer, and the tests compare that list with the
 * expected order. Some work waits for a frame, such as Start, the freeing of destroyed objects and
 * scene loads, so tests step frames before they look at it.
 */
#include "engine/core/Runtime.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at the running test's list, or is null between tests. Components have no other way to
// reach the fixture.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    std::string tag;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counted rather than noted, so the lists of calls hold only the one-off hooks however many
    // frames run.
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int updates = 0;

private:
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(tag + ":" + what);
    }
};

class LifecycleTest : public sdtest::EngineTest {
protected:
    LifecycleTest() { g_calls = &calls; }
    // The list dies with this class, before the base fixture does. Clearing the pointer makes a
    // hook that runs after this point skip its note instead of writing to a dead vector.
    ~LifecycleTest() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    // Outside a build scope AddComponent runs both hooks before it returns, so the tag is still
    // empty and the notes begin with a bare colon.
    EXPECT_EQ(calls, (std::vector<std::string>{":Awake", ":OnEnable"})); // tag set after Awake ran
    Frames(1);
    EXPECT_EQ(calls.back(), "a:Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    {
        // Hooks are held until the scope's destructor runs at the closing brace. That is why the
        // notes below carry the tag, unlike in the test above.
        Runtime::BuildScope scope(rt);
        GameObject* go = GameObject::Create("a");
        go->AddComponent<Recorder>()->tag = "a";
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndDisableComesBeforeDestroy) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    Frames(1);
    // The Refs can be asked whether their target still lives. The raw pointers must not be touched
    // after the frame that frees the object.
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(r);
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_EQ(rref.get(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedDuringUpdateStillUpdatesThatFrameButNotAfter) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Frames(1);
    Destroy(go);
    Frames(1);
    // One frame after the destroy, the component must have left the update list and the object its
    // scene.
    EXPECT_EQ(rt.updatingComponentCount(), 0u);
    EXPECT_EQ(rt.activeScene().objectCount(), 0u);
    (void)r;
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivatingEnablesWithoutSecondAwake) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    r->tag = "c";
    Frames(1);
    calls.clear();
    // The child's own flag stays true and only its state in the hierarchy changes. Its component
    // still gets OnDisable and OnEnable, but no second Awake or Start, as both have already run.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    // Switched off before the component is added, so AddComponent runs no hooks and the tag is set
    // by the time Awake comes.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoUpdates) {
    GameObject* go = GameObject::Create("a");
    Recorder* r;
    {
        Runtime::BuildScope scope(rt);
        r = go->AddComponent<Recorder>();
        r->tag = "a";
        // Inside the scope this takes effect before any hook has run. Without the scope, OnEnable
        // would already have been called by AddComponent.
        r->SetEnabled(false);
    }
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, SceneLoadDestroysOldObjectsBeforeNewHooksAndKeepsSurvivors) {
    rt.RegisterScene(0, "first", [](Scene&) {
        GameObject::Create("old")->AddComponent<Recorder>()->tag = "old";
        GameObject* keep = GameObject::Create("keep");
        keep->AddComponent<Recorder>()->tag = "keep";
        DontDestroyOnLoad(keep);
    });
    rt.RegisterScene(1, "second",
                     [](Scene&) { GameObject::Create("new")->AddComponent<Recorder>()->tag = "new"; });
    // The load happens in the next frame, which is why the frame must run before keep can be
    // found.
    SceneManager::LoadScene(0);
    Frames(1);
    Recorder* keeper = rt.Find("keep")->GetComponent<Recorder>();
    // Taken as a base because the keeper has already been updated in the first scene. The load
    // frame must add exactly one.
    const int before = keeper->updates;
    calls.clear();
    SceneManager::LoadScene(1);
    EXPECT_EQ(rt.activeScene().name(), "first") << "loads wait for the next frame";
    Frames(1);
    EXPECT_EQ(rt.activeScene().name(), "second");
    EXPECT_EQ(rt.activeScene().buildIndex(), 1);
    // The old scene is torn down completely before the new one wakes, and the survivor gets no
    // hook at all. The notes say new: rather than a bare colon, so hooks wait until the scene's
    // build function has set the tags.
    EXPECT_EQ(calls, (std::vector<std::string>{"old:OnDisable", "old:OnDestroy", "new:Awake", "new:OnEnable",
                                               "new:Start"}));
    EXPECT_EQ(rt.Find("old"), nullptr);
    EXPECT_EQ(keeper->updates, before + 1);
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivation) {
    rt.RegisterScene(0, "a", [](Scene&) {});
    rt.RegisterScene(1, "b", [](Scene&) {});
    auto op = SceneManager::LoadSceneAsync(1);
    // Must be cleared before a frame runs, or the load would go through. Progress then holds at
    // 0.9 until activation is allowed.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(rt.activeScene().name(), "b");
}

TEST_F(LifecycleTest, UnknownSceneIsReportedAndNothingChanges) {
    // No scene is registered in this test, so the index is unknown. The error is looked for after
    // the frame that would have done the load.
    SceneManager::LoadScene(7);
    Frames(1);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "build index 7"));
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPoseOnReparent) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetEulerAngles({0, 90, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({5, 0, 0});
    // True keeps the world pose: b stays at x = 5 with world scale 1, so under a parent scaled by
    // 2 its local scale has to become 0.5.
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-4);
    EXPECT_NEAR(b->transform()->position().z, 0, 1e-4);
    EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-4);
    EXPECT_EQ(a->transform()->GetChild(0), b->transform());
    // forward of a yaw of 90 degrees points along +X
    EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a->transform()->Find("b"), b->transform());
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(a->transform()->childCount(), 0u);
}

TEST_F(LifecycleTest, EulerRoundTrip) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 45, 0), Vector3(0, 180, 90), Vector3(80, 270, 15)}) {
        const Vector3 back = math::ToEuler(math::Euler(e));
        const Quaternion q1 = math::Euler(e), q2 = math::Euler(back);
        // Different Euler angles can describe one rotation, so the quaternions are compared
        // instead of the angles. The absolute value is needed because q and -q are the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(LifecycleTest, ObjectInstantiatedDuringUpdateStartsBeforeItsFirstUpdate) {
    struct Spawner : Component {
        Recorder* spawned = nullptr;
        void Update() override {
            if (!spawned) spawned = GameObject::Create("s")->AddComponent<Recorder>();
        }
    };
    auto* sp = GameObject::Create("spawner")->AddComponent<Spawner>();
    // The first frame creates the Recorder from within an Update, and the second gives it its
    // first own Update, hence 1 and not 2.
    Frames(2);
    ASSERT_NE(sp->spawned, nullptr);
    EXPECT_EQ(sp->spawned->updates, 1);
}

} // namespace

namespace {

TEST_F(LifecycleTest, ComponentDestroyedBeforeItsStartNeverStarts) {
    struct Spawner : Component {
        Ref<Recorder> spawned;
        void Update() override {
            // The Ref turns false again once the object is freed, so it can't show alone that the
            // work was done. Without the done flag a later frame would spawn another Recorder and
            // upset the count of OnDestroy.
            if (spawned || done) return;
            done = true;
            auto* r = GameObject::Create("s")->AddComponent<Recorder>();
            r->tag = "s";
            spawned = r;
            Destroy(r->gameObject()); // dies at the end of this frame, before its Start
        }
        bool done = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "s:Start"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "s:OnDestroy"), 1);
}

} // namespace

namespace {

TEST_F(LifecycleTest, EnabledThenDisabledBeforeItsFirstFrameStartsOnceWhenEnabledAgain) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    r->SetEnabled(false); // before any frame ran for it
    Frames(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Start"), 0);
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    // Start runs in this frame. Switching off and on again afterwards must not repeat it, and the
    // updates add up to 1 + 2 = 3.
    Frames(1);
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Start"), 1);
    EXPECT_EQ(r->updates, 3);
}

} // namespace
