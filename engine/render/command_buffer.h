#pragma once
// A recorded command buffer. Nothing happens while recording; Graphics-side execution
// (CommandBuffer::Execute, or the pipeline after its custom passes) runs the commands in
// order into the frame's log. Global writes are commands too, so each draw sees the
// globals of its moment; a draw reads its material's values when it executes, not when
// it was recorded, as the pipeline does.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector4.h"
#include "engine/render/material_property_block.h"
#include "engine/render/rt_handle.h"

namespace engine {

class Material;
class Texture;

class CommandBuffer {
 public:
  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) : name(std::move(name)) {}
  std::string name;

  void SetGlobalFloat(int id, float v);
  void SetGlobalInt(int id, int v);
  void SetGlobalVector(int id, const Vector4& v);
  void SetGlobalTexture(int id, const Ref<Texture>& t);
  void SetGlobalTexture(int id, const RTHandle& h);
  void EnableShaderKeyword(const std::string& keyword);
  void DisableShaderKeyword(const std::string& keyword);
  // Draws pass `pass` of `material` over the whole of `target` (null: the screen).
  void DrawFullScreen(const Ref<Material>& material, const Ref<RenderTexture>& target, int pass,
                      const MaterialPropertyBlock* properties = nullptr);

  size_t count() const { return commands_.size(); }
  void Clear() { commands_.clear(); }
  // Runs the commands in order now.
  void Execute() const;

 private:
  enum class Kind { Float, Int, Vector, Texture, EnableKeyword, DisableKeyword, Draw };
  struct Command {
    Kind kind = Kind::Float;
    int id = 0;  // property id; the pass of a draw
    Vector4 value;  // a float or int in x
    Ref<Texture> texture;
    std::string keyword;
    Ref<Material> material;
    Ref<RenderTexture> target;
    PropertySheet properties;
  };
  Command& Add(Kind kind, int id);
  std::vector<Command> commands_;
};

class HDUtils {
 public:
  // ArgumentNullException for a null material or target handle.
  static void DrawFullScreen(CommandBuffer& cmd, const Ref<Material>& material, const RTHandle* colorBuffer,
                             const MaterialPropertyBlock* properties = nullptr, int shaderPassId = 0);
};

class CoreUtils {
 public:
  // Destroys at once; null is ignored.
  static void Destroy(const Ref<Object>& obj);
};

}  // namespace engine
