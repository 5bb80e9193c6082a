/*
 * Keeps an animation state machine as editable data and turns it into a checked form that refers
 * to states and parameters by index. The data comes in through the declared fields or the Add
 * methods, which append without checking names and drop the cached result through Changed.
 * Compiled then takes parameters first, then each layer's states, then its transitions, because
 * each step looks up names among the entries the earlier ones accepted. Faulty entries are logged
 * and either repaired or left out, and the result is kept until the next edit.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

// The numbers must equal the enumerators in the header, because Load casts the looked-up value
// straight to the enum and Save casts it back.
constexpr anim_detail::EnumName kParameterTypes[] = {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}};
constexpr anim_detail::EnumName kConditionModes[] = {{"If", 1},   {"IfNot", 2},  {"Greater", 3},
                                                     {"Less", 4}, {"Equals", 6}, {"NotEqual", 7}};

// Takes the array by reference so that N is deduced: 4 for the parameter types, 6 for the
// condition modes. A row added to a table is counted without further changes.
template <class T, size_t N>
constexpr size_t Count(const T (&)[N]) {
  return N;
}

// Compiled uses this to reject conditions. Equality is allowed for Int alone, so a Float parameter
// can be tested with Greater or Less but not with Equals.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using P = AnimatorControllerParameterType;
  switch (mode) {
    case M::If:
    case M::IfNot: return type == P::Bool || type == P::Trigger;
    case M::Greater:
    case M::Less: return type == P::Float || type == P::Int;
    case M::Equals:
    case M::NotEqual: return type == P::Int;
  }
  // Reached when mode holds a number that is no enumerator; such a condition fits no type.
  return false;
}

}  // namespace

void FieldCodec<AnimatorControllerParameterType, void>::Load(AnimatorControllerParameterType& v, const Json& j,
                                                             LoadContext& ctx) {
  v = static_cast<AnimatorControllerParameterType>(
      anim_detail::LoadEnum(j, ctx, kParameterTypes, Count(kParameterTypes), "parameter type"));
}
Json FieldCodec<AnimatorControllerParameterType, void>::Save(const AnimatorControllerParameterType& v) {
  return anim_detail::SaveEnum(static_cast<int>(v), kParameterTypes, Count(kParameterTypes));
}
void FieldCodec<AnimatorConditionMode, void>::Load(AnimatorConditionMode& v, const Json& j, LoadContext& ctx) {
  v = static_cast<AnimatorConditionMode>(
      anim_detail::LoadEnum(j, ctx, kConditionModes, Count(kConditionModes), "condition mode"));
}
Json FieldCodec<AnimatorConditionMode, void>::Save(const AnimatorConditionMode& v) {
  return anim_detail::SaveEnum(static_cast<int>(v), kConditionModes, Count(kConditionModes));
}

// ---- declarations -------------------------------------------------------------------

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

// The strings are the keys used in the asset's JSON, so renaming one cuts existing assets off from
// that field.
void AnimatorControllerParameter::Declare(Declaration<AnimatorControllerParameter>& d) {
  d.Field("name", &AnimatorControllerParameter::name)
      .Field("type", &AnimatorControllerParameter::type)
      .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
      .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
      .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Declare(Declaration<AnimatorCondition>& d) {
  d.Field("mode", &AnimatorCondition::mode)
      .Field("parameter", &AnimatorCondition::parameter)
      .Field("threshold", &AnimatorCondition::threshold);
}

// Returns the transition itself so that calls can be chained. It cannot reach the controller's
// cache, so add conditions before Compiled is called, or they stay out of the cached form.
AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               const std::string& parameter) {
  conditions.push_back({mode, parameter, threshold});
  return *this;
}

void AnimatorStateTransition::Declare(Declaration<AnimatorStateTransition>& d) {
  d.Field("from", &AnimatorStateTransition::from)
      .Field("to", &AnimatorStateTransition::to)
      .Field("conditions", &AnimatorStateTransition::conditions)
      .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
      .Field("exitTime", &AnimatorStateTransition::exitTime)
      .Field("duration", &AnimatorStateTransition::duration)
      .Field("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration)
      .Field("offset", &AnimatorStateTransition::offset)
      .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

void AnimatorState::Declare(Declaration<AnimatorState>& d) {
  d.Field("name", &AnimatorState::name)
      .Field("tag", &AnimatorState::tag)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed)
      .Field("motion", &AnimatorState::motion);
}

void AnimatorControllerLayer::Declare(Declaration<AnimatorControllerLayer>& d) {
  d.Field("name", &AnimatorControllerLayer::name)
      .Field("defaultState", &AnimatorControllerLayer::defaultState)
      .Field("states", &AnimatorControllerLayer::states)
      .Field("transitions", &AnimatorControllerLayer::transitions);
}

// compiled_ is not declared because it is derived from these five fields and rebuilt on demand.
void AnimatorController::Declare(Declaration<AnimatorController>& d) {
  d.Field("parameters", &AnimatorController::parameters_)
      .Field("defaultState", &AnimatorController::defaultState_)
      .Field("states", &AnimatorController::states_)
      .Field("transitions", &AnimatorController::transitions_)
      .Field("layers", &AnimatorController::layers_);
}

ENGINE_REGISTER(AnimatorController)

// ---- building in code -----------------------------------------------------------------

Ref<AnimatorController> AnimatorController::Create(const std::string& name) {
  AnimatorController* c = World::Current().CreateAsset<AnimatorController>();
  c->set_name(name);
  return Ref<AnimatorController>(c);
}

// Index 0 is the base layer, held in the controller itself, so extra layer n sits at layers_[n -
// 1]. With two extra layers the valid indices are 0 to 2, and 3 throws.
std::vector<AnimatorState>& AnimatorController::StatesOf(int layer) {
  if (layer == 0) return states_;
  if (layer < 0 || layer > static_cast<int>(layers_.size()))
    throw ArgumentOutOfRangeException("no layer " + std::to_string(layer));
  return layers_[static_cast<size_t>(layer - 1)].states;
}

std::vector<AnimatorStateTransition>& AnimatorController::TransitionsOf(int layer) {
  if (layer == 0) return transitions_;
  if (layer < 0 || layer > static_cast<int>(layers_.size()))
    throw ArgumentOutOfRangeException("no layer " + std::to_string(layer));
  return layers_[static_cast<size_t>(layer - 1)].transitions;
}

void AnimatorController::AddParameter(const std::string& name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = name;
  p.type = type;
  AddParameter(p);
}

// Duplicate or empty names are accepted here and sorted out in Compiled.
void AnimatorController::AddParameter(const AnimatorControllerParameter& p) {
  parameters_.push_back(p);
  Changed();
}

int AnimatorController::AddLayer(const std::string& name) {
  layers_.push_back({});
  layers_.back().name = name;
  Changed();
  // The size after the push is the new layer's index, since the base layer takes 0: the first
  // added layer gets 1.
  return static_cast<int>(layers_.size());
}

// An invalid layer throws before anything is changed. Writing through the returned reference does
// not reset the cache, so finish setting up the state before Compiled is called.
AnimatorState& AnimatorController::AddState(const std::string& name, float length, bool loop, int layer) {
  auto& states = StatesOf(layer);
  states.push_back({});
  states.back().name = name;
  states.back().length = length;
  states.back().loop = loop;
  Changed();
  return states.back();
}

// The state is named after the clip, so two clips with the same name in one layer count as a
// duplicate state and Compiled keeps only the first.
AnimatorState& AnimatorController::AddMotion(const Ref<AnimationClip>& clip, int layer) {
  if (!clip) throw ArgumentNullException("clip");
  AnimatorState& s = AddState(clip->name(), clip->length(), clip->isLooping(), layer);
  s.motion = clip;
  return s;
}

// The name may be set before its state exists; Compiled looks it up and falls back to the first
// state.
void AnimatorController::SetDefaultState(const std::string& name, int layer) {
  StatesOf(layer);  // checks the index
  if (layer == 0) defaultState_ = name;
  else layers_[static_cast<size_t>(layer - 1)].defaultState = name;
  Changed();
}

AnimatorStateTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                           int layer) {
  auto& list = TransitionsOf(layer);
  list.push_back({});
  list.back().from = from;
  list.back().to = to;
  Changed();
  return list.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(const std::string& to, int layer) {
  return AddTransition(kAnyState, to, layer);
}

// Clips come out in order of first use, base layer first. States without a clip are skipped, and
// the search through the output keeps a shared clip from appearing twice.
std::vector<Ref<AnimationClip>> AnimatorController::animationClips() const {
  std::vector<Ref<AnimationClip>> out;
  auto add = [&](const std::vector<AnimatorState>& states) {
    for (auto& s : states)
      if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end()) out.push_back(s.motion);
  };
  add(states_);
  for (auto& l : layers_) add(l.states);
  return out;
}

// ---- checking -------------------------------------------------------------------------

int anim_detail::CompiledController::Layer::Find(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].fullPathHash == hash || states[i].shortNameHash == hash) return static_cast<int>(i);
  return -1;
}

// Const because it only fills the mutable cache. An edit resets the controller's pointer but not
// the object behind it, so whoever holds the earlier result keeps a valid, unchanged copy, and the
// next call builds and logs anew.
std::shared_ptr<const anim_detail::CompiledController> AnimatorController::Compiled() const {
  if (compiled_) return compiled_;
  using C = anim_detail::CompiledController;
  auto out = std::make_shared<C>();
  const std::string who = "AnimatorController '" + name() + "'";
  auto error = [&](const std::string& text) { Debug::LogError(who + ": " + text, this); };

  for (auto& p : parameters_) {
    const int h = p.nameHash();
    if (p.name.empty()) {
      // Entries left out shift the later ones: with an unnamed parameter before "Speed", "Speed"
      // gets index 0. Conditions must therefore use indices into the compiled list, not into
      // parameters_.
      error("a parameter without a name is left out");
    } else if (std::find(out->parameterHashes.begin(), out->parameterHashes.end(), h) !=
               out->parameterHashes.end()) {
      error("parameter '" + p.name + "' is declared twice; the second is left out");
    } else {
      out->parameters.push_back(p);
      // Pushed together with the parameter so that both lists share one index.
      out->parameterHashes.push_back(h);
    }
  }
  auto findParameter = [&](const std::string& n) -> int {
    for (size_t i = 0; i < out->parameters.size(); ++i)
      if (out->parameters[i].name == n) return static_cast<int>(i);
    return -1;
  };

  auto compileLayer = [&](const std::string& layerName, const std::string& defaultState,
                          const std::vector<AnimatorState>& states,
                          const std::vector<AnimatorStateTransition>& transitions) {
    C::Layer layer;
    layer.name = layerName;
    const std::string where = "layer '" + layerName + "'";
    for (auto& s : states) {
      if (s.name.empty()) {
        error(where + ": a state without a name is left out");
        continue;
      }
      C::State st;
      st.name = s.name;
      st.shortNameHash = Animator::StringToHash(s.name);
      st.fullPathHash = Animator::StringToHash(layerName + "." + s.name);
      st.tagHash = Animator::StringToHash(s.tag);
      // Find also compares full-path hashes, so a short name whose hash equals an earlier state's
      // full path is turned away as well. This keeps lookups by hash unambiguous for short names.
      if (layer.Find(st.shortNameHash) >= 0) {
        error(where + ": state '" + s.name + "' is declared twice; the second is left out");
        continue;
      }
      st.motion = s.motion;
      // The clip's length and loop flag win over the state's own fields. They are copied now, so a
      // later change to the clip shows only after a new compile.
      st.length = s.motion ? s.motion->length() : s.length;
      st.loop = s.motion ? s.motion->isLooping() : s.loop;
      // Written as a negated comparison so that NaN fails it too; infinity needs the separate
      // test.
      if (!(st.length > 0.0) || !std::isfinite(st.length)) {
        error(where + ": state '" + s.name + "' needs a length above 0; it gets 1 second");
        st.length = 1.0;
      }
      st.speed = s.speed;
      if (!std::isfinite(st.speed)) {
        error(where + ": state '" + s.name + "' has no finite speed; it gets 1");
        st.speed = 1.0f;
      }
      layer.states.push_back(std::move(st));
    }
    // Since Find accepts either hash, a transition or default state may be written as "Idle" or as
    // "Base Layer.Idle".
    auto findState = [&](const std::string& n) { return layer.Find(Animator::StringToHash(n)); };
    // A layer without states keeps defaultState at -1.
    if (!layer.states.empty()) {
      layer.defaultState = 0;
      if (!defaultState.empty()) {
        const int d = findState(defaultState);
        if (d < 0) error(where + ": no default state '" + defaultState + "'; the first state is used");
        else layer.defaultState = d;
      }
    }
    for (auto& t : transitions) {
      const std::string what = where + ": transition '" + t.from + "' -> '" + t.to + "'";
      C::Transition ct;
      if (t.from == kAnyState) ct.from = -1;
      else if ((ct.from = findState(t.from)) < 0) {
        error(what + " leaves from no state of the layer; it is left out");
        continue;
      }
      if ((ct.to = findState(t.to)) < 0) {
        error(what + " leads to no state of the layer; it is left out");
        continue;
      }
      // A continue inside the inner loop would only move on to the next condition, so the flag
      // carries the failure out and the whole transition is dropped.
      bool ok = true;
      for (auto& c : t.conditions) {
        const int p = findParameter(c.parameter);
        if (p < 0) {
          error(what + " tests no parameter '" + c.parameter + "'; it is left out");
          ok = false;
          break;
        }
        if (!ModeFits(c.mode, out->parameters[static_cast<size_t>(p)].type)) {
          error(what + " tests parameter '" + c.parameter + "' in a way its type does not allow; it is left out");
          ok = false;
          break;
        }
        ct.conditions.push_back({c.mode, p, c.threshold});
      }
      if (!ok) continue;
      // Nothing would ever hold such a transition back or say when it is due.
      if (!t.hasExitTime && t.conditions.empty()) {
        error(what + " has neither conditions nor an exit time; it is left out");
        continue;
      }
      ct.hasExitTime = t.hasExitTime;
      ct.exitTime = t.exitTime;
      // A negative, NaN or infinite duration becomes 0, an instant switch.
      ct.duration = std::isfinite(t.duration) && t.duration > 0.0f ? t.duration : 0.0f;
      ct.hasFixedDuration = t.hasFixedDuration;
      ct.offset = std::isfinite(t.offset) ? t.offset : 0.0f;
      ct.canTransitionToSelf = t.canTransitionToSelf;
      layer.transitions.push_back(std::move(ct));
    }
    // The engine looks at transitions from any state before the current state's own.
    std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                          [](const C::Transition& t) { return t.from < 0; });
    out->layers.push_back(std::move(layer));
  };

  compileLayer(kBaseLayerName, defaultState_, states_, transitions_);
  for (size_t i = 0; i < layers_.size(); ++i) {
    const auto& l = layers_[i];
    // An unnamed extra layer is called after its index, so the first is "Layer 1". The name
    // matters beyond messages, as it is the prefix of each full-path hash.
    std::string layerName = l.name.empty() ? "Layer " + std::to_string(i + 1) : l.name;
    compileLayer(layerName, l.defaultState, l.states, l.transitions);
  }
  compiled_ = out;
  return compiled_;
}

}  // namespace engine
