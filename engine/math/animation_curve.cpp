/*
 * Stores keyframes sorted by time and interpolates between neighbours with cubic Hermite segments.
 * Every edit keeps the order, because insertion and evaluation both use binary search. Evaluate
 * first brings a time outside the keys into range by the wrap mode, or returns an end value, then
 * hands over to EvaluateInside. The static builders only choose end keys and tangents that give
 * the wanted shape.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time() < b.time(); }

float Slope(const Keyframe& a, const Keyframe& b) {
  float dt = b.time() - a.time();
  // Two keys at one time would divide by zero, so they count as flat.
  return dt != 0.0f ? (b.value() - a.value()) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { set_keys(keys); }

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) { set_keys(keys); }

void AnimationCurve::set_keys(const std::vector<Keyframe>& keys) {
  keys_ = keys;
  // Keys with equal times are all kept, in the order given, unlike in AddKey, which refuses a
  // second key at a taken time.
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

void AnimationCurve::CheckIndex(int index) const {
  if (index < 0 || index >= length()) throw IndexOutOfRangeException("Index out of bounds.");
}

Keyframe AnimationCurve::operator[](int index) const {
  CheckIndex(index);
  return keys_[static_cast<size_t>(index)];
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  // lower_bound finds the first key not earlier than the new one, so an equal time can only be
  // here. The curve is unchanged on -1.
  if (it != keys_.end() && it->time() == key.time()) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe(time, value));
  // Smooths the new key alone; its neighbours keep the tangents they had.
  if (index >= 0) SmoothTangents(index, 0.0f);
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  CheckIndex(index);
  Keyframe moved = key;
  for (int i = 0; i < length(); ++i)
    if (i != index && keys_[static_cast<size_t>(i)].time() == key.time()) {
      // If another key holds the wanted time, the moved key stays at its old time and takes only
      // the new value and tangents.
      moved.set_time(keys_[static_cast<size_t>(index)].time());
      break;
    }
  keys_.erase(keys_.begin() + index);
  // Reinserting restores the order, so the returned index can differ from the one passed in.
  return AddKey(moved);
}

void AnimationCurve::RemoveKey(int index) {
  CheckIndex(index);
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  CheckIndex(index);
  if (length() < 2) return;
  size_t i = static_cast<size_t>(index);
  Keyframe& k = keys_[i];
  float m;
  if (i == 0) {
    m = Slope(k, keys_[1]);
  } else if (i + 1 == keys_.size()) {
    m = Slope(keys_[i - 1], k);
  } else {
    float m1 = Slope(keys_[i - 1], k), m2 = Slope(k, keys_[i + 1]);
    // Weight 0 averages the two slopes, 1 uses only the earlier one and -1 only the later: slopes
    // 1 and 3 give 2, 1 and 3.
    m = (1.0f + weight) * 0.5f * m1 + (1.0f - weight) * 0.5f * m2;
  }
  k.set_inTangent(m);
  k.set_outTangent(m);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_[0].value();
  float start = keys_.front().time(), end = keys_.back().time();
  float span = end - start;
  // NaN fails both range comparisons below, so it has to be caught before them.
  if (std::isnan(time)) return keys_.front().value();
  if (time < start || time > end) {
    WrapMode mode = time < start ? preWrapMode_ : postWrapMode_;
    if (span > 0.0f && mode == WrapMode::Loop) {
      time = start + Mathf::Repeat(time - start, span);
    } else if (span > 0.0f && mode == WrapMode::PingPong) {
      time = start + Mathf::PingPong(time - start, span);
    } else {
      // Other modes hold the end value, and so do Loop and PingPong when all keys share one time
      // and there is no span to wrap in.
      return time < start ? keys_.front().value() : keys_.back().value();
    }
  }
  return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
  // First key strictly after time, so that time sits in [k0, k1).
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time(); });
  // Reached at exactly the last key's time, as no key lies strictly after it.
  if (it == keys_.end()) return keys_.back().value();
  if (it == keys_.begin()) return keys_.front().value();
  const Keyframe& k0 = *(it - 1);
  const Keyframe& k1 = *it;
  float dt = k1.time() - k0.time();
  if (dt <= 0.0f) return k1.value();
  // An infinite tangent on either side makes a step: k0's value holds until k1.
  if (!std::isfinite(k0.outTangent()) || !std::isfinite(k1.inTangent())) return k0.value();
  float s = (time - k0.time()) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time; multiplying by dt converts them to the 0 to 1 scale of
  // s.
  float m0 = k0.outTangent() * dt, m1 = k1.inTangent() * dt;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Halfway, at s = 0.5, the weights are 0.5 for each value, 0.125 for m0 and -0.125 for m1.
  return h00 * k0.value() + h10 * m0 + h01 * k1.value() + h11 * m1;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Avoids dividing by zero below; the single key makes the curve valueStart everywhere.
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  // With both facing tangents equal to the slope, the cubic reduces to a straight line. From (0,
  // 0) to (2, 4) the tangent is 2.
  float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, tangent),
                        Keyframe(timeEnd, valueEnd, tangent, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  // Flat tangents leave only the value weights: going from 0 to 10, a quarter of the way in time
  // gives 1.5625.
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, 0.0f),
                        Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
  return AnimationCurve{Keyframe(timeStart, value, 0.0f, 0.0f), Keyframe(timeEnd, value, 0.0f, 0.0f)};
}

}  // namespace engine
