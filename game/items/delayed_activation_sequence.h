#pragma once
// A timed ending that a button can bring forward: at start-up it shows its animated object
// and waits 98.1 s; Begin (or the timer, unless Begin ran) hides P and Q, plays the
// animated object's state, shows R and after 2 s loads the first level.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/data/async_operation.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class DelayedActivationSequence : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedActivationSequence, engine::MonoBehaviour)

 public:
  static constexpr float kTimerSeconds = 98.1f;
  static constexpr float kLoadDelay = 2.0f;
  static constexpr const char* kStateName = "Play";

  engine::Ref<engine::GameObject> animatedObject;
  engine::Ref<engine::GameObject> objectP;
  bool done = false;
  engine::Ref<engine::GameObject> objectQ;
  engine::Ref<engine::GameObject> objectR;
  // The first level's load, once the ending has asked for it.
  engine::AsyncOperationHandle loading;

  void Start() override;
  // The immediate routine; start it as a coroutine.
  engine::IEnumerator Begin();

  static void Declare(engine::Declaration<DelayedActivationSequence>& d);

 private:
  engine::IEnumerator Timer();
  engine::IEnumerator Finish();
  bool ending_ = false;
};

}  // namespace game
