#pragma once
// Fires its event `delay` seconds of game time after Begin (or start); the first wait to
// end cancels the others, so overlapping requests fire once.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"

namespace game {

class DelayedAction : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedAction, engine::MonoBehaviour)

 public:
  static constexpr const char* kWaitRoutine = "WaitAndFire";

  float delay = 4.0f;
  bool runAtStart = false;
  engine::UnityEvent<> onElapsed;

  void Start() override;
  void Begin();
  void Cancel();
  engine::IEnumerator WaitAndFire();

  static void Declare(engine::Declaration<DelayedAction>& d);
};

}  // namespace game
