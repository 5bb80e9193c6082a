#pragma once
// Timed scene exits and the cutscene rig, reached by name from scene events.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;
class LevelExitSequence;
class PlayerCaptureHandler;

// The animator state the sequence scripts play.
struct SequenceStates {
  static constexpr const char* kPlay = "Play";
};

class SceneLoadTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(SceneLoadTrigger, engine::MonoBehaviour)

 public:
  static constexpr const char* kLoad = "LoadReturnScene";
  void LoadReturnScene();
  static void Declare(engine::Declaration<SceneLoadTrigger>& d);
};

// Plays the animated object's state; 12 s later shows the end panel and hides O, 18 s
// later goes back to the return scene.
class AnimatedSceneExit : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimatedSceneExit, engine::MonoBehaviour)

 public:
  static constexpr float kPanelDelay = 12.0f;
  static constexpr float kLoadDelay = 18.0f;
  static constexpr const char* kExit = "Exit";
  static constexpr const char* kShowEnd = "ShowEnd";

  engine::Ref<engine::GameObject> animatedObject;
  engine::Ref<engine::AudioSource> source;  // taken at start-up
  engine::Ref<engine::GameObject> objectO;

  void Start() override;
  void Exit();
  void ShowEnd();
  void LoadReturnScene();
  static void Declare(engine::Declaration<AnimatedSceneExit>& d);
};

// The cutscene rig: hides the player and the killer, moves itself under a new root at the
// world origin and plays its animator; its finish loads the second scene.
class ViewSequenceTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(ViewSequenceTrigger, engine::MonoBehaviour)

 public:
  static constexpr float kPlayDelay = 1.0f;
  static constexpr int kViewSlot = 21;
  static constexpr const char* kRootName = "ViewSequenceRoot";
  static constexpr const char* kBegin = "BeginSequence";
  static constexpr const char* kPlay = "Play";

  engine::Ref<PlayerCaptureHandler> player;   // found by type
  engine::Ref<KillerAI> killer;               // found by type
  engine::Ref<engine::Animator> animator;     // its own
  engine::Ref<LevelExitSequence> exit;        // found by type
  engine::Ref<engine::AudioSource> cameraSource;  // found

  void Start() override;
  // Plays after the delay.
  void BeginSequence();
  void Play();
  void ShowPanel();
  void Finish();
  static void Declare(engine::Declaration<ViewSequenceTrigger>& d);
};

}  // namespace game
