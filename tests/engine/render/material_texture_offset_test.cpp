/*
 * Checks that a texture's offset is held in z and w of the material vector named after the texture
 * plus _ST, with the scale in x and y. It writes through either name, reads back through the
 * other, then blits and looks for the vector in the frame log.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_log.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {
// Runs during static initialisation, so Shader::Find can find the name when the test starts.
[[maybe_unused]] const bool kShader = Shader::Register({"Test/Offset", 1, {"_MainTex"}});
}

TEST(MaterialTextureOffset, KeptWithTheValuesBesideTheScaleAndShownInTheFrameLog) {
  World w;
  Ref<Material> m = Material::New(Shader::Find("Test/Offset"));
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0, 0)) << "unset";
  m->SetTextureOffset("_MainTex", Vector2(0.25f, 1.5f));
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.25f, 1.5f));
  EXPECT_EQ(m->GetVector("_MainTex_ST"), Vector4(1, 1, 0.25f, 1.5f)) << "an unset scale is one";
  m->SetVector("_MainTex_ST", Vector4(2, 3, 0, 0));
  // Replaces z and w only: (2, 3, 0, 0) becomes (2, 3, -1, 0.5).
  m->SetTextureOffset("_MainTex", Vector2(-1, 0.5f));
  EXPECT_EQ(m->GetVector("_MainTex_ST"), Vector4(2, 3, -1, 0.5f)) << "the scale is kept";
  EXPECT_EQ(m->GetTextureOffset("_Other"), Vector2(0, 0)) << "per texture";
  Ref<Material> copy = Material::New(m);
  EXPECT_EQ(copy->GetTextureOffset("_MainTex"), Vector2(-1, 0.5f));

  GameObject* go = World::Current().CreateGameObject("Camera", false);
  go->AddComponent<Camera>();
  m->set_name("Scrolled");
  Graphics::Blit(Texture2D::whiteTexture(), Ref<RenderTexture>(), m);
  auto blits = RenderLog::Find(RenderCommandKind::Blit);
  ASSERT_FALSE(blits.empty());
  // Looks for the vector's name, not its numbers, so their formatting stays free.
  EXPECT_NE(RenderLog::Describe(*blits.back()).find("_MainTex_ST="), std::string::npos)
      << RenderLog::Describe(*blits.back());
}
