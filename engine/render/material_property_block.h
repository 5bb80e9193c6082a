#pragma once
// Per-renderer shader values drawn on top of the renderer's materials. A block is a plain
// value: Renderer::GetPropertyBlock copies the renderer's values into it and
// SetPropertyBlock copies them back, so no block is shared with a renderer.
#include <string>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"
#include "engine/render/property_sheet.h"
#include "engine/render/shader.h"

namespace engine {

class Texture;

class MaterialPropertyBlock {
 public:
  void SetFloat(int id, float v) { values_.SetFloat(id, v); }
  void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  // The legacy int setter stores a float, as the material's does.
  void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
  void SetInteger(int id, int v) { values_.SetInteger(id, v); }
  void SetVector(int id, const Vector4& v) { values_.SetVector(id, v); }
  void SetVector(const std::string& name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
  void SetColor(int id, const Color& c) { SetVector(id, static_cast<Vector4>(c)); }
  void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
  void SetMatrix(int id, const Matrix4x4& m) { values_.SetMatrix(id, m); }
  void SetTexture(int id, const Ref<Texture>& t) { values_.SetTexture(id, t); }

  float GetFloat(int id) const { return values_.GetFloat(id); }
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
  int GetInteger(int id) const { return values_.GetInteger(id); }
  Vector4 GetVector(int id) const { return values_.GetVector(id); }
  Color GetColor(int id) const { return Color(GetVector(id)); }
  Matrix4x4 GetMatrix(int id) const { return values_.GetMatrix(id); }
  Ref<Texture> GetTexture(int id) const { return values_.GetTexture(id); }
  bool HasProperty(int id) const { return values_.Has(id); }

  bool isEmpty() const { return values_.empty(); }
  void Clear() { values_.Clear(); }

  const PropertySheet& values() const { return values_; }
  PropertySheet& values() { return values_; }

 private:
  PropertySheet values_;
};

}  // namespace engine
