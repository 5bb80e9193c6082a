#pragma once
// Shader property values by property id, as materials and the global shader state keep
// them. Colours and vectors share one slot kind, as in the engine.
#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"

namespace engine {

class Texture;

class PropertySheet {
 public:
  void SetFloat(int id, float v) { floats_[id] = v; }
  void SetInteger(int id, int v) { ints_[id] = v; }
  void SetVector(int id, const Vector4& v) { vectors_[id] = v; }
  void SetMatrix(int id, const Matrix4x4& m) { matrices_[id] = m; }
  void SetTexture(int id, const Ref<Texture>& t) { textures_[id] = t; }

  // Unset values read as zero, as an unset material property does.
  float GetFloat(int id) const { return Get(floats_, id, 0.0f); }
  int GetInteger(int id) const { return Get(ints_, id, 0); }
  Vector4 GetVector(int id) const { return Get(vectors_, id, Vector4::zero()); }
  Matrix4x4 GetMatrix(int id) const { return Get(matrices_, id, Matrix4x4::identity()); }
  Ref<Texture> GetTexture(int id) const { return Get(textures_, id, Ref<Texture>()); }

  bool HasFloat(int id) const { return floats_.count(id) != 0; }
  bool HasInteger(int id) const { return ints_.count(id) != 0; }
  bool HasVector(int id) const { return vectors_.count(id) != 0; }
  bool HasMatrix(int id) const { return matrices_.count(id) != 0; }
  bool HasTexture(int id) const { return textures_.count(id) != 0; }
  bool Has(int id) const {
    return HasFloat(id) || HasInteger(id) || HasVector(id) || HasMatrix(id) || HasTexture(id);
  }

  const std::map<int, float>& floats() const { return floats_; }
  const std::map<int, int>& ints() const { return ints_; }
  const std::map<int, Vector4>& vectors() const { return vectors_; }
  const std::map<int, Matrix4x4>& matrices() const { return matrices_; }
  const std::map<int, Ref<Texture>>& textures() const { return textures_; }
  void Clear() { *this = PropertySheet(); }
  bool empty() const {
    return floats_.empty() && ints_.empty() && vectors_.empty() && matrices_.empty() && textures_.empty();
  }
  // Writes every value of `o` over this sheet's (a renderer's block over its material).
  void Overlay(const PropertySheet& o) {
    for (auto& [k, v] : o.floats_) floats_[k] = v;
    for (auto& [k, v] : o.ints_) ints_[k] = v;
    for (auto& [k, v] : o.vectors_) vectors_[k] = v;
    for (auto& [k, v] : o.matrices_) matrices_[k] = v;
    for (auto& [k, v] : o.textures_) textures_[k] = v;
  }

 private:
  template <class M, class V>
  static V Get(const M& map, int id, V fallback) {
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
  }
  std::map<int, float> floats_;
  std::map<int, int> ints_;
  std::map<int, Vector4> vectors_;
  std::map<int, Matrix4x4> matrices_;
  std::map<int, Ref<Texture>> textures_;
};

}  // namespace engine
