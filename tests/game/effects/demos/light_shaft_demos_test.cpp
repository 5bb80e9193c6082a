// The light-beam sample components: layer toggle, inside test, fly camera, grid spawner,
// spinner and the renderer value setters.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/cursor.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/effects/demos/fly_camera.h"
#include "game/effects/demos/light_grid_spawner.h"
#include "game/effects/demos/light_shaft_demos.h"
#include "game/effects/demos/renderer_param_setter.h"
#include "game/effects/light_shaft_occlusion.h"
#include "../light_shaft_fixture.h"

using namespace game;
using engine::Ref;
using engine::Vector3;
using lightshaft_test::BeamWorld;

namespace {

// The configuration asset is written after the base set-up and before a test body runs, because
// LightShaftConfig::Instance() finds nothing until such an asset exists.
class DemoTest : public BeamWorld {
 protected:
  void SetUp() override {
    BeamWorld::SetUp();
    WriteConfig();
  }
  // A script line is a time in seconds followed by a key or axis event. Playing it only queues the
  // events: they take effect while the world is stepped, so a test steps past the time it wants to
  // look at.
  void Play(const std::string& script) {
    engine::InputService::Current()->PlayScript(engine::ParseInputScript(script, "test script"));
  }
  // Gives the object a renderer whose material uses the shader that the value setter matches on.
  // In the setter test, the renderer made without this helper stays out of the material map.
  Ref<engine::MeshRenderer> Surface(engine::GameObject& go) {
    Ref<engine::MeshRenderer> r = go.AddComponent<engine::MeshRenderer>();
    r->set_sharedMaterial(engine::Material::New(engine::Shader::Find(RendererParamSetterAlt::kShaderName)));
    return r;
  }
};

TEST_F(DemoTest, ToggleKeyHidesAndShowsTheBeamLayer) {
  Ref<engine::Camera> cam = MakeCamera({0, 0, 0});
  cam->gameObject()->AddComponent<LightShaftLayerToggleDemo>();
  Play("0.05 key down Space\n0.1 key up Space\n0.2 key down Space\n0.25 key up Space\n");
  // Sixty steps make one second, so six steps reach 0.1 s, after the first press at 0.05. Ten more
  // reach about 0.27 s, after the second press at 0.2.
  world->Step(6);
  // ~2 has all bits set but bit 1, which is the default beam layer; -1 has all of them set, so the
  // layer is back.
  EXPECT_EQ(cam->cullingMask(), ~2);
  world->Step(10);
  EXPECT_EQ(cam->cullingMask(), -1);
}

TEST_F(DemoTest, InsideTestShowsWhetherTheBeamReachesIt) {
  // A beam clipped at z 2.1 by a wall, with its trigger volume.
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  Ref<LightShaftRaycastOcclusion> occ = beam->gameObject()->AddComponent<LightShaftRaycastOcclusion>();
  Ref<engine::GameObject> wall = engine::GameObject::Create("Wall");
  // A unit box centred at 2.5 has its near face at 2.0; the clipping plane at 2.1 lies 0.1 inside
  // it.
  wall->transform()->set_position({0, 0, 2.5f});
  wall->AddComponent<engine::BoxCollider>();
  world->Step();
  // The refresh is forced here, so the plane exists before the cases start. Without it the probe
  // behind the wall would have nothing to be behind.
  occ->RefreshOcclusionNow();
  ASSERT_TRUE(occ->HasPlane());
  Ref<engine::BoxCollider> volume = beam->gameObject()->AddComponent<engine::BoxCollider>();
  volume->set_isTrigger(true);

  struct Case {
    const char* name;
    float z;
    // False sends an exit after the enter, so the probe ends up outside the volume although it is
    // in front of the plane.
    bool touching;
    engine::Color shown;
  } cases[] = {
      {"in front of the plane", 1.0f, true, engine::Color(0, 1, 0, 1)},
      {"behind the plane", 4.0f, true, engine::Color(1, 0, 0, 1)},
      {"left the trigger", 1.0f, false, engine::Color(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    Ref<engine::GameObject> go = engine::GameObject::Create("Probe");
    go->transform()->set_position({0, 0, c.z});
    // With a size of 0.2 the probe spans 0.9 to 1.1 or 3.9 to 4.1, so it lies wholly on one side
    // of the plane at 2.1 and never across it.
    go->AddComponent<engine::BoxCollider>()->set_size({0.2f, 0.2f, 0.2f});
    Surface(*go);
    Ref<LightShaftInsideTestDemo> probe = go->AddComponent<LightShaftInsideTestDemo>();
    world->Step();
    // The contact is reported by calling the handler directly. The step before lets the probe
    // start first, and the step after gives its frame code the chance to show the colour that is
    // checked.
    probe->OnTriggerEnter(*volume);
    if (!c.touching) probe->OnTriggerExit(*volume);
    world->Step();
    EXPECT_EQ(probe->ShownMaterial()->GetColor(LightShaftInsideTestDemo::kColourProperty), c.shown) << c.name;
    // Removed at once and not at the end of a frame, so the next case steps with a single probe in
    // the world.
    engine::Object::DestroyImmediate(go);
  }

  // A trigger without an occluder lights whatever touches it.
  Ref<engine::GameObject> plain = engine::GameObject::Create("Plain Volume");
  Ref<engine::BoxCollider> plainVolume = plain->AddComponent<engine::BoxCollider>();
  Ref<engine::GameObject> go = engine::GameObject::Create("Probe");
  go->AddComponent<engine::BoxCollider>();
  Ref<LightShaftInsideTestDemo> probe = go->AddComponent<LightShaftInsideTestDemo>();
  world->Step();
  // A stay with no enter before it is enough to light the probe. This probe has no renderer, so
  // the flag is checked and not a material colour.
  probe->OnTriggerStay(*plainVolume);
  EXPECT_TRUE(probe->IsLit);
}

TEST_F(DemoTest, FlyCameraClampsPitchAndPrefersShift) {
  Ref<engine::Camera> cam = MakeCamera({0, 0, 0});
  Ref<FlyCamera> fly = cam->gameObject()->AddComponent<FlyCamera>();
  world->Step();
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine::Cursor::visible());
  // Mouse up for a second at full axis: pitch stops at -90 (looking up).
  Play("0 axis \"Mouse Y\" 1\n1.5 axis \"Mouse Y\" 0\n"
       "1.6 key down W\n1.6 key down LeftShift\n1.6 key down LeftControl\n2.1 key up W\n");
  // 95 steps are about 1.58 s: the mouse axis is back at zero since 1.5 and W goes down at 1.6.
  // The position taken next is therefore the one before any movement.
  world->Step(95);
  EXPECT_FLOAT_EQ(fly->Pitch(), -90.0f);
  const Vector3 before = cam->transform()->position();
  world->Step(60);
  // Half a second forward at 10 x 3 (Shift wins over Control): 15 up the view.
  EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), before), 15.0f, 0.6f);
  Play("0 key down Escape\n");
  world->Step(2);
  EXPECT_FALSE(fly->CursorLocked());
  EXPECT_TRUE(engine::Cursor::visible());
}

TEST_F(DemoTest, GridSpawnerFillsTheGrid) {
  Ref<engine::GameObject> go = engine::GameObject::Create("Spawner");
  go->AddComponent<LightGridSpawner>();
  // The beams are made during this step, from the counts the spawner holds by then.
  world->Step();
  int beams = 0, spinning = 0;
  float maxX = 0, maxZ = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      // Beams are found by the grid indices in their names, so a gap in the grid fails with its
      // own pair of numbers.
      Ref<engine::GameObject> b = engine::GameObject::Find("Beam " + std::to_string(i) + "x" + std::to_string(j));
      ASSERT_TRUE(b) << i << " " << j;
      Ref<LightShaft> beam = b->GetComponent<LightShaft>();
      beams += static_cast<bool>(beam);
      spinning += static_cast<bool>(b->GetComponent<ConstantSpin>());
      Ref<engine::Light> light = b->GetComponent<engine::Light>();
      ASSERT_TRUE(light);
      EXPECT_EQ(light->cullingMask(), ~2);
      // The number of sides varies from beam to beam: 12 is allowed, 36 is not.
      EXPECT_GE(beam->OwnSides, 12);
      EXPECT_LT(beam->OwnSides, 36);
      maxX = std::max(maxX, b->transform()->position().x);
      maxZ = std::max(maxZ, b->transform()->position().z);
    }
  EXPECT_EQ(beams, 100);
  EXPECT_EQ(spinning, 100);
  // Ten beams along an axis, one unit apart from 0, put the last one at 9.
  EXPECT_FLOAT_EQ(maxX, 9);
  EXPECT_FLOAT_EQ(maxZ, 9);

  Ref<engine::GameObject> none = engine::GameObject::Create("Empty Spawner");
  Ref<LightGridSpawner> empty = none->AddComponent<LightGridSpawner>();
  // The count has to change before the first step, which is when the grid is built. With no
  // columns nothing is added, and the total stays at the 100 beams of the first spawner.
  empty->CountX = 0;
  world->Step();
  EXPECT_EQ(engine::FindObjectsOfType<LightShaft>().size(), 100u);
}

TEST_F(DemoTest, SpinnerTurnsAtItsSpeed) {
  Ref<engine::GameObject> go = engine::GameObject::Create("Spinner");
  go->AddComponent<ConstantSpin>()->Speed = Vector3(0, 90, 0);
  // Half a second at 90 degrees a second makes 45.
  world->Step(30);
  EXPECT_NEAR(go->transform()->eulerAngles().y, 45.0f, 0.01f);
}

TEST_F(DemoTest, ParamSetterWritesTheValueAndCleansUp) {
  Ref<engine::GameObject> root = engine::GameObject::Create("Set");
  Ref<engine::GameObject> a = engine::GameObject::Create("A");
  a->transform()->SetParent(root->transform());
  Surface(*a);
  Ref<engine::GameObject> b = engine::GameObject::Create("B");
  b->transform()->SetParent(root->transform());
  Surface(*b);
  b->SetActive(false);
  Ref<engine::GameObject> c = engine::GameObject::Create("Other Shader");
  c->transform()->SetParent(root->transform());
  // This renderer is given no material, so the setter neither counts it nor removes its object.
  c->AddComponent<engine::MeshRenderer>();
  Ref<RendererParamSetter> setter = root->AddComponent<RendererParamSetter>();
  setter->Angle = 180;
  // The map is built by hand before the first step, while B still exists. It holds A and the
  // inactive B, so inactive children are searched too.
  setter->BuildMaterialMap();
  EXPECT_EQ(setter->MaterialMap().size(), 2u);
  world->Step(2);
  // The value is read from the renderer's property block, where it stays after the setter has
  // removed itself.
  EXPECT_FLOAT_EQ(a->GetComponent<engine::Renderer>()->propertyBlock().GetFloat(
                      engine::Shader::PropertyToID(RendererParamSetterAlt::kPropertyName)),
                  180.0f);
  EXPECT_FALSE(b);  // inactive: removed at run time
  EXPECT_TRUE(c);
  EXPECT_FALSE(setter);

  Ref<engine::GameObject> idle = engine::GameObject::Create("Idle");
  // The object is inactive and the world is not stepped again, so the angle changes through the
  // direct calls alone.
  idle->SetActive(false);
  Ref<RendererParamSetterAlt> cycle = idle->AddComponent<RendererParamSetterAlt>();
  float seen[5];
  for (float& s : seen) {
    // The angle is noted before it is advanced, so the first entry is the starting value and the
    // fifth shows the wrap from 270 to 0.
    s = cycle->Angle;
    cycle->CycleAngle();
  }
  EXPECT_EQ(std::vector<float>(seen, seen + 5), (std::vector<float>{0, 90, 180, 270, 0}));
}

}  // namespace
