/*
 * Adds a time-based step to a stored offset each frame and writes it to the renderer's material,
 * so the speed does not depend on the frame rate.
 */
#include "game/effects/uv_scroller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {

namespace {
[[maybe_unused]] const bool kShader =
    engine::Shader::Register({UvScroller::kSurfaceShader, 1, {UvScroller::kMainTexture, "_MainTex_ST", "_Color"}});
}

void UvScroller::Initialise() {
  ownRenderer = GetComponent<engine::Renderer>();
  offset = engine::Vector2(0, 0);
}

void UvScroller::Update() {
  const float step = engine::Time::deltaTime() * speed;
  // At speed 0.5 a frame of 0.02 seconds adds 0.01 to each enabled axis; a negative speed scrolls
  // the other way.
  if (scrollX) offset.x += step;
  if (scrollY) offset.y += step;
  // Tested after the steps, so a reset wins over scrolling in the same frame.
  if (resetOffset) offset = engine::Vector2(0, 0);
  ownRenderer->material()->SetTextureOffset(kMainTexture, offset);
}

// WriteDeclaredBool and its siblings pick a field by its position in the type's list, so inserting
// or reordering fields here can shift what a position means.
void UvScroller::Declare(engine::Declaration<UvScroller>& d) {
  d.Field("scrollX", &UvScroller::scrollX)
      .Field("scrollY", &UvScroller::scrollY)
      .Field("resetOffset", &UvScroller::resetOffset)
      .Field("speed", &UvScroller::speed)
      .Field("ownRenderer", &UvScroller::ownRenderer)
      .Field("offset", &UvScroller::offset);
}
ENGINE_REGISTER(UvScroller)

}  // namespace game
