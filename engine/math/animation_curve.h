#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

// The engine's values: Clamp and Once are the same mode.
enum class WrapMode {
  Default = 0,
  Once = 1,
  Clamp = 1,
  Loop = 2,
  PingPong = 4,
  ClampForever = 8,
};

class Keyframe {
 public:
  constexpr Keyframe() = default;
  // Zero tangents.
  constexpr Keyframe(float time, float value) : time_(time), value_(value) {}
  constexpr Keyframe(float time, float value, float inTangent, float outTangent)
      : time_(time), value_(value), inTangent_(inTangent), outTangent_(outTangent) {}

  float time() const { return time_; }
  void set_time(float v) { time_ = v; }
  float value() const { return value_; }
  void set_value(float v) { value_ = v; }
  float inTangent() const { return inTangent_; }
  void set_inTangent(float v) { inTangent_ = v; }
  float outTangent() const { return outTangent_; }
  void set_outTangent(float v) { outTangent_ = v; }

  friend bool operator==(const Keyframe&, const Keyframe&) = default;

 private:
  float time_ = 0.0f;
  float value_ = 0.0f;
  float inTangent_ = 0.0f;
  float outTangent_ = 0.0f;
};

// Piecewise cubic Hermite curve through keys sorted by time. Between two keys the
// tangents are slopes (value per unit time); an infinite tangent makes that segment a
// step holding the left key's value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  // 0 with no keys, the value of a single key, clamped or wrapped outside the keys.
  float Evaluate(float time) const;

  // A copy, like the engine's array.
  std::vector<Keyframe> keys() const { return keys_; }
  // Sorted by time on the way in (stable for equal times).
  void set_keys(const std::vector<Keyframe>& keys);
  int length() const { return static_cast<int>(keys_.size()); }
  // Throws IndexOutOfRangeException for a bad index.
  Keyframe operator[](int index) const;

  // Sorted insertion; returns the new key's index, or -1 (nothing added) when a key
  // already sits at that time. The (time, value) form computes a smooth tangent for the
  // new key from its neighbours.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  // Replaces the key at index and re-sorts; returns its new index. If another key is
  // already at key.time, the old key's time is kept. Throws IndexOutOfRangeException.
  int MoveKey(int index, const Keyframe& key);
  // Throws IndexOutOfRangeException.
  void RemoveKey(int index);
  void ClearKeys() { keys_.clear(); }
  // Tangents of key index from its neighbours' slopes; weight in -1..1 biases towards
  // the incoming (1) or outgoing (-1) side.
  void SmoothTangents(int index, float weight);

  WrapMode preWrapMode() const { return preWrapMode_; }
  void set_preWrapMode(WrapMode m) { preWrapMode_ = m; }
  WrapMode postWrapMode() const { return postWrapMode_; }
  void set_postWrapMode(WrapMode m) { postWrapMode_ = m; }

  // A straight line; a single key when the times are equal.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat tangents at both ends; a single key when the times are equal.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

 private:
  float EvaluateInside(float time) const;
  void CheckIndex(int index) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrapMode_ = WrapMode::Clamp;
  WrapMode postWrapMode_ = WrapMode::Clamp;
};

}  // namespace engine
