#pragma once
// An on-screen marker for a level object with a trigger: while the player is inside, the
// marker fades in and glides to the object's screen position; when the player leaves, it
// fades out. With a renderer named, the marker hides at once while that renderer is out
// of every camera's view. Steps in late update, after the frame has moved things.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class WorldMarkerLabel : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(WorldMarkerLabel, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultPlayerTag = "Player";
  static constexpr const char* kIconChild = "Icon";

  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<engine::Transform> markerParent;
  engine::Ref<engine::GameObject> markerPrefab;
  engine::Ref<engine::Sprite> markerIcon;
  engine::Ref<engine::Renderer> visibilityRenderer;
  float fadeStep = 0.1f;
  std::string playerTag = kDefaultPlayerTag;
  bool playerInside = false;
  engine::Ref<engine::GameObject> marker;
  engine::Ref<engine::Image> markerImage;
  engine::Ref<engine::CanvasGroup> markerGroup;
  engine::Vector3 velocity;
  float smoothing = 0.0f;

  void Start() override;
  void CreateMarker();
  void RemoveMarker();
  void OnDestroy() override { RemoveMarker(); }
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void LateUpdate() override;

  static void Declare(engine::Declaration<WorldMarkerLabel>& d);

 private:
  void Move();
};

}  // namespace game
