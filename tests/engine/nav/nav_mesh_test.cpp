// Navigation: the bake from static colliders, sampling, areas and settings, agents
// moving on the frame loop, carving obstacles, and the bake that follows a scene load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/navigation_settings.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"

namespace {

using namespace engine;

// Builds small levels from static box colliders, bakes them and checks what sampling, path search,
// agents and obstacles make of the mesh. The NavTest fixture supplies a world, default settings
// and a 20 m floor whose top lies at y = 0. Its tests add boxes or agents, bake when the geometry
// is ready, then query the mesh directly or step the world, because path requests and carving take
// effect in the frame update. Settings, log and resource root are reached through static calls, so
// tests reset or restore them rather than count on a clean start. Two tests outside the fixture
// check the grid choice and the bake made by a scene load.
Ref<GameObject> StaticBox(const std::string& name, const Vector3& position, const Vector3& size) {
  auto go = GameObject::Create(name);
  go->set_isStatic(true);
  go->transform()->set_position(position);
  go->AddComponent<BoxCollider>()->set_size(size);
  return go;
}

// Drops y from both points, so the small height error that voxels give the baked surface does not
// count against an agent's position.
float FlatDistance(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

class NavTest : public ::testing::Test {
 protected:
  // Settings are static and other tests change them, so defaults are put back before the level is
  // made. The floor is centred at y = -0.1 and 0.2 thick, which puts its top at y = 0; it spans
  // -10 to 10 in x and z. Nothing is baked here: a test calls NavMesh::Build once its own geometry
  // stands.
  void SetUp() override {
    NavigationSettings::Set(NavMeshBuildSettings{}, {});
    floor = StaticBox("Floor", Vector3(0, -0.1f, 0), Vector3(20, 0.2f, 20));
  }
  // A wall across x = 0 from z = -6 to z = 6, so that (-5, 0, 0) to (5, 0, 0) goes round.
  void AddWall() { wall = StaticBox("Wall", Vector3(0, 1, 0), Vector3(0.4f, 2, 12)); }
  // The position is set before the component is added, because callers expect the agent to be on
  // the mesh straight away, with no step between. For the same reason the bake has to come first.
  Ref<NavMeshAgent> MakeAgent(const Vector3& at, float speed = 3.5f) {
    auto go = GameObject::Create("Agent");
    go->transform()->set_position(at);
    auto a = go->AddComponent<NavMeshAgent>();
    a->set_speed(speed);
    return a;
  }
  // Steps until the agent stands at its destination; the positions it went through.
  std::vector<Vector3> WalkUntilArrived(const Ref<NavMeshAgent>& a, int maxFrames = 2000) {
    // The predicate both records and decides: it adds the current position to the trail each time
    // it is asked. Arrival also needs a velocity near zero, so an agent still gliding through its
    // stopping distance is not taken as arrived. Running out of frames is not reported, so callers
    // check the final position or distance themselves.
    std::vector<Vector3> trail;
    world.RunUntil(
        [&] {
          trail.push_back(a->transform()->position());
          return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance() &&
                 a->velocity().magnitude() < 1e-3f;
        },
        maxFrames);
    return trail;
  }

  // Declared before the object references, so it is destroyed after they are released.
  World world;
  Ref<GameObject> floor, wall;
};

// Samples points around a walled floor and checks both the return value and the hit record, which
// must agree.
TEST_F(NavTest, BakeAndSampling) {
  AddWall();
  ASSERT_TRUE(NavMesh::Build());
  EXPECT_GT(NavMesh::polygonCount(), 0);
  struct Case {
    const char* name;
    Vector3 from;
    float maxDistance;
    int mask;
    bool hit;
    Vector3 expected;  // checked in x and z, and y on the floor
  };
  // The misses fail for different reasons: 5 m above the floor with a reach of 1 m, 20 m past the
  // edge at x = 10 with a reach of 2 m, and a mask of bit 2 over a floor that is area 0.
  const std::vector<Case> cases = {
      {"above the floor", Vector3(3, 0.5f, 2), 1.0f, NavMesh::AllAreas, true, Vector3(3, 0, 2)},
      {"too far above", Vector3(3, 5, 2), 1.0f, NavMesh::AllAreas, false, Vector3()},
      {"inside the wall, pushed out by the radius", Vector3(0, 0, 0), 2.0f, NavMesh::AllAreas, true, Vector3(-0.7f, 0, 0)},
      {"beyond the floor's edge", Vector3(30, 0, 0), 2.0f, NavMesh::AllAreas, false, Vector3()},
      {"walkable area masked out", Vector3(3, 0, 2), 1.0f, 1 << 2, false, Vector3()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance, c.mask), c.hit);
    EXPECT_EQ(hit.hit(), c.hit);
    if (!c.hit) {
      // A miss leaves an infinite position, so code that ignores the return value cannot mistake
      // it for a point at the origin.
      EXPECT_TRUE(std::isinf(hit.position().x));
      continue;
    }
    // The mask holds the bit of the area that was hit: area 0, Walkable, gives 1 << 0 = 1.
    EXPECT_EQ(hit.mask(), 1);
    EXPECT_NEAR(hit.position().y, 0.0f, 0.15f);
    // The wall case is the one with a negative expected x, so the sign selects this looser check.
    // Sampling from x = 0 is equally far from both sides and either may win, hence the absolute
    // value.
    if (c.expected.x < 0) {
      // Either side of the wall, a radius (0.5) plus the wall's half width (0.2) off.
      EXPECT_NEAR(std::fabs(hit.position().x), 0.7f, 0.2f);
    } else {
      EXPECT_NEAR(hit.position().x, c.expected.x, 0.05f);
      EXPECT_NEAR(hit.position().z, c.expected.z, 0.05f);
    }
  }
}

// The default table is looked up first, then replaced from JSON to show that names, costs and
// derived values follow the new settings.
TEST_F(NavTest, AreasByNameAndSettingsFile) {
  struct Case {
    const char* name;
    int index;
  };
  // A name that is not in the table gives -1, not area 0, so callers can tell it from Walkable.
  for (const Case& c : std::vector<Case>{{"Walkable", 0}, {"Not Walkable", 1}, {"Jump", 2}, {"Lava", -1}, {"", -1}})
    EXPECT_EQ(NavMesh::GetAreaFromName(c.name), c.index) << c.name;

  std::string error;
  ASSERT_TRUE(NavigationSettings::LoadFromJson(
      Json::parse(R"({"agent": {"radius": 0.3, "height": 1.8, "stepHeight": 0.4, "maxSlope": 30},
                      "areas": [{"name": "Walkable"}, {"name": "Not Walkable"}, {"name": "Water", "cost": 4}]})"),
      &error))
      << error;
  // The loaded list replaces the defaults instead of adding to them: an area's index is its place
  // in the list, so Water takes index 2 and Jump is gone.
  EXPECT_EQ(NavMesh::GetAreaFromName("Water"), 2);
  EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), -1);
  EXPECT_FLOAT_EQ(NavigationSettings::build().agentRadius, 0.3f);
  // The JSON gives no voxel size, so it is derived as a third of the radius: 0.3 / 3 = 0.1.
  EXPECT_FLOAT_EQ(NavigationSettings::build().voxelSize, 0.1f);  // follows the radius
  EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(2), 4.0f);
}

// A refused file must change nothing. The settings are not reset between cases, so a value leaking
// from one of them would show in the checks that follow.
TEST_F(NavTest, MalformedSettingsAreRefusedAndDefaultsKept) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;
  };
  // The message column is a fragment of the expected error, enough to show that the right key was
  // blamed. The area list with the names a to q has seventeen entries.
  const std::vector<Case> cases = {
      {"not an object", "[]", "expected an object"},
      {"unknown key", R"({"agnet": {}})", "unknown key 'agnet'"},
      {"negative radius", R"({"agent": {"radius": -1}})", "agent.radius"},
      {"slope too steep", R"({"agent": {"maxSlope": 90}})", "maxSlope"},
      {"tile size not whole", R"({"tileSize": 12.5})", "tileSize"},
      {"too many areas", R"({"areas": [{"name":"a"},{"name":"b"},{"name":"c"},{"name":"d"},{"name":"e"},{"name":"f"},
        {"name":"g"},{"name":"h"},{"name":"i"},{"name":"j"},{"name":"k"},{"name":"l"},{"name":"m"},{"name":"n"},
        {"name":"o"},{"name":"p"},{"name":"q"}]})", "areas"},
      {"area named twice", R"({"areas": [{"name": "A"}, {"name": "A"}]})", "names two areas"},
      {"cost below one", R"({"areas": [{"name": "A", "cost": 0.5}]})", "cost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(NavigationSettings::LoadFromJson(Json::parse(c.json), &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Radius 0.5 and Jump at index 2 are defaults, so these two checks cover both the build
    // settings and the area table.
    EXPECT_FLOAT_EQ(NavigationSettings::build().agentRadius, 0.5f);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
  }
}

// Writes JSON that breaks off in the middle under a temporary resource root, then reloads. The
// outcome must be defaults plus a logged error, with the file untouched.
TEST_F(NavTest, CorruptSettingsFileIsLoggedAndReadAsMissing) {
  const auto dir = std::filesystem::temp_directory_path() / "nav_settings_test";
  std::filesystem::create_directories(dir / "project");
  { std::ofstream(dir / "project" / "navigation.json") << "{ \"agent\": "; }
  const std::string previous = Resources::root();
  Resources::SetRoot(dir.string());
  NavigationSettings::Reload();
  // The root is shared by the whole process, so it goes back as soon as the reload is done, before
  // the checks.
  Resources::SetRoot(previous);
  EXPECT_TRUE(Log::Contains(LogType::Error, "navigation.json"));
  EXPECT_FLOAT_EQ(NavigationSettings::build().agentRadius, 0.5f);
  EXPECT_TRUE(std::filesystem::exists(dir / "project" / "navigation.json"));  // left as it was
  std::filesystem::remove_all(dir);
}

// Follows one agent from request to rest, checking what it reports while the path is pending, once
// it is found and after arrival.
TEST_F(NavTest, AgentWalksToItsDestinationAndStandsOnIt) {
  ASSERT_TRUE(NavMesh::Build());
  auto a = MakeAgent(Vector3(-5, 0, -5));
  ASSERT_TRUE(a->isOnNavMesh());
  const Vector3 target(4, 0, 3);
  ASSERT_TRUE(a->SetDestination(target));
  // The path is found in the frame's agent update, not at once.
  EXPECT_TRUE(a->pathPending());
  // While the path is pending the distance is infinite rather than 0, so a test for "remaining <=
  // stopping distance" cannot pass too early.
  EXPECT_TRUE(std::isinf(a->remainingDistance()));
  world.Step();
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  // The way is clear, so the path is the straight line: hypot(9, 8) is about 12.04 m.
  EXPECT_NEAR(a->remainingDistance(), Vector3::Distance(Vector3(-5, 0, -5), target), 0.2f);
  const auto trail = WalkUntilArrived(a);
  EXPECT_LT(FlatDistance(a->transform()->position(), target), 1e-3f);
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  // Arriving does not clear the path, so hasPath cannot be used to detect arrival.
  EXPECT_TRUE(a->hasPath());
  // At 3.5 m/s the 12 m take a little over 3.4 s (accelerating and braking).
  EXPECT_GT(trail.size(), 200u);
  EXPECT_LT(trail.size(), 320u);
  EXPECT_LE(a->velocity().magnitude(), 1e-3f);
}

TEST_F(NavTest, AgentSentAroundAWallWalksAroundIt) {
  AddWall();
  ASSERT_TRUE(NavMesh::Build());
  auto a = MakeAgent(Vector3(-5, 0, 0));
  const Vector3 target(5, 0, 0);
  ASSERT_TRUE(a->SetDestination(target));
  world.Step();
  // Taken after the step, since the path does not exist until the agent update has run.
  const NavMeshPath path = a->path();
  ASSERT_GE(path.corners().size(), 3u);  // it turns at the wall's end
  EXPECT_GT(path.length(), 14.0f);       // 2 x hypot(5, 6) at least, not the straight 10
  const auto trail = WalkUntilArrived(a, 4000);
  EXPECT_LT(FlatDistance(a->transform()->position(), target), 1e-3f);
  // Within 0.65 m of the wall's middle plane (half width 0.2 plus radius 0.5, less 5 cm of
  // tolerance) the agent must be beyond the wall's end at z = 6 or -6. A position with a smaller z
  // there would mean it cut through the wall or its margin.
  for (const Vector3& p : trail)
    if (std::fabs(p.x) < 0.2f + 0.5f - 0.05f) {
      EXPECT_GT(std::fabs(p.z), 6.0f) << p.x << ", " << p.z;
    }
}

// The first part compares stopping with and without braking; the second pauses an agent on its way
// and lets it go on.
TEST_F(NavTest, StoppingDistanceBrakingAndIsStopped) {
  ASSERT_TRUE(NavMesh::Build());
  struct Case {
    const char* name;
    float stopping;
    bool autoBraking;
  };
  for (const Case& c : std::vector<Case>{{"braking to stop 2 m short", 2.0f, true}, {"no braking", 2.0f, false}}) {
    SCOPED_TRACE(c.name);
    auto a = MakeAgent(Vector3(-6, 0, 0));
    a->set_stoppingDistance(c.stopping);
    a->set_autoBraking(c.autoBraking);
    ASSERT_TRUE(a->SetDestination(Vector3(6, 0, 0)));
    WalkUntilArrived(a);
    EXPECT_LE(a->remainingDistance(), c.stopping + 1e-3f);
    if (c.autoBraking) {
      // With braking the agent comes to rest between 1.9 m and 2.001 m from the target, so it
      // neither runs past the stop point nor halts early.
      EXPECT_GT(a->remainingDistance(), c.stopping - 0.1f);
    }
    else {
      EXPECT_LT(a->remainingDistance(), c.stopping - 0.1f);  // it overshoots the stop point
    }
    // Removed at once, so that it does not stand in the way of the next agent, which walks the
    // same line.
    Object::DestroyImmediate(a->gameObject());
  }

  auto a = MakeAgent(Vector3(-6, 0, 0));
  ASSERT_TRUE(a->SetDestination(Vector3(6, 0, 0)));
  // One second is enough to reach full speed: 3.5 m/s at 8 m/s² takes about 0.44 s.
  world.Step(60);
  const float moving = a->velocity().magnitude();
  EXPECT_NEAR(moving, 3.5f, 0.01f);
  a->set_isStopped(true);
  world.Step(60);  // 8 m/s² brakes 3.5 m/s in under half a second
  EXPECT_EQ(a->velocity().magnitude(), 0.0f);
  const Vector3 held = a->transform()->position();
  world.Step(30);
  EXPECT_EQ(a->transform()->position(), held);
  // Stopping keeps the path, which is why clearing the flag is enough to resume, with no new
  // SetDestination.
  EXPECT_TRUE(a->hasPath());
  a->set_isStopped(false);
  WalkUntilArrived(a);
  EXPECT_LT(FlatDistance(a->transform()->position(), Vector3(6, 0, 0)), 1e-3f);
}

// Movement and turning are independent: the agent speeds up toward its target while still facing
// away from it. The top speed of 10 is set high so that acceleration is what limits it, 2 m/s² for
// 1 s giving 2 m/s.
TEST_F(NavTest, AgentAcceleratesAndTurnsToFaceItsWay) {
  ASSERT_TRUE(NavMesh::Build());
  auto a = MakeAgent(Vector3(-6, 0, 0), 10.0f);
  a->set_acceleration(2.0f);
  a->set_angularSpeed(90.0f);
  a->transform()->set_rotation(Quaternion::LookRotation(Vector3(-1, 0, 0)));  // facing away
  ASSERT_TRUE(a->SetDestination(Vector3(8, 0, 0)));
  world.Step(60);
  EXPECT_NEAR(a->velocity().magnitude(), 2.0f, 0.1f);
  // 90 degrees a second: half turned after one second, turned round after two.
  EXPECT_NEAR(Vector3::Angle(a->transform()->forward(), Vector3(1, 0, 0)), 90.0f, 3.0f);
  // Two frames more than a second: 122 frames at 1.5 degrees each make 183, just past the 180
  // needed.
  world.Step(62);
  EXPECT_LT(Vector3::Angle(a->transform()->forward(), Vector3(1, 0, 0)), 1.0f);
}

// An agent refuses commands while it has no mesh under it or is disabled, and logs why. Placement
// is tried when the component is added and again when it is enabled.
TEST_F(NavTest, AgentsOffTheMeshAndDisabledAgentsRefuse) {
  ASSERT_TRUE(NavMesh::Build());
  auto far = MakeAgent(Vector3(40, 0, 40));
  EXPECT_FALSE(far->isOnNavMesh());
  EXPECT_TRUE(Log::Contains(LogType::Warning, "not close enough to the NavMesh"));
  EXPECT_FALSE(far->SetDestination(Vector3(0, 0, 0)));
  EXPECT_TRUE(Log::Contains(LogType::Error, "\"SetDestination\" can only be called on an active agent"));

  auto a = MakeAgent(Vector3(0, 0, 0));
  // The agent itself is well placed here; the request fails because the target is far outside the
  // floor.
  EXPECT_FALSE(a->SetDestination(Vector3(50, 0, 50)));  // no mesh near the target
  ASSERT_TRUE(a->SetDestination(Vector3(5, 0, 0)));
  world.Step(10);
  a->set_enabled(false);
  // Disabling drops the path the agent was following, and enabling it again does not bring it
  // back.
  EXPECT_FALSE(a->hasPath());
  // Cleared so that the message found next must come from the call below.
  Log::Clear();
  a->set_isStopped(true);
  EXPECT_TRUE(Log::Contains(LogType::Error, "\"isStopped\" can only be called"));
  EXPECT_FALSE(a->Warp(Vector3(1, 0, 1)));
  a->set_enabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  // Warp moves the transform within the call, with no step needed, and leaves the agent without a
  // path.
  EXPECT_TRUE(a->Warp(Vector3(-3, 0, 4)));
  EXPECT_LT(FlatDistance(a->transform()->position(), Vector3(-3, 0, 4)), 1e-4f);
  EXPECT_FALSE(a->hasPath());
}

// Toggles a door-sized obstacle through its states and asks after each whether the corridor can
// still be walked. NavMesh::Build runs once; later changes come from carving alone.
TEST_F(NavTest, CarvingObstacleCutsTheMeshAndLiftsAtOnce) {
  // A corridor 3 m wide: a carving box across it leaves no way through.
  Object::DestroyImmediate(floor);
  floor = StaticBox("Corridor", Vector3(0, -0.1f, 0), Vector3(20, 0.2f, 3));
  ASSERT_TRUE(NavMesh::Build());
  auto door = GameObject::Create("Door");
  door->transform()->set_position(Vector3(0, 1, 0));
  auto obstacle = door->AddComponent<NavMeshObstacle>();
  // The box is 3 m deep in z, the full width of the corridor, so no gap stays open beside it.
  obstacle->set_size(Vector3(0.5f, 2, 3));

  NavMeshPath path;
  // Steps first, because a change to the obstacle reaches the mesh in the frame update. The status
  // is tested as well as the return value, since a blocked way yields a partial path that ends
  // short of the target.
  auto reach = [&] {
    world.Step();
    return NavMesh::CalculatePath(Vector3(-8, 0, 0), Vector3(8, 0, 0), NavMesh::AllAreas, path) &&
           path.status() == NavMeshPathStatus::PathComplete;
  };
  EXPECT_TRUE(reach());  // not carving: no effect
  obstacle->set_carving(true);
  EXPECT_FALSE(reach());
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
  obstacle->set_carving(false);
  EXPECT_TRUE(reach());
  obstacle->set_carving(true);
  EXPECT_FALSE(reach());
  door->SetActive(false);
  EXPECT_TRUE(reach());
  door->SetActive(true);
  EXPECT_FALSE(reach());
  // Moved aside (and stationary again after half a second), the corridor opens.
  door->transform()->set_position(Vector3(0, 1, 5));
  // 40 frames are about 0.67 s, longer than the half second for which the obstacle must stand
  // still.
  world.Step(40);
  EXPECT_TRUE(reach());
}

// Bakes the same boxes three times while the table's modifier changes, since modifiers are read
// during the bake and not afterwards.
TEST_F(NavTest, ModifiersChangeWhatIsBaked) {
  auto table = StaticBox("Table", Vector3(0, 0.4f, 0), Vector3(4, 0.8f, 4));
  auto ignored = StaticBox("Rug", Vector3(6, 0.3f, 6), Vector3(3, 0.6f, 3));
  ignored->AddComponent<NavMeshModifier>()->set_ignoreFromBuild(true);
  auto loose = GameObject::Create("Crate");  // not static: not baked at all
  loose->transform()->set_position(Vector3(-6, 0.5f, -6));
  loose->AddComponent<BoxCollider>()->set_size(Vector3(2, 1, 2));
  ASSERT_TRUE(NavMesh::Build());
  NavMeshHit hit;
  // The table top is mesh (an island the agent cannot climb to, but mesh).
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 0.5f, NavMesh::AllAreas));
  // The box is centred at 0.4 and 0.8 high, so its top is at y = 0.8.
  EXPECT_NEAR(hit.position().y, 0.8f, 0.15f);
  // These two samples reach only 0.3 m from y = 0.1, too little for the box tops at 0.6 and 1.0. A
  // hit therefore proves that floor mesh lies where the boxes stand, so neither was baked.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(6, 0.1f, 6), hit, 0.3f, NavMesh::AllAreas));
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(-6, 0.1f, -6), hit, 0.3f, NavMesh::AllAreas));

  auto mod = table->AddComponent<NavMeshModifier>();
  mod->set_overrideArea(true);
  mod->set_area(NavMesh::GetAreaFromName("Not Walkable"));
  ASSERT_TRUE(NavMesh::Build());
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 0.5f, NavMesh::AllAreas));
  // It still blocks: the nearest floor point is outside it.
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 1.5f), hit, 3.0f, NavMesh::AllAreas));
  // The table's half side of 2 plus the radius of 0.5 puts the nearest floor at 2.5; 0.1 is left
  // for voxel rounding.
  EXPECT_GT(std::max(std::fabs(hit.position().x), std::fabs(hit.position().z)), 2.4f);

  mod->set_area(2);  // Jump
  ASSERT_TRUE(NavMesh::Build());
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 0.5f, NavMesh::AllAreas));
  // The override shows in the hit's mask, and a query limited to Walkable no longer finds the
  // table top.
  EXPECT_EQ(hit.mask(), 1 << 2);
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 0.5f, 1 << 0));
}

// Both agents are sent to the same point, which they cannot share. A fixed number of frames is run
// because neither can be relied on to arrive; two radii of 0.5 keep the centres 1 m apart, less 1
// cm of tolerance.
TEST_F(NavTest, AgentsKeepApart) {
  ASSERT_TRUE(NavMesh::Build());
  auto a = MakeAgent(Vector3(-4, 0, 0));
  auto b = MakeAgent(Vector3(4, 0, 0));
  ASSERT_TRUE(a->SetDestination(Vector3(0, 0, 0)));
  ASSERT_TRUE(b->SetDestination(Vector3(0, 0, 0)));
  world.Step(300);
  EXPECT_GE(FlatDistance(a->transform()->position(), b->transform()->position()), 0.99f);
}

// Counts bakes to tell a reused mesh from a new one, and measures the path round the wall to show
// that the reused mesh is the right one.
TEST_F(NavTest, ABakeIsReusedOnlyForTheSameGeometryAndSettings) {
  AddWall();
  using nav_detail::NavWorld;
  NavMeshPath path;
  // Uses EXPECT because the lambda returns a value, and googletest's ASSERT macros need a function
  // returning void.
  auto pathLength = [&] {
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), NavMesh::AllAreas, path));
    return path.length();
  };
  ASSERT_TRUE(NavMesh::Build());
  const float around = pathLength();
  // Read after the first Build and compared relatively, because the counter may already include
  // bakes from earlier tests.
  const int made = NavWorld::bakesMade();
  ASSERT_TRUE(NavMesh::Build());  // the same level again
  EXPECT_EQ(NavWorld::bakesMade(), made);
  EXPECT_GT(NavMesh::polygonCount(), 0);
  EXPECT_FLOAT_EQ(pathLength(), around);

  // The wall moved aside: a new bake, and the way is straight.
  wall->transform()->set_position(Vector3(0, 1, 9));
  ASSERT_TRUE(NavMesh::Build());
  EXPECT_EQ(NavWorld::bakesMade(), made + 1);
  // Centred at z = 9 the wall covers z = 3 to 15, so the line along z = 0 is clear and measures 10
  // m.
  EXPECT_NEAR(pathLength(), 10.0f, 0.05f);

  // Back where it was: the first bake again.
  wall->transform()->set_position(Vector3(0, 1, 0));
  ASSERT_TRUE(NavMesh::Build());
  // The count does not rise although another level was baked in between, so more than the latest
  // bake is kept.
  EXPECT_EQ(NavWorld::bakesMade(), made + 1);
  EXPECT_FLOAT_EQ(pathLength(), around);

  // Another agent radius is another bake: the wall pushes samples out by the new radius.
  NavMeshBuildSettings wide;
  wide.agentRadius = 1.0f;
  NavigationSettings::Set(wide, {});
  ASSERT_TRUE(NavMesh::Build());
  EXPECT_EQ(NavWorld::bakesMade(), made + 2);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0.5f, 0, 0), hit, 3.0f, NavMesh::AllAreas));
  // Half the wall's width plus the new radius: 0.2 + 1.0 = 1.2. With the old bake it would be
  // about 0.7.
  EXPECT_NEAR(std::fabs(hit.position().x), 1.2f, 0.2f);
}

// Carves with a single box, first standing, then moved each frame, then lifted off the ground,
// after one bake of the plain floor.
TEST_F(NavTest, CarvingKeepsTheAgentRadiusOffTheObstacleAndFollowsItWhenMoving) {
  ASSERT_TRUE(NavMesh::Build());
  auto box = GameObject::Create("Crate");
  box->transform()->set_position(Vector3(3, 0.5f, 0));
  auto obstacle = box->AddComponent<NavMeshObstacle>();
  obstacle->set_size(Vector3(1, 1, 1));
  obstacle->set_carving(true);
  // By default a moved obstacle must stand still for a while before it cuts; turning that off lets
  // the loop below check after a single step.
  obstacle->set_carveOnlyStationary(false);
  world.Step();
  // The nearest mesh to the crate's centre is its half side plus the radius away.
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(3, 0, 0), hit, 3.0f, NavMesh::AllAreas));
  EXPECT_NEAR(FlatDistance(hit.position(), Vector3(3, 0, 0)), 0.5f + 0.5f, 0.2f);
  // x = 3.8 is 0.8 m from the centre, inside the 1 m margin. The nearest mesh is about 0.2 m away,
  // past the 0.1 m reach.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3.8f, 0, 0), hit, 0.1f, NavMesh::AllAreas));

  // Moved each frame (not only when still), it is cut out where it is and lifted where it was.
  for (float x = 3.0f; x >= -3.0f; x -= 0.5f) {
    SCOPED_TRACE(x);
    box->transform()->set_position(Vector3(x, 0.5f, 0));
    world.Step();
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(x, 0, 0), hit, 0.5f, NavMesh::AllAreas));
    // The cut ends 1 m from the centre, so 2.5 m behind is clear. From x = 0.5 on, that is where
    // the crate stood five steps earlier, so a cut left behind would be found.
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(x + 2.5f, 0, 0), hit, 0.1f, NavMesh::AllAreas));
  }
  // Only the floor in its heights is cut: a crate hung above head height cuts nothing.
  box->transform()->set_position(Vector3(0, 3.5f, 0));
  world.Step();
  EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 0.1f, NavMesh::AllAreas));
}

TEST_F(NavTest, SmallIslandsAreDropped) {
  // Platforms out of reach: eroded by the radius, 2.2 m leaves 1.44 m² (under the 2 m²
  // minimum), 3 m leaves 4 m².
  StaticBox("Small", Vector3(-5, 0.5f, -5), Vector3(2.2f, 1, 2.2f));
  StaticBox("Large", Vector3(5, 0.5f, 5), Vector3(3, 1, 3));
  ASSERT_TRUE(NavMesh::Build());
  NavMeshHit hit;
  // The reach of 0.3 m cannot get down to the floor 1 m below, so a hit here could only be the
  // platform's own top.
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(-5, 1, -5), hit, 0.3f, NavMesh::AllAreas));
  ASSERT_TRUE(NavMesh::SamplePosition(Vector3(5, 1, 5), hit, 0.3f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position().y, 1.0f, 0.15f);
}

// Calls ChooseGrid directly with bounds of different widths; no world or collider is needed.
TEST(NavBakeGrid, CellAndTileFollowTheLevelsExtent) {
  struct Case {
    const char* name;
    float extent, radius, voxel;
    int tileSize;
    float cell;  // expected
  };
  // In cells of 0.5 / 3 a 20 m level is 120 across and keeps them; a 100 m level would be 600 and
  // gets 0.25 instead, which makes 400. The cell stops growing at half the radius, however large
  // the level. A voxel set coarser than that, such as 0.4, is not refined.
  const std::vector<Case> cases = {
      {"small level keeps the voxel", 20.0f, 0.5f, 0.5f / 3.0f, 64, 0.5f / 3.0f},
      {"large level: half the radius", 100.0f, 0.5f, 0.5f / 3.0f, 64, 0.25f},
      {"huge level: never past half the radius", 2000.0f, 0.5f, 0.5f / 3.0f, 64, 0.25f},
      {"fine voxel coarsens to a whole fraction of the radius", 20.0f, 0.5f, 0.05f, 64, 0.5f / 3.0f},
      {"voxel already coarse is kept", 100.0f, 0.5f, 0.4f, 64, 0.4f},
      {"large tile setting is capped by the layer size", 300.0f, 0.5f, 0.25f, 1024, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshBuildSettings s;
    s.agentRadius = c.radius;
    s.voxelSize = c.voxel;
    s.tileSize = c.tileSize;
    // Only the x extent varies. Depth stays at 20 m, so x is never the shorter side.
    const float bmin[3] = {-c.extent * 0.5f, 0, -10}, bmax[3] = {c.extent * 0.5f, 3, 10};
    const nav_detail::BakeGrid g = nav_detail::TileBuilder::ChooseGrid(s, bmin, bmax);
    EXPECT_NEAR(g.cellSize, c.cell, 1e-4f);
    // The tile never exceeds the setting or 252 cells: asking for 1024 gives at most 252.
    EXPECT_LE(g.tileCells, std::min(c.tileSize, 252));
    // The tiles cover the level with less than a tile to spare.
    const float tile = static_cast<float>(g.tileCells) * g.cellSize;
    const int tiles = static_cast<int>(std::ceil(c.extent / tile));
    EXPECT_LT(static_cast<float>(tiles) * tile - c.extent, tile);
    if (c.extent / g.cellSize < static_cast<float>(std::min(c.tileSize, 252))) {
      EXPECT_EQ(tiles, 1);
    }
  }
}

// Loads a scene from a temporary folder and never calls NavMesh::Build, so the mesh it finds was
// made by the load. This test has no fixture and sets the default settings itself.
TEST(NavSceneLoad, SceneLoadBakesAndPlacesAgents) {
  World world;
  NavigationSettings::Set(NavMeshBuildSettings{}, {});
  const auto dir = std::filesystem::temp_directory_path() / "nav_scene_test";
  std::filesystem::create_directories(dir / "scenes");
  {
    std::ofstream(dir / "scenes" / "NavLoad.json") << R"({"objects": [
      {"id": 1, "name": "Floor", "static": true, "position": [0, -0.1, 0],
       "components": [{"id": 2, "type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}}]},
      {"id": 3, "name": "Walker", "position": [2, 1.5, 2],
       "components": [{"id": 4, "type": "NavMeshAgent", "fields": {"speed": 2, "baseOffset": 1}}]},
      {"id": 5, "name": "Loose", "position": [30, 0, 0],
       "components": [{"id": 6, "type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}}]}]})";
  }
  const std::string previous = Resources::root();
  Resources::SetRoot(dir.string());
  std::string error;
  const bool loaded = SceneManager::LoadSceneNow("NavLoad", &error);
  // The root and the folder are dealt with before the first ASSERT, which would return from the
  // test and leave them behind.
  Resources::SetRoot(previous);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(loaded) << error;
  EXPECT_GT(NavMesh::polygonCount(), 0);
  auto walker = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(walker->isOnNavMesh());
  // The walker is placed at y = 1.5 in the scene, but ends at the floor's 0 plus its baseOffset of
  // 1.
  EXPECT_NEAR(walker->transform()->position().y, 1.0f, 0.15f);  // baseOffset above the floor
  // No warning means the agent was not placed before the mesh existed: the bake comes first in the
  // load.
  EXPECT_FALSE(Log::Contains(LogType::Warning, "not close enough"));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(Vector3(30, 0, 0), hit, 1.0f, NavMesh::AllAreas));  // not static
}

}  // namespace
