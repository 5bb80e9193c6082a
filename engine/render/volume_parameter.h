#pragma once
// The pipeline's volume parameters: a value, an override flag and Override(v). A profile
// in data gives a parameter either as a bare value (overridden) or as
// {"override": bool, "value": v}; clamped kinds clamp whatever they are given.
#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/data/field_codec.h"
#include "engine/data/math_codecs.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/texture.h"

namespace engine {

class VolumeParameterBase {
 public:
  virtual ~VolumeParameterBase() = default;
  bool overrideState = false;

  // From profile data.
  void Load(const Json& j, LoadContext& ctx) {
    if (j.is_object() && (j.contains("value") || j.contains("override"))) {
      for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "value" && it.key() != "override") {
          LoadContext::Scope s(ctx, it.key());
          ctx.Fail("unknown key");
        }
      bool state = true;
      if (auto o = j.find("override"); o != j.end()) {
        LoadContext::Scope s(ctx, "override");
        FieldCodec<bool>::Load(state, *o, ctx);
      }
      if (auto v = j.find("value"); v != j.end()) {
        LoadContext::Scope s(ctx, "value");
        LoadValue(*v, ctx);
      }
      overrideState = state;
      return;
    }
    LoadValue(j, ctx);
    overrideState = true;
  }
  virtual Json Save() const = 0;
  // Same kind only (the profile copy pairs parameters by position).
  virtual void CopyFrom(const VolumeParameterBase& other) = 0;

 protected:
  virtual void LoadValue(const Json& j, LoadContext& ctx) = 0;
};

template <class T>
class VolumeParameter : public VolumeParameterBase {
 public:
  using value_type = T;
  VolumeParameter() = default;
  explicit VolumeParameter(T v, bool overridden = false) : value_(Limit(v)) { overrideState = overridden; }
  virtual ~VolumeParameter() = default;

  const T& value() const { return value_; }
  void set_value(const T& v) { value_ = Limit(v); }
  void Override(const T& v) {
    overrideState = true;
    set_value(v);
  }
  operator const T&() const { return value_; }  // NOLINT: reads as its value, as the engine's does

  Json Save() const override { return Json{{"override", overrideState}, {"value", FieldCodec<T>::Save(value_)}}; }
  void CopyFrom(const VolumeParameterBase& other) override {
    const auto& o = static_cast<const VolumeParameter<T>&>(other);
    overrideState = o.overrideState;
    value_ = o.value_;
  }

 protected:
  virtual T Limit(const T& v) const { return v; }
  void LoadValue(const Json& j, LoadContext& ctx) override {
    T v = value_;
    FieldCodec<T>::Load(v, j, ctx);
    set_value(v);
  }
  T value_{};
};

// A range kind: every write is clamped into [min, max].
template <class T>
class ClampedParameter : public VolumeParameter<T> {
 public:
  ClampedParameter(T v, T minimum, T maximum, bool overridden = false)
      : VolumeParameter<T>(v, overridden), min(minimum), max(maximum) {
    this->value_ = Limit(v);
  }
  const T min;
  const T max;

 protected:
  T Limit(const T& v) const override {
    if constexpr (std::is_floating_point_v<T>)
      if (v != v) return min;  // NaN is in no range
    return std::clamp(v, min, max);
  }
};

using FloatParameter = VolumeParameter<float>;
using IntParameter = VolumeParameter<int>;
using BoolParameter = VolumeParameter<bool>;
using ColorParameter = VolumeParameter<Color>;
using Vector2Parameter = VolumeParameter<Vector2>;
using LayerMaskParameter = VolumeParameter<LayerMask>;
using ClampedFloatParameter = ClampedParameter<float>;
using ClampedIntParameter = ClampedParameter<int>;

// Not blended between volumes: the value of the winning volume is taken as it is.
class NoInterpIntParameter : public VolumeParameter<int> {
 public:
  using VolumeParameter<int>::VolumeParameter;
};

// None by default; data names a texture asset.
class TextureParameter : public VolumeParameter<Ref<Texture>> {
 public:
  TextureParameter() = default;
  explicit TextureParameter(const Ref<Texture>& t, bool overridden = false) : VolumeParameter(t, overridden) {}
};

// The game's enumerations: data gives the number.
template <class E>
class EnumParameter : public VolumeParameter<E> {
 public:
  explicit EnumParameter(E v = E{}, bool overridden = false) : VolumeParameter<E>(v, overridden) {}
};

}  // namespace engine
