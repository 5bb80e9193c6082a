// The beam demo scenes with their occluded, dusty, pulsing, skewed and 2D beams, and the
// grid of random beams, from the repository's data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "game/effects/demos/light_shaft_demos.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_dust.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_volume_collider.h"

using namespace engine;

namespace {

class BeamScene : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data"); }
  void TearDown() override { Resources::SetRoot("data"); }
  static void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
  }
  static void ExpectNoErrors() {
    for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  }
  World w{WorldOptions{1.0 / 60.0}};
};

template <class T>
Ref<T> On(const std::string& object) {
  Ref<GameObject> go = GameObject::Find(object);
  return go ? go->GetComponent<T>() : Ref<T>();
}

TEST_F(BeamScene, OccludersDustEffectsAndTheProbeWork) {
  Load("LightBeamEffectsDemo");
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/light_beam_demo.txt"));
  w.Step(24);  // 0.4 s

  // The lamp over the crate is clipped just inside the crate's top.
  auto occ = On<game::LightShaftRaycastOcclusion>("Occluded Lamp");
  ASSERT_TRUE(occ);
  EXPECT_NEAR(occ->WorldPlane.normal().y, 1.0f, 1e-5f);
  EXPECT_NEAR(occ->WorldPlane.distance(), -0.9f, 1e-5f);
  EXPECT_EQ(occ->LatestHit.Name(), "Crate");

  // The 2D beam is cut at the 2D wall, and so is its volume.
  auto occ2d = On<game::LightShaftRaycastOcclusion>("Beam 2D");
  auto volume2d = On<game::LightShaftVolumeCollider>("Beam 2D");
  ASSERT_TRUE(occ2d && volume2d && volume2d->Polygon());
  EXPECT_TRUE(occ2d->LatestHit.Collider2D);
  for (const Vector2& p : volume2d->Polygon()->points()) EXPECT_LE(p.x, 1.85f + 1e-4f);

  // Far from the camera the dust is culled; the camera flies near it by the end.
  auto dust = On<game::LightShaftDust>("Dusty Lamp");
  ASSERT_TRUE(dust && dust->IsParticleSystemValid());
  EXPECT_TRUE(dust->IsHidden());
  EXPECT_FALSE(On<game::LightShaftInsideTestDemo>("Probe Cube")->IsLit);

  w.Step(48);  // 1.2 s: the probe is inside the lit part of the beam
  EXPECT_TRUE(On<game::LightShaftInsideTestDemo>("Probe Cube")->IsLit);
  EXPECT_EQ(On<Camera>("Main Camera")->cullingMask(), ~2);

  const float pulsing = On<game::LightShaft>("Pulsing Lamp")->IntensityPrimary;
  w.Step(108);  // 3 s
  EXPECT_FALSE(On<game::LightShaftInsideTestDemo>("Probe Cube")->IsLit);
  EXPECT_FALSE(dust->IsHidden());
  EXPECT_NE(On<game::LightShaft>("Pulsing Lamp")->IntensityPrimary, pulsing);
  // The skewed beam aims at its handle: one across and three along in its own space.
  const Vector3 skew = On<game::LightShaft>("Skewed Beam")->LocalSkewDirection;
  EXPECT_NEAR(skew.x, 1.0f, 1e-4f);
  EXPECT_NEAR(skew.z, 3.0f, 1e-4f);
  ExpectNoErrors();
}

TEST_F(BeamScene, GridSceneSpawnsItsBeams) {
  Load("LightGridDemo");
  w.Step(2);
  EXPECT_EQ(FindObjectsOfType<game::LightShaft>().size(), 100u);
  for (auto& b : FindObjectsOfType<game::LightShaft>()) EXPECT_TRUE(b->HasGeometry());
  ExpectNoErrors();
}

}  // namespace
