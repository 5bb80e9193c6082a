/*
 * Two timers share one Tick step, and a hub reacts when its timer runs out. Each Update adds the
 * frame time while running is set and raises Elapsed once per run. StartTimer clears the time and
 * sets the flag again, while Stop only clears the flag and leaves the elapsed time as it was.
 */
#include "game/flow/ui_timer_events.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"

using namespace engine;

namespace game {

namespace {

// True on the frame the time runs out.
bool Tick(float& elapsed, bool& running, float duration) {
  const float dt = Time::deltaTime();
  if (!running) return false;
  elapsed += dt;
  // The negated test also keeps waiting when either value is NaN. With duration 5 and frames of
  // 0.5, the tenth running frame passes it.
  if (!(elapsed >= duration)) return false;
  // The flag drops before the caller raises Elapsed, so a listener may call StartTimer and the new
  // run is not cancelled afterwards.
  running = false;
  return true;
}

}  // namespace

void UiTimerEvents::Start() { StartTimer(); }

void UiTimerEvents::StartTimer() {
  elapsed = 0;
  running = true;
  HideObject();
}

void UiTimerEvents::Stop() { running = false; }
void UiTimerEvents::StopTimer() { Stop(); }

void UiTimerEvents::HideObject() {
  if (controlledObject) controlledObject->SetActive(false);
}

void UiTimerEvents::Update() {
  // Tick comes first in the condition, so time advances and the run ends even when nobody listens.
  if (Tick(elapsed, running, duration) && !Elapsed.empty()) Elapsed.Invoke();
}

void UiTimerEvents::Declare(Declaration<UiTimerEvents>& d) {
  d.Field("duration", &UiTimerEvents::duration)
      .Field("running", &UiTimerEvents::running)
      .Field("controlledObject", &UiTimerEvents::controlledObject)
      .Field("elapsed", &UiTimerEvents::elapsed)
      .Method("StartTimer", &UiTimerEvents::StartTimer)
      .Method("Stop", &UiTimerEvents::Stop)
      .Method("StopTimer", &UiTimerEvents::StopTimer)
      .Method("HideObject", &UiTimerEvents::HideObject);
}

ENGINE_REGISTER(UiTimerEvents)

void UiTimerEvents2::Start() { StartTimer(); }

void UiTimerEvents2::StartTimer() {
  elapsed = 0;
  running = true;
}

void UiTimerEvents2::Stop() { running = false; }
void UiTimerEvents2::StopTimer() { Stop(); }

void UiTimerEvents2::Update() {
  if (Tick(elapsed, running, duration) && !Elapsed.empty()) Elapsed.Invoke();
}

void UiTimerEvents2::Declare(Declaration<UiTimerEvents2>& d) {
  d.Field("duration", &UiTimerEvents2::duration)
      .Field("running", &UiTimerEvents2::running)
      .Field("elapsed", &UiTimerEvents2::elapsed)
      .Method("StartTimer", &UiTimerEvents2::StartTimer)
      .Method("Stop", &UiTimerEvents2::Stop)
      .Method("StopTimer", &UiTimerEvents2::StopTimer);
}

ENGINE_REGISTER(UiTimerEvents2)

void UiEventHub::Start() {
  timer = GetComponent<UiTimerEvents2>();
  if (!timer) {
    Debug::LogWarning("UiEventHub: no UiTimerEvents2 on its object", this);
    return;
  }
  // Subscribing comes before the restart below, so the hub is listening for the whole run.
  timer->Elapsed += Delegate<>(this, &UiEventHub::OnElapsed);
  // Setting the time and flag directly has the effect of StartTimer, so the count begins here even
  // if the timer's own Start ran earlier.
  timer->elapsed = 0;
  timer->running = true;
}

void UiEventHub::OnElapsed() {
  Debug::Log(kElapsedText, this);
  if (hiddenObject) hiddenObject->SetActive(false);
}

void UiEventHub::OnDestroy() {
  // The handle is tested because the timer may be destroyed before the hub.
  if (timer) timer->Elapsed -= Delegate<>(this, &UiEventHub::OnElapsed);
}

void UiEventHub::Declare(Declaration<UiEventHub>& d) {
  d.Field("timer", &UiEventHub::timer).Field("hiddenObject", &UiEventHub::hiddenObject).Method("OnElapsed", &UiEventHub::OnElapsed);
}

ENGINE_REGISTER(UiEventHub)

}  // namespace game
