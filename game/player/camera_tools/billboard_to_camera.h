#pragma once
// Keeps its object facing a camera (the main camera unless one is set): every frame, or
// only at start with faceOnce.
#include "engine/core/behaviour.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class BillboardToCamera : public engine::MonoBehaviour {
  ENGINE_OBJECT(BillboardToCamera, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Camera> camera;
  bool faceOnce = false;

  void Start() override;
  void Update() override;
  void FaceNow();

  static void Declare(engine::Declaration<BillboardToCamera>& d);
};

}  // namespace game
