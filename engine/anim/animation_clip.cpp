/*
 * Loads and saves clip data, and works out which clip events a playback step passes. Wrap modes go
 * through one name table that serves both reading and writing. CollectEvents lays the events out
 * on an unwrapped timeline, repeated or mirrored as the clip repeats, and appends those inside the
 * step in playback order; FireEvent then turns each into a message to the animated object.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

// Once and Clamp share the value 1. Lookups by value take the first match, so a clip loaded as
// "Clamp" is saved as "Once"; the order matters.
constexpr anim_detail::EnumName kWrapNames[] = {
    {"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}};
constexpr size_t kWrapCount = sizeof(kWrapNames) / sizeof(kWrapNames[0]);

}  // namespace

const char* WrapModeName(WrapMode mode) {
  for (auto& w : kWrapNames)
    if (w.value == static_cast<int>(mode)) return w.name;
  return "?";
}

void FieldCodec<anim_detail::WrapModeField, void>::Load(anim_detail::WrapModeField& v, const Json& j,
                                                         LoadContext& ctx) {
  v.value = static_cast<WrapMode>(anim_detail::LoadEnum(j, ctx, kWrapNames, kWrapCount, "wrap mode"));
}

Json FieldCodec<anim_detail::WrapModeField, void>::Save(const anim_detail::WrapModeField& v) {
  return anim_detail::SaveEnum(static_cast<int>(v.value), kWrapNames, kWrapCount);
}

void AnimationEvent::Declare(Declaration<AnimationEvent>& d) {
  d.Field("time", &AnimationEvent::time)
      .Field("functionName", &AnimationEvent::functionName)
      .Field("stringParameter", &AnimationEvent::stringParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("intParameter", &AnimationEvent::intParameter);
}

Ref<AnimationClip> AnimationClip::Create(const std::string& name, float length, WrapMode wrapMode) {
  AnimationClip* c = World::Current().CreateAsset<AnimationClip>();
  c->set_name(name);
  c->length_ = length;
  c->wrapMode_.value = wrapMode;
  return Ref<AnimationClip>(c);
}

void AnimationClip::Declare(Declaration<AnimationClip>& d) {
  d.Field("length", &AnimationClip::length_)
      .Field("wrapMode", &AnimationClip::wrapMode_)
      .Field("events", &AnimationClip::events_);
}

ENGINE_REGISTER(AnimationClip)

namespace anim_detail {

// Numbers must be in the table too: 3 is refused as a wrap mode. Nothing is returned after
// ctx.Fail, so this counts on Fail not coming back.
int LoadEnum(const Json& j, LoadContext& ctx, const EnumName* names, size_t count, const char* what) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < count; ++i)
      if (s == names[i].name) return names[i].value;
    ctx.Fail(std::string("unknown ") + what + " '" + s + "'");
  }
  if (j.is_number_integer()) {
    const long long x = j.get<long long>();
    for (size_t i = 0; i < count; ++i)
      if (x == names[i].value) return names[i].value;
    ctx.Fail(std::string("unknown ") + what + " " + std::to_string(x));
  }
  ctx.Fail(std::string("expected a ") + what + " name or value");
}

Json SaveEnum(int value, const EnumName* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (names[i].value == value) return names[i].name;
  // A value without a name is written as the plain number.
  return value;
}

void CollectEvents(const AnimationClip& clip, EventRepeat repeat, double from, double to, bool includeEnd,
                   std::vector<AnimationEvent>& out) {
  const auto& events = clip.events();
  if (events.empty() || (from == to && !includeEnd)) return;
  const double length = clip.length();
  const bool forward = to >= from;
  const double lo = forward ? from : to;
  const double hi = forward ? to : from;
  // Forward steps cover [from, to) and backward ones (to, from]. With steps 0 to 0.5 and 0.5 to 1,
  // an event at 0.5 falls in the second only.
  auto inside = [&](double t) {
    if (forward) return t >= lo && (t < hi || (includeEnd && t == hi));
    return t <= hi && (t > lo || (includeEnd && t == lo));
  };
  // Stays 0 for clips that do not repeat and for empty ones, which also keeps the divisions below
  // from dividing by zero.
  double period = 0.0;
  if (length > 0.0 && repeat == EventRepeat::Loop) period = length;
  if (length > 0.0 && repeat == EventRepeat::PingPong) period = 2.0 * length;

  struct Hit {
    double at;
    size_t index;
  };
  std::vector<Hit> hits;
  // A huge step over a tiny looping clip would otherwise repeat without bound.
  constexpr double kMaxRepeats = 1000.0;
  for (size_t i = 0; i < events.size(); ++i) {
    // An event placed beyond the clip counts as lying at its end. length() is never negative, as
    // clamp requires.
    const double t = std::clamp(static_cast<double>(events[i].time), 0.0, length);
    double bases[2] = {t, 2.0 * length - t};
    // On a 2 second ping-pong clip an event at 0.5 is passed at 0.5 and, on the way back, at 3.5,
    // then every 4 seconds. Events at either end are met once per period, so a mirror would double
    // them.
    const int baseCount = repeat == EventRepeat::PingPong && t > 0.0 && t < length ? 2 : 1;
    for (int b = 0; b < baseCount; ++b) {
      if (period <= 0.0) {
        if (inside(bases[b])) hits.push_back({bases[b], i});
        continue;
      }
      // First and last repeat that can fall in the step. Looping 1.5 s with an event at 0.5, a
      // step from 1.9 to 2.1 gives 1 for both, a hit at 2.0. inside() still decides hits on the
      // edges.
      const double k0 = std::ceil((lo - bases[b]) / period);
      const double k1 = std::min(std::floor((hi - bases[b]) / period), k0 + kMaxRepeats);
      for (double k = k0; k <= k1; k += 1.0) {
        const double at = bases[b] + k * period;
        if (inside(at)) hits.push_back({at, i});
      }
    }
  }
  // Hits were gathered event by event, so they need sorting by time, descending when playing
  // backwards. Being stable, the sort leaves events at the same time in the clip's order.
  std::stable_sort(hits.begin(), hits.end(),
                   [forward](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
  for (auto& h : hits) out.push_back(events[h.index]);
}

void FireEvent(GameObject& target, const AnimationEvent& e) {
  if (e.functionName.empty()) return;
  std::any arg;
  // The argument's type follows the parameter chosen; with none set, the float 0 is sent.
  if (!e.stringParameter.empty()) arg = e.stringParameter;
  else if (e.intParameter != 0) arg = e.intParameter;
  else arg = e.floatParameter;
  target.SendMessage(e.functionName, arg, true);
}

}  // namespace anim_detail

}  // namespace engine
