#pragma once
// The Animator's controller as a data asset: parameters, and per layer its states, the
// default state and optional transitions driven by parameters.
//
//   data/assets/Anim/Killer.json
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "State", "type": "Int"}, {"name": "Hit", "type": "Trigger"}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "length": 2.0, "loop": true},
//                {"name": "Attack", "length": 1.2},
//                {"name": "Walk", "motion": "Anim/KillerWalk"}],
//     "transitions": [
//       {"from": "Any State", "to": "Attack",
//        "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 999}]},
//       {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.2}],
//     "layers": [{"name": "Upper", "defaultState": "Still", "states": [{"name": "Still"}]}]}}
//
// The top-level states and transitions are the base layer ("Base Layer"); "layers" adds
// further layers. A state's length is in seconds; a state with a "motion" clip takes its
// length, loop flag and events from the clip. "from": "Any State" makes a transition
// that leaves any state (never into the state it would leave, unless
// "canTransitionToSelf"). Transition defaults differ from the editor's: no exit time,
// an instant switch (duration 0, in seconds unless "hasFixedDuration" is false).
// Mistakes (unknown states or parameters, duplicate names, a length <= 0) are logged once
// when an animator first uses the controller, and the faulty entry is left out.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"
#include "engine/data/field_codec.h"

namespace engine {

template <class C>
class Declaration;

enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  int nameHash() const;
  static void Declare(Declaration<AnimatorControllerParameter>& d);
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;

  static void Declare(Declaration<AnimatorCondition>& d);
};

struct AnimatorStateTransition {
  std::string from;  // a state of the layer, or "Any State"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state
  float duration = 0.0f;
  bool hasFixedDuration = true;  // false: duration is a share of the source state's length
  float offset = 0.0f;           // normalised start time in the destination
  bool canTransitionToSelf = false;

  AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, const std::string& parameter);
  static void Declare(Declaration<AnimatorStateTransition>& d);
};

struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1.0f;
  bool loop = false;
  float speed = 1.0f;
  Ref<AnimationClip> motion;

  static void Declare(Declaration<AnimatorState>& d);
};

struct AnimatorControllerLayer {
  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> transitions;

  static void Declare(Declaration<AnimatorControllerLayer>& d);
};

namespace anim_detail {

// A controller checked and hashed once; animators share it while bound.
struct CompiledController {
  struct State {
    std::string name;
    int fullPathHash = 0, shortNameHash = 0, tagHash = 0;
    double length = 1.0;
    bool loop = false;
    float speed = 1.0f;
    Ref<AnimationClip> motion;
  };
  struct Condition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool hasFixedDuration = true;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
  };
  struct Layer {
    std::string name;
    int defaultState = -1;
    std::vector<State> states;
    std::vector<Transition> transitions;
    // By full-path or short-name hash; -1 when the layer has no such state.
    int Find(int hash) const;
  };
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<int> parameterHashes;
  std::vector<Layer> layers;
};

}  // namespace anim_detail

class AnimatorController : public Object {
  ENGINE_OBJECT(AnimatorController, Object)

 public:
  static constexpr const char* kBaseLayerName = "Base Layer";
  static constexpr const char* kAnyState = "Any State";

  // An asset of the current world, for code and tests.
  static Ref<AnimatorController> Create(const std::string& name = "");

  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::string& defaultState() const { return defaultState_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
  const std::vector<AnimatorControllerLayer>& extraLayers() const { return layers_; }
  int layerCount() const { return 1 + static_cast<int>(layers_.size()); }

  // Building in code. A returned reference lives until the next Add on the same list;
  // animators see the change after Rebind.
  void AddParameter(const std::string& name, AnimatorControllerParameterType type);
  void AddParameter(const AnimatorControllerParameter& p);
  // Layer 0 is the base layer; AddLayer returns the new layer's index.
  int AddLayer(const std::string& name);
  AnimatorState& AddState(const std::string& name, float length, bool loop = false, int layer = 0);
  AnimatorState& AddMotion(const Ref<AnimationClip>& clip, int layer = 0);
  void SetDefaultState(const std::string& name, int layer = 0);
  AnimatorStateTransition& AddTransition(const std::string& from, const std::string& to, int layer = 0);
  AnimatorStateTransition& AddAnyStateTransition(const std::string& to, int layer = 0);

  // Every clip the states name, once each.
  std::vector<Ref<AnimationClip>> animationClips() const;

  // The checked form; errors in the data are logged the first time.
  std::shared_ptr<const anim_detail::CompiledController> Compiled() const;

  static void Declare(Declaration<AnimatorController>& d);

 private:
  std::vector<AnimatorState>& StatesOf(int layer);
  std::vector<AnimatorStateTransition>& TransitionsOf(int layer);
  void Changed() { compiled_.reset(); }

  std::vector<AnimatorControllerParameter> parameters_;
  std::string defaultState_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorStateTransition> transitions_;
  std::vector<AnimatorControllerLayer> layers_;
  mutable std::shared_ptr<const anim_detail::CompiledController> compiled_;
};

// Parameter types and condition modes may be written by name ("Trigger", "Equals") or
// by the engine's value.
template <>
struct FieldCodec<AnimatorControllerParameterType, void> {
  static void Load(AnimatorControllerParameterType& v, const Json& j, LoadContext& ctx);
  static Json Save(const AnimatorControllerParameterType& v);
  static void Clone(AnimatorControllerParameterType& d, const AnimatorControllerParameterType& s,
                    const CloneContext&) {
    d = s;
  }
};

template <>
struct FieldCodec<AnimatorConditionMode, void> {
  static void Load(AnimatorConditionMode& v, const Json& j, LoadContext& ctx);
  static Json Save(const AnimatorConditionMode& v);
  static void Clone(AnimatorConditionMode& d, const AnimatorConditionMode& s, const CloneContext&) { d = s; }
};

}  // namespace engine
