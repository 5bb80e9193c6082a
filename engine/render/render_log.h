#pragma once
// The frame's command log: every clear, pass, draw, blit and global shader write, in
// order, with the target and the material values as they were at that moment. Tests and
// the runner read what a frame would have drawn from here.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/property_sheet.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

enum class RenderCommandKind {
  BeginCamera,  // a camera starts rendering (target: its own target)
  RenderScene,  // the camera draws the scene into `target`
  ImageEffect,  // an image effect of the camera runs from `source` to `target`
  EndCamera,
  Clear,
  SetPass,
  DrawMesh,
  Blit,
  SetGlobal,
  FullScreen,  // a pipeline full-screen draw of a material pass into `target`
};

const char* RenderCommandKindName(RenderCommandKind kind);

// A name commands repeat (camera, target, material, shader, mesh, renderer): kept once
// for the whole run and shared, so recording a command copies a pointer instead of a
// string. Reads as the string it names.
class LogName {
 public:
  LogName() = default;
  explicit LogName(std::string_view name);
  const std::string& str() const { return *name_; }
  operator const std::string&() const { return *name_; }  // NOLINT: reads as its string
  bool empty() const { return name_->empty(); }
  const char* c_str() const { return name_->c_str(); }
  // Moves to `name` if this names something else: a caller recording the same name over
  // and over looks it up only when it changes.
  const LogName& Follow(std::string_view name) {
    if (*name_ != name) *this = LogName(name);
    return *this;
  }

  friend bool operator==(const LogName& a, const LogName& b) { return a.name_ == b.name_; }
  friend bool operator==(const LogName& a, std::string_view b) { return *a.name_ == b; }
  friend std::string operator+(const std::string& a, const LogName& b) { return a + *b.name_; }
  friend std::string operator+(const LogName& a, const std::string& b) { return *a.name_ + b; }
  friend std::string operator+(const LogName& a, const char* b) { return *a.name_ + b; }
  friend std::ostream& operator<<(std::ostream& out, const LogName& n) { return out << *n.name_; }

 private:
  static const std::string& Empty();
  const std::string* name_ = &Empty();
};

// A material's sorted keywords. Copies share one list until one of them is changed, so a
// draw records them without copying them.
class KeywordList {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  const std::vector<std::string>& get() const { return list_ ? *list_ : None(); }
  operator const std::vector<std::string>&() const { return get(); }  // NOLINT: reads as its list
  const_iterator begin() const { return get().begin(); }
  const_iterator end() const { return get().end(); }
  bool empty() const { return get().empty(); }
  size_t size() const { return get().size(); }
  // The list to change: this copy's own, copied first while another shares it.
  std::vector<std::string>& edit();

  friend bool operator==(const KeywordList& a, const KeywordList& b) { return a.get() == b.get(); }
  friend bool operator==(const KeywordList& a, const std::vector<std::string>& b) { return a.get() == b; }

 private:
  static const std::vector<std::string>& None();
  std::shared_ptr<const std::vector<std::string>> list_;
};

// A material as one pass saw it. Cheap to copy: names are shared and values and keywords
// are shared with the material until it changes them.
struct MaterialState {
  Ref<Material> material;
  LogName name;
  LogName shader;
  int pass = -1;  // -1: every pass (a blit without a pass)
  PropertySheet values;
  KeywordList keywords;
  bool present() const { return !shader.empty() || material.assigned(); }
};

struct RenderCommand {
  RenderCommandKind kind = RenderCommandKind::Clear;
  int frame = 0;
  LogName camera;  // the camera being rendered; empty outside one

  // Where it goes: null and "<screen>" for the screen.
  Ref<RenderTexture> target;
  LogName targetName;
  int targetWidth = 0;
  int targetHeight = 0;

  // Clear
  bool clearDepth = false;
  bool clearColor = false;
  Color color;
  float depth = 1.0f;

  // SetPass, DrawMesh, Blit
  MaterialState material;

  // DrawMesh; `renderer` names the object of a renderer's draw, empty for DrawMeshNow
  LogName renderer;
  Ref<Mesh> mesh;
  LogName meshName;
  int vertexCount = 0;
  int indexCount = 0;
  int submesh = -1;
  Matrix4x4 matrix;

  // Blit, ImageEffect (the effect's name is in `effect`)
  Ref<Texture> source;
  LogName sourceName;
  LogName effect;

  // RenderScene
  int cullingMask = 0;

  // SetGlobal: one property or keyword
  std::string property;
  int propertyId = 0;
  PropertySheet value;
  bool keywordEnabled = false;

  bool toScreen() const { return !target.assigned(); }
};

class RenderLog {
 public:
  // This frame's commands; after a Step, the commands of the frame just run.
  static const std::vector<RenderCommand>& frame();
  static std::vector<const RenderCommand*> Find(RenderCommandKind kind);
  static int Count(RenderCommandKind kind);
  // One line per command, for printing a frame.
  static std::string Describe(const RenderCommand& c);
  static std::string DescribeFrame();
};

}  // namespace engine
