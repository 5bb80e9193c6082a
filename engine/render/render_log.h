#pragma once
// The frame's command log: every clear, pass, draw, blit and global shader write, in
// order, with the target and the material values as they were at that moment. Tests and
// the runner read what a frame would have drawn from here.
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
};

const char* RenderCommandKindName(RenderCommandKind kind);

// A name nearly every command repeats (its camera, its target): kept once for the whole
// run and shared, so recording a command copies a pointer instead of a string. Reads as
// the string it names.
class LogName {
 public:
  LogName() = default;
  explicit LogName(std::string_view name);
  const std::string& str() const { return *name_; }
  operator const std::string&() const { return *name_; }  // NOLINT: reads as its string
  bool empty() const { return name_->empty(); }
  const char* c_str() const { return name_->c_str(); }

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

// A material as one pass saw it.
struct MaterialState {
  Ref<Material> material;
  std::string name;
  std::string shader;
  int pass = -1;  // -1: every pass (a blit without a pass)
  PropertySheet values;
  std::vector<std::string> keywords;  // sorted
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
  std::string renderer;
  Ref<Mesh> mesh;
  std::string meshName;
  int vertexCount = 0;
  int indexCount = 0;
  int submesh = -1;
  Matrix4x4 matrix;

  // Blit, ImageEffect (the effect's name is in `effect`)
  Ref<Texture> source;
  std::string sourceName;
  std::string effect;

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
