#pragma once
// The way into the in-game computer. While the player walks around, a screen camera draws
// the desktop canvas into a render texture shown on the monitor; at the computer the
// enter key glides the player's camera to the monitor (in real time, so it runs while
// game time is paused), makes the desktop a full-screen overlay that takes the pointer,
// frees the cursor and blends the desktop's sounds to flat. The exit key undoes it all.
// The player's own controls are left to listeners of the four events.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/key_code.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace game {

enum class ViewPositionMode {
  // The camera's local position at the first entry is where every exit returns.
  LocalOnce = 0,
  // The camera's world position is taken at every entry and returned to.
  WorldEachTime = 1,
};

class ScreenFocusInteraction : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(ScreenFocusInteraction, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultPlayerTag = "Player";
  static constexpr const char* kMoveIn = "MoveIn";
  static constexpr const char* kMoveOut = "MoveOut";
  static constexpr const char* kBlendToFlat = "BlendToFlat";
  static constexpr const char* kBlendToSpatial = "BlendToSpatial";

  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  engine::Ref<engine::Camera> viewCamera;
  engine::Ref<engine::Camera> screenCamera;
  engine::Ref<engine::RawImage> screenImage;
  engine::Ref<engine::Transform> viewPoint;
  engine::Ref<engine::Canvas> screenCanvas;
  engine::Ref<engine::Object> extraObject;
  bool hideCanvasAtStart = true;
  bool enterOnTrigger = false;
  bool lockCursorOnExit = false;
  bool useScreenResolution = true;
  int textureWidth = 1920;
  int textureHeight = 1080;
  std::string playerTag = kDefaultPlayerTag;
  engine::KeyCode enterKey = engine::KeyCode::E;
  engine::KeyCode exitKey = engine::KeyCode::Escape;
  float audioBlendSpeed = 3.0f;
  float moveDuration = 1.0f;
  engine::AnimationCurve moveCurve{engine::Keyframe(0, 0, 0, 0), engine::Keyframe(1, 1, 0, 0)};
  ViewPositionMode positionMode = ViewPositionMode::LocalOnce;
  engine::UnityEvent<> onEnter;
  engine::UnityEvent<> onEntered;
  engine::UnityEvent<> onExit;
  engine::UnityEvent<> onExited;
  int extraNumber = 0;
  bool isViewing = false;
  bool playerInRange = false;
  bool returnPositionStored = false;
  engine::Ref<engine::RenderTexture> renderTexture;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Quaternion returnRotation{0, 0, 0, 0};
  // The camera's local position (LocalOnce) or world position (WorldEachTime).
  engine::Vector3 returnPosition;

  void EnterView();
  void ExitView();
  void SetViewCameraEnabled(bool value);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  engine::IEnumerator MoveIn();
  engine::IEnumerator MoveOut();
  engine::IEnumerator BlendToFlat();
  engine::IEnumerator BlendToSpatial();

  static void Declare(engine::Declaration<ScreenFocusInteraction>& d);

 private:
  void SetAllBlends(float value);
};

}  // namespace game
