#pragma once
// A field-of-view zoom: while the right mouse button is held the vertical mouse axis
// widens or narrows the camera's view within its limits, with a clip on every frame the
// axis moves (even when a limit stops the change); the release puts back the view the
// camera had at start.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class CameraZoom : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraZoom, engine::MonoBehaviour)

 public:
  static constexpr const char* kMouseYAxis = "Mouse Y";
  static constexpr int kZoomButton = 1;

  engine::Ref<engine::Camera> camera;
  float zoomSpeed = 2.0f;
  float minFieldOfView = 1.0f;
  float maxFieldOfView = 10.0f;
  engine::Ref<engine::AudioClip> widenClip;
  engine::Ref<engine::AudioClip> narrowClip;
  engine::Ref<engine::AudioSource> audioSource;
  float restFieldOfView = 0.0f;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<CameraZoom>& d);
};

}  // namespace game
