/*
 * Keeps the shader registry, the property id table and the declared keywords, and routes global
 * values and keywords to the current render service. The three tables are static and outlive a
 * world, while shader objects and globals belong to the service. Each global write goes two ways:
 * into the service's state, where the getters read it, and into its record as a command.
 */
#include "engine/render/shader.h"

#include <map>
#include <unordered_map>

#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/render/render_service.h"
#include "engine/render/texture.h"

namespace engine {

ENGINE_REGISTER(Shader)

namespace {

// A function-local static is built on first use, so static initialisers elsewhere can register
// shaders whatever order they run in.
std::map<std::string, ShaderDesc>& Registry() {
  static std::map<std::string, ShaderDesc> r;
  return r;
}

// Ids never reset: static tables filled once keep their meaning in every world.
struct PropertyIds {
  // The two members mirror each other: the name at index i has id kFirstPropertyId + i, so entries
  // must be appended to both and never removed.
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
PropertyIds& Ids() {
  static PropertyIds p;
  return p;
}
constexpr int kFirstPropertyId = 1000;

std::map<std::string, std::vector<std::string>>& Keywords() {
  static std::map<std::string, std::vector<std::string>> k;
  return k;
}

// Data assets name their shaders as the engine's asset references do, by shader name.
[[maybe_unused]] const bool kFinder = (Resources::RegisterFinder(Shader::StaticType(),
                                                                 [](const std::string& name) -> Ref<Object> {
                                                                   return Shader::Find(name);
                                                                 }),
                                       true);

void RecordGlobal(int id, const PropertySheet& value) {
  RenderCommand c;
  c.kind = RenderCommandKind::SetGlobal;
  c.propertyId = id;
  c.property = Shader::PropertyName(id);
  c.value = value;
  RenderService::Current().Record(std::move(c));
}

// Shares the SetGlobal kind with value writes; a keyword command carries the keyword in property
// and leaves propertyId and value unset.
void RecordKeyword(const std::string& keyword, bool enabled) {
  RenderCommand c;
  c.kind = RenderCommandKind::SetGlobal;
  c.property = keyword;
  c.keywordEnabled = enabled;
  RenderService::Current().Record(std::move(c));
}

}  // namespace

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)) {
  set_name(desc_.name);
  // Names are turned into ids once here, so HasProperty compares only integers. It reads desc_
  // because the parameter has been moved from.
  for (auto& p : desc_.properties) propertyIds_.push_back(PropertyToID(p));
}

Ref<Shader> Shader::Find(const std::string& name) { return RenderService::Current().FindShader(name); }

bool Shader::Register(ShaderDesc desc) {
  if (desc.passCount < 1) desc.passCount = 1;
  // Copied first, because the move on the next line may empty desc.name.
  std::string name = desc.name;
  Registry()[name] = std::move(desc);
  return true;
}

// The pointer stays valid while other shaders register, since map nodes do not move; registering
// the same name again changes the description behind it.
const ShaderDesc* Shader::FindDesc(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

// Unknown names are added, so even a lookup can grow the table. The first new name gets 1000, the
// second 1001, and asking for the first again returns 1000.
int Shader::PropertyToID(const std::string& name) {
  auto& p = Ids();
  auto it = p.ids.find(name);
  if (it != p.ids.end()) return it->second;
  const int id = kFirstPropertyId + static_cast<int>(p.names.size());
  p.ids.emplace(name, id);
  p.names.push_back(name);
  return id;
}

std::string Shader::PropertyName(int id) {
  auto& p = Ids();
  const int i = id - kFirstPropertyId;
  // Both bounds matter: id 999 gives index -1, and with two names id 1002 gives index 2, so both
  // return an empty string.
  return i >= 0 && i < static_cast<int>(p.names.size()) ? p.names[static_cast<size_t>(i)] : std::string();
}

bool Shader::HasProperty(int id) const {
  for (int p : propertyIds_)
    if (p == id) return true;
  return false;
}

void Shader::SetGlobalFloat(int id, float v) {
  RenderService::Current().globals().SetFloat(id, v);
  // The recorded sheet holds just this one value, not a copy of all globals.
  PropertySheet s;
  s.SetFloat(id, v);
  RecordGlobal(id, s);
}

// A float holds whole numbers exactly only up to 16777216, so 16777217 reads back as 16777216.
void Shader::SetGlobalInt(int id, int v) {
  // Stored as a float, as the engine's legacy int setter does.
  SetGlobalFloat(id, static_cast<float>(v));
}

void Shader::SetGlobalVector(int id, const Vector4& v) {
  RenderService::Current().globals().SetVector(id, v);
  PropertySheet s;
  s.SetVector(id, v);
  RecordGlobal(id, s);
}

void Shader::SetGlobalMatrix(int id, const Matrix4x4& m) {
  RenderService::Current().globals().SetMatrix(id, m);
  PropertySheet s;
  s.SetMatrix(id, m);
  RecordGlobal(id, s);
}

void Shader::SetGlobalTexture(int id, const Ref<Texture>& t) {
  RenderService::Current().globals().SetTexture(id, t);
  PropertySheet s;
  s.SetTexture(id, t);
  RecordGlobal(id, s);
}

float Shader::GetGlobalFloat(int id) { return RenderService::Current().globals().GetFloat(id); }
// The cast cuts towards zero: a global set to 2.7 reads as 2, and -1.5 as -1.
int Shader::GetGlobalInt(int id) { return static_cast<int>(GetGlobalFloat(id)); }
Vector4 Shader::GetGlobalVector(int id) { return RenderService::Current().globals().GetVector(id); }
Matrix4x4 Shader::GetGlobalMatrix(int id) { return RenderService::Current().globals().GetMatrix(id); }
Ref<Texture> Shader::GetGlobalTexture(int id) { return RenderService::Current().globals().GetTexture(id); }

// Recorded even when the keyword is already on, so the log shows calls and not just changes.
void Shader::EnableKeyword(const std::string& keyword) {
  RenderService::Current().globalKeywords().insert(keyword);
  RecordKeyword(keyword, true);
}

void Shader::DisableKeyword(const std::string& keyword) {
  RenderService::Current().globalKeywords().erase(keyword);
  RecordKeyword(keyword, false);
}

bool Shader::IsKeywordEnabled(const std::string& keyword) {
  return RenderService::Current().globalKeywords().count(keyword) != 0;
}

// Replaces any earlier list for the name; the shader need not be registered.
void Shader::DeclareKeywords(const std::string& name, std::vector<std::string> keywords) {
  Keywords()[name] = std::move(keywords);
}

const std::vector<std::string>& Shader::DeclaredKeywords(const std::string& name) {
  // Gives undeclared names a lasting empty list, as the function returns a reference.
  static const std::vector<std::string> none;
  auto it = Keywords().find(name);
  return it == Keywords().end() ? none : it->second;
}

}  // namespace engine
