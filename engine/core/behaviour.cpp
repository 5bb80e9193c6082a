/*
 * Holds the enabled flag of behaviours and passes their coroutine and timed-call requests to the
 * current world, which does the scheduling. Routines given by name are first looked up in the
 * object's type, and an unknown name is logged and gives an empty Coroutine.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(Behaviour)
ENGINE_DEFINE_TYPE(MonoBehaviour)

void Behaviour::set_enabled(bool v) {
  // Setting the same value again must not notify the world twice.
  if (enabled_ == v) return;
  enabled_ = v;
  // The flag is already changed when the world hears of it. A behaviour without a game object only
  // stores it.
  if (alive() && gameObjectPtr()) World::Current().BehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObjectPtr() && gameObjectPtr()->activeInHierarchy();
}

MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::LifecycleEnable() {
  OnEnable();
}

Coroutine MonoBehaviour::StartCoroutine(IEnumerator routine) {
  return World::Current().StartCoroutine(*this, std::move(routine));
}

Coroutine MonoBehaviour::StartCoroutine(const std::string& methodName) {
  const RoutineInfo* r = GetType().FindRoutine(methodName);
  if (!r) {
    Debug::LogError("Coroutine '" + methodName + "' couldn't be started!", this);
    return {};
  }
  // The name goes along so that StopCoroutine can later find the routine by it; null means no
  // argument was given.
  return World::Current().StartCoroutine(*this, r->start(*this, nullptr), methodName);
}

Coroutine MonoBehaviour::StartCoroutine(const std::string& methodName, const std::any& value) {
  const RoutineInfo* r = GetType().FindRoutine(methodName);
  if (!r) {
    Debug::LogError("Coroutine '" + methodName + "' couldn't be started!", this);
    return {};
  }
  return World::Current().StartCoroutine(*this, r->start(*this, &value), methodName);
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) {
  World::Current().StopCoroutine(*this, routine);
}
void MonoBehaviour::StopCoroutine(const std::string& methodName) {
  World::Current().StopCoroutine(*this, methodName);
}
void MonoBehaviour::StopAllCoroutines() { World::Current().StopAllCoroutines(this); }

void MonoBehaviour::Invoke(const std::string& methodName, float time) {
  // The -1 stands for no repeat; 0 could not, since InvokeRepeating lets it through.
  World::Current().Invoke(*this, methodName, time, -1.0);
}
void MonoBehaviour::InvokeRepeating(const std::string& methodName, float time, float repeatRate) {
  // Exactly 0 passes, but 0.000005 and every negative rate throw, so no caller's rate can be taken
  // for the -1 of a single call.
  if (repeatRate <= 0.00001f && repeatRate != 0.0f)
    throw ArgumentException("Invoke repeat rate has to be larger than 0.00001F");
  World::Current().Invoke(*this, methodName, time, repeatRate);
}
// A null name means all of this behaviour's calls, here and in IsInvoking.
void MonoBehaviour::CancelInvoke() { World::Current().CancelInvoke(*this, nullptr); }
void MonoBehaviour::CancelInvoke(const std::string& methodName) {
  World::Current().CancelInvoke(*this, &methodName);
}
bool MonoBehaviour::IsInvoking() const { return World::Current().IsInvoking(*this, nullptr); }
bool MonoBehaviour::IsInvoking(const std::string& methodName) const {
  return World::Current().IsInvoking(*this, &methodName);
}

}  // namespace engine
