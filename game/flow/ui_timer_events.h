#pragma once
// Countdown timers that raise `Elapsed` (a lock-free event: listeners come and go by
// compare-and-exchange) once their time is up, and a hub that hides an object then.
// Each timer starts on the engine's Start and again on StartTimer; Stop and StopTimer
// halt it.
#include "engine/core/atomic_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UiTimerEvents : public engine::MonoBehaviour {
  ENGINE_OBJECT(UiTimerEvents, engine::MonoBehaviour)

 public:
  float duration = 7.5f;
  bool running = false;
  engine::AtomicEvent<> Elapsed;
  engine::Ref<engine::GameObject> controlledObject;
  float elapsed = 0;

  // Both reset the time, run, and hide the controlled object.
  void Start() override;
  void StartTimer();
  void Stop();
  void StopTimer();
  void HideObject();
  void Update() override;

  static void Declare(engine::Declaration<UiTimerEvents>& d);
};

class UiTimerEvents2 : public engine::MonoBehaviour {
  ENGINE_OBJECT(UiTimerEvents2, engine::MonoBehaviour)

 public:
  float duration = 5.0f;
  bool running = false;
  engine::AtomicEvent<> Elapsed;
  float elapsed = 0;

  void Start() override;
  void StartTimer();
  void Stop();
  void StopTimer();
  void Update() override;

  static void Declare(engine::Declaration<UiTimerEvents2>& d);
};

// Runs the timer on its own object; when it elapses, logs kElapsedText and hides
// `hiddenObject`. It leaves the timer's event when destroyed, so a timer that outlives
// it never calls into a dead hub.
class UiEventHub : public engine::MonoBehaviour {
  ENGINE_OBJECT(UiEventHub, engine::MonoBehaviour)

 public:
  static constexpr const char* kElapsedText = "UiEventHub: the timer has elapsed";

  engine::Ref<UiTimerEvents2> timer;
  engine::Ref<engine::GameObject> hiddenObject;

  void Start() override;
  void OnElapsed();
  void OnDestroy() override;

  static void Declare(engine::Declaration<UiEventHub>& d);
};

}  // namespace game
