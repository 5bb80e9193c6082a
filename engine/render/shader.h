#pragma once
// Shaders are names in a registry: our effects register theirs (name, passes, properties)
// at start-up, and Shader::Find hands out one Shader object per name and world. Global
// shader values and keywords are kept per world and every write is recorded.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector4.h"

namespace engine {

class Texture;

struct ShaderDesc {
  std::string name;
  int passCount = 1;
  // Properties the shader declares, for Material::HasProperty.
  std::vector<std::string> properties;
};

class Shader : public Object {
  ENGINE_OBJECT(Shader, Object)

 public:
  // Made by the render service for Find; use Find.
  explicit Shader(ShaderDesc desc);

  // Null for a name nobody registered.
  static Ref<Shader> Find(const std::string& name);
  // For static initialisers; a later registration of a name replaces the earlier one.
  static bool Register(ShaderDesc desc);
  static const ShaderDesc* FindDesc(const std::string& name);
  // Keywords a shader declares, beside its registration; none unless declared.
  static void DeclareKeywords(const std::string& name, std::vector<std::string> keywords);
  static const std::vector<std::string>& DeclaredKeywords(const std::string& name);

  // Stable for the whole run, distinct per name.
  static int PropertyToID(const std::string& name);
  // The name of an id from PropertyToID; empty for any other number.
  static std::string PropertyName(int id);

  int passCount() const { return desc_.passCount; }
  bool isSupported() const { return true; }
  bool HasProperty(int id) const;
  const ShaderDesc& desc() const { return desc_; }

  static void SetGlobalFloat(int id, float v);
  static void SetGlobalFloat(const std::string& name, float v) { SetGlobalFloat(PropertyToID(name), v); }
  static void SetGlobalInt(int id, int v);
  static void SetGlobalInt(const std::string& name, int v) { SetGlobalInt(PropertyToID(name), v); }
  static void SetGlobalVector(int id, const Vector4& v);
  static void SetGlobalVector(const std::string& name, const Vector4& v) { SetGlobalVector(PropertyToID(name), v); }
  static void SetGlobalColor(int id, const Color& c) { SetGlobalVector(id, static_cast<Vector4>(c)); }
  static void SetGlobalColor(const std::string& name, const Color& c) { SetGlobalColor(PropertyToID(name), c); }
  static void SetGlobalMatrix(int id, const Matrix4x4& m);
  static void SetGlobalMatrix(const std::string& name, const Matrix4x4& m) { SetGlobalMatrix(PropertyToID(name), m); }
  static void SetGlobalTexture(int id, const Ref<Texture>& t);
  static void SetGlobalTexture(const std::string& name, const Ref<Texture>& t) {
    SetGlobalTexture(PropertyToID(name), t);
  }
  static float GetGlobalFloat(int id);
  static float GetGlobalFloat(const std::string& name) { return GetGlobalFloat(PropertyToID(name)); }
  static int GetGlobalInt(int id);
  static int GetGlobalInt(const std::string& name) { return GetGlobalInt(PropertyToID(name)); }
  static Vector4 GetGlobalVector(int id);
  static Vector4 GetGlobalVector(const std::string& name) { return GetGlobalVector(PropertyToID(name)); }
  static Color GetGlobalColor(int id) { return Color(GetGlobalVector(id)); }
  static Color GetGlobalColor(const std::string& name) { return GetGlobalColor(PropertyToID(name)); }
  static Matrix4x4 GetGlobalMatrix(int id);
  static Matrix4x4 GetGlobalMatrix(const std::string& name) { return GetGlobalMatrix(PropertyToID(name)); }
  static Ref<Texture> GetGlobalTexture(int id);
  static Ref<Texture> GetGlobalTexture(const std::string& name) { return GetGlobalTexture(PropertyToID(name)); }

  static void EnableKeyword(const std::string& keyword);
  static void DisableKeyword(const std::string& keyword);
  static bool IsKeywordEnabled(const std::string& keyword);

 private:
  ShaderDesc desc_;
  std::vector<int> propertyIds_;
};

}  // namespace engine
