#pragma once
// Shader property values by property id, as materials and the global shader state keep
// them. Colours and vectors share one slot kind, as in the engine.
//
// Copies share their values until one of them is written to, so the render log can keep
// a material's values as they were at each draw without copying them per draw. Writing a
// value a sheet already holds (bit for bit) changes nothing and copies nothing.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"

namespace engine {

class Texture;

class PropertySheet {
 public:
  void SetFloat(int id, float v) { Set(&Maps::floats, id, v); }
  void SetInteger(int id, int v) { Set(&Maps::ints, id, v); }
  void SetVector(int id, const Vector4& v) { Set(&Maps::vectors, id, v); }
  void SetMatrix(int id, const Matrix4x4& m) { Set(&Maps::matrices, id, m); }
  void SetTexture(int id, const Ref<Texture>& t) { Set(&Maps::textures, id, t); }

  // Unset values read as zero, as an unset material property does.
  float GetFloat(int id) const { return Get(floats(), id, 0.0f); }
  int GetInteger(int id) const { return Get(ints(), id, 0); }
  Vector4 GetVector(int id) const { return Get(vectors(), id, Vector4::zero()); }
  Matrix4x4 GetMatrix(int id) const { return Get(matrices(), id, Matrix4x4::identity()); }
  Ref<Texture> GetTexture(int id) const { return Get(textures(), id, Ref<Texture>()); }

  bool HasFloat(int id) const { return floats().count(id) != 0; }
  bool HasInteger(int id) const { return ints().count(id) != 0; }
  bool HasVector(int id) const { return vectors().count(id) != 0; }
  bool HasMatrix(int id) const { return matrices().count(id) != 0; }
  bool HasTexture(int id) const { return textures().count(id) != 0; }
  bool Has(int id) const {
    return HasFloat(id) || HasInteger(id) || HasVector(id) || HasMatrix(id) || HasTexture(id);
  }

  const std::map<int, float>& floats() const { return read().floats; }
  const std::map<int, int>& ints() const { return read().ints; }
  const std::map<int, Vector4>& vectors() const { return read().vectors; }
  const std::map<int, Matrix4x4>& matrices() const { return read().matrices; }
  const std::map<int, Ref<Texture>>& textures() const { return read().textures; }
  void Clear() { maps_.reset(); }
  bool empty() const {
    const Maps& m = read();
    return m.floats.empty() && m.ints.empty() && m.vectors.empty() && m.matrices.empty() && m.textures.empty();
  }
  // Writes every value of `o` over this sheet's (a renderer's block over its material).
  void Overlay(const PropertySheet& o) {
    if (!o.maps_ || o.maps_ == maps_) return;
    if (!maps_) {
      maps_ = o.maps_;
      return;
    }
    const Maps& m = *o.maps_;
    for (auto& [k, v] : m.floats) SetFloat(k, v);
    for (auto& [k, v] : m.ints) SetInteger(k, v);
    for (auto& [k, v] : m.vectors) SetVector(k, v);
    for (auto& [k, v] : m.matrices) SetMatrix(k, v);
    for (auto& [k, v] : m.textures) SetTexture(k, v);
  }

 private:
  struct Maps {
    std::map<int, float> floats;
    std::map<int, int> ints;
    std::map<int, Vector4> vectors;
    std::map<int, Matrix4x4> matrices;
    std::map<int, Ref<Texture>> textures;
  };
  static const Maps& None() {
    static const Maps none;
    return none;
  }
  const Maps& read() const { return maps_ ? *maps_ : None(); }

  // Exact: a value that differs in any bit is a change.
  template <class V>
  static bool Same(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }
  static bool Same(const Ref<Texture>& a, const Ref<Texture>& b) { return a.handle() == b.handle(); }

  template <class V>
  void Set(std::map<int, V> Maps::*field, int id, const V& v) {
    if (maps_) {
      const auto& map = (*maps_).*field;
      auto it = map.find(id);
      if (it != map.end() && Same(it->second, v)) return;
      if (maps_.use_count() > 1) maps_ = std::make_shared<Maps>(*maps_);
    } else {
      maps_ = std::make_shared<Maps>();
    }
    (const_cast<Maps&>(*maps_).*field)[id] = v;
  }

  template <class M, class V>
  static V Get(const M& map, int id, V fallback) {
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
  }
  // Null while empty; shared by copies until written.
  std::shared_ptr<const Maps> maps_;
};

}  // namespace engine
