// The first level's culled props, scrolling screen and unlock poster, as its scene data
// wires them to the level's detail menu, player and unlocks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/effects/material_texture_variant.h"
#include "game/effects/uv_scroller.h"
#include "game/flow/detail_settings_panel.h"
#include "game/flow/unlock_switches.h"
#include "support/game_data.h"

using namespace engine;

namespace {

// Expects the name of an object in the loaded scene that has a renderer. The object is found
// whether its renderer is on or off.
bool Enabled(const char* object) { return GameObject::Find(object)->GetComponent<Renderer>()->enabled(); }

}  // namespace

TEST(Level1SmallEffects, PropsFollowTheMenusDetailAndTheScreenAndPosterTheirTextures) {
  World w;
  testing_support::GameData data;
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level1", &error)) << error;
  // The panel's instance is set by its start-up, which needs the scene to have been stepped.
  w.Step(2);
  ASSERT_TRUE(game::DetailSettingsPanel::instance);
  ASSERT_TRUE(game::DetailSettingsPanel::instance->distanceCulling);
  struct Case {
    int detail;
    bool shelf, barrel;  // about 6.4 and 11.1 from the player's start
  };
  // High reaches 12 and covers both props. Medium covers the shelf at 6.4 but not the barrel at
  // 11.1, and low, at 6, covers neither.
  for (const Case c : {Case{2, true, true}, Case{1, true, false}, Case{0, false, false}}) {
    game::DetailSettingsPanel::instance->ApplyDetail(c.detail);
    // The culler reads the choice during a frame, so the renderers follow after this step and not
    // at ApplyDetail.
    w.Step();
    EXPECT_EQ(Enabled("Culled Shelf"), c.shelf) << c.detail;
    EXPECT_EQ(Enabled("Culled Shelf Stand-in"), !c.shelf) << c.detail;
    EXPECT_EQ(Enabled("Culled Barrel"), c.barrel) << c.detail;
    EXPECT_EQ(Enabled("Culled Barrel Stand-in"), !c.barrel) << c.detail;
  }

  auto scroller = GameObject::Find("Scrolling Screen")->GetComponent<game::UvScroller>();
  const float before = scroller->offset.y;
  w.Step(60);
  EXPECT_NEAR(scroller->offset.y - before, 0.5f, 0.01f) << "half a texture a second";
  // The offset has to arrive in the renderer's material as well; a counter that only ran in the
  // component would move nothing on screen.
  EXPECT_EQ(scroller->ownRenderer->material()->GetTextureOffset(game::UvScroller::kMainTexture).y,
            scroller->offset.y);

  auto poster = GameObject::Find("Poster")->GetComponent<game::MaterialTextureVariant>();
  ASSERT_TRUE(poster->ownMaterial);
  EXPECT_EQ(poster->ownMaterial->mainTexture(), poster->defaultTexture) << "nothing bought";
  game::UnlockSwitches::instance->switchOne = true;
  // Changing the switch does not touch the poster by itself. Apply reads the switch again and
  // picks the texture.
  poster->Apply();
  EXPECT_EQ(poster->ownMaterial->mainTexture(), poster->alternateTexture);
  // If both textures were the same, the two checks above would pass without any change.
  EXPECT_NE(poster->alternateTexture, poster->defaultTexture);
  // Null reference messages alone are ruled out here; other log entries do not fail the test.
  for (auto& r : Log::records())
    EXPECT_EQ(r.text.find("NullReferenceException"), std::string::npos) << r.text;
}
