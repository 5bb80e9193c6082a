#pragma once
// Materials: a shader and its property values and keywords. Keyword calls are counted so
// tests can tell a switch that changed from one that was left alone.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/data/checked_asset.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/property_sheet.h"
#include "engine/render/render_log.h"
#include "engine/render/shader.h"

namespace engine {

class Texture;
template <class C>
class Declaration;

// A material asset's initial values, by property name.
struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  static void Declare(Declaration<MaterialFloat>& d);
};
struct MaterialColor {
  std::string name;
  Color value;
  static void Declare(Declaration<MaterialColor>& d);
};

// As a data asset a material names its shader by its registered name:
//   {"type": "Material", "fields": {"shader": "Outline/Fill", "renderQueue": 3000,
//    "floats": [{"name": "_OutlineWidth", "value": 2}],
//    "colors": [{"name": "_OutlineColor", "value": [1, 1, 1, 1]}]}}
// A file without a known shader is refused.
class Material : public Object, public CheckedAsset {
  ENGINE_OBJECT(Material, Object)

 public:
  // For the asset loader only, which refuses the asset unless a shader is loaded.
  Material() = default;
  // ArgumentNullException for a null shader, as the engine's constructor does.
  explicit Material(const Ref<Shader>& shader);
  // The engine's `new Material(shader)` and `new Material(source)`: owned by the world
  // until destroyed. The copy takes the source's shader, values and keywords.
  static Ref<Material> New(const Ref<Shader>& shader);
  static Ref<Material> New(const Ref<Material>& source);

  Ref<Shader> shader() const { return shader_; }
  void set_shader(const Ref<Shader>& s);
  int passCount() const;
  int renderQueue() const { return renderQueue_; }
  void set_renderQueue(int q) { renderQueue_ = q; }
  bool enableInstancing() const { return enableInstancing_; }
  void set_enableInstancing(bool v) { enableInstancing_ = v; }

  void SetFloat(int id, float v) { values_.SetFloat(id, v); }
  void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  float GetFloat(int id) const { return values_.GetFloat(id); }
  float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
  // The legacy int setter stores a float, as the engine's does; SetInteger keeps an int.
  void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
  void SetInt(const std::string& name, int v) { SetInt(Shader::PropertyToID(name), v); }
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
  int GetInt(const std::string& name) const { return GetInt(Shader::PropertyToID(name)); }
  void SetInteger(int id, int v) { values_.SetInteger(id, v); }
  void SetInteger(const std::string& name, int v) { SetInteger(Shader::PropertyToID(name), v); }
  int GetInteger(int id) const { return values_.GetInteger(id); }
  int GetInteger(const std::string& name) const { return GetInteger(Shader::PropertyToID(name)); }
  void SetVector(int id, const Vector4& v) { values_.SetVector(id, v); }
  void SetVector(const std::string& name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
  Vector4 GetVector(int id) const { return values_.GetVector(id); }
  Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
  void SetColor(int id, const Color& c) { SetVector(id, static_cast<Vector4>(c)); }
  void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
  Color GetColor(int id) const { return Color(GetVector(id)); }
  Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
  void SetMatrix(int id, const Matrix4x4& m) { values_.SetMatrix(id, m); }
  void SetMatrix(const std::string& name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
  Matrix4x4 GetMatrix(int id) const { return values_.GetMatrix(id); }
  Matrix4x4 GetMatrix(const std::string& name) const { return GetMatrix(Shader::PropertyToID(name)); }
  void SetTexture(int id, const Ref<Texture>& t) { values_.SetTexture(id, t); }
  void SetTexture(const std::string& name, const Ref<Texture>& t) { SetTexture(Shader::PropertyToID(name), t); }
  Ref<Texture> GetTexture(int id) const { return values_.GetTexture(id); }
  Ref<Texture> GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
  // A texture's offset lives in its "<name>_ST" vector (scale xy, offset zw) with the other
  // values, so the frame log shows it; an unset scale reads as (1, 1).
  void SetTextureOffset(const std::string& name, const Vector2& offset);
  Vector2 GetTextureOffset(const std::string& name) const;
  // Declared by the shader or given a value.
  bool HasProperty(int id) const;
  bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }

  // "_MainTex" and "_Color".
  Ref<Texture> mainTexture() const;
  void set_mainTexture(const Ref<Texture>& t);
  Color color() const;
  void set_color(const Color& c);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Sorted.
  const std::vector<std::string>& shaderKeywords() const { return keywords_.get(); }
  void set_shaderKeywords(const std::vector<std::string>& keywords);

  void CopyPropertiesFromMaterial(const Ref<Material>& source);

  // Makes pass `pass` current for Graphics::DrawMeshNow, recording the material as it is
  // now. False (and an error logged) for a pass the shader does not have.
  bool SetPass(int pass);

  // EnableKeyword and DisableKeyword calls so far, for one keyword ("" for all); `enable`
  // -1 for both kinds, 1 enables, 0 disables. Counted per keyword, so a material switched
  // every frame keeps no growing history.
  int KeywordCallCount(const std::string& keyword = "", int enable = -1) const;
  const PropertySheet& properties() const { return values_; }
  // The material as a pass would see it now.
  MaterialState Snapshot(int pass) const;

  void CheckLoaded(LoadContext& ctx) override;
  static void Declare(Declaration<Material>& d);

 private:
  Ref<Shader> shader_;
  PropertySheet values_;
  KeywordList keywords_;
  // The names the last snapshot recorded.
  mutable LogName snapshotName_;
  mutable LogName snapshotShader_;
  struct KeywordCalls {
    std::string keyword;
    long long enables = 0;
    long long disables = 0;
  };
  void CountKeywordCall(std::string_view keyword, bool enable);
  std::vector<KeywordCalls> keywordCalls_;
  int renderQueue_ = 2000;
  bool enableInstancing_ = false;
  // An asset's initial values until CheckLoaded applies them.
  std::vector<MaterialFloat> assetFloats_;
  std::vector<MaterialColor> assetColors_;
};

}  // namespace engine
