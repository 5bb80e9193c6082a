#pragma once
// Hides an object's renderer while it is farther from the player than the menu's detail
// distance or outside the player camera's view, and shows a cheaper substitute instead.
// Works only while the level menu's distance-culling switch is on.
//
// Engine messages: `Initialise` is the start message (Start); `Update` runs every frame.
// Without the menu's instance, a capture handler or a renderer, the frame's call ends with
// the null-reference exception.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/math/plane.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerCaptureHandler;

class FrustumRendererCuller : public engine::MonoBehaviour {
  ENGINE_OBJECT(FrustumRendererCuller, engine::MonoBehaviour)

 public:
  // The view distance of the low, medium and high detail flags.
  static constexpr float kDistances[3] = {6.0f, 8.5f, 12.0f};

  bool hasSubstitute = false;
  engine::Ref<engine::Renderer> substitute;
  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<PlayerCaptureHandler> player;
  float viewDistance = 10.0f;
  engine::Ref<engine::Renderer> ownRenderer;

  void Start() override { Initialise(); }
  void Initialise();
  void Update() override;
  // Of the menu's set flags the last one wins; with none `viewDistance` stays.
  void ApplyDistanceChoice();
  // The frame's test with the current distance, from planes computed now; changes nothing.
  bool IsVisible() const;

  // The camera's planes, computed by the first culler that asks in a frame and shared by
  // the rest: they depend on the camera alone.
  static const std::array<engine::Plane, 6>& FramePlanes(const engine::Camera& camera);

  static void Declare(engine::Declaration<FrustumRendererCuller>& d);

 private:
  bool Visible(bool sharedPlanes) const;
};

}  // namespace game
