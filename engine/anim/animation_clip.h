#pragma once
// Animation clips as data assets. Headless, a clip has no curves: only what playback
// needs (its length, how it wraps, its events).
//
//   data/assets/Anim/DoorOpen.json
//   {"type": "AnimationClip",
//    "fields": {"length": 1.5, "wrapMode": "Once",
//               "events": [{"time": 0, "functionName": "PlayCloseSoundIfClosing"}]}}
//
// The clip's name is the asset's file name; legacy Animation states are named after it.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/field_codec.h"
#include "engine/math/animation_curve.h"

namespace engine {

class GameObject;
template <class C>
class Declaration;

const char* WrapModeName(WrapMode mode);

namespace anim_detail {
// A wrap mode field that data may write by name ("Loop") or by the engine's value (2).
struct WrapModeField {
  WrapMode value = WrapMode::Default;
};
}  // namespace anim_detail

template <>
struct FieldCodec<anim_detail::WrapModeField, void> {
  static void Load(anim_detail::WrapModeField& v, const Json& j, LoadContext& ctx);
  static Json Save(const anim_detail::WrapModeField& v);
  static void Clone(anim_detail::WrapModeField& d, const anim_detail::WrapModeField& s, const CloneContext&) {
    d = s;
  }
};

// Calls a method by name on the animated object's behaviours (as SendMessage does) when
// playback passes `time`. The argument is the string when set, else the int when not 0,
// else the float; a method without a parameter is called without one.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;

  static void Declare(Declaration<AnimationEvent>& d);
};

class AnimationClip : public Object {
  ENGINE_OBJECT(AnimationClip, Object)

 public:
  // An asset of the current world (code and tests; data normally comes from Resources).
  static Ref<AnimationClip> Create(const std::string& name, float length, WrapMode wrapMode = WrapMode::Default);

  // Seconds; negative lengths read as 0.
  float length() const { return length_ > 0.0f ? length_ : 0.0f; }
  void set_length(float v) { length_ = v; }
  WrapMode wrapMode() const { return wrapMode_.value; }
  void set_wrapMode(WrapMode m) { wrapMode_.value = m; }
  // Loop and PingPong clips loop; the Animator's states take their loop flag from this.
  bool isLooping() const { return wrapMode() == WrapMode::Loop || wrapMode() == WrapMode::PingPong; }
  bool empty() const { return length() <= 0.0f; }

  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(const AnimationEvent& e) { events_.push_back(e); }
  void set_events(std::vector<AnimationEvent> e) { events_ = std::move(e); }

  static void Declare(Declaration<AnimationClip>& d);

 private:
  float length_ = 0.0f;
  anim_detail::WrapModeField wrapMode_;
  std::vector<AnimationEvent> events_;
};

namespace anim_detail {

// Enums that data may write by name or by value.
struct EnumName {
  const char* name;
  int value;
};
int LoadEnum(const Json& j, LoadContext& ctx, const EnumName* names, size_t count, const char* what);
Json SaveEnum(int value, const EnumName* names, size_t count);

// Where events fall on playback's unwrapped timeline: a looping clip repeats them every
// length, a ping-pong clip every two lengths and mirrored.
enum class EventRepeat { Once, Loop, PingPong };

// Appends, in playback order, the events passed when time moves from `from` to `to`.
// The start is included and the end excluded, so steps tile; `includeEnd` includes the
// end too (the last step of a clip that stops there).
void CollectEvents(const AnimationClip& clip, EventRepeat repeat, double from, double to, bool includeEnd,
                   std::vector<AnimationEvent>& out);

// Sends one event to the behaviours on `target`.
void FireEvent(GameObject& target, const AnimationEvent& e);

}  // namespace anim_detail

}  // namespace engine
