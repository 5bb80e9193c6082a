/*
 * Runs three timers side by side: a single delayed call, a repeating call and a coroutine.
 */
#include "app/demo_ticker.h"

#include <string>

#include "engine/core/log.h"
#include "engine/math/float_format.h"

namespace app {

using namespace engine;

void DemoTicker::Declare(Declaration<DemoTicker>& d) {
  d.Field("interval", &DemoTicker::interval)
      .Field("countdownFrom", &DemoTicker::countdownFrom)
      .Field("ticks", &DemoTicker::ticks)
      .Method("Tick", &DemoTicker::Tick)
      .Method("Announce", &DemoTicker::Announce)
      .Routine("Countdown", &DemoTicker::Countdown);
}
ENGINE_REGISTER(DemoTicker)

void DemoTicker::Start() {
  // Invoke, InvokeRepeating and StartCoroutine look their targets up by name, so these strings
  // must match the names given in Declare.
  Invoke("Announce", 0.5f);
  // The first tick comes after one full interval, not at once.
  InvokeRepeating("Tick", interval, interval);
  StartCoroutine("Countdown");
}

void DemoTicker::Announce() {
  Debug::Log("ticker started, every " + FormatFloat(interval, "R") + " s", this);
}

void DemoTicker::Tick() { Debug::Log("tick " + std::to_string(++ticks), this); }

IEnumerator DemoTicker::Countdown() {
  // From 3 it logs 3, 2 and 1 a second apart, then "lights out" a second later; zero or less goes
  // straight to "lights out".
  for (int i = countdownFrom; i > 0; --i) {
    Debug::Log("countdown " + std::to_string(i), this);
    co_yield WaitForSeconds(1.0f);
  }
  Debug::Log("lights out", this);
}

void DemoTicker::OnApplicationQuit() {
  Debug::Log("quitting after " + std::to_string(ticks) + " ticks", this);
}

}  // namespace app
