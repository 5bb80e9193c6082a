/*
 * Interns the names that commands carry, gives keyword lists their copy-on-write step, and turns
 * the recorded commands into text. The commands themselves belong to the current RenderService;
 * Find, Count and DescribeFrame read them through frame(). Describe builds one line from a command
 * alone, using the helpers for numbers, property names and materials, and never changes the log.
 */
#include "engine/render/render_log.h"

#include <cstdio>
#include <sstream>
#include <unordered_set>

#include "engine/render/render_service.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

const char* RenderCommandKindName(RenderCommandKind kind) {
  switch (kind) {
    case RenderCommandKind::BeginCamera: return "camera";
    case RenderCommandKind::RenderScene: return "scene";
    case RenderCommandKind::ImageEffect: return "effect";
    case RenderCommandKind::EndCamera: return "end-camera";
    case RenderCommandKind::Clear: return "clear";
    case RenderCommandKind::SetPass: return "pass";
    case RenderCommandKind::DrawMesh: return "draw";
    case RenderCommandKind::Blit: return "blit";
    case RenderCommandKind::SetGlobal: return "global";
    case RenderCommandKind::FullScreen: return "fullscreen";
  }
  return "?";
}

namespace {

// Never shrinks: the log holds only names of the scene's cameras, targets, materials,
// shaders, meshes and drawn objects, and a name given out stays valid in every command
// copied from the log.
struct NameHash {
  using is_transparent = void;
  // Hashes a string and a view of the same text alike, which the lookup by view depends on.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// Allocated and never freed, so names held by other statics stay readable while the program shuts
// down. It starts with the empty string because Empty() dereferences the result of find without a
// check.
NameSet& Names() {
  static auto* names = new NameSet{std::string()};
  return *names;
}

}  // namespace

const std::string& LogName::Empty() {
  static const std::string& empty = *Names().find(std::string());
  return empty;
}

// The set holds each text once and its elements keep their address when it rehashes. That is why a
// bare pointer can be kept, and why two LogNames compare by pointer alone. A string is built only
// when the name is new.
LogName::LogName(std::string_view name) {
  NameSet& names = Names();
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(name).first;
  name_ = &*it;
}

const std::vector<std::string>& KeywordList::None() {
  static const std::vector<std::string> none;
  return none;
}

// Callers should not keep the returned reference across a copy of this KeywordList: the copy
// shares the same vector, so a later write through the old reference would show up in both.
// Calling edit() again separates them first.
std::vector<std::string>& KeywordList::edit() {
  if (!list_) list_ = std::make_shared<std::vector<std::string>>();
  else if (list_.use_count() > 1) list_ = std::make_shared<std::vector<std::string>>(*list_);
  return const_cast<std::vector<std::string>&>(*list_);
}

const std::vector<RenderCommand>& RenderLog::frame() { return RenderService::Current().frameLog(); }

// The pointers lead into the service's own vector, so they hold only until commands are added to
// it or it is cleared.
std::vector<const RenderCommand*> RenderLog::Find(RenderCommandKind kind) {
  std::vector<const RenderCommand*> out;
  for (auto& c : frame())
    if (c.kind == kind) out.push_back(&c);
  return out;
}

int RenderLog::Count(RenderCommandKind kind) { return static_cast<int>(Find(kind).size()); }

namespace {

// Four significant digits: 0.123456 prints as 0.1235 and 1234567 as 1.235e+06, so values that
// differ slightly can print the same.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
  return buf;
}

std::string Vec(const Vector4& v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ", " + Num(v.w) + ")"; }

// An id without a name prints as its number, such as #12.
std::string Name(int id) {
  std::string n = Shader::PropertyName(id);
  return n.empty() ? "#" + std::to_string(id) : n;
}

// Goes kind by kind and by ascending id within a kind, since the sheet keeps ordered maps; equal
// sheets therefore give equal text whatever order they were written in.
std::string Values(const PropertySheet& s) {
  std::string out;
  auto add = [&](const std::string& text) { out += (out.empty() ? "" : " ") + text; };
  for (auto& [id, v] : s.floats()) add(Name(id) + "=" + Num(v));
  for (auto& [id, v] : s.ints()) add(Name(id) + "=" + std::to_string(v));
  for (auto& [id, v] : s.vectors()) add(Name(id) + "=" + Vec(v));
  for (auto& [id, m] : s.matrices()) add(Name(id) + "=" + (m.isIdentity() ? std::string("identity") : "matrix"));
  for (auto& [id, t] : s.textures()) add(Name(id) + "=" + (t ? "'" + t->name() + "'" : std::string("null")));
  return out;
}

std::string DescribeMaterial(const MaterialState& m) {
  std::string out = "shader '" + m.shader + "' pass " + std::to_string(m.pass);
  if (!m.keywords.empty()) {
    out += " keywords";
    for (auto& k : m.keywords) out += " " + k;
  }
  std::string v = Values(m.values);
  if (!v.empty()) out += " {" + v + "}";
  return out;
}

}  // namespace

std::string RenderLog::Describe(const RenderCommand& c) {
  std::ostringstream s;
  s << RenderCommandKindName(c.kind);
  if (!c.camera.empty()) s << " [" << c.camera << "]";
  switch (c.kind) {
    case RenderCommandKind::SetGlobal:
      // Id 0 marks a keyword write; otherwise the sheet holds the property written. Both return
      // before the target is printed, as a global write has none.
      if (c.propertyId == 0) s << " keyword " << c.property << (c.keywordEnabled ? " on" : " off");
      else s << " " << Values(c.value);
      return s.str();
    default: break;
  }
  s << " -> '" << c.targetName << "' " << c.targetWidth << "x" << c.targetHeight;
  switch (c.kind) {
    case RenderCommandKind::Clear:
      s << (c.clearDepth ? " depth" : "") << (c.clearColor ? " colour " + Vec(static_cast<Vector4>(c.color)) : "");
      break;
    case RenderCommandKind::SetPass:
    case RenderCommandKind::FullScreen: s << " " << DescribeMaterial(c.material); break;
    case RenderCommandKind::DrawMesh:
      if (!c.renderer.empty()) s << " renderer '" << c.renderer << "'";
      s << " mesh '" << c.meshName << "' " << c.vertexCount << " vertices " << c.indexCount << " indices";
      if (c.material.present()) s << " with " << DescribeMaterial(c.material);
      break;
    case RenderCommandKind::Blit:
      s << " from '" << c.sourceName << "'";
      if (c.material.present()) s << " with " << DescribeMaterial(c.material);
      break;
    case RenderCommandKind::ImageEffect: s << " " << c.effect << " from '" << c.sourceName << "'"; break;
    case RenderCommandKind::RenderScene: s << " mask " << c.cullingMask; break;
    // BeginCamera and EndCamera end after the target and its size.
    default: break;
  }
  return s.str();
}

std::string RenderLog::DescribeFrame() {
  std::string out;
  for (auto& c : frame()) out += Describe(c) + "\n";
  return out;
}

}  // namespace engine
