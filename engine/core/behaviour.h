#pragma once
#include <any>
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace engine {

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component)

 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool v);
  bool isActiveAndEnabled() const;

 protected:
  bool EnabledSelf() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

class MonoBehaviour : public Behaviour {
  ENGINE_OBJECT(MonoBehaviour, Behaviour)

 public:
  ~MonoBehaviour() override;

  // Engine messages. Only those a class overrides are called; they are public so the
  // type registry can tell which ones a class has.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // The immediate-mode interface pass, once per frame after rendering (engine/ui/gui.h).
  virtual void OnGUI() {}

  // Runs the routine's first segment now; null (and an error logged) when the object
  // is inactive.
  Coroutine StartCoroutine(IEnumerator routine);
  Coroutine StartCoroutine(const std::string& methodName);
  Coroutine StartCoroutine(const std::string& methodName, const std::any& value);
  void StopCoroutine(const Coroutine& routine);
  // Stops only routines that were started by this name.
  void StopCoroutine(const std::string& methodName);
  void StopAllCoroutines();

  void Invoke(const std::string& methodName, float time);
  void InvokeRepeating(const std::string& methodName, float time, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& methodName);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& methodName) const;

  bool started() const { return started_; }

 protected:
  void LifecycleAwake() override { Awake(); }
  void LifecycleEnable() override;
  void LifecycleDisable() override { OnDisable(); }
  void LifecycleDestroy() override { OnDestroy(); }

 private:
  friend class World;
  bool started_ = false;
  bool startQueued_ = false;
  int updateSlot_[4] = {-1, -1, -1, -1};
};

}  // namespace engine
