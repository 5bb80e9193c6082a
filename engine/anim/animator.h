#pragma once
// The Animator: a controller's states played by name or hash, parameters that drive its
// transitions, and the state reported back. Headless: nothing is posed, but state time,
// transitions, parameters and clip events behave as the engine's do.
//
// When a request takes effect. Play, PlayInFixedTime, CrossFade and CrossFadeInFixedTime
// are queued and applied at the animator's next update, as in the engine: the update
// that runs each frame after Update, coroutines and delayed calls, before LateUpdate
// (in the fixed step for AnimatePhysics). Until then GetCurrentAnimatorStateInfo still
// reports the old state; the last request of a layer before the update wins. The update
// that applies a request does not advance that layer, so a state played at normalised
// time t reads back exactly t in LateUpdate; later updates advance it. Call Update(0) to
// apply requests at once.
//
// Times: state time advances by delta time (scaled, or unscaled in UnscaledTime mode)
// times `speed` times the state's own speed, and never goes below 0. normalizedTime is
// not wrapped: a looping state's integer part counts its loops, a non-looping state goes
// past 1 and stays in its state. `length` is the state's length in seconds.
//
// When nothing happens. Requests and parameter writes need a controller and the animator
// active and enabled; otherwise they log a warning and change nothing (an inactive
// object ignores Play). Disabling the animator or its object drops its state and
// parameters, which are rebuilt from the controller's defaults when it is enabled again,
// unless keepAnimatorStateOnDisable is set (then they survive and can be read while it is
// disabled). Rebind resets to the default states and default parameter values and picks
// up changes made to the controller.
//
// Hashes are CRC-32 (the zlib / IEEE 802.3 polynomial) of the UTF-8 text, as a signed
// int. A state is found by its short name ("Open") or its full path ("Base Layer.Open").
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"

namespace engine {

template <class C>
class Declaration;

enum class AnimatorUpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class AnimatorStateInfo {
 public:
  // True when the name's hash is the state's full path or short name hash.
  bool IsName(const std::string& name) const;
  bool IsTag(const std::string& tag) const;
  int fullPathHash() const { return fullPathHash_; }
  int shortNameHash() const { return shortNameHash_; }
  // The older name of fullPathHash.
  int nameHash() const { return fullPathHash_; }
  int tagHash() const { return tagHash_; }
  float normalizedTime() const { return normalizedTime_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  float speed() const { return speed_; }
  float speedMultiplier() const { return 1.0f; }

 private:
  friend class Animator;
  int fullPathHash_ = 0, shortNameHash_ = 0, tagHash_ = 0;
  float normalizedTime_ = 0.0f, length_ = 0.0f, speed_ = 0.0f;
  bool loop_ = false;
};

class Animator : public Behaviour {
  ENGINE_OBJECT(Animator, Behaviour)

 public:
  static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

  static int StringToHash(const std::string& name);

  Ref<AnimatorController> runtimeAnimatorController() const { return controller_; }
  // Rebinds at once when the animator is playing.
  void set_runtimeAnimatorController(const Ref<AnimatorController>& controller);
  float speed() const { return speed_; }
  void set_speed(float v) { speed_ = v; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void set_updateMode(AnimatorUpdateMode m) { updateMode_ = m; }
  bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
  void set_keepAnimatorStateOnDisable(bool v) { keepStateOnDisable_ = v; }
  // Stored for scene data; nothing is moved headless.
  bool applyRootMotion() const { return applyRootMotion_; }
  void set_applyRootMotion(bool v) { applyRootMotion_ = v; }
  // Whether a controller is bound (states and parameters exist).
  bool isInitialized() const { return static_cast<bool>(def_); }

  // ---- parameters
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);
  float GetFloat(const std::string& name) const;
  float GetFloat(int id) const;
  void SetInteger(const std::string& name, int value);
  void SetInteger(int id, int value);
  int GetInteger(const std::string& name) const;
  int GetInteger(int id) const;
  // Bool operations also read and write triggers.
  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBool(int id) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  // The controller's parameters with their defaults.
  int parameterCount() const;
  std::vector<AnimatorControllerParameter> parameters() const;
  AnimatorControllerParameter GetParameter(int index) const;

  // ---- states. Layer -1: the first layer that has the state. kDefaultTime: a state that
  // is already current keeps its time, another starts at 0. An empty name changes nothing
  // and logs nothing; an unknown name changes nothing and logs a warning.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kDefaultTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kDefaultTime);
  void PlayInFixedTime(const std::string& stateName, int layer = -1, float fixedTime = kDefaultTime);
  void PlayInFixedTime(int stateNameHash, int layer = -1, float fixedTime = kDefaultTime);
  // The duration is a share of the current state's length. Cross-fading to the state the
  // layer is already in (or heading to) with the default offset does nothing; a
  // cross-fade during a transition first completes that transition.
  void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kDefaultTime, float normalizedTransitionTime = 0.0f);
  void CrossFade(int stateHashName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = kDefaultTime, float normalizedTransitionTime = 0.0f);
  void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);
  void CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer = -1,
                            float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);

  // During a transition the current state is the one being left.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;
  bool HasState(int layerIndex, int stateID) const;

  int layerCount() const;
  std::string GetLayerName(int layerIndex) const;
  int GetLayerIndex(const std::string& layerName) const;  // -1 when absent
  float GetLayerWeight(int layerIndex) const;
  void SetLayerWeight(int layerIndex, float weight);

  void Rebind();
  // Leaves the playback of recorded frames. Headless nothing is recorded, so the state, its
  // time and any queued request stay as they are.
  void StopPlayback() {}
  // Applies queued requests, then advances by deltaTime x speed; the frame loop calls it.
  void Update(float deltaTime);

  static void Declare(Declaration<Animator>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;

 private:
  struct Request {
    int state = 0;
    bool crossFade = false;
    bool fixedOffset = false;
    float offset = kDefaultTime;
    float duration = 0.0f;
    bool fixedDuration = false;
    float transitionTime = 0.0f;
  };
  struct LayerRun {
    int current = -1;
    double time = 0.0;  // seconds into the current state
    int next = -1;      // destination of a transition, -1 without one
    double nextTime = 0.0;
    double elapsed = 0.0, duration = 0.0;
    float weight = 0.0f;
    bool hasRequest = false;
    Request request;
  };
  struct ParamRun {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  void Bind();
  void Unbind();
  // Bound, active and enabled, so that requests and writes take effect.
  bool Ready(const std::string& what);
  const anim_detail::CompiledController* Readable(const std::string& what) const;
  void Warn(const std::string& text) const;
  int ParamIndex(int hash, AnimatorControllerParameterType a, AnimatorControllerParameterType b,
                 const std::string& what) const;
  void Enqueue(int hash, int layer, const std::string& label, Request r);
  void ApplyRequest(size_t layer);
  void Advance(size_t layer, double dt, std::vector<AnimationEvent>& events);
  void TakeTransitions(size_t layer, double prevNormalized);
  bool ConditionsHold(const anim_detail::CompiledController::Transition& t) const;
  bool LayerOk(int layerIndex, const char* what) const;
  AnimatorStateInfo Info(size_t layer, int state, double time) const;

  // Reached by name from scene-wired events and SendMessage.
  void PlayByName(std::string stateName) { Play(stateName); }
  void SetTriggerByName(std::string name) { SetTrigger(name); }
  void ResetTriggerByName(std::string name) { ResetTrigger(name); }

  Ref<AnimatorController> controller_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool applyRootMotion_ = false;
  bool keepStateOnDisable_ = false;

  std::shared_ptr<const anim_detail::CompiledController> def_;
  std::vector<LayerRun> layers_;
  std::vector<ParamRun> params_;
};

template <>
struct FieldCodec<AnimatorUpdateMode, void> {
  static void Load(AnimatorUpdateMode& v, const Json& j, LoadContext& ctx);
  static Json Save(const AnimatorUpdateMode& v);
  static void Clone(AnimatorUpdateMode& d, const AnimatorUpdateMode& s, const CloneContext&) { d = s; }
};

}  // namespace engine
