// The demo scene of the light beams, from the repository's data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/render/render_log.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_geometry.h"
#include "game/effects/light_shaft_shader_ids.h"

using namespace engine;

namespace {

TEST(LightBeamDemoScene, BeamsFollowTheirLightsAndDraw) {
  World w(WorldOptions{1.0 / 60.0});
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("LightBeamDemo", &error)) << error;
  // The beams build their geometry and start their routines while the world runs, so the scene is
  // stepped before anything is read.
  w.Step(2);

  auto red = GameObject::Find("Red Lamp")->GetComponent<game::LightShaft>();
  // The null test comes first in the condition, so a lamp without the component fails the test
  // instead of crashing it.
  ASSERT_TRUE(red && red->HasGeometry());
  EXPECT_EQ(red->SolidTint, Color::red());
  EXPECT_FLOAT_EQ(red->RangeEnd, 4);
  EXPECT_FLOAT_EQ(red->BeamAngle, 40);

  auto far = GameObject::Find("Far Lamp")->GetComponent<game::LightShaft>();
  ASSERT_TRUE(far && far->geometry()->IsDistanceFadeRoutineRunning());
  const float fade = far->geometry()->OwnMaterial->GetFloat(game::LightShaftShaderIds::Get().DistanceFadeFactor);
  // Strictly between 0 and 1 means the lamp stands inside the fading range: at either end the
  // check could not tell a working fade from a constant.
  EXPECT_GT(fade, 0.0f);
  EXPECT_LT(fade, 1.0f);

  auto window = GameObject::Find("Window Shaft")->GetComponent<game::LightShaft>();
  ASSERT_TRUE(window && window->HasTrackingCoroutine());
  // 8 * 5 + 1 is 41, doubled to 82 vertices.
  EXPECT_EQ(window->VertexCount(), 2 * (8 * 5 + 1));
  EXPECT_TRUE(window->geometry()->OwnMaterial->IsKeywordEnabled("LS_COLOR_GRADIENT_HIGH"));

  EXPECT_EQ(RenderLog::Count(RenderCommandKind::DrawMesh), 3);
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  // The root outlives this test, so later tests need it set back.
  Resources::SetRoot("data");
}

}  // namespace
