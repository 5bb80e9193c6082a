/*
 * Keeps a material's shader, property values and keywords, and copies them into snapshots for the
 * render log. A material made in code comes from New; one loaded from data holds its initial
 * values in two lists until CheckLoaded passes them through the normal setters. SetPass leaves a
 * snapshot with the RenderService, where later mesh draws pick it up. The keyword list is kept
 * sorted and free of duplicates, which the binary searches depend on.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/math_codecs.h"
#include "engine/render/render_service.h"
#include "engine/render/texture.h"

namespace engine {

void MaterialFloat::Declare(Declaration<MaterialFloat>& d) {
  d.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}
void MaterialColor::Declare(Declaration<MaterialColor>& d) {
  d.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}

void Material::Declare(Declaration<Material>& d) {
  d.Field("shader", &Material::shader_)
      .Field("renderQueue", &Material::renderQueue_)
      .Field("floats", &Material::assetFloats_)
      .Field("colors", &Material::assetColors_);
}
ENGINE_REGISTER(Material)

void Material::CheckLoaded(LoadContext& ctx) {
  if (!shader_) {
    LoadContext::Scope s(ctx, "shader");
    ctx.Fail("a material needs the name of a registered shader");
  }
  for (size_t i = 0; i < assetFloats_.size(); ++i)
    if (assetFloats_[i].name.empty()) {
      // The nested scopes locate the failure, for example "floats" and then "[2]" for the third
      // entry.
      LoadContext::Scope s(ctx, "floats");
      LoadContext::Scope at(ctx, "[" + std::to_string(i) + "]");
      ctx.Fail("a value needs a property name");
    }
  for (size_t i = 0; i < assetColors_.size(); ++i)
    if (assetColors_[i].name.empty()) {
      LoadContext::Scope s(ctx, "colors");
      LoadContext::Scope at(ctx, "[" + std::to_string(i) + "]");
      ctx.Fail("a value needs a property name");
    }
  // Applied in list order, floats before colours, so of two entries with the same name the later
  // one is set last.
  for (auto& f : assetFloats_) SetFloat(f.name, f.value);
  for (auto& c : assetColors_) SetColor(c.name, c.value);
  assetFloats_.clear();
  assetColors_.clear();
}

namespace {
int MainTexId() {
  // The id is looked up on the first call and reused from then on.
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}
int ColorId() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}
}  // namespace

Material::Material(const Ref<Shader>& shader) {
  if (!shader) throw ArgumentNullException("shader");
  shader_ = shader;
}

Ref<Material> Material::New(const Ref<Shader>& shader) {
  if (!shader) throw ArgumentNullException("shader");
  return Ref<Material>(World::Current().CreateAsset<Material>(shader));
}

// Keyword call counts are not carried over, so the copy starts counting from zero.
Ref<Material> Material::New(const Ref<Material>& source) {
  if (!source) throw ArgumentNullException("source");
  Ref<Material> m = New(source->shader_);
  m->values_ = source->values_;
  m->keywords_ = source->keywords_;
  m->renderQueue_ = source->renderQueue_;
  m->enableInstancing_ = source->enableInstancing_;
  m->set_name(source->name());
  return m;
}

void Material::set_shader(const Ref<Shader>& s) {
  if (!s) {
    // The material keeps its present shader after the error. On a successful change, the values
    // and keywords set so far stay in place.
    Debug::LogError("Material '" + name() + "': a shader cannot be set to null.", this);
    return;
  }
  shader_ = s;
}

int Material::passCount() const { return shader_ ? shader_->passCount() : 0; }

// A value set on the material counts even if the shader does not declare that property.
bool Material::HasProperty(int id) const { return values_.Has(id) || (shader_ && shader_->HasProperty(id)); }

namespace {
int ScaleOffsetId(const std::string& name) { return Shader::PropertyToID(name + "_ST"); }
}  // namespace

void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
  const int id = ScaleOffsetId(name);
  // Only the offset is replaced, so the scale already stored has to be read first: (2, 2, 0, 0)
  // with offset (0.5, 0) becomes (2, 2, 0.5, 0).
  const Vector4 st = values_.HasVector(id) ? values_.GetVector(id) : Vector4(1, 1, 0, 0);
  SetVector(id, Vector4(st.x, st.y, offset.x, offset.y));
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
  const Vector4 st = GetVector(ScaleOffsetId(name));
  return Vector2(st.z, st.w);
}

Ref<Texture> Material::mainTexture() const { return GetTexture(MainTexId()); }
void Material::set_mainTexture(const Ref<Texture>& t) { SetTexture(MainTexId(), t); }
Color Material::color() const { return GetColor(ColorId()); }
void Material::set_color(const Color& c) { SetColor(ColorId(), c); }

void Material::EnableKeyword(std::string_view keyword) {
  // Counted before the early return, so a call that changes nothing still shows up in
  // KeywordCallCount.
  CountKeywordCall(keyword, true);
  // Finds where the keyword is or where it would go: for B in {A, C} that is index 1, and
  // inserting there keeps the order.
  auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword, std::less<>());
  if (it != keywords_.end() && *it == keyword) return;
  // Kept as an index because it stays valid even if edit() hands out a different list from the one
  // the iterator points into.
  const auto at = it - keywords_.begin();
  auto& list = keywords_.edit();
  list.insert(list.begin() + at, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
  CountKeywordCall(keyword, false);
  auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword, std::less<>());
  // An absent keyword returns before edit(), leaving the list untouched.
  if (it == keywords_.end() || *it != keyword) return;
  const auto at = it - keywords_.begin();
  auto& list = keywords_.edit();
  list.erase(list.begin() + at);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), keyword, std::less<>());
}

void Material::set_shaderKeywords(const std::vector<std::string>& keywords) {
  std::vector<std::string> sorted = keywords;
  // Sorting comes first because std::unique drops only neighbouring repeats: {B, A, B} becomes {A,
  // B, B} and then {A, B}. Unlike EnableKeyword, this setter adds nothing to the call counts.
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (keywords_.get() != sorted) keywords_.edit() = std::move(sorted);
}

void Material::CopyPropertiesFromMaterial(const Ref<Material>& source) {
  if (!source) throw ArgumentNullException("mat");
  // The shader, render queue, instancing flag and name stay as they are; New is the call that
  // copies those too.
  values_ = source->values_;
  keywords_ = source->keywords_;
}

void Material::CountKeywordCall(std::string_view keyword, bool enable) {
  auto it = std::find_if(keywordCalls_.begin(), keywordCalls_.end(),
                         [&](const KeywordCalls& k) { return k.keyword == keyword; });
  // A keyword seen for the first time gets an entry at the end, so the list grows with the number
  // of distinct keywords and not with the number of calls.
  if (it == keywordCalls_.end()) it = keywordCalls_.insert(it, KeywordCalls{std::string(keyword)});
  ++(enable ? it->enables : it->disables);
}

int Material::KeywordCallCount(const std::string& keyword, int enable) const {
  // After 3 enables and 2 disables of a keyword, `enable` -1 gives 5, 1 gives 3 and 0 gives 2. The
  // sum is 64-bit and is capped at the largest int on return.
  long long n = 0;
  for (auto& k : keywordCalls_)
    if (keyword.empty() || k.keyword == keyword) n += enable < 0 ? k.enables + k.disables : enable == 1 ? k.enables : k.disables;
  return static_cast<int>(std::min<long long>(n, std::numeric_limits<int>::max()));
}

MaterialState Material::Snapshot(int pass) const {
  MaterialState s;
  // The state holds a non-const reference, hence the cast; the material's values are not changed
  // here.
  s.material = Ref<Material>(const_cast<Material*>(this));
  s.name = snapshotName_.Follow(name());
  s.shader = snapshotShader_.Follow(shader_ ? std::string_view(shader_->name()) : std::string_view());
  // Stored unchecked, since Blit passes -1 for every pass; range checks are up to the callers.
  s.pass = pass;
  s.values = values_;
  s.keywords = keywords_;
  return s;
}

bool Material::SetPass(int pass) {
  if (!shader_) throw NullReferenceException("Material '" + name() + "' has no shader.");
  // Here -1 is out of range, unlike in Graphics::Blit, because a mesh draw needs one particular
  // pass.
  if (pass < 0 || pass >= shader_->passCount()) {
    Debug::LogError("Material '" + name() + "': SetPass(" + std::to_string(pass) + ") is out of range; shader '" +
                        shader_->name() + "' has " + std::to_string(shader_->passCount()) + " pass(es).",
                    this);
    return false;
  }
  RenderService& s = RenderService::Current();
  RenderCommand c;
  c.kind = RenderCommandKind::SetPass;
  c.material = Snapshot(pass);
  // Has to come before Record, which is given the command by move and may leave c.material empty.
  s.set_currentPass(c.material);
  s.Record(std::move(c));
  return true;
}

}  // namespace engine
