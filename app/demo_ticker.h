#pragma once
// Demo: delayed calls and a routine. Ticks on a repeating Invoke, counts down with
// WaitForSeconds, and says how many ticks it saw when the game ends.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/data/declare.h"

namespace app {

class DemoTicker : public engine::MonoBehaviour {
  ENGINE_OBJECT(DemoTicker, engine::MonoBehaviour)

 public:
  float interval = 1.5f;
  int countdownFrom = 3;
  int ticks = 0;

  void Start() override;
  void OnApplicationQuit() override;
  void Tick();
  void Announce();
  engine::IEnumerator Countdown();
  static void Declare(engine::Declaration<DemoTicker>& d);
};

}  // namespace app
