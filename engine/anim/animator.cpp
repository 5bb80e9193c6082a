/*
 * Runs a compiled controller as one small state machine per layer. Bind takes the shared
 * definition and sizes the layer and parameter run data to match it index for index; setters then
 * write parameters, while Play and CrossFade leave at most one pending request on a layer. Update
 * either applies a layer's request or advances its time, gathers clip events and looks for a
 * transition, and fires the events once all layers are done. Getters read the same run data and
 * may bind first when the animator is active but not yet bound.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/animation_service.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

using Compiled = anim_detail::CompiledController;
using PT = AnimatorControllerParameterType;

// The table's length is passed by hand as 3 in Load and Save below, so a new mode needs both calls
// changed.
constexpr anim_detail::EnumName kUpdateModes[] = {{"Normal", 0}, {"AnimatePhysics", 1}, {"UnscaledTime", 2}};

// Each entry is one byte value put through eight shift steps, so hashing costs one lookup per
// byte. Entry 128, for example, shifts down to 1 in seven steps and the eighth turns it into
// 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

// Matches kDefaultTime, which is negative infinity. A finite negative offset is therefore an
// explicit one, later clamped to 0.
bool IsDefault(float t) { return std::isinf(t) && t < 0.0f; }

std::string Quoted(const std::string& s) { return "'" + s + "'"; }
std::string HashLabel(int h) { return "with hash " + std::to_string(h); }

// Whether the exit time was reached in the step from `prev` to `now` (normalised times).
// A looping state passes an exit time below 1 once per loop.
bool ExitReached(float exitTime, double prev, double now, bool loop) {
  // Counts crossings of the exit time by comparing whole loops before and after the step. With
  // exit time 0.75, going from 1.7 to 1.8 gives floor(1.05) = 1 against floor(0.95) = 0, so it
  // passes; from 1.8 to 1.9 both are 1 and it does not.
  if (loop && exitTime < 1.0f) return std::floor(now - exitTime) > std::floor(prev - exitTime);
  // This stays true once the time is reached, so a transition whose conditions start to hold later
  // can still be taken.
  return now >= exitTime;
}

}  // namespace

void FieldCodec<AnimatorUpdateMode, void>::Load(AnimatorUpdateMode& v, const Json& j, LoadContext& ctx) {
  v = static_cast<AnimatorUpdateMode>(anim_detail::LoadEnum(j, ctx, kUpdateModes, 3, "update mode"));
}
Json FieldCodec<AnimatorUpdateMode, void>::Save(const AnimatorUpdateMode& v) {
  return anim_detail::SaveEnum(static_cast<int>(v), kUpdateModes, 3);
}

// ---- hashes and state info --------------------------------------------------------------

int Animator::StringToHash(const std::string& name) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
  // The cast keeps the bits, so hashes above 0x7FFFFFFF come out as negative ints.
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

bool AnimatorStateInfo::IsName(const std::string& name) const {
  const int h = Animator::StringToHash(name);
  return h == fullPathHash_ || h == shortNameHash_;
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const { return Animator::StringToHash(tag) == tagHash_; }

AnimatorStateInfo Animator::Info(size_t layer, int state, double time) const {
  AnimatorStateInfo info;
  // A negative index means no state, such as the next state outside a transition; the caller then
  // gets all zeros.
  if (state < 0) return info;
  const Compiled::State& s = def_->layers[layer].states[static_cast<size_t>(state)];
  info.fullPathHash_ = s.fullPathHash;
  info.shortNameHash_ = s.shortNameHash;
  info.tagHash_ = s.tagHash;
  // Not wrapped: 3 seconds into a state 2 seconds long reads 1.5.
  info.normalizedTime_ = static_cast<float>(time / s.length);
  info.length_ = static_cast<float>(s.length);
  info.speed_ = s.speed;
  info.loop_ = s.loop;
  return info;
}

// ---- binding ------------------------------------------------------------------------------

void Animator::Bind() {
  // Clearing first matters twice: without a controller the animator ends up unbound, and the
  // resizes below create fresh entries instead of keeping old times, transitions and requests.
  Unbind();
  if (!controller_) return;
  def_ = controller_->Compiled();
  params_.resize(def_->parameters.size());
  for (size_t i = 0; i < params_.size(); ++i) {
    const auto& p = def_->parameters[i];
    params_[i].f = p.defaultFloat;
    params_[i].i = p.defaultInt;
    // A trigger starts cleared, whatever default the controller gives it.
    params_[i].b = p.type == PT::Trigger ? false : p.defaultBool;
  }
  layers_.resize(def_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].current = def_->layers[i].defaultState;
    layers_[i].weight = i == 0 ? 1.0f : 0.0f;
  }
}

// The three go together: a non-null def_ is what tells the other methods that layers_ and params_
// match it.
void Animator::Unbind() {
  def_.reset();
  layers_.clear();
  params_.clear();
}

void Animator::set_runtimeAnimatorController(const Ref<AnimatorController>& controller) {
  controller_ = controller;
  // Testing def_ as well covers a disabled animator that kept its state, whose run data would
  // otherwise still belong to the old controller. An animator that is neither bound nor active
  // binds later, on enable or first use.
  if (def_ || isActiveAndEnabled()) Bind();
}

void Animator::Rebind() {
  if (def_ || isActiveAndEnabled()) Bind();
}

void Animator::LifecycleEnable() {
  // A definition can already be present, either kept through a disable or bound early by Ready or
  // Readable. Binding again would throw away that state and parameters already written.
  if (!def_) Bind();
  if (auto* s = AnimationService::Current()) s->Add(*this);
}

void Animator::LifecycleDisable() {
  // There may be no current world, and so no service to leave.
  if (auto* s = AnimationService::Current()) s->Remove(*this);
  if (!keepStateOnDisable_) Unbind();
}

void Animator::Warn(const std::string& text) const {
  Debug::LogWarning("Animator on '" + name() + "': " + text, this);
}

bool Animator::Ready(const std::string& what) {
  if (isActiveAndEnabled()) {
    // Calls made while the object is being activated can come before our own enable.
    if (!def_) Bind();
    if (def_) return true;
    Warn(what + " has no effect: no controller is set");
    return false;
  }
  Warn(what + " has no effect: the animator is not active and enabled");
  return false;
}

const Compiled* Animator::Readable(const std::string& what) const {
  // Lets a getter on an active animator work before its enable callback has run, at the price of
  // changing the object from a const method. An inactive animator is not bound here, but state it
  // kept can still be read.
  if (!def_ && isActiveAndEnabled()) const_cast<Animator*>(this)->Bind();
  if (!def_) Warn(what + ": the animator is not playing a controller");
  return def_.get();
}

bool Animator::LayerOk(int layerIndex, const char* what) const {
  // The sign is tested first because a negative index would become a huge value when cast to
  // size_t.
  if (layerIndex >= 0 && static_cast<size_t>(layerIndex) < layers_.size()) return true;
  Debug::LogError("Animator on '" + name() + "': " + what + ": invalid layer index " + std::to_string(layerIndex),
                  this);
  return false;
}

// ---- parameters ---------------------------------------------------------------------------

int Animator::ParamIndex(int hash, PT a, PT b, const std::string& what) const {
  // Needs a bound definition, which callers ensure through Ready or Readable. The hashes run
  // parallel to the parameters, so the index found also fits params_. The first matching hash
  // decides: if its type is wrong, the search ends with a warning.
  const auto& hashes = def_->parameterHashes;
  for (size_t i = 0; i < hashes.size(); ++i) {
    if (hashes[i] != hash) continue;
    const PT t = def_->parameters[i].type;
    if (t == a || t == b) return static_cast<int>(i);
    Warn(what + ": parameter '" + def_->parameters[i].name + "' has another type");
    return -1;
  }
  Warn(what + ": the parameter does not exist");
  return -1;
}

// Generates the name and hash overloads of a setter. The member argument picks the ParamRun field
// to write, and TypeA and TypeB are the accepted parameter types, given twice when there is only
// one.
#define ENGINE_ANIMATOR_SET(Fn, Type, TypeA, TypeB, member)                             \
  void Animator::Fn(const std::string& name, Type value) {                              \
    const std::string what = #Fn "(" + Quoted(name) + ")";                              \
    if (!Ready(what)) return;                                                           \
    if (int i = ParamIndex(StringToHash(name), TypeA, TypeB, what); i >= 0)             \
      params_[static_cast<size_t>(i)].member = value;                                   \
  }                                                                                     \
  void Animator::Fn(int id, Type value) {                                               \
    const std::string what = #Fn "(" + HashLabel(id) + ")";                             \
    if (!Ready(what)) return;                                                           \
    if (int i = ParamIndex(id, TypeA, TypeB, what); i >= 0) params_[static_cast<size_t>(i)].member = value; \
  }

// Generates the matching getters. A failed lookup returns zero or false after a warning, so the
// result alone does not tell it from a real zero.
#define ENGINE_ANIMATOR_GET(Fn, Type, TypeA, TypeB, member)                             \
  Type Animator::Fn(const std::string& name) const {                                    \
    const std::string what = #Fn "(" + Quoted(name) + ")";                              \
    if (!Readable(what)) return Type();                                                 \
    int i = ParamIndex(StringToHash(name), TypeA, TypeB, what);                         \
    return i >= 0 ? params_[static_cast<size_t>(i)].member : Type();                    \
  }                                                                                     \
  Type Animator::Fn(int id) const {                                                     \
    const std::string what = #Fn "(" + HashLabel(id) + ")";                             \
    if (!Readable(what)) return Type();                                                 \
    int i = ParamIndex(id, TypeA, TypeB, what);                                         \
    return i >= 0 ? params_[static_cast<size_t>(i)].member : Type();                    \
  }

// Bools and triggers share the b field, which is why the bool pair accepts both types.
ENGINE_ANIMATOR_SET(SetFloat, float, PT::Float, PT::Float, f)
ENGINE_ANIMATOR_GET(GetFloat, float, PT::Float, PT::Float, f)
ENGINE_ANIMATOR_SET(SetInteger, int, PT::Int, PT::Int, i)
ENGINE_ANIMATOR_GET(GetInteger, int, PT::Int, PT::Int, i)
ENGINE_ANIMATOR_SET(SetBool, bool, PT::Bool, PT::Trigger, b)
ENGINE_ANIMATOR_GET(GetBool, bool, PT::Bool, PT::Trigger, b)
#undef ENGINE_ANIMATOR_SET
#undef ENGINE_ANIMATOR_GET

void Animator::SetTrigger(const std::string& name) {
  const std::string what = "SetTrigger(" + Quoted(name) + ")";
  if (!Ready(what)) return;
  // A trigger is a flag and not a count: setting it twice before a transition consumes it has the
  // effect of setting it once.
  if (int i = ParamIndex(StringToHash(name), PT::Trigger, PT::Trigger, what); i >= 0)
    params_[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(int id) {
  const std::string what = "SetTrigger(" + HashLabel(id) + ")";
  if (!Ready(what)) return;
  if (int i = ParamIndex(id, PT::Trigger, PT::Trigger, what); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  const std::string what = "ResetTrigger(" + Quoted(name) + ")";
  if (!Ready(what)) return;
  if (int i = ParamIndex(StringToHash(name), PT::Trigger, PT::Trigger, what); i >= 0)
    params_[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(int id) {
  const std::string what = "ResetTrigger(" + HashLabel(id) + ")";
  if (!Ready(what)) return;
  if (int i = ParamIndex(id, PT::Trigger, PT::Trigger, what); i >= 0) params_[static_cast<size_t>(i)].b = false;
}

int Animator::parameterCount() const { return static_cast<int>(parameters().size()); }

std::vector<AnimatorControllerParameter> Animator::parameters() const {
  // The bound definition comes first so that the list matches the live parameters even if the
  // controller has changed since. An unbound animator answers from its controller without being
  // bound.
  if (def_) return def_->parameters;
  if (controller_) return controller_->Compiled()->parameters;
  return {};
}

AnimatorControllerParameter Animator::GetParameter(int index) const {
  auto all = parameters();
  return At(all, index);
}

// ---- requests -----------------------------------------------------------------------------

void Animator::Enqueue(int hash, int layer, const std::string& label, Request r) {
  const std::string what = (r.crossFade ? "CrossFade(" : "Play(") + label + ")";
  if (!Ready(what)) return;
  // Layer -1 asks for a search through the layers; anything lower, or past the last layer, is
  // refused.
  if (layer >= static_cast<int>(layers_.size()) || layer < -1) {
    Warn(what + ": invalid layer index " + std::to_string(layer));
    return;
  }
  const size_t first = layer < 0 ? 0 : static_cast<size_t>(layer);
  const size_t last = layer < 0 ? layers_.size() : first + 1;
  // The search stops at the first layer that knows the hash, so one call never queues requests on
  // two layers.
  for (size_t i = first; i < last; ++i) {
    const int s = def_->layers[i].Find(hash);
    if (s < 0) continue;
    // The index is only meaningful within this layer's own state list, so it is set here and not
    // by the callers.
    r.state = s;
    layers_[i].request = r;
    layers_[i].hasRequest = true;
    return;
  }
  Warn(what + ": no such state" + (layer < 0 ? std::string() : " on layer " + std::to_string(layer)));
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (stateName.empty()) return;
  Request r;
  r.offset = normalizedTime;
  Enqueue(StringToHash(stateName), layer, Quoted(stateName), r);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  Request r;
  r.offset = normalizedTime;
  Enqueue(stateNameHash, layer, HashLabel(stateNameHash), r);
}

void Animator::PlayInFixedTime(const std::string& stateName, int layer, float fixedTime) {
  Request r;
  r.offset = fixedTime;
  // Makes ApplyRequest read the offset as seconds instead of a share of the state's length.
  r.fixedOffset = true;
  Enqueue(StringToHash(stateName), layer, Quoted(stateName), r);
}

void Animator::PlayInFixedTime(int stateNameHash, int layer, float fixedTime) {
  Request r;
  r.offset = fixedTime;
  r.fixedOffset = true;
  Enqueue(stateNameHash, layer, HashLabel(stateNameHash), r);
}

namespace {

// A template because Request is a private type of Animator, which this free function could not
// name; the member functions pass it in.
template <class R>
R FadeRequest(float duration, bool fixed, float offset, float transitionTime) {
  R r;
  r.crossFade = true;
  r.duration = duration;
  r.fixedDuration = fixed;
  r.offset = offset;
  // One flag sets the unit of both duration and offset. The transition time is a share of the
  // duration in either case.
  r.fixedOffset = fixed;
  r.transitionTime = transitionTime;
  return r;
}

}  // namespace

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
  Enqueue(StringToHash(stateName), layer, Quoted(stateName),
          FadeRequest<Request>(normalizedTransitionDuration, false, normalizedTimeOffset, normalizedTransitionTime));
}

void Animator::CrossFade(int stateHashName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset, float normalizedTransitionTime) {
  Enqueue(stateHashName, layer, HashLabel(stateHashName),
          FadeRequest<Request>(normalizedTransitionDuration, false, normalizedTimeOffset, normalizedTransitionTime));
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset, float normalizedTransitionTime) {
  Enqueue(StringToHash(stateName), layer, Quoted(stateName),
          FadeRequest<Request>(fixedTransitionDuration, true, fixedTimeOffset, normalizedTransitionTime));
}

void Animator::CrossFadeInFixedTime(int stateHashName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset, float normalizedTransitionTime) {
  Enqueue(stateHashName, layer, HashLabel(stateHashName),
          FadeRequest<Request>(fixedTransitionDuration, true, fixedTimeOffset, normalizedTransitionTime));
}

void Animator::ApplyRequest(size_t li) {
  LayerRun& L = layers_[li];
  const Request r = L.request;
  L.hasRequest = false;
  const auto& states = def_->layers[li].states;
  const Compiled::State& target = states[static_cast<size_t>(r.state)];
  const bool byDefault = IsDefault(r.offset);
  // An offset of 0.5 into a state 2 seconds long starts at 1 second, and 1.5 starts at 3, since
  // nothing is wrapped. The default offset must be tested first, because it is infinite.
  const double start = byDefault ? 0.0 : std::max(0.0, r.fixedOffset ? double(r.offset) : r.offset * target.length);

  if (!r.crossFade) {
    double t = start;
    // Without an explicit offset the state keeps the progress it has. If it is the destination of
    // a running transition, it becomes current at its present time and the transition is dropped.
    if (byDefault && L.current == r.state) t = L.time;
    else if (byDefault && L.next == r.state) t = L.nextTime;
    L.current = r.state;
    L.time = t;
    L.next = -1;
    return;
  }
  // A fade has room for only one source and one destination. The running transition is therefore
  // completed at once, and its destination becomes the source of the new fade.
  if (L.next >= 0) {
    if (L.next == r.state && byDefault) return;
    L.current = L.next;
    L.time = L.nextTime;
    L.next = -1;
  }
  if (L.current == r.state && byDefault) return;
  double duration = r.duration;
  // The share is taken of the source state, after the promotion above: 0.25 of a 2 second state
  // fades for 0.5 seconds. Without a source there is no length to measure, and the 0 leads to a
  // direct switch.
  if (!r.fixedDuration) duration = L.current >= 0 ? r.duration * states[static_cast<size_t>(L.current)].length : 0.0;
  // Written as a negation so that a NaN duration also switches directly instead of starting a fade
  // that could never end.
  if (L.current < 0 || !(duration > 0.0)) {
    L.current = r.state;
    L.time = start;
    return;
  }
  L.next = r.state;
  L.nextTime = start;
  L.duration = duration;
  // Gives the fade a head start: a transition time of 0.5 with a duration of 0.4 seconds begins
  // with 0.2 elapsed. Even at 1 the switch waits for the layer's next advance.
  L.elapsed = std::clamp(static_cast<double>(r.transitionTime), 0.0, 1.0) * duration;
}

// ---- the update ---------------------------------------------------------------------------

bool Animator::ConditionsHold(const Compiled::Transition& t) const {
  // All conditions must hold, so a transition with an empty list passes.
  for (auto& c : t.conditions) {
    const ParamRun& p = params_[static_cast<size_t>(c.parameter)];
    const PT type = def_->parameters[static_cast<size_t>(c.parameter)].type;
    // Greater and Less compare integers as floats, so an int parameter of 3 is greater than a
    // threshold of 2.5.
    const float value = type == PT::Int ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
      case AnimatorConditionMode::Less: ok = value < c.threshold; break;
      // Equality works on the integer value with the threshold rounded to the nearest whole
      // number: 2.6 is compared as 3.
      case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::TakeTransitions(size_t li, double prevNormalized) {
  LayerRun& L = layers_[li];
  const auto& layer = def_->layers[li];
  const Compiled::State& cur = layer.states[static_cast<size_t>(L.current)];
  const double nowNormalized = L.time / cur.length;
  // List order is priority: the first transition that passes is taken, and the rest are not looked
  // at in this update.
  for (auto& t : layer.transitions) {
    // A negative source means the transition can start from any state.
    if (t.from >= 0 && t.from != L.current) continue;
    // Keeps such a transition from restarting its own destination on every update while its
    // conditions still hold.
    if (t.from < 0 && t.to == L.current && !t.canTransitionToSelf) continue;
    if (t.hasExitTime && !ExitReached(t.exitTime, prevNormalized, nowNormalized, cur.loop)) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are consumed only now, so a transition that failed a test leaves them set.
    // Parameters are shared by the layers, and layers run in index order, so a later layer no
    // longer sees a trigger used here.
    for (auto& c : t.conditions)
      if (def_->parameters[static_cast<size_t>(c.parameter)].type == PT::Trigger)
        params_[static_cast<size_t>(c.parameter)].b = false;
    const Compiled::State& dest = layer.states[static_cast<size_t>(t.to)];
    // The offset is a share of the destination's length, but the duration below is a share of the
    // source's. From a 2 second state to a 4 second one, 0.25 for both means starting at 1 second
    // and fading for 0.5.
    const double start = std::max(0.0, static_cast<double>(t.offset) * dest.length);
    const double duration = t.hasFixedDuration ? t.duration : t.duration * cur.length;
    if (duration > 0.0) {
      L.next = t.to;
      L.nextTime = start;
      L.duration = duration;
      L.elapsed = 0.0;
    } else {
      // With no duration the switch is immediate. The destination starts exactly at its offset;
      // time left over from this step is not carried into it.
      L.current = t.to;
      L.time = start;
    }
    return;
  }
}

void Animator::Advance(size_t li, double dt, std::vector<AnimationEvent>& events) {
  LayerRun& L = layers_[li];
  if (L.current < 0) return;
  const auto& states = def_->layers[li].states;
  // Moves one state's time, collects the events passed on the way and returns the normalised time
  // from before the step, which the exit time test needs. The dt passed in already includes the
  // animator's speed, so only the state's own speed is applied here.
  auto step = [&](int index, double& time) {
    const Compiled::State& s = states[static_cast<size_t>(index)];
    const double prev = time;
    // Reverse play stops at the start: at 0.1 seconds, a dt of 0.1 with speed -2 would give -0.1
    // and is held at 0.
    time = std::max(0.0, time + dt * s.speed);
    if (s.motion)
      anim_detail::CollectEvents(*s.motion, s.loop ? anim_detail::EventRepeat::Loop : anim_detail::EventRepeat::Once,
                                 prev, time, false, events);
    return prev / s.length;
  };
  const double prevNormalized = step(L.current, L.time);
  if (L.next >= 0) {
    // Both sides of a transition keep running, so clips of either state can add events.
    step(L.next, L.nextTime);
    // The absolute value lets a transition finish while the animator plays backwards. State speeds
    // do not change how long it takes.
    L.elapsed += std::fabs(dt);
    if (L.elapsed >= L.duration) {
      L.current = L.next;
      L.time = L.nextTime;
      L.next = -1;
    }
    // No new transition is looked for while one is running, nor in the update that completes it.
    // Triggers set meanwhile stay set for later updates.
    return;
  }
  TakeTransitions(li, prevNormalized);
}

void Animator::Update(float deltaTime) {
  if (!def_ || !isActiveAndEnabled()) return;
  const double dt = static_cast<double>(deltaTime) * speed_;
  // Events are gathered first and fired after the loop, because a handler may call Play or Rebind
  // and change the layers being walked.
  std::vector<AnimationEvent> events;
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].hasRequest) ApplyRequest(i);
    else Advance(i, dt, events);
  }
  for (auto& e : events) {
    GameObject* go = gameObjectPtr();
    // Tested before every event, since the previous handler may have destroyed this animator or
    // its object; the remaining events are then dropped.
    if (!alive() || !go || !go->alive()) break;
    anim_detail::FireEvent(*go, e);
  }
}

// ---- reading state --------------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  // Readable has to come first: it may bind the animator and so create the layers that LayerOk
  // counts.
  if (!Readable("GetCurrentAnimatorStateInfo") || !LayerOk(layerIndex, "GetCurrentAnimatorStateInfo")) return {};
  const LayerRun& L = layers_[static_cast<size_t>(layerIndex)];
  return Info(static_cast<size_t>(layerIndex), L.current, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (!Readable("GetNextAnimatorStateInfo") || !LayerOk(layerIndex, "GetNextAnimatorStateInfo")) return {};
  const LayerRun& L = layers_[static_cast<size_t>(layerIndex)];
  return Info(static_cast<size_t>(layerIndex), L.next, L.nextTime);
}

bool Animator::IsInTransition(int layerIndex) const {
  if (!Readable("IsInTransition") || !LayerOk(layerIndex, "IsInTransition")) return false;
  return layers_[static_cast<size_t>(layerIndex)].next >= 0;
}

bool Animator::HasState(int layerIndex, int stateID) const {
  // Uses the bound definition or else the controller's, so this works on an inactive animator and,
  // unlike the state getters, logs nothing.
  auto d = def_ ? def_ : controller_ ? controller_->Compiled() : nullptr;
  if (!d || layerIndex < 0 || static_cast<size_t>(layerIndex) >= d->layers.size()) return false;
  // stateID is a name hash as made by StringToHash, not an index.
  return d->layers[static_cast<size_t>(layerIndex)].Find(stateID) >= 0;
}

int Animator::layerCount() const {
  auto d = def_ ? def_ : controller_ ? controller_->Compiled() : nullptr;
  return d ? static_cast<int>(d->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layerIndex) const {
  auto d = def_ ? def_ : controller_ ? controller_->Compiled() : nullptr;
  if (!d || layerIndex < 0 || static_cast<size_t>(layerIndex) >= d->layers.size()) return "";
  return d->layers[static_cast<size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
  auto d = def_ ? def_ : controller_ ? controller_->Compiled() : nullptr;
  if (!d) return -1;
  // The comparison is exact and case-sensitive, and the first of several layers with the same name
  // wins.
  for (size_t i = 0; i < d->layers.size(); ++i)
    if (d->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
  if (!Readable("GetLayerWeight") || !LayerOk(layerIndex, "GetLayerWeight")) return 0.0f;
  return layers_[static_cast<size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (!Ready("SetLayerWeight") || !LayerOk(layerIndex, "SetLayerWeight")) return;
  // Stored as given, without clamping. The update does not read it, so a layer with weight 0 still
  // advances and fires events, and a rebind resets it.
  layers_[static_cast<size_t>(layerIndex)].weight = weight;
}

// ---- declaration ----------------------------------------------------------------------------

void Animator::Declare(Declaration<Animator>& d) {
  // Only settings are declared as fields; state times, parameters and requests are run data that
  // Bind rebuilds. The ByName wrappers give each method a single signature, where Play and the
  // trigger methods are overloaded.
  d.Field("runtimeAnimatorController", &Animator::controller_)
      .Field("speed", &Animator::speed_)
      .Field("updateMode", &Animator::updateMode_)
      .Field("applyRootMotion", &Animator::applyRootMotion_)
      .Field("keepAnimatorStateOnDisable", &Animator::keepStateOnDisable_)
      .Method("Play", &Animator::PlayByName)
      .Method("SetTrigger", &Animator::SetTriggerByName)
      .Method("ResetTrigger", &Animator::ResetTriggerByName)
      .Method("Rebind", &Animator::Rebind)
      .Method("set_speed", &Animator::set_speed);
}

ENGINE_REGISTER(Animator)

}  // namespace engine
