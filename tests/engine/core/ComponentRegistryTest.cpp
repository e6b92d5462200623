/*
 * Checks the runtime's typed look-ups against a plain reference: a walk over both scenes that
 * casts each component in turn. Walk builds the expected list, the fixture's helpers compare it
 * with the registry's answers, and the tests change the object graph and then call those helpers.
 * Results are compared as vectors of pointers, so order counts as much as content. The component
 * types form a small family in which one class also carries an interface that is not a Component.
 */
#include "engine/core/Runtime.h"
#include "tests/support/EngineTest.h"

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An interface beside Component, found by a cross cast.
class Tappable {
public:
    virtual ~Tappable() = default;
    virtual int id() const = 0;
};

class Base : public Component {
public:
    bool wantsUpdate() const override { return false; }
};
// Has two polymorphic bases, so its Tappable part sits at another address than its Component part.
// A look-up by Tappable has to adjust the pointer, which dynamic_cast does.
class Derived : public Base, public Tappable {
public:
    int n = 0;
    int id() const override { return n; }
};
class Other : public Component {
public:
    bool wantsUpdate() const override { return false; }
};
// Looks the registry up from its own hooks, as game code does in Awake.
class SeesItself : public Component {
public:
    // Stays 0 unless Awake ran. The test wants 1, so a component must be in the registry before
    // its own Awake is called.
    std::size_t seenInAwake = 0;
    void Awake() override { seenInAwake = Runtime::Current().FindObjectsOfType<SeesItself>().size(); }
};

// What FindObjectsOfType answered before the registry: a walk of both scenes.
template <class T> std::vector<T*> Walk(const Runtime& rt, bool includeInactive) {
    std::vector<T*> out;
    // The active scene comes first, so its matches precede those of the persistent scene. Within a
    // scene the order is that of objects(), then of each object's components().
    for (const Scene* s :
         {&const_cast<Runtime&>(rt).activeScene(), &const_cast<Runtime&>(rt).persistentScene()})
        for (auto& go : s->objects())
            if (includeInactive || go->activeInHierarchy())
                for (auto& c : go->components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) out.push_back(t);
    return out;
}

class ComponentRegistryTest : public sdtest::EngineTest {
protected:
    template <class T> void ExpectSameAsWalk() {
        // Both settings are tried, since the inactive filter must drop entries without disturbing
        // the order of the rest.
        for (bool inactive : {false, true}) {
            EXPECT_EQ(rt.FindObjectsOfType<T>(inactive), Walk<T>(rt, inactive))
                << "includeInactive " << inactive;
            // The single look-up must give the first entry of the walk, or null when the walk
            // found nothing, not just some match.
            const auto walk = Walk<T>(rt, inactive);
            EXPECT_EQ(rt.FindObjectOfType<T>(inactive), walk.empty() ? nullptr : walk.front());
        }
    }
    // An object's own look-ups (which ask the registry whether a component
    // can be a T before casting) against plain casts of its components.
    template <class T> void ExpectLookupsSameAsCasts() {
        // No activity filter here: an object's own look-ups are expected to find components on
        // inactive objects too, and to leave out only those pending destruction.
        for (const Scene* s : {&rt.activeScene(), &rt.persistentScene()})
            for (auto& go : s->objects()) {
                std::vector<T*> cast;
                for (auto& c : go->components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy()) cast.push_back(t);
                EXPECT_EQ(go->GetComponents<T>(), cast) << go->name();
                EXPECT_EQ(go->GetComponent<T>(), cast.empty() ? nullptr : cast.front()) << go->name();
            }
    }
    // The types cover different kinds of match: an exact class, a base that also finds its derived
    // class, an interface outside Component, Transform, which objects have without adding it, and
    // Component itself, which matches everything.
    void ExpectAllSameAsWalk() {
        ExpectSameAsWalk<Base>();
        ExpectSameAsWalk<Derived>();
        ExpectSameAsWalk<Other>();
        ExpectSameAsWalk<Tappable>();
        ExpectSameAsWalk<Transform>();
        ExpectSameAsWalk<Component>();
        ExpectLookupsSameAsCasts<Base>();
        ExpectLookupsSameAsCasts<Derived>();
        ExpectLookupsSameAsCasts<Tappable>();
        ExpectLookupsSameAsCasts<Other>();
    }
};

TEST_F(ComponentRegistryTest, FindsDerivedTypesAndInterfacesInWalkOrder) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Other>();
    a->AddComponent<Derived>()->n = 1;
    a->AddComponent<Base>();
    GameObject* b = GameObject::Create("b", a->transform());
    b->AddComponent<Derived>()->n = 2;
    // Three matches: the Derived and the Base on a, then the Derived on b. Other is no Base and is
    // left out. The first Tappable is the one with n = 1, because the walk reaches a before b.
    const auto bases = rt.FindObjectsOfType<Base>();
    ASSERT_EQ(bases.size(), 3u);
    EXPECT_EQ(rt.FindObjectsOfType<Tappable>().size(), 2u);
    EXPECT_EQ(rt.FindObjectOfType<Tappable>()->id(), 1);
    ExpectAllSameAsWalk();
}

TEST_F(ComponentRegistryTest, InactiveAndPendingDestroyAreLeftOutUntilAskedFor) {
    GameObject* a = GameObject::Create("a");
    auto* d = a->AddComponent<Derived>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Derived>();
    a->SetActive(false);
    // With a switched off only the component on b is left; passing true brings back the one on a.
    EXPECT_EQ(rt.FindObjectsOfType<Derived>().size(), 1u);
    EXPECT_EQ(rt.FindObjectsOfType<Derived>(true).size(), 2u);
    a->SetActive(true);
    // Destroy only marks the component until the frame ends, yet look-ups must drop it at once,
    // even when inactive ones are asked for. The count is therefore 1 both before and after the
    // frame that frees it.
    rt.Destroy(d);
    EXPECT_EQ(rt.FindObjectsOfType<Derived>(true).size(), 1u); // still attached, but on its way out
    Frames(1);
    EXPECT_EQ(rt.FindObjectsOfType<Derived>(true).size(), 1u);
    ExpectAllSameAsWalk();
}

TEST_F(ComponentRegistryTest, AComponentSeesItselfInItsAwake) {
    GameObject* a = GameObject::Create("a");
    EXPECT_EQ(a->AddComponent<SeesItself>()->seenInAwake, 1u);
}

TEST_F(ComponentRegistryTest, FreedComponentsLeaveAndTheCountFollows) {
    const std::size_t before = rt.componentCount();
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Other>();
    GameObject::Create("child", a->transform())->AddComponent<Other>();
    EXPECT_EQ(rt.componentCount(), before + 4); // two transforms, two others
    // Only the parent is destroyed; the child and its components go with it. The count is read
    // after a frame because the components are freed at its end, and it must fall by all four.
    rt.Destroy(a);
    Frames(1);
    EXPECT_EQ(rt.componentCount(), before);
    EXPECT_TRUE(rt.FindObjectsOfType<Other>(true).empty());
}

TEST_F(ComponentRegistryTest, SceneLoadsAndSurvivorsKeepTheWalkOrder) {
    rt.RegisterScene(0, "first", [](Scene&) {
        // The five objects carry n = 10 to 14, so the object that survives can be told apart by
        // its value later.
        for (int i = 0; i < 5; ++i)
            GameObject::Create("s" + std::to_string(i))->AddComponent<Derived>()->n = 10 + i;
    });
    rt.RegisterScene(1, "second", [](Scene&) { GameObject::Create("t")->AddComponent<Other>(); });
    rt.LoadScene(0);
    Frames(1);
    ExpectAllSameAsWalk();
    // Index 2 of the walk is the object with n = 12, which the test looks for again once the
    // second scene has replaced the first.
    GameObject* keep = rt.FindObjectsOfType<Derived>()[2]->gameObject();
    // The move takes the object out of the active scene and into the persistent one, so it now
    // comes after the other four in the walk. The registry must follow that change of place though
    // nothing was created or destroyed.
    rt.DontDestroyOnLoad(keep);
    ExpectAllSameAsWalk();
    rt.LoadScene(1);
    Frames(1);
    ASSERT_EQ(rt.FindObjectsOfType<Derived>().size(), 1u);
    EXPECT_EQ(rt.FindObjectOfType<Derived>()->n, 12);
    ExpectAllSameAsWalk();
}

// A long random run of creations, destructions (objects and components),
// reparenting, activation and scene moves, checked against the walk after
// every step: scenes remove objects by swapping with the last, which is what
// the order must follow.
TEST_F(ComponentRegistryTest, RandomChangesAlwaysMatchTheWalk) {
    // A fixed seed repeats the same run each time with a given standard library, so a failing step
    // can be reproduced.
    std::mt19937 rng(7);
    std::vector<Ref<GameObject>> objects;
    const auto pick = [&]() -> GameObject* {
        // Drops freed objects and those marked for destruction first, so no step acts on an object
        // that is on its way out. Gives null when none are left.
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r || r->pendingDestroy(); });
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(rng)].get();
    };
    for (int step = 0; step < 400; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 9)(rng);
        GameObject* go = pick();
        // Operations 0 to 2 create an object, and so does any other operation when there is
        // nothing to act on. Only operation 1 hands it a parent, and that is null if the list was
        // empty.
        if (op <= 2 || !go) {
            GameObject* parent = op == 1 ? go : nullptr;
            GameObject* made =
                GameObject::Create("o" + std::to_string(step), parent ? parent->transform() : nullptr);
            // The step number decides the components: step 30 divides by 3, 2 and 5 and gets all
            // three, step 7 gets none of them.
            if (step % 3 == 0) made->AddComponent<Derived>()->n = step;
            if (step % 2 == 0) made->AddComponent<Other>();
            if (step % 5 == 0) made->AddComponent<Base>();
            objects.emplace_back(made);
        } else if (op == 3) {
            rt.Destroy(go);
        } else if (op == 4) {
            // Takes the first Base, which may well be a Derived, so one component leaves while its
            // object stays.
            if (auto* c = go->GetComponent<Base>()) rt.Destroy(c);
        } else if (op == 5) {
            go->SetActive(!go->activeSelf());
        } else if (op == 6) {
            // The IsChildOf test keeps an object from being hung below its own descendant, which
            // would close the hierarchy into a loop.
            if (GameObject* other = pick();
                other && other != go && !other->transform()->IsChildOf(go->transform()))
                go->transform()->SetParent(other->transform());
        } else if (op == 7) {
            rt.DontDestroyOnLoad(go);
        } else if (op == 8) {
            go->AddComponent<Derived>()->n = step;
        } else {
            Frames(1);
        }
        ExpectAllSameAsWalk();
        // The helpers use EXPECT, which records a failure and carries on. Stopping here names the
        // first step that differs instead of repeating the mismatch for the rest of the run.
        if (HasFailure()) FAIL() << "differs after step " << step << " (op " << op << ")";
    }
}

} // namespace
