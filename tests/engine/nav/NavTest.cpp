/*
 * Checks navigation mesh baking, point sampling, path finding and the agents that walk on the
 * mesh. Most tests bake the same small floor plan in the fixture, place an agent, give it a
 * destination and let game time run before looking at where it ended. A destination is accepted or
 * refused at once, but its path is worked out in the next frame, so path results are read only
 * after one. The last test goes through a Runtime and scene loading instead, where the mesh is
 * baked from NavMeshSource components.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A 60 x 40 m floor split by a wall at x = 0 with a 3 m door at z = 0, and a
// closed 6 x 6 m room (no door) around (18, 13).
void AddSchool(NavMeshBuilder& b) {
    // Boxes are given as centre and full size, so the floor's top is at y = 0, the height at which
    // agents are placed.
    b.AddFloor({0, -0.5f, 0}, {60, 1, 40});
    // Each wall piece is 18.5 long around z = -10.75 or 10.75. They cover -20 to -1.5 and 1.5 to
    // 20, which leaves the 3 m door between them.
    b.AddObstacle({0, 1.5f, -10.75f}, {0.2f, 3, 18.5f});
    b.AddObstacle({0, 1.5f, 10.75f}, {0.2f, 3, 18.5f});
    // The room's walls are 6.2 long, not 6, so that they overlap at the corners and leave no gap.
    b.AddObstacle({18, 1.5f, 10}, {6.2f, 3, 0.2f});
    b.AddObstacle({18, 1.5f, 16}, {6.2f, 3, 0.2f});
    b.AddObstacle({15, 1.5f, 13}, {0.2f, 3, 6.2f});
    b.AddObstacle({21, 1.5f, 13}, {0.2f, 3, 6.2f});
}

class NavTest : public sdtest::EngineTest {
protected:
    // Bakes the floor plan anew for each test. The result is kept in a field so that a test can
    // assert on it.
    NavTest() {
        NavMeshBuilder b;
        AddSchool(b);
        baked = NavMesh::Bake(b);
    }
    NavMeshAgent* MakeAgent(const Vector3& pos) {
        GameObject* go = GameObject::Create("student");
        go->transform()->SetPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }
    // Ignores height, since an agent's y on the mesh need not match the y of a goal exactly.
    static float FlatDistance(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }

    bool baked = false;
};

TEST_F(NavTest, BakesFloorMinusWalls) {
    ASSERT_TRUE(baked);
    EXPECT_GT(rt.GetSystem<NavigationSystem>().polygonCount(), 0);
    struct Case {
        const char* where;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    // The same wall point is sampled twice: no mesh lies within 0.3 of it, but a search of 1.0
    // reaches the floor beside the wall. The floor ends at x = 30, so the point at x = 40 is 10 m
    // away, beyond its limit of 5.
    const Case cases[] = {
        {"open floor", {-10, 0, 5}, 0.5f, true},
        {"doorway", {0, 0, 0}, 0.3f, true},
        {"inside the wall", {0, 0, 10}, 0.3f, false}, // wall plus clearance for the agent radius
        {"beside the wall", {0, 0, 10}, 1.0f, true},
        {"on top of the wall", {0, 3, 10}, 0.5f, false},
        {"inside the closed room", {18, 0, 13}, 0.5f, true},
        {"off the floor", {40, 0, 0}, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance), c.found);
        // The flag in the hit must agree with the return value, also when nothing was found.
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
            EXPECT_LE(hit.distance, c.maxDistance);
        }
    }
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 10}, hit, 1.0f));
    EXPECT_GE(std::abs(hit.position.x), 0.1f + 0.3f); // half the wall plus most of the radius
}

TEST_F(NavTest, NothingWalkableIsReported) {
    // With an obstacle and no floor there is nothing to stand on. The failed bake must not discard
    // the mesh that the fixture made.
    NavMeshBuilder b;
    b.AddObstacle({0, 0, 0}, {5, 1, 5});
    EXPECT_FALSE(NavMesh::Bake(b));
    EXPECT_TRUE(log->Contains("no walkable"));
    EXPECT_TRUE(NavMesh::hasNavMesh()); // the previous mesh stays
}

TEST_F(NavTest, AgentWalksThroughTheDoorOnGameTime) {
    NavMeshAgent* agent = MakeAgent({-10, 0, 10});
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal(10, 0, 10);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->pathPending()); // in the frame of the request
    EXPECT_FALSE(agent->hasPath());
    Frames(1);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line is only 20 m. By the door it is about 13.1 m from (-10, 10) to the door's
    // edge at (0, 1.5) and as much again, so at least 26 m.
    EXPECT_GT(agent->remainingDistance(), 25.0f); // around the wall, not through it
    std::vector<Vector3> corners;
    EXPECT_EQ(NavMesh::CalculatePath({-10, 0, 10}, goal, corners), NavMeshPathStatus::PathComplete);
    // Start, at least one bend at the door, and end.
    EXPECT_GE(corners.size(), 3u);

    // Frozen while the game is paused.
    const Vector3 before = agent->transform()->position();
    // At time scale 0 frames still run but game time stands still, so the position must be exactly
    // equal, not just near.
    Time::SetTimeScale(0);
    Advance(3.0);
    EXPECT_EQ(agent->transform()->position(), before);
    Time::SetTimeScale(1);

    Advance(2.0);
    EXPECT_GT(glm::length(agent->velocity()), 1.0f);
    // It faces where it goes.
    const Vector3 v = glm::normalize(Vector3(agent->velocity().x, 0, agent->velocity().z));
    EXPECT_GT(glm::dot(agent->transform()->forward(), v), 0.9f);
    // Without this flag the loop would also pass for an agent that never got near the wall.
    bool crossedWall = false;
    for (int i = 0; i < 20 * 60; ++i) {
        Frames(1);
        const Vector3 p = agent->transform()->position();
        // Looked at in each frame because the crossing is short. Whenever the agent is within 0.3
        // of the wall's plane, it must be inside the door's half width of 1.5.
        if (std::abs(p.x) < 0.3f) {
            crossedWall = true;
            EXPECT_LT(std::abs(p.z), 1.5f);
        }
    }
    EXPECT_TRUE(crossedWall);
    EXPECT_LT(FlatDistance(agent->transform()->position(), goal), 0.06f);
    EXPECT_LT(agent->remainingDistance(), 0.06f);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

TEST_F(NavTest, UnreachableGoalStopsAtTheNearestPoint) {
    NavMeshAgent* agent = MakeAgent({10, 0, 5});
    const Vector3 goal(18, 0, 13); // inside the closed room
    // The floor inside the room is walkable and so a valid destination, but no route leads there.
    // The request therefore succeeds, and only the computed path turns out to be partial.
    ASSERT_TRUE(agent->SetDestination(goal));
    Frames(1);
    Advance(15.0);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    const Vector3 end = agent->pathEndPosition();
    // The room's walls stand 3 m from its centre, so an end point more than 2.9 away lies outside,
    // and less than 4.5 keeps it close to the room.
    EXPECT_GT(FlatDistance(end, goal), 2.9f); // outside the room's walls
    EXPECT_LT(FlatDistance(end, goal), 4.5f);
    EXPECT_LT(FlatDistance(agent->transform()->position(), end), 0.1f);
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

TEST_F(NavTest, StoppingDistance) {
    for (float stop : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(stop);
        NavMeshAgent* agent = MakeAgent({-20, 0, -10});
        agent->SetStoppingDistance(stop);
        const Vector3 goal(-10, 0, -10);
        ASSERT_TRUE(agent->SetDestination(goal));
        Advance(8.0);
        const float d = FlatDistance(agent->transform()->position(), goal);
        // The agent may halt a little short of or past the stopping distance. For a distance of 3,
        // it must end between 2.7 and 3.06 from the goal.
        EXPECT_LE(d, stop + 0.06f);
        EXPECT_GE(d, stop - 0.3f);
        EXPECT_LT(glm::length(agent->velocity()), 0.01f);
        // Removed at once, so that the next agent finds neither the start nor the goal area
        // occupied.
        rt.DestroyImmediate(agent->gameObject());
    }
}

TEST_F(NavTest, WarpAndResetPath) {
    NavMeshAgent* agent = MakeAgent({-10, 0, 10});
    ASSERT_TRUE(agent->SetDestination({10, 0, 10}));
    Advance(1.0);
    // Warping drops the path as well as moving the agent. Otherwise it would walk on towards the
    // old destination, which the second position check would notice.
    ASSERT_TRUE(agent->Warp({20, 0, -10}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(FlatDistance(agent->transform()->position(), {20, 0, -10}), 0.01f);
    Advance(1.0);
    EXPECT_LT(FlatDistance(agent->transform()->position(), {20, 0, -10}), 0.01f); // stays put
    // A target off the mesh is refused, and the agent keeps its place on the mesh.
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(FlatDistance(agent->transform()->position(), {20, 0, -10}), 0.01f);

    ASSERT_TRUE(agent->SetDestination({20, 0, 10}));
    Advance(1.0);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // The agent was moving when the path was dropped, so it gets a second to brake before its
    // drift is measured.
    Advance(1.0);
    const Vector3 p = agent->transform()->position();
    Advance(1.0);
    EXPECT_LT(FlatDistance(agent->transform()->position(), p), 0.05f);
}

TEST_F(NavTest, IsStoppedHoldsThePath) {
    NavMeshAgent* agent = MakeAgent({-20, 0, -10});
    ASSERT_TRUE(agent->SetDestination({20, 0, -10}));
    Advance(2.0);
    agent->SetIsStopped(true);
    Advance(2.0); // brakes at its acceleration
    const Vector3 p = agent->transform()->position();
    Advance(1.0);
    EXPECT_LT(FlatDistance(agent->transform()->position(), p), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    // No new SetDestination is needed: the path was kept while stopped, and the agent finishes it
    // through the door.
    Advance(20.0);
    EXPECT_LT(FlatDistance(agent->transform()->position(), {20, 0, -10}), 0.06f);
}

TEST_F(NavTest, OffTheMeshCannotBeSent) {
    NavMeshAgent* agent = MakeAgent({100, 0, 100});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log->Contains("SetDestination"));
    NavMeshAgent* other = MakeAgent({-10, 0, 0});
    // This agent is on the mesh but the goal is far outside it, so the request fails and leaves
    // nothing pending.
    EXPECT_FALSE(other->SetDestination({100, 0, 100}));
    EXPECT_FALSE(other->pathPending());
}

TEST_F(NavTest, DisabledAgentLeavesTheCrowd) {
    NavMeshAgent* agent = MakeAgent({-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-20, 0, 0}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    Advance(2.0);
    EXPECT_LT(FlatDistance(agent->transform()->position(), {-10, 0, 0}), 0.01f);
    // Enabling puts the agent back on the mesh, but the destination from before is forgotten and
    // would have to be set again.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavTest, CrowdGrowsBeyondItsFirstSize) {
    std::vector<NavMeshAgent*> agents;
    // A 10 x 10 block at 1 m spacing: the remainder of i picks the column and the integer quotient
    // the row.
    for (int i = 0; i < 100; ++i)
        agents.push_back(MakeAgent({-25.0f + float(i % 10), 0, -15.0f + float(i / 10)}));
    for (NavMeshAgent* a : agents) {
        ASSERT_TRUE(a->isOnNavMesh());
        // All agents head for one point and are checked after a second, while still on their way,
        // so that each shows a velocity.
        ASSERT_TRUE(a->SetDestination({-20, 0, 10}));
    }
    Advance(1.0);
    for (NavMeshAgent* a : agents)
        EXPECT_GT(glm::length(a->velocity()), 0.1f);
}

// Uses its own Runtime and not the fixture, so the only possible source of a mesh is the scene
// load.
TEST(NavSceneTest, SceneWithSourcesIsBakedWhenBuilt) {
    sdtest::TempDir dir;
    LogCapture capture;
    Runtime rt;
    rt.RegisterScene(0, "School", [](Scene& scene) {
        GameObject* floor = scene.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->transform()->SetLocalScale({30, 1, 20});
        floor->AddComponent<NavMeshSource>(); // unit box, scaled by the transform
        GameObject* wall = scene.CreateGameObject("Wall");
        wall->transform()->SetPosition({0, 1.5f, 0});
        auto* src = wall->AddComponent<NavMeshSource>();
        src->SetKind(NavMeshSourceKind::Obstacle);
        // The wall is as long as the floor is deep, 20, so it cuts the mesh into two halves with
        // no way round.
        src->SetSize({0.2f, 3, 20});
        // The position is set after the agent is added, so the agent has to be placed on the mesh
        // from where it stands once the scene is built, not from where it was created.
        scene.CreateGameObject("Student")->AddComponent<NavMeshAgent>()->transform()->SetPosition({-5, 0, 0});
    });
    rt.LoadScene(0);
    // LoadScene only asks for the load; this call carries it out, builds the objects and bakes the
    // mesh.
    rt.ProcessPendingLoad();
    ASSERT_TRUE(NavMesh::hasNavMesh());
    NavMeshAgent* agent = rt.FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({5, 0, 0})); // across a wall with no door
    rt.StepFrames(1);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_GT(rt.GetSystem<NavigationSystem>().polygonCount(), 0);
}

} // namespace
