#pragma once
// Scrolls the main texture of an object's own material by `speed` a second along x, y or
// both; the offset is not wrapped.
//
// Engine messages: `Initialise` is the start message (Start); `Update` runs every frame.
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UvScroller : public engine::MonoBehaviour {
  ENGINE_OBJECT(UvScroller, engine::MonoBehaviour)

 public:
  // Shared with the analog-video effect's main texture.
  static constexpr const char* kMainTexture = "_MainTex";
  // A plain textured surface for the levels' scrolled screens and swapped posters.
  static constexpr const char* kSurfaceShader = "SmallEffects/Textured";

  bool scrollX = false;
  bool scrollY = false;
  // Holds the offset at (0, 0) every frame while set.
  bool resetOffset = false;
  float speed = 0.5f;
  engine::Ref<engine::Renderer> ownRenderer;
  engine::Vector2 offset;

  void Start() override { Initialise(); }
  void Initialise();
  void Update() override;

  static void Declare(engine::Declaration<UvScroller>& d);
};

}  // namespace game
