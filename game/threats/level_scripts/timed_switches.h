#pragma once
// Objects switched off or on some time after start-up.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Waits `delay` seconds, then sets the object active or not.
engine::IEnumerator SetActiveAfter(engine::Ref<engine::GameObject> object, float delay, bool active);

class DelayedDeactivator : public engine::MonoBehaviour {
  ENGINE_OBJECT(DelayedDeactivator, engine::MonoBehaviour)

 public:
  float delay = 0.0f;
  engine::Ref<engine::GameObject> object;

  void Start() override;
  static void Declare(engine::Declaration<DelayedDeactivator>& d);
};

class WaitThenActivate : public engine::MonoBehaviour {
  ENGINE_OBJECT(WaitThenActivate, engine::MonoBehaviour)

 public:
  float delay = 0.0f;
  engine::Ref<engine::GameObject> object;

  void Start() override;
  static void Declare(engine::Declaration<WaitThenActivate>& d);
};

// From `delay` seconds after start-up on, keeps the object off every frame.
class TimedDeactivator : public engine::MonoBehaviour {
  ENGINE_OBJECT(TimedDeactivator, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> object;
  float delay = 5.0f;
  float startTime = 0.0f;

  void Start() override;
  void Update() override;
  void DeactivateNow();
  static void Declare(engine::Declaration<TimedDeactivator>& d);

 private:
  bool warned_ = false;
};

}  // namespace game
